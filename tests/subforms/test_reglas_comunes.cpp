// The rules' bindings go through the field wrappers: a binding to a moment the control's kind does
// not have fails as the rules are installed, and so does a handle to a control that is not there.
#include "TestSupport.h"
#include "framework/PBEditEx.h"
#include "framework/UComponentes.h"
#include "framework/UDespachadorSalida.h"
#include "subforms/ReglasComunes.h"
#include "subforms/ReglasMomentos.h"
#include "subforms/UFrame_empresas.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace testing_support;

namespace {

// Stands in for a form: names are looked up in a registry the test fills. The using-declarations
// make the binding calls and Texto public, so a test can bind one control at a time and see the
// throw.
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
    // Mutable because Despachador() is const yet returns a non-const reference.
    mutable TDespachadorSalida D{nullptr};
};

}  // namespace

TEST(ReglasComunes, ABindingToAMomentTheKindLacksFailsTheInstall) {
    QWidget w;
    // Each control is a child of w and freed with it. As w is declared first, the controls outlive
    // the registry and the rules that refer to them.
    auto* edit = new TPBEditEx(&w);
    edit->setObjectName(QStringLiteral("solnif"));
    auto* boton = new QPushButton(QStringLiteral("V"), &w);
    boton->setObjectName(QStringLiteral("bt_nif"));
    auto* etiqueta = new QLabel(&w);
    etiqueta->setObjectName(QStringLiteral("lbcodi"));
    TComponentes registro;
    // The casts give the braced list one element type; with three different pointer types the loop
    // would not compile.
    for (QObject* o : {static_cast<QObject*>(edit), static_cast<QObject*>(boton), static_cast<QObject*>(etiqueta)})
        registro.Registrar(o);
    TReglasPrueba reglas(registro);

    // No event is fired here: the throw comes from the binding call itself, so an empty rule is
    // enough.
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
    // The three refused bindings named controls that exist, so a wrong kind does not count as a
    // name not found.
    EXPECT_TRUE(reglas.NoEncontrados().isEmpty());
}

namespace {

// Rules over the participant frame's own controls, as the frame's rules reach them.
class TReglasDeFrame : public TReglasComunes, public IReglas {
public:
    // FAsas comes from the base class, which is built before the members, so both handles can join
    // it here.
    TReglasDeFrame(TFrame_empresas& f, const char* nombre) : FNombrada(FAsas, nombre), F(f) {}
    TDespachadorSalida& Despachador() const override { return D; }
    void Instalar() override { ResolverAsas(); }
    // The qualified call forwards the interface's check to the shared one; unqualified, it would
    // call itself without end.
    void ExigirComponentes() const override { TReglasComunes::ExigirComponentes(); }
    TAsa<TPBEditEx> Fvalidada{FAsas, "validada"};
    TAsa<TPBEditEx> FNombrada;

protected:
    // Lookups and wrappers come from the frame's registry, so the rules share its fields instead
    // of making their own.
    QObject* Componente(const QString& nombre) const override { return F.ComponentesFrame().Buscar(nombre); }
    QList<QObject*> Componentes() const override { return F.ComponentesFrame().Lista(); }
    void LimpiarTabla(TStringAlignGrid*) override {}
    TCampo* CampoDe(QObject* o) const override { return F.ComponentesFrame().CampoDe(o); }

private:
    TFrame_empresas& F;
    mutable TDespachadorSalida D{nullptr};
};

}  // namespace

TEST(AsasControl, AFrameRuleNamingAMissingControlFailsTheInstallOfTheFrame) {
    TFrame_empresas frame;
    TListaReglas lista;
    // The list owns the rules, and the reference stays usable while the list lives. The frame is
    // declared first because the rules keep a reference to it.
    TReglasDeFrame& buenas = lista.Anyadir(std::make_unique<TReglasDeFrame>(frame, "fitxempnom"));
    EXPECT_NO_THROW(lista.Ejecutar(&IReglas::Instalar));
    // Resolved at install: the handles write through the frame's own wrapper.
    buenas.FNombrada.SetTexto(QStringLiteral("ALFA SA"));
    EXPECT_EQ(frame.Edit(QStringLiteral("fitxempnom"))->text(), QStringLiteral("ALFA SA"));
    EXPECT_EQ(buenas.FNombrada.Campo(), frame.ComponentesFrame().CampoDe(frame.Edit(QStringLiteral("fitxempnom"))));

    TListaReglas conErrata;
    // One letter off: "fitxempnon" for "fitxempnom".
    TReglasDeFrame& malas = conErrata.Anyadir(std::make_unique<TReglasDeFrame>(frame, "fitxempnon"));
    try {
        conErrata.Ejecutar(&IReglas::Instalar);
        // Without this line an install that throws nothing would pass the test unnoticed.
        ADD_FAILURE() << "the install went through";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "rules TReglasComunes name no such control: fitxempnon");
    }
    EXPECT_EQ(malas.NoEncontrados(), QStringList{QStringLiteral("fitxempnon")});
    // One missing name does not cost the other handle its control.
    EXPECT_TRUE(malas.Fvalidada);
}

TEST(AsasControl, AControlOfAnotherClassIsAMissAndAnUnresolvedHandleReadsEmpty) {
    QWidget w;
    auto* edit = new TPBEditEx(&w);
    edit->setObjectName(QStringLiteral("solnif"));
    edit->setText(QStringLiteral("B1"));
    auto* etiqueta = new QLabel(QStringLiteral("NIF"), &w);
    etiqueta->setObjectName(QStringLiteral("lbcodi"));
    TComponentes registro;
    registro.Registrar(edit);
    registro.Registrar(etiqueta);
    // The scope argument is ignored, as there is a single registry to search.
    auto buscar = [&](const QString& n, TAmbitoTabla) { return registro.Buscar(n); };

    TAsas asas;
    TAsa<TPBEditEx> nif{asas, "solnif"};
    TAsa<TPBEditEx> comoEdit{asas, "lbcodi"};  // a label, not an edit
    TAsa<QLabel> etiquetaAsa{asas, "lbcodi"};
    TFamiliaAsas<QWidget> familia{asas, {"solnif", "lbcodi", "solnif2"}};

    // Before the install nothing is reached, and nothing breaks.
    EXPECT_FALSE(nif);
    EXPECT_EQ(nif.Texto(), QString());
    // Writing through an unresolved handle is silently dropped, so the edit keeps "B1".
    nif.SetTexto(QStringLiteral("X"));
    EXPECT_EQ(edit->text(), QStringLiteral("B1"));

    // The first miss is comoEdit's, since the label exists but is no TPBEditEx; the second is the
    // family's third name, which no control has. etiquetaAsa asks for the same "lbcodi" as a
    // QLabel and resolves.
    EXPECT_EQ(asas.Resolver(buscar), (QStringList{"lbcodi", "solnif2"}));
    EXPECT_EQ(nif.Control(), edit);
    EXPECT_EQ(nif.Texto(), QStringLiteral("B1"));
    EXPECT_FALSE(comoEdit);
    EXPECT_EQ(etiquetaAsa.Texto(), QStringLiteral("NIF"));  // a wrapper the handle made itself
    ASSERT_NE(familia.De(QStringLiteral("lbcodi")), nullptr);
    EXPECT_EQ(familia.De(QStringLiteral("lbcodi"))->Objeto(), etiqueta);
    // A name outside the family gives null, while familia[2], a member whose control was not
    // found, is a handle that tests false.
    EXPECT_EQ(familia.De(QStringLiteral("nada")), nullptr);
    EXPECT_FALSE(familia[2]);

    // A control that goes leaves its handle empty.
    delete edit;
    EXPECT_FALSE(nif);
    EXPECT_EQ(nif.Texto(), QString());
}
