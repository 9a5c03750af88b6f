// Every rule of the application form finds the controls it is bound to: each rules class is made
// once more over an adapter that notes every name the form does not have, installed and run
// through its computations. A name missing from the form's control tables is a rule that would
// silently do nothing.
#include "ContextoReglasPrueba.h"
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "form/ComandosTablas.h"
#include "form/Indicadores.h"
#include "form/ReglasActividades.h"
#include "form/ReglasDeclaraciones.h"
#include "form/ReglasEmpresa.h"
#include "form/ReglasPagina.h"
#include "form/ReglasProyecto.h"
#include "form/ReglasSolicitante.h"
#include "form/ReglasTablas.h"
#include "form/ReglasZEMVO.h"
#include "form/TablasAsesoramiento.h"
#include "form/TablasDeclaracion.h"
#include "form/TablasPersonal.h"
#include "form/TablasPrototipo.h"
#include "form/TotalesCategoriasCoste.h"
#include "form/TotalesFinanciacion.h"
#include "form/UZEMVO.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UServicioAyuda.h"
#include "platform/TStringAlignGrid.h"

#include <QAbstractButton>
#include <QDir>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace testing_support;

namespace {

// The tables' rules see the real form; only what they change outside their own objects (tool bars,
// editors, participants, the other rules' totals) is left out.
class TablasQueAnotan : public TContextoReglasPrueba {
public:
    // The adapter keeps only a reference to the real context, so the form behind it has to outlive
    // the adapter.
    explicit TablasQueAnotan(TContextoZEMVO& real) : R(real) {}
    // Mutable because Componente is const yet has to note its misses; as a set, it lists a name
    // once however often the rules look it up.
    mutable QSet<QString> Faltan;

    QWidget* Formulario() override { return R.Formulario(); }
    // The real form is searched first, then the objects the rules registered themselves, ignoring
    // case. Just a miss in form scope is noted: a name sought in the frame and not found returns
    // null and leaves Faltan as it was, so an empty Faltan proves nothing about frame controls.
    QObject* Componente(const QString& nombre, TAmbitoTabla ambito = TAmbitoTabla::Formulario) const override {
        if (QObject* o = R.Componente(nombre, ambito)) return o;
        for (QObject* o : FPropios)
            if (o->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return o;
        if (ambito == TAmbitoTabla::Formulario) Faltan.insert(nombre);
        return nullptr;
    }
    QToolBar* BarraTabla(const QString&, TAmbitoTabla) const override { return nullptr; }
    // Keeps the pointer without taking ownership. Without this list, a rule that registers a
    // component and later asks for it by name would have that name counted as missing.
    void RegistrarAccion(QObject* componente) override { FPropios << componente; }
    QList<QObject*> Componentes() const override { return R.Componentes() + FPropios; }
    void MostrarControl(QWidget*) override {}
    TDespachadorSalida& Despachador() override { return R.Despachador(); }
    bool Cargando() const override { return false; }
    void LimpiarGrid(TStringAlignGrid*) override {}
    // The totals that one rule asks of another through the context end here, so each computation
    // runs only where a test calls it directly on its rules object.
    void TotalesSolicitante() override {}
    void TotalesParticipante() override {}
    void ResumenActividades() override {}
    void RecorrerParticipantes(const std::function<void()>&) override {}
    void GuardarParticipante() override {}
    TXMLSolicitudType Raiz() const override { return R.Raiz(); }

private:
    TContextoZEMVO& R;
    QList<QObject*> FPropios;
};

// Page rules holding handles: one to a field of the form, one to a field of the frame, and one
// the caller names.
class TReglasConAsas : public TReglasPagina {
public:
    // FAsas belongs to the base class and is therefore already constructed when the three handles
    // below are built on it.
    TReglasConAsas(IContextoReglas& f, const char* nombre) : TReglasPagina(f), FNombrada(FAsas, nombre) {}
    void Instalar() override { ResolverAsas(); }
    TAsa<TPBEditEx> Fsolimport{FAsas, "solimport"};
    TAsa<TPBEditEx> Fvalidada{FAsas, "validada", TAmbitoTabla::Frame};
    TAsa<QWidget> FNombrada;
};

// Rules that reach the form through its context alone, with the handle the caller names.
class TReglasDeContexto : public IReglas {
public:
    TReglasDeContexto(IContextoReglas& f, const char* nombre) : C(f), FNombrada(FAsas, nombre) {}
    void Instalar() override { FAsas.Resolver(C); }
    // The class name given here becomes part of the error text, as in "rules TReglasDeContexto
    // name no such control: fitxempnom", which the last test compares in full.
    void ExigirComponentes() const override { FAsas.Exigir("TReglasDeContexto"); }
    IContextoReglas& C;
    // Has to stay declared before FNombrada: members are constructed in declaration order, and the
    // handle receives this object in its constructor.
    TAsasFormulario FAsas;
    TAsa<TStringAlignGrid> FNombrada;
};

// A QSet has no fixed order; sorting makes the failure message the same from run to run.
QStringList Ordenados(const QSet<QString>& s) {
    QStringList l(s.begin(), s.end());
    l.sort();
    return l;
}

// Members are destroyed in reverse order, so the form goes first and its temporary program folder
// after it.
struct ControlesEnlazados : ::testing::Test {
    TempProgramFolder carpeta;
    std::unique_ptr<TFZEMVO> f;
    void SetUp() override {
        // A new application: the totals read its (empty) annex list.
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        // The file and the application's folder are both put in place before the form opens the
        // application of the same name. A failed assertion in SetUp keeps the test body from
        // running on a half-prepared form.
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("prova")));
        ASSERT_TRUE(QDir().mkpath(CarpetaSolicitud(QStringLiteral("prova"))));
        f = std::make_unique<TFZEMVO>();
        ASSERT_TRUE(f->AbrirSolicitud(QStringLiteral("prova")));
    }
};

}  // namespace

TEST_F(ControlesEnlazados, EveryPageRuleFindsItsControls) {
    // These are the form's own rules objects, not copies over the adapter: each page already holds
    // the names it did not find, so they only need collecting.
    const TContextoZEMVO& r = f->Reglas();
    QSet<QString> faltan;
    // The list type is spelled out because the five rules are of different classes, from which no
    // common element type could be deduced.
    for (const TReglasPagina* p : std::initializer_list<const TReglasPagina*>{&r.Solicitante(), &r.Proyecto(), &r.Empresa(),
                                                                              &r.Declaraciones(), &r.Indicadores()})
        for (const QString& n : p->NoEncontrados()) faltan.insert(n);
    EXPECT_TRUE(faltan.isEmpty()) << Ordenados(faltan).join(QLatin1Char(' ')).toStdString();
}

TEST_F(ControlesEnlazados, EveryTableRuleFindsItsControls) {
    // Declared ahead of the rules objects built on it, so it is destroyed after all of them.
    TablasQueAnotan t(f->Reglas());

    TComandosTablas comandos(t);
    comandos.Instalar();
    comandos.TitulosGrids();
    TTotalesFinanciacion financiacion(t);
    financiacion.Instalar();
    financiacion.TotalesCategorias();
    financiacion.TotalesAnyos();
    TTablasDeclaracion declaracion(t);
    declaracion.Instalar();
    for (const char* g : {"mem2_5", "mem2_6", "mem2_7"}) declaracion.Totales(f->Grid(QString::fromLatin1(g)));
    declaracion.AjustarFilasMem2_5();
    declaracion.AjustarFilasMem2_6();
    declaracion.AjustarFilasCapital();
    TTotalesCategoriasCoste categorias(t);
    categorias.Instalar();
    // Called on the rules object, this runs the real computation and its lookups; the method of
    // the same name on the adapter does nothing.
    categorias.TotalesSolicitante();
    categorias.ResumenActividades();
    TReglasActividades actividades(t);
    actividades.Instalar();
    TTablasPrototipo prototipo(t);
    prototipo.Instalar();
    prototipo.TotalesPrototipos();
    TTablasAsesoramiento asesoramiento(t);
    asesoramiento.Instalar();
    TTablasPersonal personal(t);
    personal.Instalar();

    // The tables named by the command table, the activity references and the expense sources.
    for (const TReglasActividades::TReferencia& ref : TReglasActividades::Referencias()) {
        if (ref.Ambito != TAmbitoTabla::Formulario) continue;
        // The result is dropped on purpose: the lookup is made for its side effect of noting an
        // absent table in Faltan.
        t.Componente(QString::fromLatin1(ref.Grid), ref.Ambito);
        // A reference may come without a total. The pointer is tested before its first character
        // is read, and an empty name is skipped because looking it up would be noted as a miss.
        if (ref.Total && *ref.Total) t.Componente(QString::fromLatin1(ref.Total), ref.Ambito);
    }
    for (const TFuenteGasto& g : FuentesGasto()) t.Componente(QString::fromLatin1(g.Grid), g.Ambito);

    EXPECT_TRUE(t.Faltan.isEmpty()) << Ordenados(t.Faltan).join(QLatin1Char(' ')).toStdString();
}

// The rows added for the rules are of the kind their rules handle: each rule acts on them.
TEST_F(ControlesEnlazados, HelpButtonsOpenTheirPagesAtTheirSizes) {
    std::vector<QString> vistas;
    ayuda::SetObservadorAyuda([&vistas](const ayuda::TPeticionAyuda& p) {
        // The height comes before the width: "Ajuda71.rvf 600x650" is a request with Alto 600 and
        // Ancho 650.
        vistas.push_back(QStringLiteral("%1 %2x%3").arg(p.Fichero).arg(p.Alto).arg(p.Ancho));
        return false;
    });
    const struct {
        const char* Boton;
        const char* Vista;
    } casos[] = {
        {"BitBtn16", "Ajuda71.rvf 600x650"},   {"BitBtn8", "Ajuda28.rvf 350x600"},   {"BitBtn5", "Ajuda27.rvf 350x600"},
        {"BitBtn14", "Ajuda68.rvf 400x400"},   {"BitBtn1", "Ajuda43.rvf 250x500"},   {"BitBtn10", "Ajuda48.rvf 400x600"},
        {"BitBtn9", "Ajuda57.rvf 775x800"},    {"BitBtn4", "Ajuda57.rvf 775x800"},   {"BitBtn21", "Ajuda60.rvf 400x600"},
        {"BtnMinimis", "Ajuda62.rvf 250x400"}, {"BitBtn12", "Ajuda64.rvf 200x350"},  {"BitBtn15", "Ajuda70.rvf 300x500"},
        {"BitBtn17", "Ajuda73.rvf 200x350"},   {"BitBtn11", "Ajuda121.rvf 400x600"}, {"BitBtn19", "Ajuda116.rvf 250x350"},
        {"BitBtn7", "Ajuda120.rvf 250x350"},
    };
    for (const auto& c : casos) {
        // Emptied for each button so that the comparison below sees the requests of one click; it
        // fails if the click raises none, two, or the wrong page or size.
        vistas.clear();
        auto* b = f->Control<QAbstractButton>(QString::fromLatin1(c.Boton));
        ASSERT_TRUE(b) << c.Boton;
        EXPECT_EQ(b->text(), QStringLiteral("AJUDA")) << c.Boton;
        b->click();
        EXPECT_EQ(vistas, std::vector<QString>{QString::fromLatin1(c.Vista)}) << c.Boton;
    }
    // The observer's lambda refers to the local vector, so it is taken out before that vector goes
    // out of scope.
    ayuda::SetObservadorAyuda({});
}

TEST_F(ControlesEnlazados, MirrorsSumsAndLineLimitsReachTheNewFields) {
    f->Edit(QStringLiteral("nomcomunitat2"))->setText(QStringLiteral("Comunitat Alfa"));
    EXPECT_EQ(f->Edit(QStringLiteral("nomcomunitat"))->text(), QStringLiteral("Comunitat Alfa"));

    // Amounts use a dot for thousands and a comma for decimals. The second is typed with one
    // decimal, and 1.000,00 + 500,5 must still show as 1.500,50.
    f->Edit(QStringLiteral("despesa2018"))->setText(QStringLiteral("1.000,00"));
    f->Edit(QStringLiteral("despesa2021"))->setText(QStringLiteral("500,5"));
    EXPECT_EQ(f->Edit(QStringLiteral("despesatotalanys"))->text(), QStringLiteral("1.500,50"));

    auto* obs = f->Control<TMemoEx>(QStringLiteral("obsindicador12"));
    ASSERT_TRUE(obs);
    // Four lines go in and the first two stay: the limit cuts the surplus lines instead of
    // refusing the whole text.
    obs->SetText(QStringLiteral("u\ndos\ntres\nquatre"));
    EXPECT_EQ(obs->toPlainText(), QStringLiteral("u\ndos"));
}

TEST_F(ControlesEnlazados, ARuleNamingAMissingControlFailsTheInstall) {
    // The control is removed once the form is open and complete, so it is the new rules object
    // below that has to discover its absence.
    delete f->Control<QWidget>(QStringLiteral("soldni"));
    TListaReglas r;
    r.Anyadir(std::make_unique<TReglasSolicitante>(f->Reglas()));
    try {
        r.Ejecutar(&IReglas::Instalar);
        ADD_FAILURE() << "installed without soldni";
    } catch (const std::logic_error& e) {
        // Only the control's name is searched for, which leaves the rest of the message free to
        // change; the handle test below compares whole messages.
        EXPECT_NE(std::string(e.what()).find("soldni"), std::string::npos) << e.what();
    }
}

TEST_F(ControlesEnlazados, ARuleNamingAMissingControlThroughAHandleFailsTheInstall) {
    TContextoZEMVO& r = f->Reglas();
    {
        TListaReglas lista;
        // The list takes ownership and returns a reference to the concrete type, which lets the
        // test reach the handles. Both references are valid only while the list lives, hence the
        // enclosing block.
        TReglasConAsas& pagina = lista.Anyadir(std::make_unique<TReglasConAsas>(r, "BitBtn1"));
        TReglasDeContexto& contexto = lista.Anyadir(std::make_unique<TReglasDeContexto>(r, "empresaspp"));
        EXPECT_NO_THROW(lista.Ejecutar(&IReglas::Instalar));
        EXPECT_EQ(pagina.Fsolimport.Control(), f->Edit(QStringLiteral("solimport")));
        // The same lookup in frame scope gives the expected object. Two nulls would also compare
        // equal, but an unresolved handle would already have failed the install above.
        EXPECT_EQ(pagina.Fvalidada.Objeto(), r.Componente(QStringLiteral("validada"), TAmbitoTabla::Frame));
        EXPECT_EQ(contexto.FNombrada.Control(), f->Grid(QStringLiteral("empresaspp")));
        // Writes go through the registry's own wrapper of the field.
        pagina.Fsolimport.SetTexto(QStringLiteral("1.000,00"));
        EXPECT_EQ(f->Edit(QStringLiteral("solimport"))->text(), QStringLiteral("1.000,00"));
        // The handle must share the field object the context gives for this edit, not hold a
        // second one around the same control.
        EXPECT_EQ(pagina.Fsolimport.Campo(), r.CampoDe(f->Edit(QStringLiteral("solimport"))));
    }
    // In each case one of the two rules gets a wrong name and the other a valid one, so the
    // message can blame only one class. The page rules are reported as TReglasPagina, their base
    // class, not as TReglasConAsas.
    const struct {
        const char* Pagina;
        const char* Contexto;
        const char* Error;
    } casos[] = {
        {"BitBtn1x", "empresaspp", "rules TReglasPagina name no such control: BitBtn1x"},
        // A name of the frame is not one of the form.
        {"BitBtn1", "fitxempnom", "rules TReglasDeContexto name no such control: fitxempnom"},
        // A control of another class is no control of the handle's.
        {"BitBtn1", "solimport", "rules TReglasDeContexto name no such control: solimport"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Error);
        // A new list for each case keeps the rules of the previous one, with their unresolved
        // handle, out of this install.
        TListaReglas lista;
        lista.Anyadir(std::make_unique<TReglasConAsas>(r, c.Pagina));
        lista.Anyadir(std::make_unique<TReglasDeContexto>(r, c.Contexto));
        try {
            lista.Ejecutar(&IReglas::Instalar);
            ADD_FAILURE() << "the install went through";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.Error);
        }
    }
}
