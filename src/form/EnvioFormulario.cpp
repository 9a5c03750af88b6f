/*
 * Writes the submission's code, state and hash into the form's header, and builds the readers and
 * package bytes the submission works with. PaqueteEnvio has the form generate a final page set,
 * then adds the attachments and encodes it. The embedded submission document takes its code from
 * the header, not from the codigo argument, so AsignarCabeceraEnvio has to come first.
 */
#include "form/EnvioFormulario.h"

#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "framework/ULecturaComponentes.h"
#include "printout/UTXMLQORVAS.h"
#include "subforms/UFrame_empresas.h"
#include "submission/UEnvioDatos.h"

#include <stdexcept>

QByteArray EmpaquetarPaginas(TXMLQORVAS& paginas, const QList<QPair<QString, QByteArray>>& anexos) {
    for (const auto& [nombre, datos] : anexos) paginas.agregarAnexo(nombre, datos, TAnexo::kFormatoZlibB64);
    return paginas.generarXMLCodificado(2);
}

void TFZEMVO::AsignarCabeceraEnvio(const QString& codigo, const QString& estado, const QString& hash) {
    const TXMLCabeceraType c = FRaiz.Get_Cabecera();
    c.Set_CodigoTAVEK(codigo);
    c.Set_Estado(estado);
    c.Set_Hash(hash);
    FHash = hash;
}

void TFZEMVO::AsignarPaquetesSinRespuesta(const QStringList& codigos) {
    SetPaquetesSinRespuesta(FRaiz.Get_Cabecera(), codigos);
}

void TFZEMVO::IniciarEspera() { IniciarEspera(QStringLiteral("Processant abans de l'enviament")); }

// The returned structure owns both readers, while the controls they read still belong to the form
// and its participant frame.
TLecturasEnvio TFZEMVO::LecturasEnvio() {
    TLecturasEnvio l;
    l.Formulario = std::make_unique<TLecturaComponentes>(Componentes());
    l.Frame = std::make_unique<TLecturaComponentes>(Participantes()->Frame()->ComponentesFrame(), TAmbitoTabla::Frame);
    l.Raiz = Raiz();
    return l;
}

QByteArray TFZEMVO::PaqueteEnvio(const QString& codigo, const QList<QPair<QString, QByteArray>>& anexos) {
    const TConjuntoPaginas paginas = GenerarPlantillas(false, codigo);
    if (!paginas) throw std::runtime_error("No s'ha pogut generar el conjunt de pàgines de la sol·licitud.");
    return EmpaquetarPaginas(*paginas, anexos);
}
