#include "form/ReglasPagina.h"

#include "framework/CheckBoxEx.h"
#include "framework/ComboBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UServicioAyuda.h"

#include <QAbstractButton>

namespace reglas {

QStringList Familia(const QString& prefijo, int desde, int hasta, const QString& sufijo) {
    QStringList r;
    for (int i = desde; i <= hasta; ++i) r << prefijo + QString::number(i) + sufijo;
    return r;
}

}  // namespace reglas

TReglasPagina::TReglasPagina(IFormularioReglas& form, QObject* parent) : QObject(parent), F(form) {}

QWidget* TReglasPagina::W(const QString& nombre) const { return qobject_cast<QWidget*>(F.Componente(nombre)); }

QString TReglasPagina::Texto(const QString& nombre) const {
    QWidget* w = W(nombre);
    if (auto* m = qobject_cast<TMemoEx*>(w)) return m->Text();
    return TextoDeControl(w);
}

void TReglasPagina::SetTexto(const QString& nombre, const QString& texto) {
    QWidget* w = W(nombre);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != texto) e->setText(texto);
    } else if (auto* m = qobject_cast<TMemoEx*>(w)) {
        m->SetText(texto);
    }
}

QList<QWidget*> TReglasPagina::Buscar(const QStringList& nombres) {
    QList<QWidget*> r;
    for (const QString& n : nombres) {
        if (QWidget* w = W(n))
            r << w;
        else if (!FNoEncontrados.contains(n))
            FNoEncontrados << n;
    }
    return r;
}

void TReglasPagina::AlEntrar(const QStringList& nombres, Manejador m) {
    for (QWidget* w : Buscar(nombres)) {
        auto h = [w, m] { EjecutarProtegido([&] { m(w); }); };
        if (auto* e = qobject_cast<TPBEditEx*>(w))
            connect(e, &TPBEditEx::OnEnter, this, h);
        else if (auto* me = qobject_cast<TMemoEx*>(w))
            connect(me, &TMemoEx::OnEnter, this, h);
        else if (auto* c = qobject_cast<TComboBoxExt*>(w))
            connect(c, &TComboBoxExt::OnEnter, this, h);
        else if (auto* b = qobject_cast<TCheckBoxEx*>(w))
            connect(b, &TCheckBoxEx::OnEnter, this, h);
    }
}

void TReglasPagina::AlSalir(const QStringList& nombres, Manejador m) {
    for (QWidget* w : Buscar(nombres)) F.Despachador().Enlazar(w, m);
}

void TReglasPagina::AlCambiar(const QStringList& nombres, Manejador m) {
    for (QWidget* w : Buscar(nombres)) {
        auto h = [w, m] { EjecutarProtegido([&] { m(w); }); };
        if (auto* e = qobject_cast<TPBEditEx*>(w))
            connect(e, &TPBEditEx::OnChange, this, h);
        else if (auto* me = qobject_cast<TMemoEx*>(w))
            connect(me, &TMemoEx::OnChange, this, h);
        else if (auto* c = qobject_cast<TComboBoxExt*>(w))
            connect(c, &TComboBoxExt::OnChange, this, h);
    }
}

void TReglasPagina::AlPulsar(const QStringList& nombres, Manejador m) {
    for (QWidget* w : Buscar(nombres)) {
        auto h = [w, m] { EjecutarProtegido([&] { m(w); }); };
        if (auto* b = qobject_cast<TCheckBoxEx*>(w))
            connect(b, &TCheckBoxEx::OnClick, this, h);
        else if (auto* p = qobject_cast<QAbstractButton*>(w))
            connect(p, &QAbstractButton::clicked, this, h);
    }
}

void TReglasPagina::Teclas(const QStringList& nombres, reglas::TTeclas tipo) {
    teclas::TFiltroTeclas* f = teclas::FiltroDe(this);
    for (QWidget* w : Buscar(nombres)) f->Anyadir(w, tipo);
}

void TReglasPagina::AyudaAlEntrar(QWidget* control) {
    const QString t = qobject_cast<TMemoEx*>(control) ? static_cast<TMemoEx*>(control)->Text() : TextoDeControl(control);
    if (!t.isEmpty()) return;
    ayuda::MostrarAyudaCampo(ayuda::NumeroAyuda(control));
}

bool TReglasPagina::ComprobarSalida(QWidget* campo, const std::function<QString(QString&)>& comprobar) {
    auto* e = qobject_cast<QLineEdit*>(campo);
    if (!e || e->text().isEmpty()) return true;
    QString valor = e->text();
    const QString mensaje = comprobar(valor);
    if (!mensaje.isEmpty()) {
        Rechazar(campo, mensaje);
        return false;
    }
    if (e->text() != valor) e->setText(valor);
    return true;
}

void TReglasPagina::Rechazar(QWidget* campo, const QString& mensaje) { F.Despachador().Rechazar(campo, mensaje); }
