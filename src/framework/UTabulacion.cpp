#include "framework/UTabulacion.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

namespace tabulacion {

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

}  // namespace tabulacion
