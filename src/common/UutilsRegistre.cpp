#include "common/UutilsRegistre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

namespace {
QStringList partes(const QString& clave) { return clave.split(QLatin1Char('\\'), Qt::SkipEmptyParts); }

std::shared_ptr<IRegistro>& activo() {
    static std::shared_ptr<IRegistro> r;
    return r;
}

// JAVA_VERSION="17.0.15" of an installation's release file, or empty.
QString versionDeRelease(const QString& carpeta) {
    QFile f(carpeta + QStringLiteral("/release"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    while (!f.atEnd()) {
        const QString linea = QString::fromUtf8(f.readLine()).trimmed();
        if (linea.startsWith(QStringLiteral("JAVA_VERSION="))) {
            QString v = linea.mid(13).trimmed();
            if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}
}  // namespace

// ---- in-memory tree

TRegistroMemoria::Nodo* TRegistroMemoria::Nodo::hijo(const QString& nombreHijo) const {
    for (const auto& h : hijos) {
        if (h->nombre.compare(nombreHijo, Qt::CaseInsensitive) == 0) return h.get();
    }
    return nullptr;
}

const TRegistroMemoria::Nodo* TRegistroMemoria::buscar(TRaizRegistro raiz, const QString& clave) const {
    const auto it = raices_.constFind(int(raiz));
    if (it == raices_.cend()) return nullptr;
    const Nodo* n = it->get();
    for (const QString& p : partes(clave)) {
        n = n->hijo(p);
        if (!n) return nullptr;
    }
    return n;
}

TRegistroMemoria::Nodo* TRegistroMemoria::crear(TRaizRegistro raiz, const QString& clave) {
    auto& r = raices_[int(raiz)];
    if (!r) r = std::make_shared<Nodo>();
    Nodo* n = r.get();
    for (const QString& p : partes(clave)) {
        Nodo* siguiente = n->hijo(p);
        if (!siguiente) {
            auto nuevo = std::make_shared<Nodo>();
            nuevo->nombre = p;
            n->hijos.append(nuevo);
            siguiente = nuevo.get();
        }
        n = siguiente;
    }
    return n;
}

void TRegistroMemoria::CrearClave(TRaizRegistro raiz, const QString& clave) { crear(raiz, clave); }

void TRegistroMemoria::PonerValor(TRaizRegistro raiz, const QString& clave, const QString& nombre, const QVariant& valor) {
    crear(raiz, clave)->valores.insert(nombre.toLower(), valor);
}

bool TRegistroMemoria::ExisteClave(TRaizRegistro raiz, const QString& clave) const { return buscar(raiz, clave) != nullptr; }

QVariant TRegistroMemoria::LeerValor(TRaizRegistro raiz, const QString& clave, const QString& nombre) const {
    const Nodo* n = buscar(raiz, clave);
    if (!n) return {};
    const QVariant v = n->valores.value(nombre.toLower());
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::QByteArray: return v;
    default: return {};  // a value of another kind reads as none
    }
}

std::optional<QStringList> TRegistroMemoria::Subclaves(TRaizRegistro raiz, const QString& clave) const {
    const Nodo* n = buscar(raiz, clave);
    if (!n || n->hijos.isEmpty()) return std::nullopt;
    QStringList out;
    for (const auto& h : n->hijos) out << h->nombre;
    return out;
}

// ---- this machine

TRegistroLinux::TRegistroLinux(QString carpetaJvm, std::optional<QString> javaHome)
    : carpetaJvm_(std::move(carpetaJvm)), javaHome_(std::move(javaHome)) {}

TRegistroMemoria TRegistroLinux::arbol() const {
    TRegistroMemoria t;
    QStringList carpetas;
    const QString home = javaHome_ ? *javaHome_ : qEnvironmentVariable("JAVA_HOME");
    if (!carpetaJvm_.isEmpty()) {
        const QDir jvm(carpetaJvm_);
        // Real folders before links to them, so a version is answered with the folder itself.
        QStringList enlaces;
        for (const QString& n : jvm.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (QFileInfo(jvm.filePath(n)).isSymLink()) enlaces << jvm.filePath(n);
            else carpetas << jvm.filePath(n);
        }
        carpetas << enlaces;
    }
    if (!home.isEmpty()) carpetas << QDir::cleanPath(home);

    QSet<QString> vistas, versiones;
    const QString base = QStringLiteral("\\SOFTWARE\\JavaSoft");
    for (const QString& c : carpetas) {
        const QFileInfo java(c + QStringLiteral("/bin/java"));
        if (!java.isFile() || !java.isExecutable()) continue;
        const QString real = QFileInfo(c).canonicalFilePath();
        if (vistas.contains(real)) continue;
        vistas.insert(real);
        QString version = versionDeRelease(c);
        if (version.isEmpty()) version = QFileInfo(c).fileName();
        if (versiones.contains(version.toLower())) continue;
        versiones.insert(version.toLower());
        for (const char* producto : {"Java Runtime Environment", "Java Development Kit"}) {
            t.PonerValor(TRaizRegistro::HKEY_LOCAL_MACHINE,
                         base + QLatin1Char('\\') + QLatin1String(producto) + QLatin1Char('\\') + version,
                         QStringLiteral("JavaHome"), c);
        }
    }
    return t;
}

bool TRegistroLinux::ExisteClave(TRaizRegistro raiz, const QString& clave) const { return arbol().ExisteClave(raiz, clave); }

QVariant TRegistroLinux::LeerValor(TRaizRegistro raiz, const QString& clave, const QString& nombre) const {
    return arbol().LeerValor(raiz, clave, nombre);
}

std::optional<QStringList> TRegistroLinux::Subclaves(TRaizRegistro raiz, const QString& clave) const {
    return arbol().Subclaves(raiz, clave);
}

// ---- the active back end

IRegistro& RegistroActivo() {
    auto& r = activo();
    if (!r) r = std::make_shared<TRegistroLinux>();
    return *r;
}

void EstablecerRegistro(std::shared_ptr<IRegistro> registro) { activo() = std::move(registro); }

bool ExisteClaveRegistro(TRaizRegistro raiz, const QString& clave) { return RegistroActivo().ExisteClave(raiz, clave); }

QVariant LeerValorRegistro(TRaizRegistro raiz, const QString& clave, const QString& nombre) {
    return RegistroActivo().LeerValor(raiz, clave, nombre);
}

std::optional<QStringList> ListarSubclaves(TRaizRegistro raiz, const QString& clave) {
    return RegistroActivo().Subclaves(raiz, clave);
}
