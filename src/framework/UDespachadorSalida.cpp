/*
 * Runs the rule bound to a field when the field is left, one rule at a time, and turns exceptions
 * into message boxes. Enlazar stores the rule under its control and connects the exit signal;
 * alSalir later looks the rule up and hands it to Ejecutar, which holds FEnRegla while the rule
 * runs under EjecutarProtegido. A rule can call Rechazar, whose box and focus moves may cause
 * further exits; the flag drops those.
 */
#include "framework/UDespachadorSalida.h"

#include "common/UMensajes.h"
#include "common/UUtilidades.h"
#include "framework/UCampos.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QWidget>
#include <exception>
#include <stdexcept>

bool EjecutarProtegido(const std::function<void()>& accion) {
    try {
        accion();
        return true;
    } catch (const EConvertError& e) {
        // A conversion error carries a message id ("1001"); the user reads its text.
        plat::error(ObtenerMensaje(QString::fromUtf8(e.what())));
    } catch (const std::exception& e) {
        plat::showException(e);
    } catch (...) {
        plat::error(QStringLiteral("Error inesperat."));
    }
    return false;
}

void VaciarCampo(QWidget* campo) {
    std::unique_ptr<TCampo> propio;
    if (TCampo* c = EnvoltorioDe(campo, propio)) c->Vaciar();
}

void SeleccionarTexto(QWidget* campo) {
    // A null pointer or another kind of widget fails both casts and is left alone.
    if (auto* e = qobject_cast<QLineEdit*>(campo)) e->selectAll();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(campo)) m->selectAll();
}

void DevolverFoco(QWidget* campo) {
    if (!campo) return;
    campo->setFocus(Qt::OtherFocusReason);
    SeleccionarTexto(campo);
}

TDespachadorSalida::TDespachadorSalida(std::function<void(QWidget*)> mostrarControl, QObject* parent)
    : QObject(parent), FMostrarControl(std::move(mostrarControl)) {}

void TDespachadorSalida::Enlazar(TCampo& campo, Regla regla) {
    QWidget* control = campo.Control();
    if (!control) return;
    TSenyalesCampo& senyales = campo.Senyales(TEventoCampo::Salida);  // throws for a kind without an exit
    // Read before the insert, which would make it false every time. A rebound control keeps its
    // one connection, since alSalir looks up the current rule; a second connection would run the
    // rule twice per exit.
    const bool nuevo = !FReglas.contains(control);
    FReglas.insert(control, std::move(regla));
    if (!nuevo) return;
    connect(&senyales, &TSenyalesCampo::Salida, this, [this, control] { alSalir(control); });
    // The keys are bare addresses: without this, a new widget at a freed address would inherit the
    // old rule and wrapper.
    connect(control, &QObject::destroyed, this, [this](QObject* o) {
        FReglas.remove(o);
        FPropios.remove(o);
    });
}

void TDespachadorSalida::Enlazar(QWidget* control, Regla regla) {
    if (!control) return;
    std::shared_ptr<TCampo>& propio = FPropios[control];
    if (!propio) propio = std::shared_ptr<TCampo>(CrearCampo(control).release());
    if (!propio) {
        // The [] lookup above has already inserted an empty entry, which must not outlive the
        // failure.
        FPropios.remove(control);
        throw std::logic_error("exit rule bound to " + control->objectName().toStdString() + ", which is no field");
    }
    Enlazar(*propio, std::move(regla));
}

void TDespachadorSalida::alSalir(QWidget* control) {
    const auto it = FReglas.constFind(control);
    if (it == FReglas.constEnd()) return;
    const Regla regla = it.value();  // the rule may rebind controls while it runs
    Ejecutar(control, regla);
}

bool TDespachadorSalida::Ejecutar(QWidget* control, const Regla& regla) {
    // An exit that arrives during a rule is dropped, not queued for later.
    if (FEnRegla) return false;
    // The rule may end with its form closed and this dispatcher freed.
    const QPointer<TDespachadorSalida> vivo(this);
    FEnRegla = true;
    // The rule may rebind its own control, which would destroy the function being run if the
    // caller passed a reference into FReglas.
    const Regla copia = regla;
    EjecutarProtegido([&] { copia(control); });
    if (vivo) FEnRegla = false;
    return true;
}

void TDespachadorSalida::Rechazar(QWidget* campo, const QString& mensaje) {
    // The field can be destroyed while the box is open or while its page is brought forward, so it
    // is checked after each.
    const QPointer<QWidget> vivo(campo);
    plat::information(mensaje);
    if (!vivo) return;
    Mostrar(campo);
    if (vivo) SeleccionarTexto(campo);
}

void TDespachadorSalida::Mostrar(QWidget* control) {
    if (!control) return;
    if (FMostrarControl) FMostrarControl(control);
    else control->setFocus(Qt::OtherFocusReason);
}
