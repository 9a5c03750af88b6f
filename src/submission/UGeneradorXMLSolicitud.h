#pragma once
// The generator of the submission document (UXML2012.h) of one application: the project, its
// documents and activities and the applicant company from the application form's controls, the
// participant companies from the participant annexes of the form's in-memory data document.
//
// Its text goes into the application package and into the printout's data block. The copy it
// leaves beside the program, "xml_envio.xml", holds the companies' names, tax numbers, e-mails and
// budgets in clear where every other data file is enciphered: it is written for the owner only, and
// whoever embeds the text removes it with BorrarXMLEnvio() once the page set or package is built.
#include "common/FicheroDatos.h"
#include "common/ULecturaFormulario.h"
#include "submission/UXML2012.h"

#include <QString>
#include <stdexcept>

// What one generation reads: the application form's controls, the participant frame's components
// (their kinds only) and the form's data document, whose annexes hold the participants.
struct TOrigenEnvio {
    const ILecturaFormulario& Formulario;
    const ILecturaFormulario& Frame;
    TXMLSolicitudType Raiz;
};

// A form value the document cannot be built from; the message names the field and is meant for
// the user. Raised before anything is built, so nothing is written or sent.
class EGeneracionEnvio : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The name of the file the generator leaves beside the program.
inline constexpr const char* kFicheroXMLEnvio = "xml_envio.xml";

// The form's values the generation converts: `dadgnemp` must be empty or a whole number and
// `total_ind` a number. The message for the first one that is not, or the empty text.
QString ComprobarCamposEnvio(const ILecturaFormulario& form);

// Builds the document, fills its empty leaves with "-", returns its text in `xml` and writes it as
// "xml_envio.xml" in the program folder (owner-only). `codigo` does not change the document.
// Throws EGeneracionEnvio (ComprobarCamposEnvio) before building anything; a failed write of the
// file throws std::runtime_error after `xml` has received the text.
void GenerarXMLSolicitud(const TOrigenEnvio& origen, const QString& codigo, QString& xml);

// One `empresa` per participant annex of the data document, in annex order, after those already in
// `projecte`; annexes whose id contains "pag" hold no participant.
void GenerarXMLParticipantes(const UXML2012::arbol::TXMLProjecteType& projecte, const TOrigenEnvio& origen);

// Removes "xml_envio.xml" from the program folder; nothing happens when there is none.
void BorrarXMLEnvio();
