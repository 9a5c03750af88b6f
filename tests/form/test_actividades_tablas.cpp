// The prototype, advisory and staff tables on the stand-in form: the yes/no rule of the prototypes,
// the advisory preconditions and the fixed expense type, the erasing of research and development
// rows, and the person delete cascade.
#include "FormularioCategoriasPrueba.h"
#include "TestSupport.h"
#include "form/ComandosTablas.h"
#include "form/TablasAsesoramiento.h"
#include "form/TablasPersonal.h"
#include "form/TablasPrototipo.h"
#include "framework/CheckBoxEx.h"
#include "subforms/UGridColaboracion.h"

#include <QPushButton>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using plat::MsgResult;

namespace {

// Scope given with each lookup below: tables and totals sit either on the form itself or on the
// participant's frame, so a name alone does not say where to look.
constexpr auto F = TAmbitoTabla::Formulario;
constexpr auto P = TAmbitoTabla::Frame;

const QString kPreguntaPrototipos =
    "Aquest canvi suposa esborrar les dades de la taula Desenvolupament de prototips o plantes pilot, desitja continuar?";

// Cells in column order: name, fixed month, cost, price and an empty last cell. Cost is column 2
// and feeds edt_totppp_1; price is column 3 and feeds edt_totppp_2.
QStringList prototip(const QString& nom, const QString& cost, const QString& preu) { return {nom, "06/2020", cost, preu, ""}; }

// Member order matters: t is built from f, so f has to be declared before it, and destruction in
// reverse order takes t away while the form still exists.
struct Prototipos {
    TempProgramFolder carpeta;
    TFormularioCategoriasPrueba f;
    TTablasPrototipo t{f};
    TCheckBoxEx* prop1;
    TCheckBoxEx* prop2;
    Prototipos() {
        carpeta.copyFromBuild("libDravik.so");
        // Both answer boxes exist and are registered under their names before t.Instalar() runs,
        // so the installation finds a complete form.
        prop1 = caja("prop1");
        prop2 = caja("prop2");
        t.Instalar();
        f.show();
        // The tests below send real mouse clicks, so the window has to be on screen first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    // The form owns the box as its Qt parent. The object name has to be set before anyadir
    // registers it, because the tables are wired and looked up by name.
    TCheckBoxEx* caja(const char* n) {
        auto* c = new TCheckBoxEx(n, &f);
        c->setObjectName(n);
        f.layout()->addWidget(c);
        f.anyadir(c);
        return c;
    }
    TStringAlignGrid* ppp() { return tablas::Grid(f, "ppp"); }
    // A widget also counts as disabled when a parent of it is, so this tells whether the user
    // could really press the buttons of the bar.
    bool barra() { return f.BarraTabla("ppp", F)->isEnabled(); }
};

}  // namespace

TEST(TablasPrototipo, AnswerYesOpensTableAndTotalsFollowTheRows) {
    Prototipos x;
    EXPECT_FALSE(x.ppp()->isEnabled());
    EXPECT_FALSE(x.barra());
    // A file that ticks prop1 opens the table too (a tick by the program).
    x.prop1->setChecked(true);
    EXPECT_TRUE(x.ppp()->isEnabled());
    EXPECT_TRUE(x.barra());
    // Takes the place of the edit dialog. Mode 0, the add, appends a full row; another mode writes
    // 10,00 over the cost of the selected row.
    x.f.FEditor = [](TStringAlignGrid* g, int modo) {
        if (modo == 0) AnyadirFilaGrid(g, prototip("Planta", "1.000,00", "2.345,67"));
        else g->SetCells(2, g->Row(), "10,00");
    };
    qobject_cast<QAction*>(x.f.Componente("ppp_nuevo", F))->trigger();
    qobject_cast<QAction*>(x.f.Componente("ppp_nuevo", F))->trigger();
    EXPECT_EQ(x.f.FCaptions.last(), "Desenvolupament de prototipus o plantes pilot");
    // Two equal rows: 1.000,00 twice gives 2.000,00, and 2.345,67 twice gives 4.691,34.
    EXPECT_EQ(x.f.texto("edt_totppp_1"), "2.000,00");
    EXPECT_EQ(x.f.texto("edt_totppp_2"), "4.691,34");
    // Data rows count from 1. The edit lowers the cost of the first row to 10,00, so the total
    // becomes 10,00 + 1.000,00 = 1.010,00; deleting that same row then leaves 1.000,00.
    x.ppp()->SetRow(1);
    qobject_cast<QAction*>(x.f.Componente("ppp_editar", F))->trigger();
    EXPECT_EQ(x.f.texto("edt_totppp_1"), "1.010,00");
    qobject_cast<QAction*>(x.f.Componente("ppp_eliminar", F))->trigger();
    EXPECT_EQ(x.f.texto("edt_totppp_1"), "1.000,00");
    EXPECT_EQ(x.f.todas("ppp").size(), 1);
    EXPECT_EQ(tablas::Texto(x.f.Componente("edt_totppp_1", F)), "1.000,00");
    EXPECT_EQ(x.f.Componente("edt_totppp_1", F)->property("Tag").toInt(), 10);
}

TEST(TablasPrototipo, UserAnswerNoAsksBeforeEmptying) {
    // Three prototypes; ticking prop2 by a click asks; Yes empties and closes the table, No goes
    // back to yes with every row kept.
    for (const MsgResult respuesta : {MsgResult::Yes, MsgResult::No}) {
        // A new form for each answer, so that the Yes round cannot leave an emptied table to the
        // No round.
        Prototipos x;
        x.prop1->setChecked(true);
        for (const char* n : {"A", "B", "C"}) AnyadirFilaGrid(x.ppp(), prototip(n, "1,00", "2,00"));
        // Rows put straight into the grid bypass the commands that refresh the totals. Computing
        // them here gives 3,00 and 6,00, so the 0,00 expected after Yes is a real change.
        x.t.TotalesPrototipos();
        MessageRecorder m;
        // The reply is queued before the click, since the question is asked while the click is
        // still being handled.
        m.answer(respuesta);
        // Aims at the tick mark near the left edge. The layout can stretch the box, and its centre
        // may then fall outside the part that reacts to a click.
        QTest::mouseClick(x.prop2, Qt::LeftButton, {}, QPoint(8, x.prop2->height() / 2));
        ASSERT_EQ(m.texts(), QStringList{kPreguntaPrototipos});
        if (respuesta == MsgResult::Yes) {
            EXPECT_TRUE(GridVacio(x.ppp()));
            EXPECT_EQ(x.f.texto("edt_totppp_1"), "0,00");
            EXPECT_EQ(x.f.texto("edt_totppp_2"), "0,00");
            EXPECT_FALSE(x.ppp()->isEnabled());
            EXPECT_FALSE(x.barra());
            EXPECT_FALSE(x.prop1->isChecked());
            EXPECT_TRUE(x.prop2->isChecked());
        } else {
            EXPECT_EQ(x.f.todas("ppp").size(), 3);
            // The click had already moved the tick to prop2, so keeping the rows also means
            // putting both boxes back as they were.
            EXPECT_TRUE(x.prop1->isChecked());
            EXPECT_FALSE(x.prop2->isChecked());
            EXPECT_TRUE(x.ppp()->isEnabled());
            EXPECT_TRUE(x.barra());
        }
    }
}

TEST(TablasPrototipo, ProgramTicksAndEmptyTableAskNothing) {
    Prototipos x;
    MessageRecorder m;  // any box fails the test
    // An opened file with prop2 ticked, and rows stored in ppp.
    AnyadirFilaGrid(x.ppp(), prototip("A", "1,00", "2,00"));
    x.prop2->setChecked(true);
    EXPECT_FALSE(x.ppp()->isEnabled());
    // The stored row survives a tick made by the program: emptying belongs to the user's confirmed
    // answer, not to the closing of the table.
    EXPECT_EQ(x.f.todas("ppp").size(), 1);
    // The user answering no with an empty table: closed without a question.
    Prototipos y;
    y.prop1->setChecked(true);
    QTest::mouseClick(y.prop2, Qt::LeftButton, {}, QPoint(8, y.prop2->height() / 2));
    EXPECT_FALSE(y.ppp()->isEnabled());
    EXPECT_FALSE(y.barra());
    // One recorder covers both forms, x with a row but no click and y with a click but no row. The
    // question needs the two together.
    EXPECT_TRUE(m.texts().isEmpty());
}

namespace {

// Type is column 2, activity column 3 and the amount that gets totalled column 6.
QStringList personal(const QString& nom, const QString& tipo, const QString& act, const QString& importe) {
    return {nom, "Tècnica", tipo, act, "10", "1,00", importe, ""};
}
// The type is again in column 2; the amount is written in both columns 5 and 6.
QStringList colaboracion(const QString& tipo, const QString& importe) {
    return {"", "Assaig", tipo, "1", "5", importe, importe, ""};
}
// One column fewer at the front than the other two builders, so the type sits in column 1 here.
QStringList altres(const QString& tipo, const QString& importe) { return {"Despesa", tipo, "1", importe, importe, ""}; }

struct Asesoramiento {
    TempProgramFolder carpeta;
    TFormularioCategoriasPrueba f;
    TTablasAsesoramiento t{f};
    Asesoramiento() {
        carpeta.copyFromBuild("libDravik.so");
        // One activity is present from the start, so a test that wants the add refused has to take
        // it away.
        f.actividades(1);
        t.Instalar();
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    // The commands are registered in the form's scope even when their table is on the
    // participant's frame, as with dasp_nuevo. The result is null if the name is not an action.
    QAction* accio(const QString& n) { return qobject_cast<QAction*>(f.Componente(n, F)); }
};

}  // namespace

TEST(TablasAsesoramiento, AddRefusesWithoutProjectTypeOrActivities) {
    Asesoramiento x;
    MessageRecorder m;
    x.f.edit("projambit")->clear();
    m.answer(MsgResult::Ok);
    x.accio("das_nuevo")->trigger();
    // Even with activities present, the project type comes first.
    EXPECT_EQ(m.texts(), QStringList{"Per tal de poder introduir aquest quadre, primerament cal que consigni el camp "
                                     "\"Tipus projecte\" "});
    // Drops the first message so that the next comparison sees just the second refusal.
    m.clear();
    x.f.edit("projambit")->setText("R");
    // The activity row stays, but with its column 3 blank the table counts as not filled in.
    tablas::Grid(x.f, "act")->SetCells(3, 1, "");
    m.answer(MsgResult::Ok);
    x.accio("dasp_nuevo")->trigger();
    EXPECT_EQ(m.texts(),
              QStringList{"Per tal de poder introduir aquest quadre, primerament cal que consigni l'apartat \"Activitats\""});
    EXPECT_TRUE(GridVacio(tablas::Grid(x.f, "das")));
    EXPECT_TRUE(GridVacio(tablas::Grid(x.f, "dasp", P)));
}

TEST(TablasAsesoramiento, EditorHasTheFixedTypeAIAndTotalsFollow) {
    Asesoramiento x;
    // The two amounts differ on purpose: the total expected below is 300,00, which shows that it
    // adds column 5 and not column 6.
    AnyadirFilaGrid(tablas::Grid(x.f, "dasp", P), {"", "Consultoria", "AI", "1", "10", "300,00", "363,00", ""});
    // The double click does not return until the dialog closes, so what to do inside the dialog is
    // prepared beforehand. Its values are copied to locals because they are checked after it has
    // gone.
    ModalDriver d;
    QString caption, tipo;
    // Starts as true so that the false expected later can only come from the dialog having been
    // read.
    bool boton = true;
    d.then([&](QDialog* dlg) {
        auto* e = qobject_cast<TFGridColaboracion*>(dlg);
        ASSERT_TRUE(e);
        caption = e->windowTitle();
        tipo = e->recerca->text();
        boton = e->BitBtnrecerca->isVisible();
        dlg->reject();
    });
    // A double click on dasp whose first row has an activity opens the edit.
    const QRect r = tablas::Grid(x.f, "dasp", P)->CellRect(1, 1);
    // Cell rectangles are relative to the grid's viewport, so the event goes to the viewport and
    // not to the grid.
    QTest::mouseDClick(tablas::Grid(x.f, "dasp", P)->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(d.count(), 1);
    EXPECT_EQ(tipo, "AI");
    EXPECT_FALSE(boton);
    EXPECT_EQ(caption,
              "Desglossament de les despeses per les activitats d'assessorament i suport en matèria d'innovació "
              "per a pimes\ndel participant");
    // After the editor: the total, the participant's totals and summaries, and the participant stored.
    EXPECT_EQ(x.f.texto("Imp_7par", P), "300,00");
    // Order is part of the check: totals first, then the summaries, and the store last so that it
    // takes the new figures. All of it happens although the dialog was rejected.
    EXPECT_EQ(x.f.FLlamadas.filter(QRegularExpression("^(Totales|Resumen|Guardar)")),
              (QStringList{"TotalesParticipante", "ResumenActividades", "Guardar 0"}));
    tablas::Grid(x.f, "dasp", P)->SetRow(1);
    x.accio("dasp_eliminar")->trigger();
    EXPECT_EQ(x.f.texto("Imp_7par", P), "0,00");
}

TEST(TablasAsesoramiento, BorrarDespesasRDKeepsInnovationAndAdvisoryRows) {
    Asesoramiento x;
    x.f.filas("dpc", {personal("Anna", "R", "1", "1,00"), personal("Pere", "I", "1", "2,00"),
                      personal("Joan", "D (ane)", "1", "4,00"), personal("Maria", "I (ane)", "1", "8,00")});
    x.f.filas("dcd2", {colaboracion("AI", "16,00"), colaboracion("R (ane)", "32,00")});
    x.f.filas("ddg", {altres("D", "64,00"), altres("I", "128,00")});
    x.f.filas("dad2", {altres("R", "1,00"), altres("I (ane)", "2,00")}, P);
    x.f.edit("indrecercasol")->setText("0,15");
    x.t.BorrarDespesasRD();
    EXPECT_EQ(x.f.texto("Imp2"), "10,00");
    EXPECT_EQ(x.f.texto("Imp3"), "16,00");
    EXPECT_EQ(x.f.texto("Imp5"), "128,00");
    QStringList tipos;
    // ddg is left out of this loop because its type is in column 1; its total has already shown
    // which row stayed.
    for (const char* g : {"dpc", "dcd2"})
        for (const QStringList& r : x.f.todas(g)) tipos << r[2];
    EXPECT_EQ(tipos, (QStringList{"I", "I (ane)", "AI"}));
    for (const char* n : {"indrecercasol", "inddesensol", "indrecercaanesol", "inddesenanesol"}) {
        auto* e = qobject_cast<QWidget*>(x.f.Componente(n, F));
        EXPECT_EQ(x.f.texto(n), "0,00") << n;
        EXPECT_FALSE(e->isEnabled()) << n;
    }
    // The participant's rows only with its own routine.
    EXPECT_EQ(x.f.todas("dad2", P).size(), 2);
    x.t.BorrarDespesasRDParticipante();
    // Rows come back without their empty last cell, hence five values for a row that was written
    // with six.
    EXPECT_EQ(x.f.todas("dad2", P), (QList<QStringList>{{"Despesa", "I (ane)", "1", "2,00", "2,00"}}));
    EXPECT_EQ(x.f.texto("Imp4", P), "2,00");
}

namespace {

struct Personal {
    TempProgramFolder carpeta;
    TFormularioCategoriasPrueba f;
    TTablasPersonal t{f};
    int financiacion = 0;
    Personal() {
        carpeta.copyFromBuild("libDravik.so");
        f.FGuardarAlRecorrer = true;
        // Counts the refreshes of the financing tables. The callback keeps the address of this
        // object, so the fixture must stay where it was built.
        f.FTotalesFinanciacion = [this] { ++financiacion; };
        t.Instalar();
        f.actividades(2);
        f.filas("per", {{"Anna", "Directora", "S", "1.600", "CV", ""}, {"Pere", "Tècnic", "N", "1.200", "CV", ""}});
        // Anna has 100,00 + 30,00 + 1,50 = 131,50 spread over two activities and two types, and
        // Pere 20,00. The total of 151,50 is typed into Imp2 below to match.
        f.filas("dpc", {personal("Anna", "R", "1", "100,00"), personal("Pere", "R", "1", "20,00"),
                        personal("Anna", "D", "2", "30,00"), personal("Anna", "R", "2", "1,50")});
        f.filas("dpcp", {personal("Anna", "R", "1", "7,00")});
        // Each person has a role row here, but just Pere has one in rolActivitatGes, so deleting
        // Anna must shorten the first table and leave the second alone.
        f.filas("rolActivitat", {{"1", "Anna", "10", "20", ""}, {"1", "Pere", "5", "5", ""}});
        f.filas("rolActivitatGes", {{"2", "Pere", "1", "1", ""}});
        f.edit("Imp2")->setText("151,50");
    }
    QAction* accio(const QString& n) { return qobject_cast<QAction*>(f.Componente(n, F)); }
};

const QString kPreguntaPersona =
    "Aquest canvi suposa esborrar les dades introduides de la persona i els seus desglossaments associats, desitja continuar?";

}  // namespace

TEST(TablasPersonal, DeletingAPersonRemovesExactlyTheirRows) {
    Personal x;
    tablas::Grid(x.f, "per")->SetRow(1);
    MessageRecorder m;
    m.answer(MsgResult::No);
    x.accio("per_eliminar")->trigger();
    // A No leaves rows and total untouched. Anna's row also stays selected, so the second try
    // below asks about the same person.
    EXPECT_EQ(x.f.todas("dpc").size(), 4);
    EXPECT_EQ(x.f.texto("Imp2"), "151,50");

    m.answer(MsgResult::Yes);
    x.accio("per_eliminar")->trigger();
    EXPECT_EQ(m.texts(), (QStringList{kPreguntaPersona, kPreguntaPersona}));
    EXPECT_EQ(x.f.todas("per").size(), 1);
    EXPECT_EQ(x.f.fila("per", 1)[0], "Pere");
    EXPECT_EQ(x.f.todas("dpc"), (QList<QStringList>{personal("Pere", "R", "1", "20,00").mid(0, 7)}));
    EXPECT_EQ(x.f.texto("Imp2"), "20,00");  // lowered by her 131,50
    // Her row was the only one in dpcp, so the table ends empty and its total drops from 7,00 to
    // zero.
    EXPECT_TRUE(GridVacio(tablas::Grid(x.f, "dpcp")));
    EXPECT_EQ(x.f.texto("Imp_gesper"), "0,00");
    EXPECT_EQ(x.f.todas("rolActivitat").size(), 1);
    EXPECT_EQ(x.f.todas("rolActivitatGes").size(), 1);
    // The totals before the summaries, then the financing tables.
    const QStringList& l = x.f.FLlamadas;
    EXPECT_LT(l.indexOf("TotalesSolicitante"), l.indexOf("ResumenActividades"));
    // One refresh for two attempts: the refused delete does not reach the financing tables.
    EXPECT_EQ(x.financiacion, 1);
}

TEST(TablasPersonal, EveryParticipantStaffCommandStoresTheParticipant) {
    Personal x;
    x.f.filas("perp", {{"Laia", "Enginyera", "", "", "", ""}}, P);
    // Mode 0 adds Marc; the edits change nothing, yet each of them must still store the
    // participant.
    x.f.FEditor = [](TStringAlignGrid* g, int modo) {
        if (modo == 0) AnyadirFilaGrid(g, {"Marc", "Tècnic", "", "", "", ""});
    };
    MessageRecorder m;
    m.answer(MsgResult::Yes);
    tablas::Grid(x.f, "perp", P)->SetRow(1);
    // The delete goes last because the edits need a selected row. Laia is still the selected one
    // after the add, so she is removed and Marc remains.
    for (const char* a : {"perp_nuevo", "perp_editar", "perp_editar_addicional", "perp_eliminar"}) {
        x.f.FLlamadas.clear();
        x.accio(a)->trigger();
        EXPECT_EQ(x.f.FLlamadas.filter("Guardar").size(), 1) << a;
    }
    EXPECT_EQ(x.f.todas("perp", P).size(), 1);
    EXPECT_EQ(x.f.fila("perp", 1, P)[0], "Marc");
    // "Dades addicionals" does nothing while the list is empty.
    VaciarGrid(tablas::Grid(x.f, "perp", P));
    x.f.FLlamadas.clear();
    x.accio("perp_editar_addicional")->trigger();
    EXPECT_TRUE(x.f.FLlamadas.isEmpty());
    // The editors and their captions; the applicant's list stores nothing.
    x.f.FLlamadas.clear();
    x.f.FCaptions.clear();
    tablas::Grid(x.f, "per")->SetRow(1);
    x.accio("per_editar")->trigger();
    x.accio("per_editar_addicional")->trigger();
    // The whole list is compared, so a store of any participant would show up as an extra entry.
    // The final 1 marks an edit, as 0 marks an add.
    EXPECT_EQ(x.f.FLlamadas, (QStringList{"TFGridPersonalSimple per 1", "TFGridDetallPersonal per 1"}));
    EXPECT_EQ(x.f.FCaptions, (QStringList{"Dades del personal intern que participen al projecte",
                                          "Dades addicionals sobre el personal dedicat al projecte"}));
}

TEST(TablasPersonal, ManagementStaffRefusesWithoutActivitiesThenWithoutStaff) {
    Personal x;
    TComandosTablas c{x.f};
    c.Instalar();
    MessageRecorder m;
    const QString activitats =
        "Per tal de poder introduir aquest quadre, primerament cal que consigni l'apartat \"Activitats\"";
    // Within this test the name means the message and hides the row builder, which is why the rows
    // below are written out cell by cell.
    const QString personal =
        "Per tal de poder introduir aquest quadre, primerament cal que consigni l'apartat \"Personal intern\"";
    VaciarGrid(tablas::Grid(x.f, "act"));
    m.answer(MsgResult::Ok);
    x.accio("dpcp_nuevo")->trigger();  // staff exist, activities do not
    x.f.actividades(1);
    VaciarGrid(tablas::Grid(x.f, "per"));
    m.answer(MsgResult::Ok);
    x.accio("dpcp_nuevo")->trigger();
    EXPECT_EQ(m.texts(), (QStringList{activitats, personal}));
    AnyadirFilaGrid(tablas::Grid(x.f, "per"), {"Anna", "Directora", "", "", "", ""});
    x.f.FLlamadas.clear();
    // Adds 6,00 to the 7,00 already in dpcp, which gives the 13,00 expected at the end.
    x.f.FEditor = [](TStringAlignGrid* g, int) {
        AnyadirFilaGrid(g, {"Anna", "Directora", "R", "1", "2", "3,00", "6,00", ""});
    };
    x.accio("dpcp_nuevo")->trigger();
    // value(0) yields an empty string when nothing was called, so a missing editor fails the check
    // instead of stopping the program.
    EXPECT_EQ(x.f.FLlamadas.value(0), "TFGridPersonalPropi dpcp 0");
    EXPECT_EQ(x.f.FCaptions.last(), "Desglossament de les despeses derivades de la gestió del projecte (Personal)");
    EXPECT_EQ(x.f.texto("Imp_gesper"), "13,00");
}
