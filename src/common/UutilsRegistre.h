#pragma once
// Read-only look-ups of the settings that the system asks the machine for (the Java runtime's
// versions and folders), put as keys, sub-keys and named values. One small interface with two back
// ends: an in-memory tree for tests, and the Linux back end that answers from this machine's facts.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

enum class TRaizRegistro { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS };

class IRegistro {
public:
    virtual ~IRegistro() = default;
    virtual bool ExisteClave(TRaizRegistro raiz, const QString& clave) const = 0;
    // Invalid QVariant: no such key or value. Otherwise a QString, an int or a QByteArray.
    virtual QVariant LeerValor(TRaizRegistro raiz, const QString& clave, const QString& nombre) const = 0;
    // std::nullopt when the key does not exist or has no sub-keys; never an empty list.
    virtual std::optional<QStringList> Subclaves(TRaizRegistro raiz, const QString& clave) const = 0;
};

// The keys under which the PDF reader is looked for, by the printout and by the checker alike.
namespace claves_lector_pdf {
inline const QString kAppPaths = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe");
inline const QString kReader = QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat Reader");
inline const QString kAcrobat = QStringLiteral("\\SOFTWARE\\Adobe\\Acrobat");
inline const QString kAdobeAcrobat = QStringLiteral("\\SOFTWARE\\Adobe\\Adobe Acrobat");
inline const QString kPrograma = QStringLiteral("AcroRd32.exe");
}  // namespace claves_lector_pdf

// Key paths are separated by '\' (a leading or trailing one is ignored) and, like value names,
// compared without regard to letter case.
class TRegistroMemoria : public IRegistro {
public:
    void CrearClave(TRaizRegistro raiz, const QString& clave);
    void PonerValor(TRaizRegistro raiz, const QString& clave, const QString& nombre, const QVariant& valor);

    bool ExisteClave(TRaizRegistro raiz, const QString& clave) const override;
    QVariant LeerValor(TRaizRegistro raiz, const QString& clave, const QString& nombre) const override;
    std::optional<QStringList> Subclaves(TRaizRegistro raiz, const QString& clave) const override;

private:
    struct Nodo {
        QString nombre;
        QList<std::shared_ptr<Nodo>> hijos;           // in the order they were made
        QHash<QString, QVariant> valores;             // by lower-cased name
        Nodo* hijo(const QString& nombreHijo) const;  // without regard to letter case
    };
    const Nodo* buscar(TRaizRegistro raiz, const QString& clave) const;
    Nodo* crear(TRaizRegistro raiz, const QString& clave);
    QHash<int, std::shared_ptr<Nodo>> raices_;
};

// Answers, under HKEY_LOCAL_MACHINE, "\SOFTWARE\JavaSoft", "\SOFTWARE\JavaSoft\Java Runtime
// Environment" and "\SOFTWARE\JavaSoft\Java Development Kit": their sub-keys are the versions of the
// Java installations found in the JVM folder (each sub-folder holding bin/java) and in JAVA_HOME, and
// each version's value "JavaHome" is its folder. The keys exist only when some installation is found.
// A version is the JAVA_VERSION of the installation's "release" file, or else its folder's name;
// the same installation reached twice (a link) counts once, and of two with one version the first.
class TRegistroLinux : public IRegistro {
public:
    explicit TRegistroLinux(QString carpetaJvm = QStringLiteral("/usr/lib/jvm"),
                            std::optional<QString> javaHome = std::nullopt);  // default: $JAVA_HOME

    bool ExisteClave(TRaizRegistro raiz, const QString& clave) const override;
    QVariant LeerValor(TRaizRegistro raiz, const QString& clave, const QString& nombre) const override;
    std::optional<QStringList> Subclaves(TRaizRegistro raiz, const QString& clave) const override;

private:
    TRegistroMemoria arbol() const;  // built from the machine at each look-up
    QString carpetaJvm_;
    std::optional<QString> javaHome_;
};

// The back end every look-up of the system goes through (the Linux one unless a test sets another;
// nullptr goes back to it).
IRegistro& RegistroActivo();
void EstablecerRegistro(std::shared_ptr<IRegistro> registro);

bool ExisteClaveRegistro(TRaizRegistro raiz, const QString& clave);
QVariant LeerValorRegistro(TRaizRegistro raiz, const QString& clave, const QString& nombre);
std::optional<QStringList> ListarSubclaves(TRaizRegistro raiz, const QString& clave);
