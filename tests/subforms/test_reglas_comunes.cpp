// The rules' bindings go through the field wrappers: a binding to a moment the control's kind does
// not have fails as the rules are installed.
#include "TestSupport.h"
#include "framework/PBEditEx.h"
#include "framework/UComponentes.h"
#include "framework/UDespachadorSalida.h"
#include "subforms/ReglasComunes.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace testing_support;

namespace {

class TReglasPrueba : public TReglasComunes {
public:
    explicit TReglasPrueba(TComponentes& r) : R(r) {}
    TDespachadorSalida& Despachador() const override { return D; }
    using TReglasComunes::AlCambiar;
    using TReglasComunes::AlPulsar;
    using TReglasComunes::AlSalir;
    using TReglasComunes::Texto;

protected:
    QObject* Componente(const QString& nombre) const override { return R.Buscar(nombre); }
    QList<QObject*> Componentes() const override { return R.Lista(); }
    void LimpiarTabla(TStringAlignGrid*) override {}
    TCampo* CampoDe(QObject* o) const override { return R.CampoDe(o); }

private:
    TComponentes& R;
    mutable TDespachadorSalida D{nullptr};
};

}  // namespace

TEST(ReglasComunes, ABindingToAMomentTheKindLacksFailsTheInstall) {
    QWidget w;
    auto* edit = new TPBEditEx(&w);
    edit->setObjectName(QStringLiteral("solnif"));
    auto* boton = new QPushButton(QStringLiteral("V"), &w);
    boton->setObjectName(QStringLiteral("bt_nif"));
    auto* etiqueta = new QLabel(&w);
    etiqueta->setObjectName(QStringLiteral("lbcodi"));
    TComponentes registro;
    for (QObject* o : {static_cast<QObject*>(edit), static_cast<QObject*>(boton), static_cast<QObject*>(etiqueta)})
        registro.Registrar(o);
    TReglasPrueba reglas(registro);

    EXPECT_THROW(reglas.AlCambiar({"bt_nif"}, [](QWidget*) {}), std::logic_error);
    EXPECT_THROW(reglas.AlPulsar({"solnif"}, [](QWidget*) {}), std::logic_error);
    EXPECT_THROW(reglas.AlSalir({"lbcodi"}, [](QWidget*) {}), std::logic_error);

    // The moments a kind has reach the rule, through the registry's own wrapper.
    QStringList vistos;
    reglas.AlCambiar({"solnif"}, [&](QWidget* c) { vistos << reglas.Texto(c->objectName()); });
    reglas.AlPulsar({"bt_nif"}, [&](QWidget* c) { vistos << c->objectName(); });
    edit->setText(QStringLiteral("B1"));
    boton->click();
    EXPECT_EQ(vistos, (QStringList{"B1", "bt_nif"}));
    EXPECT_TRUE(reglas.NoEncontrados().isEmpty());
}
