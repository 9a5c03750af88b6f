#include "framework/UFiltroTeclas.h"

#include "framework/PBEditEx.h"
#include "framework/UCampos.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace teclas {

bool TeclaAdmitida(TTeclas tipo, const QString& texto, QChar c) {
    if (!c.isPrint()) return true;
    if (c.isDigit() && c.unicode() < 128) return true;
    return tipo == TTeclas::Importe && c == QLatin1Char(',') && !texto.contains(QLatin1Char(','));
}

void TFiltroTeclas::Anyadir(QWidget* w, TTeclas tipo) {
    FTipos.insert(w, tipo);
    w->installEventFilter(this);
    connect(w, &QObject::destroyed, this, [this](QObject* o) { FTipos.remove(o); });
}

bool TFiltroTeclas::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const auto it = FTipos.constFind(o);
    if (it == FTipos.constEnd()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = k->text();
    if (t.size() != 1) return false;
    return !TeclaAdmitida(it.value(), TextoDeControl(static_cast<QWidget*>(o)), t.at(0));
}

TFiltroTeclas* FiltroDe(QObject* dueno) {
    auto* f = dueno->findChild<TFiltroTeclas*>(QString(), Qt::FindDirectChildrenOnly);
    return f ? f : new TFiltroTeclas(dueno);
}

}  // namespace teclas
