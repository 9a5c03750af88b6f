#include "subforms/UFrame_base.h"

#include "framework/UCampos.h"
#include "framework/UEnlace.h"
#include "framework/UPaginas.h"
#include "platform/TStringAlignGrid.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>

TFrame_base::TFrame_base(QWidget* parent) : QWidget(parent) {}

TFrame_base::~TFrame_base() = default;

void TFrame_base::RegistrarComponente(QObject* componente, unsigned opciones) {
    FComponentes.Registrar(componente, opciones);
}

void TFrame_base::GuardarCampos(const TXMLCamposType& campos, bool limpiar) {
    if (limpiar) {
        enlace::GuardarCampos(FComponentes, campos);
        return;
    }
    // Appended after what the caller left in the collection.
    for (const TComponentes::TEntrada& en : FComponentes.Entradas()) {
        if (!en.Campo || en.Campo->Rejilla() || (en.Opciones & ocNoGuardar)) continue;
        const TXMLCampoType campo = campos.Add();
        campo.Set_Nombre(en.Componente->objectName());
        campo.Set_Valor(en.Campo->Valor());
    }
}

void TFrame_base::CargarCampos(const TXMLCamposType& campos) {
    // An annex is outside input: a malformed value leaves its field empty (a choice without
    // selection) and the rest of the annex still loads.
    for (const QDomElement& e : campos.Items()) {
        const TXMLCampoType campo(e);
        TCampo* c = FComponentes.Campo(campo.Get_Nombre());
        if (!c || c->Rejilla()) continue;
        c->SetValor(campo.Get_Valor());
    }
}

void TFrame_base::GuardarTablas(const TXMLTablasType& tablas, bool) { enlace::GuardarTablas(FComponentes, tablas); }

void TFrame_base::CargarTablas(const TXMLTablasType& tablas) { enlace::CargarTablas(FComponentes, tablas); }

void TFrame_base::MostrarControl(QWidget* control) {
    if (!control) return;
    QWidget* ventana = control->window();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(ventana->parentWidget())) {
        if (sub->isMinimized()) sub->showNormal();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    }
    ActivarPaginasDe(control);
    if (control->isEnabled() && control->isVisibleTo(ventana) && control->focusPolicy() != Qt::NoFocus)
        control->setFocus(Qt::OtherFocusReason);
    // The page alone may leave the field below the fold: every scroll box on the way scrolls to it,
    // the innermost first.
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(control);
}

void TFrame_base::LimpiarCampos() {
    // The empty stored value is every kind's cleared state (no text, unticked, no choice).
    for (const TComponentes::TEntrada& en : FComponentes.Entradas()) {
        if (!en.Campo) continue;
        if (TCampoRejilla* r = en.Campo->Rejilla()) {
            if (FPropietario) FPropietario->LimpiarGrid(static_cast<TStringAlignGrid*>(r->Control()));
        } else {
            en.Campo->SetValor(QString());
        }
    }
}

bool TFrame_base::ValidarObligados(IListaErrores*, const QString&) { return false; }
