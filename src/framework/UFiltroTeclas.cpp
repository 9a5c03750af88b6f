#include "framework/UFiltroTeclas.h"

#include "framework/PBEditEx.h"
#include "framework/UCampos.h"

#include <QEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace teclas {

bool TeclaAdmitida(TTeclas tipo, [[maybe_unused]] const QString& texto, QChar c) {
    if (!c.isPrint()) return true;
    if (c.isDigit() && c.unicode() < 128) return true;
    // Anything reaches an amount, where the exit check reads it by the amount rule or refuses it
    // with its message: a second comma may group thousands ("1,234,567.89"), so none is dropped.
    return tipo == TTeclas::Importe;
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
    auto* campo = static_cast<QWidget*>(o);
    if (it.value() == TTeclas::Importe) return FiltrarTeclaImporte(campo, k);
    const QString t = k->text();
    return t.size() == 1 && !TeclaAdmitida(it.value(), TextoDeControl(campo), t.at(0));
}

bool FiltrarTeclaImporte(QWidget* campo, const QKeyEvent* k) {
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = k->text();
    if (t.size() != 1) return false;
    // The keypad's decimal key types "." on some Catalan and Spanish layouts: in an amount it is the
    // decimal comma, typed as such so that the field's own limits apply.
    if ((k->modifiers() & Qt::KeypadModifier) && t == QLatin1String(".")) {
        QKeyEvent coma(QEvent::KeyPress, Qt::Key_Comma, k->modifiers() & ~Qt::KeypadModifier, QStringLiteral(","));
        QCoreApplication::sendEvent(campo, &coma);
        return true;
    }
    return !TeclaAdmitida(TTeclas::Importe, TextoDeControl(campo), t.at(0));
}

TFiltroTeclas* FiltroDe(QObject* dueno) {
    auto* f = dueno->findChild<TFiltroTeclas*>(QString(), Qt::FindDirectChildrenOnly);
    return f ? f : new TFiltroTeclas(dueno);
}

}  // namespace teclas
