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

// 1 when the service answered "OK" and the code is in the data file and in the form's document
// (status still empty); 0 otherwise, the reason in the last error.
int ObtenerCodigo(IFormularioEnvio& form);
// The package of the form under the code of its data file. Accepted: the form shows the code with
// its barcode, is locked, takes "Presentada", is saved and the user is told. Otherwise the form's
// status stays empty and the reason is the last error.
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
