#pragma once
// What the shell and the application form use of the submission: the two exchanges of the send
// command, the company-data lookup, the last error text and the submission's dialogs. The
// submission registers its implementation with SetEnvio(); until then the operations do nothing
// visible (no code is obtained, the confirmation is not given, no company is found).
#include "common/FicheroDatos.h"
#include "common/ULecturaFormulario.h"
#include "submission/UXMLDadesEmpreses.h"

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class TXMLQORVAS;

// What the submission document is generated from: readers over the form's controls and over the
// participant frame's components, and the form's own data document (its participant annexes).
struct TLecturasEnvio {
    std::unique_ptr<ILecturaFormulario> Formulario;
    std::unique_ptr<ILecturaFormulario> Frame;
    TXMLSolicitudType Raiz;
};

// What the submission needs of the application form it submits (the application form implements it).
class IFormularioEnvio {
public:
    virtual ~IFormularioEnvio() = default;
    // The form itself: the submission document is built from its controls and tables by component name.
    virtual QWidget* Formulario() = 0;
    // The application's name (the data file's name without folder and extension).
    virtual QString NombreSolicitud() const = 0;
    // The form's own status FEstado: empty, "Presentada" or "PresentadaM".
    virtual QString Estado() const = 0;
    virtual void AsignarEstado(const QString& estado) = 0;
    // Agency code, status and digest into the header of the open document; the digest becomes FHash.
    virtual void AsignarCabeceraEnvio(const QString& codigo, const QString& estado, const QString& hash) = 0;
    // The codes of the packages without answer into the header of the open document (PaquetesSinRespuesta).
    virtual void AsignarPaquetesSinRespuesta(const QStringList& codigos) = 0;
    // The form's save (writes and enciphers its data file).
    virtual void GuardarSolicitud() = 0;
    // The filled page set stamped with the agency code.
    virtual std::shared_ptr<TXMLQORVAS> GenerarPlantillas(bool borrador, const QString& codigo) = 0;
    // The readers of the submission document; a form that offers none raises std::runtime_error.
    virtual TLecturasEnvio LecturasEnvio();
    // The package's bytes: the final page set stamped with the code, carrying the attachments in
    // order (name, data already zlib-compressed and Base64-encoded), the whole process document
    // zlib-compressed. Raises std::runtime_error when no page set can be built.
    virtual QByteArray PaqueteEnvio(const QString& codigo, const QList<QPair<QString, QByteArray>>& anexos);
    virtual void GenerarPDFSinCodigo() = 0;
    // Showing and clearing the code, and the lock.
    virtual void MostrarCodigoConBarras(const QString& codigo) = 0;
    virtual void MostrarCodigo(const QString& codigo) = 0;
    virtual void BloquearFormulario() = 0;
    virtual void BorrarCodigo() = 0;
    // The wait window around the package's preparation.
    virtual void IniciarEspera() = 0;
    virtual void FinalizarEspera() = 0;
};

class IEnvio {
public:
    virtual ~IEnvio() = default;
    // Asks the code service for an agency code for the form. 1 when the answer was "OK": the code,
    // "Presentada" and a new digest are then in the data file's header and in the form's document
    // (the form's own status is not changed). Anything else: no code, the reason is the last error.
    virtual int ObtenerCodigo(IFormularioEnvio& form) = 0;
    // Sends the package (only after ObtenerCodigo gave 1 and the form was saved). Accepted: the form
    // shows the code with its barcode, is locked, takes "Presentada", is saved and the user is told.
    // Refused: the form's status stays empty and the reason is the last error.
    virtual void EnviarSolicitud(IFormularioEnvio& form) = 0;
    // The last error recorded by the exchanges (empty when none).
    virtual QString UltimoErrorEnvio() const = 0;
    // Company data by tax number; nullptr on any failure (no message is shown).
    virtual std::unique_ptr<UXMLDadesEmpreses::TXMLEmpresesType> ConsultarEmpresa(const QString& cif) = 0;
    // The send command's confirmation "Confirmació d'obtenció del codi OXALU.": true only when the
    // user chose its accept action.
    virtual bool ConfirmarEnvio() = 0;
    // The code-error dialog with the last error text, after a submission without accepted package;
    // nothing when the user chose not to send again.
    virtual void MostrarErrorCodigo(IFormularioEnvio& form) = 0;
};

// The submission of the run; never null (a quiet one until the submission registers itself).
IEnvio& Envio();
// nullptr goes back to the quiet submission. The caller keeps ownership.
void SetEnvio(IEnvio* envio);
