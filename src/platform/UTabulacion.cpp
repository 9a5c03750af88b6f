#include "platform/UTabulacion.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleHints>
#include <QToolBar>
#include <QWidget>

namespace tabulacion {
namespace {

const char* const kCompleta = "tabulacionCompleta";

// The toolkit's own Tab step (the focus widget's, then its parents', up to the window's) is kept,
// so that a control that takes Tab itself still does; only the desktop's choice of stops is set
// aside while a Tab of such a window is handled. The stops are then those of Parada.
class Filtro : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (dentro_ || e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) ||
            (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        QWidget* w = static_cast<QWidget*>(o)->window();
        if (!w || !w->property(kCompleta).toBool()) return false;
        QStyleHints* h = QGuiApplication::styleHints();
        const Qt::TabFocusBehavior escritorio = h->tabFocusBehavior();
        if (escritorio == Qt::TabFocusAllControls) return false;
        dentro_ = true;
        h->setTabFocusBehavior(Qt::TabFocusAllControls);
        QCoreApplication::sendEvent(o, e);
        h->setTabFocusBehavior(escritorio);
        dentro_ = false;
        e->accept();  // handled: not offered to the parents again
        return true;
    }

private:
    bool dentro_ = false;
};

}  // namespace

bool Parada(const QWidget* w) {
    if (!w || w->isWindow() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) return false;
    return w->isVisibleTo(w->window()) && w->isEnabled();
}

QWidget* Siguiente(QWidget* ventana, bool siguiente) {
    if (!ventana) return nullptr;
    QWidget* desde = ventana->focusWidget();
    if (!desde || desde->window() != ventana) desde = ventana;
    for (QWidget* w = siguiente ? desde->nextInFocusChain() : desde->previousInFocusChain(); w && w != desde;
         w = siguiente ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() == ventana && Parada(w)) return w;
    }
    return nullptr;
}

bool Pasar(QWidget* ventana, bool siguiente) {
    QWidget* w = Siguiente(ventana, siguiente);
    if (!w) return false;
    w->setFocus(siguiente ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QWidget* Primera(QWidget* ventana) {
    if (!ventana) return nullptr;
    for (QWidget* w = ventana->nextInFocusChain(); w && w != ventana; w = w->nextInFocusChain())
        if (w->window() == ventana && Parada(w)) return w;
    return nullptr;
}

void BotonesEnTabulacion(QToolBar* barra) {
    if (!barra) return;
    for (QAction* a : barra->actions())
        if (QWidget* b = barra->widgetForAction(a); b && !a->isSeparator()) b->setFocusPolicy(Qt::TabFocus);
}

void Completa(QWidget* ventana) {
    if (!ventana) return;
    static Filtro* filtro = nullptr;
    if (!filtro && qApp) {
        filtro = new Filtro;
        filtro->setParent(qApp);
        qApp->installEventFilter(filtro);
    }
    ventana->setProperty(kCompleta, true);
    for (QToolBar* b : ventana->findChildren<QToolBar*>()) BotonesEnTabulacion(b);
}

}  // namespace tabulacion
