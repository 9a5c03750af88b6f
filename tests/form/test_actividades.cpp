#include "FormularioCategoriasPrueba.h"
#include "TestSupport.h"
#include "form/ReglasActividades.h"

#include <gtest/gtest.h>

using namespace testing_support;
using plat::MsgResult;

namespace {

constexpr auto F = TAmbitoTabla::Formulario;
constexpr auto P = TAmbitoTabla::Frame;

QString pregunta(int n) {
    return QString(
               "Aquest canvi suposa esborrar les dades introduides a l'activitat %1 i els seus desglossaments associats, "
               "desitja continuar?")
        .arg(n);
}

QStringList personal(const QString& act, const QString& importe, const QString& nom = "Anna") {
    return {nom, "Tècnica", "R", act, "10", "1,00", importe, ""};
}
QStringList altres(const QString& act, const QString& importe) { return {"Despesa", "D", act, importe, importe, ""}; }
QStringList rol(const QString& act, const QString& nom = "Anna") { return {act, nom, "10", "20", ""}; }

// The stand-in form whose totals run the real category routines, with four activities, applicant
// rows of each and two stored participants.
struct Fixture {
    TempProgramFolder carpeta;
    struct Formulario : TFormularioCategoriasPrueba {
        TTotalesCategoriasCoste* t = nullptr;
        void TotalesSolicitante() override {
            FLlamadas << "TotalesSolicitante";
            t->TotalesSolicitante();
        }
        void TotalesParticipante() override {
            FLlamadas << "TotalesParticipante";
            t->TotalesParticipante();
        }
        void ResumenActividades() override {
            FLlamadas << "ResumenActividades";
            t->ResumenActividades();
        }
    } f;
    TTotalesCategoriasCoste totales{f};
    TReglasActividades r{f};
    bool preguntar = true;
    int financiacion = 0;
    Fixture() {
        carpeta.copyFromBuild("libDravik.so");
        f.t = &totales;
        totales.Instalar();
        f.FGuardarAlRecorrer = true;
        f.FPreguntar = &preguntar;
        f.FTotalesFinanciacion = [this] { ++financiacion; };
        r.Instalar();
    }
    void completa() {
        f.actividades(4);
        f.filas("dpc", {personal("1", "10,00"), personal("2", "20,00"), personal("3", "30,00"), personal("4", "40,00")});
        f.filas("dad", {altres("2", "5,00"), altres("4", "6,00")});
        f.filas("rolActivitat", {rol("2"), rol("3")});
        f.edit("Imp2")->setText("100,00");
        for (int i = 0; i < 2; ++i)
            f.anexo({}, {{"dpc2", {personal("2", "1,00"), personal("3", "2,00")}},
                         {"rolActivitatp", {rol("4"), rol("2")}},
                         {"dad2", {altres("1", "3,00")}}});
        f.listaParticipantes();
        f.mostrar(2);
        f.FLlamadas.clear();
    }
    void seleccionar(int fila) { tablas::Grid(f, "act")->SetRow(fila); }
    QAction* accio(const QString& n) { return qobject_cast<QAction*>(f.Componente(n, F)); }
    QStringList columna(const QList<QStringList>& filas, int c) {
        QStringList r;
        for (const QStringList& l : filas) r << l.value(c);
        return r;
    }
};

}  // namespace

TEST(Actividades, DeleteCascadeOverApplicantAndStoredParticipants) {
    Fixture x;
    x.completa();
    x.seleccionar(2);
    MessageRecorder m;
    m.answer(MsgResult::Yes);
    x.accio("act_eliminar")->trigger();
    ASSERT_EQ(m.texts(), QStringList{pregunta(2)});

    EXPECT_EQ(x.columna(x.f.todas("act"), 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(x.columna(x.f.todas("act"), 1), (QStringList{"Activitat 1", "Activitat 3", "Activitat 4"}));
    EXPECT_EQ(x.columna(x.f.todas("dpc"), 3), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(x.columna(x.f.todas("dpc"), 6), (QStringList{"10,00", "30,00", "40,00"}));
    EXPECT_EQ(x.f.texto("Imp2"), "80,00");
    EXPECT_EQ(x.columna(x.f.todas("dad"), 2), (QStringList{"3"}));
    EXPECT_EQ(x.f.texto("Imp4"), "6,00");
    EXPECT_EQ(x.columna(x.f.todas("rolActivitat"), 0), (QStringList{"2"}));
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(x.columna(x.f.guardadas(p, "dpc2"), 3), (QStringList{"2"})) << p;
        EXPECT_EQ(x.columna(x.f.guardadas(p, "rolActivitatp"), 0), (QStringList{"3"})) << p;
        EXPECT_EQ(x.columna(x.f.guardadas(p, "dad2"), 2), (QStringList{"1"})) << p;
    }
    // The participant shown before is shown again, each participant was stored once, and the totals
    // come before the summaries.
    EXPECT_EQ(x.f.FMostrado, 2);
    EXPECT_EQ(x.f.FLlamadas.filter("Guardar ").size(), 4);  // each participant on leaving it and by the walk
    EXPECT_EQ(x.f.FLlamadas.filter("GuardarSolicitud").size(), 1);
    const int totales = x.f.FLlamadas.lastIndexOf("TotalesSolicitante");
    EXPECT_LT(totales, x.f.FLlamadas.lastIndexOf("ResumenActividades"));
    EXPECT_EQ(x.financiacion, 1);
    EXPECT_TRUE(x.preguntar);
    // The project summary has the renumbered activities, from the stored participants.
    EXPECT_EQ(x.columna(x.f.todas("gridResumActivitats"), 0), (QStringList{"0", "1", "2", "3"}));
    EXPECT_EQ(x.f.fila("gridResumActivitats", 3)[1], "34,00");  // 30,00 + 2 x 2,00 of old activity 3
}

TEST(Actividades, DeleteAnsweredNoChangesNothing) {
    Fixture x;
    x.completa();
    x.seleccionar(2);
    const auto act = x.f.todas("act"), dpc = x.f.todas("dpc");
    const QString doc = x.f.FDoc.toString();
    MessageRecorder m;
    m.answer(MsgResult::No);
    x.accio("act_eliminar")->trigger();
    EXPECT_EQ(m.texts(), QStringList{pregunta(2)});
    EXPECT_EQ(x.f.todas("act"), act);
    EXPECT_EQ(x.f.todas("dpc"), dpc);
    EXPECT_EQ(x.f.FDoc.toString(), doc);
    EXPECT_TRUE(x.f.FLlamadas.isEmpty());
}

TEST(Actividades, DeleteOnlyActivityAndLastActivity) {
    Fixture x;
    x.f.actividades(1);
    x.f.filas("dpc", {personal("1", "10,00")});
    x.seleccionar(1);
    MessageRecorder m;
    m.answer(MsgResult::Yes);
    x.accio("act_eliminar")->trigger();
    EXPECT_TRUE(GridVacio(tablas::Grid(x.f, "act")));
    EXPECT_TRUE(GridVacio(tablas::Grid(x.f, "dpc")));
    EXPECT_EQ(x.f.texto("Imp2"), "0,00");
    EXPECT_TRUE(x.totales.ActividadConGasto().isEmpty());
    // No participant: nothing walked, nothing stored.
    EXPECT_TRUE(x.f.FLlamadas.filter("Guardar").isEmpty());
    EXPECT_TRUE(x.f.FLlamadas.filter("Mostrar").isEmpty());

    // Deleting the last of three renumbers nothing.
    x.f.actividades(3);
    x.f.filas("dpc", {personal("1", "1,00"), personal("3", "3,00"), personal("5", "5,00")});
    x.seleccionar(3);
    m.answer(MsgResult::Yes);
    x.accio("act_eliminar")->trigger();
    EXPECT_EQ(x.columna(x.f.todas("act"), 0), (QStringList{"1", "2"}));
    // A number above the deleted one goes down even when no activity of that number exists.
    EXPECT_EQ(x.columna(x.f.todas("dpc"), 3), (QStringList{"1", "4"}));
}

TEST(Actividades, DamagedNumberRefusesDeleteBeforeAnyChange) {
    // A damaged number in the applicant, and a number of the deleted activity that is no integer:
    // each refuses with the conversion message, with every table, the document and the flag as before.
    struct Caso {
        const char* nombre;
        std::function<void(Fixture&)> danyar;
    };
    const std::vector<Caso> casos = {
        {"applicant number", [](Fixture& x) { AnyadirFilaGrid(tablas::Grid(x.f, "dad"), altres("x", "1,00")); }},
        {"activity number", [](Fixture& x) { tablas::Grid(x.f, "act")->SetCells(0, 2, "dos"); }},
    };
    for (const Caso& c : casos) {
        Fixture x;
        x.completa();
        c.danyar(x);
        x.f.listaParticipantes();
        x.f.FLlamadas.clear();
        x.seleccionar(2);
        const auto act = x.f.todas("act"), dpc = x.f.todas("dpc");
        const QString doc = x.f.FDoc.toString();
        MessageRecorder m;
        m.answer(MsgResult::Yes);
        m.answer(MsgResult::Ok);
        x.accio("act_eliminar")->trigger();
        ASSERT_EQ(m.texts().size(), 2) << c.nombre;
        EXPECT_EQ(m.texts()[1], "La cadena no és un nombre real vàlid") << c.nombre;
        EXPECT_EQ(x.f.todas("act"), act) << c.nombre;
        EXPECT_EQ(x.f.todas("dpc"), dpc) << c.nombre;
        EXPECT_EQ(x.f.FDoc.toString(), doc) << c.nombre;
        EXPECT_TRUE(x.preguntar) << c.nombre;
        EXPECT_TRUE(x.f.FLlamadas.filter("Guardar").isEmpty()) << c.nombre;
    }
}

TEST(Actividades, AnAmountThatDoesNotReadStopsNoDelete) {
    // A file edited by hand: the amount adds nothing to the recomputed totals and stays as it was,
    // for the whole-application check to list.
    Fixture x;
    x.completa();
    x.f.anexo({}, {{"dpc2", {personal("1", "mil")}}});
    x.f.listaParticipantes();
    x.seleccionar(2);
    MessageRecorder m;
    m.answer(MsgResult::Yes);
    x.accio("act_eliminar")->trigger();
    EXPECT_EQ(m.texts(), QStringList{pregunta(2)});
    EXPECT_EQ(x.columna(x.f.todas("act"), 0), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(x.f.FDoc.toString().contains(QStringLiteral(">mil<")));
}

TEST(Actividades, FailureMidCascadePutsBackAndRaisesFlag) {
    Fixture x;
    x.completa();
    x.seleccionar(2);
    const auto act = x.f.todas("act"), dpc = x.f.todas("dpc");
    const QString doc = x.f.FDoc.toString();
    // The financing totals fail after the walk stored both participants.
    x.f.FTotalesFinanciacion = [] { throw std::runtime_error("Disc ple"); };
    MessageRecorder m;
    m.answer(MsgResult::Yes);
    m.answer(MsgResult::Ok);
    x.accio("act_eliminar")->trigger();
    EXPECT_EQ(m.texts().value(1), "Disc ple");
    EXPECT_EQ(x.f.todas("act"), act);
    EXPECT_EQ(x.f.todas("dpc"), dpc);
    EXPECT_EQ(x.f.FDoc.toString(), doc);
    EXPECT_TRUE(x.preguntar);
    // The file is saved last: a failure before it leaves the file as it was.
    EXPECT_TRUE(x.f.FLlamadas.filter("GuardarSolicitud").isEmpty());
}

TEST(Actividades, AddAndEditWalkStoredParticipantsOnly) {
    Fixture x;
    // No participant yet (the user may be typing the first company): no walk, nothing stored.
    x.f.FEditor = [](TStringAlignGrid* g, int modo) {
        if (modo == 0) {
            const QString n = GridVacio(g) ? "1" : QString::number(g->RowCount());
            AnyadirFilaGrid(g, {n, "Disseny", "01/01/2019", "31/12/2019", "12", "", "", n});
        } else g->SetCells(3, g->Row(), "30/06/2019");
    };
    x.accio("act_nuevo")->trigger();
    EXPECT_EQ(x.f.FLlamadas, (QStringList{"TFGridActivitats act 0", "TotalesSolicitante", "ResumenActividades"}));

    x.completa();
    x.accio("act_nuevo")->trigger();
    // (The indirect figures change here, so their change events run the applicant's totals again.)
    const QStringList& l = x.f.FLlamadas;
    EXPECT_EQ(l.first(), "TFGridActivitats act 0");
    EXPECT_LT(l.indexOf("TotalesSolicitante"), l.indexOf("ResumenActividades"));
    EXPECT_EQ(l.mid(l.indexOf("Guardar 2")),
              (QStringList{"Guardar 2", "Mostrar 1", "TotalesParticipante", "Guardar 1", "Guardar 1", "Mostrar 2",
                           "TotalesParticipante", "Guardar 2", "GuardarSolicitud"}));
    // The shown participant is not shown again: it is the last one walked.
    EXPECT_EQ(x.f.FMostrado, 2);
    // Its activity summary knows the fifth activity.
    EXPECT_EQ(x.columna(x.f.todas("gridResActPar", P), 0).last(), "5");

    x.f.FLlamadas.clear();
    x.seleccionar(1);
    x.accio("act_editar")->trigger();
    EXPECT_EQ(tablas::Grid(x.f, "act")->Cells(3, 1), "30/06/2019");
    EXPECT_EQ(x.f.FLlamadas.filter("Guardar ").size(), 4);
    EXPECT_EQ(x.f.FLlamadas.last(), "ResumenActividades");

    // Edit on an empty table does nothing.
    x.f.FLlamadas.clear();
    VaciarGrid(tablas::Grid(x.f, "act"));
    x.accio("act_editar")->trigger();
    EXPECT_TRUE(x.f.FLlamadas.isEmpty());
}
