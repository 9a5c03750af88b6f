#include "subforms/UFrame_base.h"

#include "common/AnexoParticipante.h"
#include "framework/UCampos.h"
#include "framework/UEnlace.h"
#include "framework/UPaginas.h"
#include "platform/TStringAlignGrid.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>

namespace {

// True when an enabled command bound to `w` or to a widget around it, for as long as the focus is
// inside that widget, has the key.
bool EsTeclaDeComando(QWidget* w, const QKeyEvent* k) {
    const QKeySequence tecla(k->keyCombination());
    for (; w; w = w->parentWidget()) {
        for (const QAction* a : w->actions())
            if (a->isEnabled() && a->shortcutContext() == Qt::WidgetWithChildrenShortcut && a->shortcuts().contains(tecla))
                return true;
        if (w->isWindow()) break;
    }
    return false;
}

// A control asks before a key goes to the shortcuts whether it takes the key itself; for a
// command's key it now answers no, so the command runs.
class TCesionAtajos : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Without Ctrl, Alt or Meta a key is typing, never a command.
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
        if (!EsTeclaDeComando(static_cast<QWidget*>(o), k)) return false;
        k->ignore();
        return true;
    }
};

}  // namespace

TFrame_base::TFrame_base(QWidget* parent) : QWidget(parent) {}

void TFrame_base::CederAtajosAComandos() {
    if (!FCesionAtajos) FCesionAtajos = new TCesionAtajos(this);
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(FCesionAtajos);
}

TFrame_base::~TFrame_base() = default;

void TFrame_base::RegistrarComponente(QObject* componente, unsigned opciones) { FComponentes.Registrar(componente, opciones); }

void TFrame_base::GuardarCampos(const TXMLCamposType& campos, bool limpiar) {
    if (limpiar) {
        enlace::GuardarCampos(FComponentes, campos);
        return;
    }
    // Appended after what the caller left in the collection.
    for (const TComponentes::TEntrada& en : FComponentes.Entradas()) {
        if (!EsCampoGuardado(en.Campo) || (en.Opciones & ocNoGuardar)) continue;
        const TXMLCampoType campo = campos.Add();
        campo.Set_Nombre(en.Componente->objectName());
        campo.Set_Valor(en.Campo->Valor());
    }
}

void TFrame_base::CargarCampos(const TXMLCamposType& campos) {
    // An annex is read as every other reader of it reads it: a name's first field counts. It is
    // outside input: a malformed value leaves its field empty (a choice without selection) and the
    // rest of the annex still loads.
    TCamposParticipante::DeCampos(campos.Elemento()).Recorrer([this](const QString& nombre, const QDomElement& e) {
        TCampo* c = FComponentes.Campo(nombre);
        if (EsCampoGuardado(c)) c->SetValor(TCamposParticipante::Valor(e));
    });
}

void TFrame_base::GuardarTablas(const TXMLTablasType& tablas, bool) { enlace::GuardarTablas(FComponentes, tablas); }

void TFrame_base::CargarTablas(const TXMLTablasType& tablas) {
    // A table stored twice shows its first copy, as the totals, the submission and the printout read it.
    enlace::CargarTablas(FComponentes, tablas, true);
}

namespace {
// A leaf as a save writes it: that element name, and no content at all for an empty text (its
// short form), else one text node holding exactly the text.
bool HojaComo(const QDomNode& n, QLatin1String nombre, const QString& texto) {
    if (!n.isElement() || n.toElement().tagName() != nombre) return false;
    const QDomNode t = n.firstChild();
    if (texto.isEmpty()) return t.isNull();
    return t.isText() && t.nextSibling().isNull() && t.toText().data() == texto;
}

bool ElementoLlamado(const QDomNode& n, QLatin1String nombre) { return n.isElement() && n.toElement().tagName() == nombre; }
}  // namespace

bool TFrame_base::CoincideConAnexo(const TXMLCamposType& campos, const TXMLTablasType& tablas) const {
    const QList<TComponentes::TEntrada> entradas = FComponentes.Entradas();
    QDomNode campo = campos.Elemento().firstChild();
    for (const TComponentes::TEntrada& en : entradas) {
        if (!EsCampoGuardado(en.Campo) || (en.Opciones & ocNoGuardar)) continue;
        if (!ElementoLlamado(campo, QLatin1String("campo"))) return false;
        const QDomNode nombre = campo.firstChild();
        if (!HojaComo(nombre, QLatin1String("nombre"), en.Componente->objectName())) return false;
        const QDomNode valor = nombre.nextSibling();
        if (!HojaComo(valor, QLatin1String("valor"), en.Campo->Valor()) || !valor.nextSibling().isNull()) return false;
        campo = campo.nextSibling();
    }
    if (!campo.isNull()) return false;

    QDomNode tabla = tablas.Elemento().firstChild();
    for (const TComponentes::TEntrada& en : entradas) {
        TCampoRejilla* rejilla = en.Campo ? en.Campo->Rejilla() : nullptr;
        if (!rejilla || (en.Opciones & ocNoGuardar)) continue;
        if (!ElementoLlamado(tabla, QLatin1String("tabla"))) return false;
        const QDomNode id = tabla.firstChild();
        if (!HojaComo(id, QLatin1String("id"), en.Componente->objectName())) return false;
        const QDomNode filas = id.nextSibling();
        if (!ElementoLlamado(filas, QLatin1String("filas")) || !filas.nextSibling().isNull()) return false;
        QDomNode fila = filas.firstChild();
        for (int i = 0, n = rejilla->NumeroFilas(); i < n; ++i) {
            if (!ElementoLlamado(fila, QLatin1String("fila"))) return false;
            QDomNode columna = fila.firstChild();
            for (const QString& celda : rejilla->Fila(i)) {
                if (!HojaComo(columna, QLatin1String("columna"), celda)) return false;
                columna = columna.nextSibling();
            }
            if (!columna.isNull()) return false;
            fila = fila.nextSibling();
        }
        if (!fila.isNull()) return false;
        tabla = tabla.nextSibling();
    }
    return tabla.isNull();
}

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
        if (!en.Campo || !en.Campo->Guardado()) continue;
        if (TCampoRejilla* r = en.Campo->Rejilla()) {
            if (FPropietario) FPropietario->LimpiarGrid(static_cast<TStringAlignGrid*>(r->Control()));
        } else {
            en.Campo->SetValor(QString());
        }
    }
}

bool TFrame_base::ValidarObligados(IListaErrores*, const QString&) { return false; }
