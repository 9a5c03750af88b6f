#pragma once
// The submission client: the program's three exchanges with the agency's submission service (the
// agency code, the application package and the company data by tax number) and the text of the
// last failure, which the offline-code dialog shows. Every exchange reads conf.bd afresh and runs
// through the connection window; none raises, and none shows a message but the success of the
// package.
//
// The data file keeps the status "Presentada" only once the agency has accepted the package: the
// code request writes the code with an empty status, so an application whose package never arrived
// cannot reopen looking submitted.
#include "submission/UServiciosEnvio.h"

#include <QByteArray>
#include <QString>
#include <memory>

// The agency's web address the version messages send the user to.
QString WebAgencia();

// The codes of the packages that went out whole but whose answer never came (the agency may hold
// them), as the data file's header keeps them: one "paqueteSinRespuesta" element each, which
// readers that do not know it pass over. Setting an empty list removes them.
QStringList PaquetesSinRespuesta(const TXMLCabeceraType& cabecera);
void SetPaquetesSinRespuesta(const TXMLCabeceraType& cabecera, const QStringList& codigos);
// At most this many characters of a server's reply go into an error text, and only printable ones.
constexpr int kExtractoRespuesta = 300;
QString ExtractoRespuesta(const QString& respuesta);

// 1 when the service answered "OK" with a code and the code is in the data file and in the form's
// document (status still empty); 0 otherwise, the reason in the last error. When a package of the
// application went out earlier without an answer, the user is first asked whether to send again;
// a No sends nothing.
int ObtenerCodigo(IFormularioEnvio& form);
// The package of the form under the code of its data file. Accepted: the form shows the code with
// its barcode, is locked, takes "Presentada", is saved and the user is told. Otherwise the form's
// status stays empty and the reason is the last error; a package that went out whole without an
// answer leaves its code among the data file's and the form's packages without answer.
void EnviarSolicitud(IFormularioEnvio& form);
// The company data for the tax number as the service gives it; null on any failure. A lookup asked
// while another one waits is refused (null) without a request.
std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> ConsultarEmpresa(const QString& cif);
// Whether a company-data lookup is waiting for its answer.
bool ConsultaEmpresaEnCurso();
void UltimoErrorEnvio(QString& texto);

// The submission of the program: the client above and the dialogs around it. It registers itself
// as the submission of the run for its lifetime.
class TEnvioDatos : public IEnvio {
public:
    TEnvioDatos();
    ~TEnvioDatos() override;
    TEnvioDatos(const TEnvioDatos&) = delete;
    TEnvioDatos& operator=(const TEnvioDatos&) = delete;

    int ObtenerCodigo(IFormularioEnvio& form) override;
    void EnviarSolicitud(IFormularioEnvio& form) override;
    QString UltimoErrorEnvio() const override;
    std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> ConsultarEmpresa(const QString& cif) override;
    bool ConfirmarEnvio() override;
    void MostrarErrorCodigo(IFormularioEnvio& form) override;
};
