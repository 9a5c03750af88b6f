#include "FormularioCategoriasPrueba.h"
#include "TestSupport.h"
#include "common/UUtilidades.h"
#include "form/TotalesCategoriasCoste.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

constexpr auto F = TAmbitoTabla::Formulario;
constexpr auto P = TAmbitoTabla::Frame;

// dpc / dpc2 row: name, position, kind, activity, hours, cost per hour, amount.
QStringList personal(const QString& tipo, const QString& act, const QString& importe) {
    return {"Anna", "Tècnica", tipo, act, "10", "1,00", importe, ""};
}
// dcd2 / das / dcd3 / dasp row: entity, action, kind, activity, hours, amount without VAT, with VAT.
QStringList colaboracion(const QString& tipo, const QString& act, const QString& importe) {
    return {"", "Assaig", tipo, act, "5", importe, importe, ""};
}
// dmi row: description, supplier, kind, activity, quantity, without VAT, with VAT.
QStringList material(const QString& tipo, const QString& act, const QString& importe) {
    return {"Equip", "Proveïdor", tipo, act, "1", importe, importe, ""};
}
// dad / ddg row: description, kind, activity, without VAT, with VAT.
QStringList altres(const QString& tipo, const QString& act, const QString& importe) {
    return {"Despesa", tipo, act, importe, importe, ""};
}

struct Fixture {
    TFormularioCategoriasPrueba f;
    TTotalesCategoriasCoste t{f};
    Fixture() { t.Instalar(); }
    QString x(const QString& n, TAmbitoTabla a = F) const { return f.texto(n, a); }
};

}  // namespace

TEST(Categorias, SumarPorTipoCountsExactCodesOnly) {
    Fixture x;
    x.f.filas("dpc", {personal("R", "1", "1.000,00"), personal("r", "1", "7,00"), personal("", "1", "3,00"),
                      personal("I (ane)", "1", "500,50"), personal("AI", "1", "9,00"), personal("D", "1", "0,25"),
                      personal("D", "2", "0,25")});
    const TSumasTipo s = x.t.SumarPorTipo(tablas::Grid(x.f, "dpc"), 2, 6);
    EXPECT_EQ(s, (TSumasTipo{"1.000,00", "0,50", "0,00", "0,00", "0,00", "500,50", "1.501,00"}));
    // A column outside the visible ones (the hidden cell) gives zeros.
    const TSumasTipo cero{"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"};
    EXPECT_EQ(x.t.SumarPorTipo(tablas::Grid(x.f, "dpc"), 7, 6), cero);
    EXPECT_EQ(x.t.SumarPorTipo(nullptr, 2, 6), cero);
}

TEST(Categorias, ApplicantWorkedExamples) {
    Fixture x;
    // Personnel R 1.000,00 and I (ane) 500,00; a lower-case "r" counts nowhere but in Imp2.
    x.f.filas("dpc", {personal("R", "1", "1.000,00"), personal("I (ane)", "1", "500,00"), personal("r", "1", "40,00")});
    x.f.edit("Imp2")->setText(SumarColumnaGrid(tablas::Grid(x.f, "dpc"), 6));
    x.t.TotalesSolicitante();
    EXPECT_EQ(x.x("Imp2"), "1.540,00");
    EXPECT_EQ(x.x("persrecercasol"), "1.000,00");
    EXPECT_EQ(x.x("persgenanesol"), "500,00");
    EXPECT_EQ(x.x("perstotalsol"), "1.500,00");
    EXPECT_EQ(x.x("indrecercasol"), "150,00");
    EXPECT_EQ(x.x("indgenanesol"), "75,00");
    EXPECT_EQ(x.x("indtotalsol"), "225,00");
    EXPECT_EQ(x.x("a1"), "1.150,00");
    EXPECT_EQ(x.x("a7"), "575,00");
    EXPECT_EQ(x.x("totcostsub"), "1.725,00");

    // D 1.234,00 gives 185,10 of indirect costs; advisory 300,00 reaches a4 and the grand total only.
    x.f.filas("dpc", {personal("D", "1", "1.234,00")});
    x.f.filas("das", {colaboracion("AI", "1", "300,00")});
    x.f.edit("Imp7")->setText("300,00");
    x.f.filas("ddg", {altres("R", "1", "10,00")});
    x.f.filas("dpcp", {personal("R", "1", "20,00")});
    x.t.TotalesSolicitante();
    EXPECT_EQ(x.x("inddesensol"), "185,10");
    EXPECT_EQ(x.x("a2"), "1.419,10");
    EXPECT_EQ(x.x("desaisol"), "300,00");
    EXPECT_EQ(x.x("destotalsol"), "300,00");
    EXPECT_EQ(x.x("a4"), "300,00");
    EXPECT_EQ(x.x("desrecercasol"), "0,00");
    EXPECT_EQ(x.x("gesrecercasol"), "10,00");
    EXPECT_EQ(x.x("gesperrecercasol"), "20,00");
    EXPECT_EQ(x.x("a1"), "30,00");
    EXPECT_EQ(x.x("totcostsub"), "1.749,10");
}

TEST(Categorias, IndirectFiguresAddAsShown) {
    // Three rows of 0,05 in three kinds: each indirect figure rounds to 0,01, their sum is 0,03
    // (and not 0,0225 rounded to 0,02).
    Fixture x;
    x.f.filas("dpc", {personal("R", "1", "0,05"), personal("D", "1", "0,05"), personal("I", "1", "0,05")});
    x.t.TotalesSolicitante();
    EXPECT_EQ(x.x("indrecercasol"), "0,01");
    EXPECT_EQ(x.x("indtotalsol"), "0,03");
}

TEST(Categorias, ParticipantTableAndSummary) {
    Fixture x;
    x.f.actividades(2);
    x.f.filas("dpc2", {personal("R", "1", "100,00"), personal("D", "2", "200,00")}, P);
    x.f.filas("dcd3", {colaboracion("I", "2", "50,00")}, P);
    x.f.filas("dasp", {colaboracion("AI", "1", "30,00")}, P);
    x.f.edit("Imp_7par", "30,00", P);
    x.f.edit("Imp7", "5,00", P);
    x.f.edit("Imp8", "7,00", P);
    x.t.TotalesParticipante();
    EXPECT_EQ(x.x("persrecerca", P), "100,00");
    EXPECT_EQ(x.x("colgen", P), "50,00");
    EXPECT_EQ(x.x("indrecerca", P), "15,00");
    EXPECT_EQ(x.x("inddesen", P), "30,00");
    EXPECT_EQ(x.x("indtotal", P), "45,00");
    EXPECT_EQ(x.x("gesai", P), "30,00");
    EXPECT_EQ(x.x("ea1", P), "115,00");
    EXPECT_EQ(x.x("ea4", P), "30,00");
    EXPECT_EQ(x.x("viatgen", P), "5,00");
    EXPECT_EQ(x.x("audtotal", P), "7,00");
    // ea5 includes the dissemination and audit totals.
    EXPECT_EQ(x.x("ea5", P), "437,00");
    EXPECT_EQ(x.f.todas("gridResActPar", P),
              (QList<QStringList>{{"0", "0,00", "0,00", "0,00", "0,00", "0,00", "45,00", "45,00"},
                                  {"1", "100,00", "0,00", "0,00", "0,00", "30,00", "0,00", "130,00"},
                                  {"2", "200,00", "50,00", "0,00", "0,00", "0,00", "0,00", "250,00"}}));
}

TEST(Categorias, SummariesOfApplicantAndStoredParticipants) {
    Fixture x;
    x.f.actividades(3);
    // Applicant: 50,00 of personnel for activity 1, and figures the other categories feed.
    x.f.filas("dpc", {personal("R", "1", "50,00"), personal("D", "9", "1.000,00")});
    x.f.filas("dmi", {material("R", "2", "10,00")});
    x.f.filas("das", {colaboracion("AI", "2", "20,00")});
    x.f.filas("ddg", {altres("I", "2", "4,00")});
    x.f.edit("Imp7")->setText("20,00");
    x.f.edit("Imp8")->setText("3,00");
    x.t.TotalesSolicitante();
    // Two stored participants with 100,00 of personnel each for activity 1; 150,00 + 30,00 indirect.
    for (int i = 0; i < 2; ++i)
        x.f.anexo({{"Imp7", "1,00"}, {"Imp8", "2,00"}, {"indtotal", "15,00"}, {"indrecerca", "15,00"}},
                  {{"dpc2", {personal("R", "1", "100,00")}}, {"dad2", {altres("D (ane)", "2", "6,00")}}});
    x.t.ResumenActividades();

    const QString ind = x.x("indtotalsol");
    EXPECT_EQ(ind, "157,50");
    EXPECT_EQ(x.f.todas("gridResActSol"),
              (QList<QStringList>{{"0", "0,00", "0,00", "0,00", "0,00", "0,00", "3,00", "", "", ""},
                                  {"0", "0,00", "0,00", "0,00", "0,00", "0,00", "157,50", "0,00", "0,00", "157,50"},
                                  {"1", "50,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "50,00"},
                                  {"2", "0,00", "0,00", "10,00", "0,00", "20,00", "0,00", "4,00", "0,00", "34,00"},
                                  {"3", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}}));
    EXPECT_EQ(x.f.todas("gridResumActivitats"),
              (QList<QStringList>{{"0", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "2,00", "7,00", "9,00"},
                                  {"0", "0,00", "0,00", "0,00", "0,00", "0,00", "187,50", "0,00", "0,00", "187,50"},
                                  {"1", "250,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "250,00"},
                                  {"2", "0,00", "0,00", "10,00", "12,00", "20,00", "0,00", "4,00", "0,00", "46,00"},
                                  {"3", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}}));
    EXPECT_EQ(x.x("total_ppcs"), "50,00");
    EXPECT_EQ(x.x("total_resActSol"), "241,50");
    EXPECT_EQ(x.x("total_ppc"), "250,00");
    EXPECT_EQ(x.x("total_ind"), "187,50");
    EXPECT_EQ(x.x("total_resumActivitats"), "492,50");
    // Activity 3 has no expense anywhere; the cost row of the unknown activity 9 counts in no summary.
    EXPECT_EQ(x.t.ActividadConGasto(), (QList<bool>{true, true, false}));

    // The project table: per kind from the summaries, the irregular name, advisory and indirect.
    EXPECT_EQ(x.x("persrecercatot"), "250,00");
    EXPECT_EQ(x.x("adqecercatot"), "10,00");
    EXPECT_EQ(x.x("altdesenanetot"), "12,00");
    EXPECT_EQ(x.x("gesgentot"), "4,00");
    EXPECT_EQ(x.x("indrecercatot"), "37,50");  // 7,50 applicant + 2 x 15,00
    EXPECT_EQ(x.x("inddesentot"), "150,00");   // the applicant's D of activity 9 is in its indirect figure
    EXPECT_EQ(x.x("recercatot"), "297,50");
    EXPECT_EQ(x.x("desaitot"), "20,00");
    EXPECT_EQ(x.x("aitot"), "20,00");
    EXPECT_EQ(x.x("destot"), "20,00");
    EXPECT_EQ(x.x("viatgentot"), "2,00");
    EXPECT_EQ(x.x("audgentot"), "7,00");
    EXPECT_EQ(x.x("viattot"), "2,00");
    EXPECT_EQ(x.x("indtot"), "187,50");
    EXPECT_EQ(x.x("totaltot"), "483,50");  // 187,50 + 250 + 10 + 12 + 4 + 20
}

TEST(Categorias, NoActivityLeavesOnlyRowsZeroAndNoFlags) {
    Fixture x;
    x.f.filas("dpc", {personal("R", "", "100,00")});
    x.t.TotalesSolicitante();
    x.t.ResumenActividades();
    EXPECT_EQ(x.f.todas("gridResActSol"),
              (QList<QStringList>{{"0", "0,00", "0,00", "0,00", "0,00", "0,00", "15,00", "0,00", "0,00", "15,00"}}));
    EXPECT_TRUE(x.t.ActividadConGasto().isEmpty());
    EXPECT_EQ(x.x("persrecercatot"), "0,00");
}

TEST(Categorias, ADamagedAmountAddsNothingAndStopsNoTotal) {
    Fixture x;
    x.f.filas("dpc", {personal("R", "1", "1.000,00")});
    x.t.TotalesSolicitante();
    // A file edited by hand: the whole-application check lists the row; the totals go on without it.
    x.f.filas("dmi", {material("R", "1", "deu")});
    EXPECT_NO_THROW(x.t.TotalesSolicitante());
    EXPECT_EQ(x.x("persrecercasol"), "1.000,00");
}

TEST(Categorias, IndirectChangeEventsEnd) {
    // The applicant's indirect fields re-run the routines when they change; the runs come to an end
    // with the figures of one run, and the summaries follow.
    struct Formulario : TFormularioCategoriasPrueba {
        TTotalesCategoriasCoste* t = nullptr;
        int corridas = 0, resumenes = 0;
        void TotalesSolicitante() override {
            ++corridas;
            ASSERT_LT(corridas, 50);
            t->TotalesSolicitante();
        }
        void ResumenActividades() override {
            ++resumenes;
            t->ResumenActividades();
        }
    } f;
    TTotalesCategoriasCoste t(f);
    f.t = &t;
    t.Instalar();
    f.actividades(1);
    f.filas("dpc", {personal("R", "1", "1.000,00"), personal("D", "1", "10,00")});
    f.TotalesSolicitante();
    EXPECT_EQ(f.texto("indrecercasol"), "150,00");
    EXPECT_EQ(f.texto("totcostsub"), "1.161,50");
    // Its own writes of the indirect figures run no second pass; the summaries once.
    EXPECT_EQ(f.corridas, 1);
    EXPECT_EQ(f.resumenes, 1);
    EXPECT_EQ(f.fila("gridResActSol", 1)[6], "151,50");
    // Unchanged figures raise nothing.
    f.corridas = f.resumenes = 0;
    f.TotalesSolicitante();
    EXPECT_EQ(std::pair(f.corridas, f.resumenes), std::pair(1, 0));
    // Another rule writing an indirect figure: one run puts the figures back and the summaries follow.
    f.corridas = f.resumenes = 0;
    qobject_cast<TPBEditEx*>(f.Componente("indrecercasol", F))->setText("0,00");
    EXPECT_EQ(f.texto("indrecercasol"), "150,00");
    EXPECT_EQ(f.texto("totcostsub"), "1.161,50");
    EXPECT_EQ(std::pair(f.corridas, f.resumenes), std::pair(1, 1));
}

TEST(Categorias, ComputedFieldsCarryTag10) {
    Fixture x;
    for (const char* n : {"persrecercasol", "a4", "totcostsub", "adqecercatot", "totaltot", "viatgentot", "total_resActSol",
                          "total_ppc", "gridResActSol"})
        EXPECT_EQ(x.f.Componente(n, F)->property("Tag").toInt(), 10) << n;
    for (const char* n : {"indtotal", "ea5", "audgen", "total_indp", "gridResActPar"})
        EXPECT_EQ(x.f.Componente(n, P)->property("Tag").toInt(), 10) << n;
    TFilasGeneradas sol;
    ControlesCategoriasSolicitante(sol);
    for (const TFilaControl& r : sol.Filas()) EXPECT_EQ(r.Tag, 10) << r.Nombre;
}
