#pragma once
// The checker's PDF-reader and Java finders, over the key source of the machine's look-ups
// (common/UutilsRegistre.h), and its enciphered error log log/log.bd.
#include "common/UutilsRegistre.h"

#include <QString>
#include <functional>

// A key's string value (the default value for an empty name): true when the key opened, the value
// empty when it is missing. Any error gives false.
bool LeerClaveRegistro(const IRegistro& registro, TRaizRegistro raiz, const QString& clave, const QString& nombre,
                       QString& valor);

// In: the required version. Out: the launcher's path (empty when none qualifies) and the version
// the key source names. The development kit is tried whenever the runtime gives no path.
void ObtenerRutaJava(QString& version, QString& ruta, const IRegistro& registro = RegistroActivo());
// In: the required version (empty counts as "0.0"). Out: the reader's path and the version used.
void ObtenerRutaAcrobat(QString& version, QString& ruta, const IRegistro& registro = RegistroActivo());

// Appends "dd/mm/yyyy hh:mm:ss: " + mensaje to log/<nombre> beside the program, enciphered; a log
// longer than kLongitudMaximaLog characters starts afresh. False when the line could not be written.
constexpr int kLongitudMaximaLog = 262912;
bool EscribirLog(const QString& mensaje, const QString& nombre);

// The checker's key source on Linux: the Java installations of the machine's look-ups (JVM folder,
// JAVA_HOME) with their "CurrentVersion", the java on PATH when those find none, and the desktop's
// default PDF application as the reader's "App Paths" entry (its default value the program, "Path"
// its folder).
class TRegistroVerificador : public IRegistro {
public:
    // `java` and `lectorPdf` give the launcher on PATH and the default PDF application's program
    // (empty when none); the defaults ask the machine.
    explicit TRegistroVerificador(std::shared_ptr<IRegistro> instalaciones = std::make_shared<TRegistroLinux>(),
                                  std::function<QString()> java = {}, std::function<QString()> lectorPdf = {});

    bool ExisteClave(TRaizRegistro raiz, const QString& clave) const override;
    QVariant LeerValor(TRaizRegistro raiz, const QString& clave, const QString& nombre) const override;
    std::optional<QStringList> Subclaves(TRaizRegistro raiz, const QString& clave) const override;

private:
    TRegistroMemoria arbol() const;
    std::shared_ptr<IRegistro> instalaciones_;
    std::function<QString()> java_;
    std::function<QString()> lectorPdf_;
};

// The desktop's PDF reader as the program finds it (BuscarLectorPDF): its program, or its desktop entry
// when the program is not on PATH; empty when there is none.
QString LectorPdfPredeterminado();
