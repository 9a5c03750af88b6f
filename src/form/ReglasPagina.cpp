/*
 * Offers a field's own help page as the focus enters it, and does nothing once the field already
 * holds text.
 */
#include "form/ReglasPagina.h"

#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UServicioAyuda.h"

TReglasPagina::TReglasPagina(IContextoReglas& form, QObject* parent) : TReglasComunes(parent), F(form) {}

void TReglasPagina::AyudaAlEntrar(QWidget* control) {
    const QString t = TextoDeControl(control);
    if (!t.isEmpty()) return;
    ayuda::MostrarAyudaCampo(ayuda::NumeroAyuda(control), control);
}
