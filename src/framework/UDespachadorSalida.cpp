#include "framework/UDespachadorSalida.h"

#include "platform/Application.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QWidget>
#include <exception>

bool EjecutarProtegido(const std::function<void()>& accion) {
    try {
        accion();
        return true;
    } catch (const std::exception& e) {
        plat::showException(e);
    } catch (...) {
        plat::error(QStringLiteral("Error inesperat."));
    }
    return false;
}

void VaciarCampo(QWidget* campo) {
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        e->clear();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(campo))
        m->clear();
    else if (auto* c = qobject_cast<QComboBox*>(campo))
        c->setCurrentIndex(-1);
}

TDespachadorSalida::TDespachadorSalida(std::function<void(QWidget*)> mostrarControl, QObject* parent)
    : QObject(parent), FMostrarControl(std::move(mostrarControl)) {}

void TDespachadorSalida::Enlazar(QWidget* control, Regla regla) {
    if (!control) return;
    const bool nuevo = !FReglas.contains(control);
    FReglas.insert(control, std::move(regla));
    if (!nuevo) return;
    // Every field control announces its exit through a signal of the same name.
    const int senyal = control->metaObject()->indexOfSignal("OnExit()");
    if (senyal < 0) return;
    const int ranura = metaObject()->indexOfSlot("alSalir()");
    connect(control, control->metaObject()->method(senyal), this, metaObject()->method(ranura));
    connect(control, &QObject::destroyed, this, [this](QObject* o) { FReglas.remove(o); });
}

void TDespachadorSalida::alSalir() {
    auto* control = qobject_cast<QWidget*>(sender());
    const auto it = FReglas.constFind(control);
    if (it == FReglas.constEnd()) return;
    const Regla regla = it.value();  // the rule may rebind controls while it runs
    Ejecutar(control, regla);
}

bool TDespachadorSalida::Ejecutar(QWidget* control, const Regla& regla) {
    if (FEnRegla) return false;
    // The rule may end with its form closed and this dispatcher freed.
    const QPointer<TDespachadorSalida> vivo(this);
    FEnRegla = true;
    const Regla copia = regla;
    EjecutarProtegido([&] { copia(control); });
    if (vivo) FEnRegla = false;
    return true;
}

void TDespachadorSalida::Rechazar(QWidget* campo, const QString& mensaje) {
    const QPointer<QWidget> vivo(campo);
    plat::information(mensaje);
    if (!vivo) return;
    VaciarCampo(campo);
    Mostrar(campo);
}

void TDespachadorSalida::Mostrar(QWidget* control) {
    if (!control) return;
    if (FMostrarControl)
        FMostrarControl(control);
    else
        control->setFocus(Qt::OtherFocusReason);
}
