/*
 * Tests the commands of the budget tables: adding, editing and deleting rows from the tool bars,
 * by double click or with Enter. A command first checks what must be filled in before its table,
 * then opens the row editor, which the test form replaces with the FEditor function, and finally
 * refreshes totals and summary. The form logs these steps in FLlamadas, and the tests compare that
 * log as well as the cells and total fields. Tables of the applicant and of the participants'
 * frame can share a name, so a lookup takes a scope, the form or the frame.
 */
#include "FormularioTablasPrueba.h"
#include "TestSupport.h"
#include "form/ComandosTablas.h"
#include "framework/UDibujoTablas.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using plat::MsgResult;

namespace {

constexpr auto F = TAmbitoTabla::Formulario;
constexpr auto P = TAmbitoTabla::Frame;

// The blank before the closing quote belongs to the message, which is compared in full.
const QString kTipusProjecte =
    "Per tal de poder introduir aquest quadre, primerament cal que consigni el camp \"Tipus projecte\" ";
const QString kActivitats = "Per tal de poder introduir aquest quadre, primerament cal que consigni l'apartat \"Activitats\"";
const QString kPersonal =
    "Per tal de poder introduir aquest quadre, primerament cal que consigni l'apartat \"Personal intern\"";

// The budget tables of the applicant and of the frame, with their total fields, activities and staff.
struct Fixture {
    TempProgramFolder carpeta;
    TFormularioTablasPrueba f;
    // Built after the form it refers to, and therefore destroyed before it.
    TComandosTablas c{f};
    Fixture() {
        carpeta.copyFromBuild("libDravik.so");
        f.edit("projambit", "R");
        for (const char* g : {"act", "per", "dpc", "dcd2", "dmi", "dad", "ddg", "daud"}) f.grid(g, 7);
        f.grid("aep", 4);
        for (const char* g : {"perp", "dpc2", "dcd3", "dmi2", "dad2"}) f.grid(g, 7, P);
        for (const char* e : {"Imp2", "Imp3", "Imp4", "Imp5", "Imp6"}) {
            f.edit(e, "0,00");
            f.edit(e, "0,00", P);
        }
        // The commands take the editor's caption from labels like these, one in the form's scope
        // and one in the frame's. They are added before Instalar, as are the tables.
        auto* l20 = new QLabel("Desglossament de les despeses de subcontractació i col·laboracions externes del projecte", &f);
        l20->setObjectName("Label20");
        f.anyadir(l20);
        auto* l6 = new QLabel("Desglossament de les despeses d'equipament i instrumental del participant", &f);
        l6->setObjectName("Label6");
        f.anyadir(l6, P);
        activitat();
        c.Instalar();
        // A row editor in add mode appends one row; in edit mode it rewrites the selected row's amount.
        f.FEditor = [](TStringAlignGrid* g, int modo) {
            if (modo == 0) AnyadirFilaGrid(g, {"Nom", "Càrrec", "R", "1", "10", "5,00", "50,00", ""});
            else g->SetCells(6, g->Row(), "60,00");
        };
        // The form must be on screen before the tests send it mouse and key events.
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    // Column 0 holds the activity's number and column 3 its end date, the two cells the conditions
    // read. Passing empty texts makes the activity incomplete.
    void activitat(const QString& numero = "1", const QString& fi = "31/12/2019") {
        TStringAlignGrid* act = grid("act");
        act->SetCells(0, 1, numero);
        act->SetCells(3, 1, fi);
    }
    TStringAlignGrid* grid(const QString& n, TAmbitoTabla a = F) { return tablas::Grid(f, n, a); }
    // Looked up in the form's scope even for the frame's tables, because the actions belong to the
    // form.
    QAction* accio(const QString& n) { return qobject_cast<QAction*>(f.Componente(n, F)); }
    void filles(const QString& g, const QList<QStringList>& files, TAmbitoTabla a = F) {
        for (const QStringList& r : files) AnyadirFilaGrid(grid(g, a), r);
    }
};

// Sent to the viewport, the part of a scrolling table that receives the mouse. Row 0 is the
// heading, so the first data row is the default.
void dobleClic(TStringAlignGrid* g, int fila = 1) {
    const QRect r = g->CellRect(0, fila);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

// The order on the bar is add, delete, edit, and the object names join the table's name with a
// suffix. The other tests find the actions by those names.
TEST(TablasComandos, ActionsOnToolBarsInOrder) {
    Fixture x;
    for (const QString g : {"aep", "dpc", "dcd2", "dmi", "dad", "ddg"}) {
        const QList<QAction*> a = x.f.BarraTabla(g, F)->actions();
        ASSERT_EQ(a.size(), 3) << g.toStdString();
        EXPECT_EQ(a[0]->objectName(), g + "_nuevo");
        EXPECT_EQ(a[1]->objectName(), g + "_eliminar");
        EXPECT_EQ(a[2]->objectName(), g + "_editar");
        EXPECT_EQ(QStringList({a[0]->text(), a[1]->text(), a[2]->text()}), QStringList({"Afegir", "Eliminar", "Editar"}));
        EXPECT_FALSE(a[0]->icon().isNull());
    }
    // The frame's tables carry the form's actions on the frame's tool bars.
    EXPECT_EQ(x.f.BarraTabla("dpc2", P)->actions().value(0)->objectName(), "dpc2_nuevo");
    // The commands object owns the actions, including those shown on the frame's bars.
    EXPECT_EQ(x.accio("dad2_editar")->parent(), &x.c);
}

TEST(TablasComandos, DrawingInstalledOnTheFormsTables) {
    TFormularioTablasPrueba f;
    TStringAlignGrid* dcd2 = f.grid("dcd2", 7);
    TStringAlignGrid* dcd3 = f.grid("dcd3", 7, P);
    TStringAlignGrid* m7 = f.grid("mem2_7", 2);
    TStringAlignGrid* otroM7 = f.grid("mem2_7", 11, P);  // the frame's other-aid table draws by its own rules
    tablas::InstalarDibujos(f);
    // Fatal, because the next line uses the pointer.
    ASSERT_NE(TDibujoTablas::De(dcd2), nullptr);
    EXPECT_FALSE(TDibujoTablas::De(dcd2)->Ajustes().PixelIzquierdo);
    EXPECT_NE(TDibujoTablas::De(dcd3), nullptr);
    EXPECT_EQ(TDibujoTablas::De(m7)->Ajustes().Centradas, Columnas({5, 6}));
    // The same name exists in both scopes with different columns. The installation must tell them
    // apart, or the frame's table would get the centred columns 5 and 6 meant for the form's.
    EXPECT_EQ(TDibujoTablas::De(otroM7), nullptr);
}

TEST(TablasComandos, AddPreconditionsInOrderWithTheirMessages) {
    struct Cas {
        const char* taula;
        QString projambit, numero, fi;
        bool personal;
        QString missatge;  // empty: the editor opens
    };
    // The first three dpc rows each lack one requirement and the fourth meets them all. The other
    // tables show where the rules differ: dcd2 needs the end date and dmi does not, while ddg
    // ignores the project type.
    const Cas casos[] = {
        {"dpc", "", "1", "31/12/2019", true, kTipusProjecte},
        {"dpc", "R", "", "31/12/2019", true, kActivitats},
        {"dpc", "R", "1", "31/12/2019", false, kPersonal},
        {"dpc", "R", "1", "31/12/2019", true, ""},
        {"dcd2", "R", "1", "", true, kActivitats},  // the end date of the first activity is missing
        {"dmi", "R", "1", "", true, ""},            // dmi asks only for its number
        {"dad", "", "1", "", true, kTipusProjecte},
        {"ddg", "", "1", "", true, ""},  // the management costs need only an activity
        {"ddg", "", "", "", true, kActivitats},
        {"dpc2", "R", "1", "", false, kPersonal},  // the frame's own staff list
        {"dcd3", "", "1", "31/12/2019", true, kTipusProjecte},
    };
    for (const Cas& c : casos) {
        // A new form for each row, since an added row or a logged call would spoil the next
        // comparison.
        Fixture x;
        const QString taula = c.taula;
        // The command itself says whether its table is the applicant's or the frame's, so one loop
        // serves both.
        const TAmbitoTabla a = TComandosTablas::Comando(taula)->Ambito();
        x.f.edit("projambit", c.projambit);
        x.activitat(c.numero, c.fi);
        // Both staff lists are filled or left empty together; each table must look at the one in
        // its own scope.
        if (c.personal) {
            x.grid("per")->SetCells(0, 1, "Anna");
            x.grid("perp", P)->SetCells(0, 1, "Pere");
        }
        MessageRecorder msgs;
        if (!c.missatge.isEmpty()) msgs.answer(MsgResult::Ok);
        x.accio(taula + "_nuevo")->trigger();
        if (c.missatge.isEmpty()) {
            EXPECT_TRUE(msgs.texts().isEmpty()) << c.taula;
            // "Nom" is what the editor writes in its new row, which proves that it was reached.
            EXPECT_EQ(x.grid(taula, a)->Cells(0, 1), "Nom") << c.taula;
        } else {
            ASSERT_EQ(msgs.shown().size(), 1u) << c.taula;
            EXPECT_EQ(msgs.shown()[0].text, c.missatge) << c.taula;
            EXPECT_EQ(msgs.shown()[0].kind, plat::MsgKind::Information);
            EXPECT_EQ(msgs.shown()[0].buttons, plat::MsgButtons::Ok);
            EXPECT_TRUE(GridVacio(x.grid(taula, a))) << c.taula;
            // An empty log shows that a refused command opens no editor and refreshes no totals.
            EXPECT_TRUE(x.f.FLlamadas.isEmpty()) << c.taula;
        }
    }
}

TEST(TablasComandos, CommandsRefreshTheirTotalsAndStoreTheParticipant) {
    Fixture x;
    // A name in the staff list is enough to let dpc add rows.
    x.grid("per")->SetCells(0, 1, "Anna");
    x.accio("dpc_nuevo")->trigger();
    x.accio("dpc_nuevo")->trigger();
    // Two added rows of 50,00 each.
    EXPECT_EQ(x.f.texto("Imp2"), "100,00");
    EXPECT_EQ(x.f.Componente("Imp2", F)->property("Tag").toInt(), 10);
    // The log fixes the order for each command: the editor first, so that the new row counts, then
    // the applicant's totals and then the activity summary.
    EXPECT_EQ(x.f.FLlamadas, QStringList({"TFGridPersonalPropi dpc 0", "TotalesSolicitante", "ResumenActividades",
                                          "TFGridPersonalPropi dpc 0", "TotalesSolicitante", "ResumenActividades"}));
    EXPECT_EQ(x.f.FCaptions, QStringList({"", ""}));

    // Edit works on the selected row; delete of the last rows leaves the empty table and "0,00".
    x.f.FLlamadas.clear();
    // The second row goes from 50,00 to 60,00 and the first stays, giving 110,00.
    x.grid("dpc")->SetRow(2);
    x.accio("dpc_editar")->trigger();
    EXPECT_EQ(x.f.texto("Imp2"), "110,00");
    x.accio("dpc_eliminar")->trigger();
    x.accio("dpc_eliminar")->trigger();
    EXPECT_TRUE(GridVacio(x.grid("dpc")));
    EXPECT_EQ(x.f.texto("Imp2"), "0,00");
    x.f.FLlamadas.clear();
    x.accio("dpc_editar")->trigger();  // nothing to edit: not even totals
    EXPECT_TRUE(x.f.FLlamadas.isEmpty());

    // A participant's table: the frame's caption label, its totals, then the participant is stored.
    x.accio("dmi2_nuevo")->trigger();
    EXPECT_EQ(x.f.FLlamadas, QStringList({"TFGridmaterial dmi2 0", "TotalesParticipante", "ResumenActividades", "Guardar 0"}));
    EXPECT_EQ(x.f.FCaptions.last(), "Desglossament de les despeses d'equipament i instrumental del participant");
    // 5,00 and not 50,00, and only in the frame's field: the applicant's Imp6 must not move when a
    // participant's table changes.
    EXPECT_EQ(x.f.texto("Imp6", P), "5,00");  // column 5 of the equipment tables
    EXPECT_EQ(x.f.texto("Imp6", F), "0,00");
    x.accio("dcd2_nuevo")->trigger();
    EXPECT_EQ(x.f.FCaptions.last(), "Desglossament de les despeses de subcontractació i col·laboracions externes del projecte");
}

TEST(TablasComandos, DoubleClickAndEnterRunEditOrAdd) {
    Fixture x;
    x.f.FLlamadas.clear();

    // The audit table's actions (daud_Afegir, daud_Editar) are found without regard to case.
    const auto editor = x.f.FEditor;
    // Without an editor the opening is logged but nothing is written, so the table stays empty and
    // the first double click asks for mode 0. Once its first cell is filled, the same gesture asks
    // for mode 1.
    x.f.FEditor = nullptr;
    dobleClic(x.grid("daud"));
    EXPECT_EQ(x.f.FLlamadas.value(0), "TFGridDifAud daud 0");
    x.grid("daud")->SetCells(0, 1, "Auditoria");
    x.f.FLlamadas.clear();
    dobleClic(x.grid("daud"));
    EXPECT_EQ(x.f.FLlamadas.value(0), "TFGridDifAud daud 1");
    // The editor is put back for the steps that follow.
    x.f.FEditor = editor;
    x.f.FLlamadas.clear();

    // An empty dpc: its add command, which still refuses without staff.
    {
        MessageRecorder msgs;
        msgs.answer(MsgResult::Ok);
        dobleClic(x.grid("dpc"));
        EXPECT_EQ(msgs.texts(), QStringList{kPersonal});
    }
    // Collaboration rows without an entity: Enter tests column 3 and runs the edit.
    x.grid("dcd2")->SetRows(1, {"", "Assaig", "R", "1", "", "200,00", "242,00", ""});
    x.grid("dcd2")->setFocus();
    QTest::keyClick(x.grid("dcd2"), Qt::Key_Return);
    EXPECT_EQ(x.f.FLlamadas.value(0), "TFGridColaboracion dcd2 1");
    x.f.FLlamadas.clear();
    // Only the Enter key counts; a letter or the space bar must start no command.
    QTest::keyClick(x.grid("dcd2"), Qt::Key_A);
    QTest::keyClick(x.grid("dcd2"), Qt::Key_Space);
    EXPECT_TRUE(x.f.FLlamadas.isEmpty());
    // dcd2's double click belongs to its own handler, not to this one.
    dobleClic(x.grid("dcd2"));
    EXPECT_TRUE(x.f.FLlamadas.isEmpty());
}

// Runs the edit by both routes, the double click and the tool bar, because each must tolerate an
// amount that cannot be read.
TEST(TablasComandos, ADamagedAmountStopsTheEditNeitherFromTheGestureNorFromTheToolBar) {
    Fixture x;
    // A damaged amount read from the file: the edit runs and the sum goes on without it (the
    // whole-application check lists its row).
    x.grid("dmi2", P)->SetRows(1, {"Torn", "", "R", "1", "1", "12,3x", "", ""});
    // The editor changes nothing, so "12,3x" is still there when the totals are summed.
    x.f.FEditor = [](TStringAlignGrid*, int) {};
    for (int via = 0; via < 2; ++via) {
        MessageRecorder msgs;
        if (via == 0) dobleClic(x.grid("dmi2", P));
        else x.accio("dmi2_editar")->trigger();
        EXPECT_TRUE(msgs.shown().empty()) << via;
        // The unreadable amount adds nothing to the sum, and no other row contributes.
        EXPECT_EQ(x.f.texto("Imp6", P), "0,00");
    }
}

TEST(TablasComandos, EntityRenameAndDeleteReachEveryParticipant) {
    Fixture x;
    // The last cell of an entity is its id, and the last cell of a collaboration row repeats it.
    // Rename and delete follow that id through the applicant's table and those of all the
    // participants.
    x.filles("aep", {{"Uni A", "", "", "", "1"}, {"Centre B", "", "", "", "2"}});
    x.filles("dcd2", {{"Uni A", "Assaig", "R", "1", "", "100,00", "121,00", "1"},
                      {"Centre B", "Mesura", "R", "1", "", "50,00", "60,50", "2"}});
    const QStringList a = {"Uni A", "Prova", "R", "1", "", "10,00", "12,10", "1"};
    const QStringList b = {"Centre B", "Prova", "R", "1", "", "20,00", "24,20", "2"};
    // Three participants: one with both entities, one with Centre B only and one with Uni A only.
    x.f.participantes({{a, b}, {b}, {a}});
    // One is chosen beforehand because the commands go through all the participants to update them
    // and must come back to this one.
    x.f.Mostrar(2);
    x.f.FLlamadas.clear();

    // Rename: the editor gives the entity a new name; every row with its id follows, amounts kept.
    x.f.FEditor = [](TStringAlignGrid* g, int modo) {
        ASSERT_EQ(modo, 1);
        g->SetCells(0, g->Row(), "Universitat A");
    };
    x.grid("aep")->SetRow(1);
    x.accio("aep_editar")->trigger();
    EXPECT_EQ(x.grid("dcd2")->Cells(0, 1), "Universitat A");
    EXPECT_EQ(x.grid("dcd2")->Cells(5, 1), "100,00");
    EXPECT_EQ(x.grid("dcd2")->Cells(0, 2), "Centre B");
    EXPECT_EQ(x.f.FGuardados[0][0][0], "Universitat A");
    EXPECT_EQ(x.f.FGuardados[0][1][0], "Centre B");
    EXPECT_EQ(x.f.FGuardados[2][0][0], "Universitat A");
    EXPECT_EQ(x.f.FGuardados[2][0][5], "10,00");
    EXPECT_EQ(x.f.FMostrado, 2);  // the participant shown before is shown again
    // All three are stored, even the second, which has no row of the renamed entity.
    EXPECT_EQ(x.f.FLlamadas.filter("Guardar"), QStringList({"Guardar 1", "Guardar 2", "Guardar 3"}));

    // Delete, answered No: nothing changes.
    x.f.FLlamadas.clear();
    {
        MessageRecorder msgs;
        msgs.answer(MsgResult::No);
        x.accio("aep_eliminar")->trigger();
        EXPECT_EQ(msgs.texts(), QStringList{"Aquest canvi suposa esborrar les dades introduïdes al desglossament de "
                                            "col·laboracions externes per aquesta entitat, desitja continuar?"});
        EXPECT_EQ(msgs.shown()[0].buttons, plat::MsgButtons::YesNo);
    }
    // Still the heading and two entities. The empty log below shows that the question comes before
    // any work.
    EXPECT_EQ(x.grid("aep")->RowCount(), 3);
    EXPECT_TRUE(x.f.FLlamadas.isEmpty());

    // Yes: the entity's collaboration rows go everywhere, each participant stored again.
    int financiacion = 0;
    x.c.FTotalesFinanciacion = [&] { ++financiacion; };
    {
        MessageRecorder msgs;
        msgs.answer(MsgResult::Yes);
        x.accio("aep_eliminar")->trigger();
    }
    EXPECT_EQ(x.grid("aep")->RowCount(), 2);
    EXPECT_EQ(x.grid("aep")->Cells(0, 1), "Centre B");
    EXPECT_EQ(x.grid("dcd2")->RowCount(), 2);
    EXPECT_EQ(x.grid("dcd2")->Cells(0, 1), "Centre B");
    // The remaining row of Centre B has 50,00 in column 5 and 60,50 in column 6, so this total
    // sums column 5.
    EXPECT_EQ(x.f.texto("Imp3"), "50,00");
    // Each participant loses only the rows of Uni A; the third had nothing else and is left with
    // an empty list, not removed.
    EXPECT_EQ(x.f.FGuardados, (QList<QList<QStringList>>{{b}, {b}, {}}));
    EXPECT_EQ(x.f.FLlamadas.filter("Guardar").size(), 3);
    EXPECT_EQ(x.f.FLlamadas.filter("TotalesParticipante").size(), 3);
    // The applicant's totals and the summary come last, once the participants are stored and the
    // one shown before is back.
    EXPECT_EQ(x.f.FLlamadas.mid(x.f.FLlamadas.size() - 3),
              QStringList({"Mostrar 2", "TotalesSolicitante", "ResumenActividades"}));
    // Once for the whole deletion, not once per participant.
    EXPECT_EQ(financiacion, 1);
    EXPECT_EQ(x.f.FMostrado, 2);
}

// Long texts are put in before TitulosGrids runs, because it also measures the rows. The expected
// heights show which columns of each table count in that measure.
TEST(TablasComandos, TitlesAndWidthsOfTheBudgetTables) {
    TFormularioTablasPrueba f;
    TComandosTablas c{f};
    TStringAlignGrid* dcd3 = f.grid("dcd3", 7, P);
    TStringAlignGrid* dsp = f.grid("dsp", 4);  // fewer columns than titled: widened
    TStringAlignGrid* resum = f.grid("gridResumActivitats", 10);
    TStringAlignGrid* dcd2 = f.grid("dcd2", 7);
    TStringAlignGrid* per = f.grid("per", 5);
    TStringAlignGrid* aep = f.grid("aep", 4);
    c.Instalar();
    dcd3->SetCells(1, 1, "Una actuació subcontractada amb un nom prou llarg per a dues línies");
    per->SetRows(1, {"Anna", "Tècnica", "N", "1.720", "Un currículum llarg que en una columna oculta fa moltes línies"});
    aep->SetRows(1, {"Universitat", "Una localitat de nom llarg en columna oculta", "", ""});
    // A height that measuring would not give, so that a change would be noticed.
    resum->SetRowHeights(1, 30);
    c.TitulosGrids();
    // Eight titles for a table of seven columns: the ID heading is kept in the cell just past the
    // last visible column, as the checks on dcd2 and dsp also show.
    EXPECT_EQ(dcd3->Rows(0), QStringList({"Nom de l'entitat", "Actuació subcontractada", "Tipus despesa", "Activitat",
                                          "Hores dedicades", "Import sense IVA (€)", "Import amb IVA (€)", "ID"}));
    EXPECT_EQ(dcd3->ColWidths(0), 1);
    EXPECT_EQ(dcd3->ColWidths(1), 257);
    // Two lines of 18, the height that a one-line row has in the checks at the end.
    EXPECT_EQ(dcd3->RowHeights(1), 36);  // its rows were measured
    EXPECT_EQ(dcd2->Cells(7, 0), "ID");
    // Widened from four columns to ten, numbered 0 to 9, so the ID title goes to index 10.
    EXPECT_EQ(dsp->ColCount(), 10);
    EXPECT_EQ(dsp->Cells(9, 0), "Total despesa (€)");
    EXPECT_EQ(dsp->ColWidths(9), 88);
    EXPECT_EQ(dsp->Cells(10, 0), "ID");
    EXPECT_EQ(resum->ColWidths(5), 111);
    EXPECT_EQ(resum->RowHeights(1), 30);  // the activity summary keeps its heights
    // Staff rows measure name and post only, entity rows their name only.
    EXPECT_EQ(per->RowHeights(1), 18);
    EXPECT_EQ(aep->RowHeights(1), 18);
}
