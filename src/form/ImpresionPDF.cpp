// The form's printout commands: the draft and the final printout and the printout after a locally
// formed code, run by the printout of the program (UServiciosImpresion.h) over the form.
#include "form/UZEMVO.h"
#include "framework/PBEditEx.h"
#include "framework/UBarraEspera.h"

void TFZEMVO::GenerarPDF(bool borrador, TConjuntoPaginas paginas) { Impresion().GenerarPDF(*this, borrador, paginas); }

void TFZEMVO::GenerarPDFSinCodigo() { Impresion().GenerarPDFSinCodigo(*this); }

QString TFZEMVO::TextoControl(const QString& nombre) const {
    const TPBEditEx* e = Edit(nombre);
    return e ? e->text() : QString();
}

QString TFZEMVO::CodigoCabecera() const { return FRaiz.EsNulo() ? QString() : FRaiz.Get_Cabecera().Get_CodigoTAVEK(); }

TConjuntoPaginas TFZEMVO::ConjuntoPaginas(bool sinCodigo, bool borrador, const QString& codigo) {
    return sinCodigo ? GenerarPlantillasSinCodigo(borrador, codigo) : GenerarPlantillas(borrador, codigo);
}

void TFZEMVO::PermitirCancelarEspera(std::function<void()> alCancelar) {
    if (FVentanaEspera) FVentanaEspera->PermitirCancelar(std::move(alCancelar));
}
