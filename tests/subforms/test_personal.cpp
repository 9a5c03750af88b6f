// The personnel editors: the staff list editor (unique names, renames carried into the role and cost
// rows, name order, "Dades addicionals"), the personnel-cost editor, the staff-detail editor with its
// dedication grids and the role editor, nested as the user opens them.
#include "PropietarioPrueba.h"
#include "TestSupport.h"
#include "framework/CheckBoxEx.h"
#include "framework/Uoperaciones_grids.h"
#include "subforms/UGridCopia.h"
#include "subforms/UGridDetallPersonal.h"
#include "subforms/UGridPersonalPropi.h"
#include "subforms/UGridPersonalSimple.h"
#include "subforms/UGridRolActivitat.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>

using namespace testing_support;
using editores_prueba::TPropietarioPrueba;

// Checks the staff, cost, detail and role editors by the rows they write into the grids of a
// Solicitud. Most tests fill those grids, open an editor through Abrir and act as the user from a
// step that runs while the dialog is open. An editor that opens another blocks until that one
// closes, so a nested step must be queued before the click that needs it. Checks inside a step see
// the open editor; those after Abrir see what it left in the grids.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// These are headings only. The rows passed to Llenar have one cell more than their table has
// headings: a staff row has six cells for five headings, a cost row eight for seven.
const QStringList kPer{"Nom", "Càrrec", "Nova contractació", "Hores anuals totals", "Breu curriculum vitae"};
const QStringList kCostes{"Nom", "Càrrec", "Tipus", "Act.", "Hores", "Cost / hora", "Import"};
const QStringList kRoles{"Act.", "Nom", "Rol", ""};
const QStringList kAct{"Núm.", "Activitat"};

// An application form with the staff, cost, role and activity tables of the applicant and of the
// participant shown in its frame.
struct Solicitud {
    TPropietarioPrueba form;
    // The names do not tell who owns a table. Editing per reaches rol, rolGes, dpc and dpcp, while
    // perp goes with rolp and dpc2; dpcp thus belongs to the applicant in spite of its final p,
    // and feeds the management grid of the detail editor.
    TStringAlignGrid *per, *perp, *dpc, *dpcp, *dpc2, *rol, *rolGes, *rolp, *act;
    Solicitud() {
        per = form.Tabla("per", kPer);
        perp = form.Tabla("perp", kPer);
        dpc = form.Tabla("dpc", kCostes);
        dpcp = form.Tabla("dpcp", kCostes);
        dpc2 = form.Tabla("dpc2", kCostes);
        rol = form.Tabla("rolActivitat", kRoles);
        rolGes = form.Tabla("rolActivitatGes", kRoles);
        rolp = form.Tabla("rolActivitatp", kRoles);
        act = form.Tabla("act", kAct);
        // The detail editor multiplies the annual hours by this: with 1720 a year, percentages are
        // taken of 3440 hours.
        form.durada = "2";
    }
    QList<TStringAlignGrid*> tablas() const { return {per, perp, dpc, dpcp, dpc2, rol, rolGes, rolp, act}; }
};

QList<QStringList> Filas(const TStringAlignGrid* g) {
    QList<QStringList> l;
    // A grid that GridVacio calls empty gives no rows at all, so a blank data row left in it does
    // not come out as a row of empty texts.
    if (GridVacio(g)) return l;
    for (int r = 1; r < g->RowCount(); ++r) l << g->Rows(r);
    return l;
}

// Unlike Filas it does not ask GridVacio, so a blank data row comes out as one empty text.
QStringList Columna(const TStringAlignGrid* g, int col) {
    QStringList l;
    for (int r = 1; r < g->RowCount(); ++r) l << g->Cells(col, r);
    return l;
}

// Offscreen windows are not activated by being shown; focus changes need an active window.
void Activar(QWidget* w) {
    QApplication::setActiveWindow(w);
    // ASSERT_TRUE returns from this helper only: if the window does not become active, the failure
    // is recorded and the calling step goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

void Teclear(QWidget* campo, const QString& texto) {
    // The click gives the field the focus but does not empty it, so tests that replace a value
    // call clear() first.
    QTest::mouseClick(campo, Qt::LeftButton);
    // Every character is sent under the key code Key_A, because an edit field inserts the event's
    // text and not its key code. That carries "à", "," and digits alike, and still passes through
    // the field's key handling, which setText does not.
    for (QChar c : texto) QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_A, QString(c), Qt::NoModifier);
}

void Pulsar(QDialog* d, QAction* a) {
    // An action sits on one of the dialog's tool bars, and widgetForAction gives null on those
    // that lack it. Clicking the button, unlike triggering the action, works only if the button is
    // there and enabled.
    for (QToolBar* b : d->findChildren<QToolBar*>())
        if (auto* boton = qobject_cast<QToolButton*>(b->widgetForAction(a))) {
            QTest::mouseClick(boton, Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << "no button for " << a->text().toStdString();
}

// Opens the editor on the grid's row in that mode; the steps run while it is on screen.
void Abrir(TFEditorFila& e, Solicitud& s, TStringAlignGrid* g, int modo, int fila, ModalDriver& modal,
           std::function<void()> pasos) {
    // Form and current row are set before the grid and the mode, since AsignarModo already loads
    // the editor: other tests read its grids straight after that call, without showing it. modo 0
    // adds a row, modo 1 edits row fila.
    e.Formulario = &s.form;
    g->SetRow(fila);
    e.AsignarGrid(g);
    e.AsignarModo(modo);
    // The step runs inside execModal, so what the caller checks after Abrir is the state once the
    // editor has closed.
    modal.then([&e, pasos](QDialog*) {
        Activar(&e);
        pasos();
    });
    plat::execModal(&e);
}

// Double click on a data row of a dedication grid.
void DobleClic(TStringAlignGrid* g, int fila) {
    const QPoint p = g->CellRect(1, fila).center();
    // CellRect is in viewport coordinates, so the events go to the viewport and not to the grid
    // itself. Column 1 is the role, and the first click makes the row current before the double
    // click.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
}

const QString kRepetido =
    QStringLiteral("Aquest nom ja existeix a la taula \"Dades de personal intern que participen al projecte\"");

}  // namespace

TEST(PersonalSimple, NamesAreUniqueFoldingOnlyAToZ) {
    struct Caso {
        int modo, fila;
        QString nombre;
        int avisos;  // duplicate messages: one per matching row
    };
    // Only a-z fold. In "ÀNGEL" the À is the same as in the listed "Àngel" and the rest folds, so
    // they meet; in "àngel" the first letter already differs and the name passes.
    const QList<Caso> casos = {
        {0, 1, "xy", 1},     // XY is listed
        {0, 1, "àngel", 0},  // Àngel is listed: accented letters are not folded
        {0, 1, "ÀNGEL", 1},  // ... but a-z letters are
        {1, 2, "XY", 0},     // the row keeps its own name
        {1, 2, "xY", 1},     // a case-only rename meets the row's loaded name
        {1, 1, "Xy ", 0},    // a trailing blank makes another name
        {0, 1, "Nova", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        // A new form for each case, since an accepted name changes the list the next case would be
        // checked against.
        Solicitud s;
        TPropietarioPrueba::Llenar(s.per, {{"Àngel", "Tècnic", "", "", "", ""}, {"XY", "Cap", "", "", "", ""}});
        MessageRecorder msgs;
        for (int i = 0; i < c.avisos; ++i) msgs.answer(plat::MsgResult::Ok);
        ModalDriver modal;
        TFGridPersonalSimple e;
        Abrir(e, s, s.per, c.modo, c.fila, modal, [&] {
            e.nom->clear();
            Teclear(e.nom, c.nombre);
            Teclear(e.provincia, c.modo == 0 ? "Cap" : "");
            Pulsar(&e, e.Aceptar);
            if (c.avisos) {
                EXPECT_TRUE(e.isVisible());
                EXPECT_EQ(e.nom->text(), c.nombre);  // the fields keep the refused name
            }
            // An accepted edit has closed the editor by now. After a refusal, and in add mode
            // after each row, it is still open and must be cancelled to end the modal loop.
            if (e.isVisible()) Pulsar(&e, e.Cancelar);
        });
        EXPECT_EQ(msgs.texts(), QStringList(QList<QString>(c.avisos, kRepetido)));
        const QStringList noms = Columna(s.per, 0);
        EXPECT_EQ(noms.contains(c.nombre), c.avisos == 0);
        // Two names to start with: only an addition without a warning makes them three.
        EXPECT_EQ(noms.size(), c.modo == 0 && c.avisos == 0 ? 3 : 2);
    }
}

TEST(PersonalSimple, AddedNamesAreSortedAndTheOtherColumnsStayEmpty) {
    Solicitud s;
    ModalDriver modal;
    TFGridPersonalSimple e;
    Abrir(e, s, s.per, 0, 1, modal, [&] {
        EXPECT_EQ(e.Aceptar->text(), "Afegir");
        // All three names go in during one opening, out of order, because in add mode Aceptar
        // writes the row, empties the fields and stays open for the next.
        for (const char* n : {"c", "a", "b"}) {
            Teclear(e.nom, n);
            QTest::keyClick(e.nom, Qt::Key_Tab);
            EXPECT_TRUE(e.provincia->hasFocus());
            Teclear(e.provincia, QString("Càrrec ") + n);
            QTest::keyClick(e.provincia, Qt::Key_Tab);
            Pulsar(&e, e.Aceptar);
            EXPECT_TRUE(e.nom->text().isEmpty());
        }
        QTest::keyClick(e.nom, Qt::Key_Escape);
    });
    EXPECT_EQ(Columna(s.per, 0), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Columna(s.per, 1), QStringList({"Càrrec a", "Càrrec b", "Càrrec c"}));
    // A staff row has six cells. Past name and position four remain, which this editor does not
    // ask for and must leave empty.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(s.per->Rows(r).mid(2), QStringList({"", "", "", ""}));
}

TEST(PersonalSimple, RenameReachesTheRoleAndCostRowsOfTheSameOwnerOnly) {
    // otra gets the same rows as s and is never edited, so a rename that searched beyond its own
    // form would show there.
    Solicitud s, otra;
    for (Solicitud* x : {&s, &otra}) {
        TPropietarioPrueba::Llenar(x->per, {{"N1", "P1", "S", "1720", "cv", ""}});
        TPropietarioPrueba::Llenar(x->perp, {{"N1", "P1", "", "", "", ""}});
        TPropietarioPrueba::Llenar(x->rol, {{"1", "N1", "Cap", "", ""}, {"2", "N3", "Tècnic", "", ""}});
        TPropietarioPrueba::Llenar(x->rolGes, {{"1", "N1", "Gestor", "", ""}});
        TPropietarioPrueba::Llenar(x->rolp, {{"1", "N1", "Cap", "", ""}});
        // A cost row is followed by name and position together. N1 with P1 is the renamed person;
        // N1 with P9 has to keep its name.
        TPropietarioPrueba::Llenar(x->dpc, {{"N1", "P1", "R", "1", "10,00", "20,00", "200,00", ""},
                                            {"N1", "P9", "R", "2", "5,00", "20,00", "100,00", ""}});
        TPropietarioPrueba::Llenar(x->dpcp, {{"N1", "P1", "D", "1", "2,00", "20,00", "40,00", ""}});
        TPropietarioPrueba::Llenar(x->dpc2, {{"N1", "P1", "R", "1", "1,00", "1,00", "1,00", ""}});
    }
    QList<QList<QStringList>> antes;
    for (TStringAlignGrid* g : otra.tablas()) antes << Filas(g);
    const QList<QStringList> frameRol = Filas(s.rolp), frameCost = Filas(s.dpc2);

    ModalDriver modal;
    TFGridPersonalSimple e;
    Abrir(e, s, s.per, 1, 1, modal, [&] {
        EXPECT_EQ(e.nom->text(), "N1");
        e.nom->clear();
        Teclear(e.nom, "N2");
        e.provincia->clear();
        Teclear(e.provincia, "P2");
        Pulsar(&e, e.Aceptar);
    });
    // The editor is given no new contract, hours or curriculum here; an edit must keep these cells
    // as they were.
    EXPECT_EQ(s.per->Rows(1).mid(0, 5), QStringList({"N2", "P2", "S", "1720", "cv"}));
    // Role rows carry no position, so here the name alone decides: N1 changes and N3 stays.
    EXPECT_EQ(Columna(s.rol, 1), QStringList({"N2", "N3"}));
    EXPECT_EQ(Columna(s.rolGes, 1), QStringList({"N2"}));
    EXPECT_EQ(s.dpc->Rows(1).mid(0, 2), QStringList({"N2", "P2"}));
    EXPECT_EQ(s.dpc->Rows(2).mid(0, 2), QStringList({"N1", "P9"}));  // another position: not this person's row
    EXPECT_EQ(s.dpcp->Rows(1).mid(0, 2), QStringList({"N2", "P2"}));
    EXPECT_EQ(Filas(s.rolp), frameRol);  // the participant's tables go with its own list
    EXPECT_EQ(Filas(s.dpc2), frameCost);
    for (int i = 0; i < otra.tablas().size(); ++i) EXPECT_EQ(Filas(otra.tablas()[i]), antes[i]) << i;

    // The participant's list: only the frame's role and cost tables, and a position-only change
    // leaves the role rows alone.
    TFGridPersonalSimple f;
    Abrir(f, s, s.perp, 1, 1, modal, [&] {
        f.provincia->clear();
        Teclear(f.provincia, "P5");
        QTest::keyClick(f.provincia, Qt::Key_Tab);
        Pulsar(&f, f.Aceptar);
    });
    EXPECT_EQ(s.dpc2->Rows(1).mid(0, 2), QStringList({"N1", "P5"}));
    EXPECT_EQ(Filas(s.rolp), frameRol);
    EXPECT_EQ(Columna(s.rol, 1), QStringList({"N2", "N3"}));
    EXPECT_EQ(s.dpc->Rows(2).mid(0, 2), QStringList({"N1", "P9"}));
}

TEST(PersonalSimple, DadesAddicionalsNestsTheDetailAndTheRoleEditor) {
    Solicitud s;
    TPropietarioPrueba::Llenar(s.act, {{"1", "Disseny", ""}, {"2", "Proves", ""}});
    TPropietarioPrueba::Llenar(s.per, {{"Zoe", "Cap", "", "", "", ""}});
    MessageRecorder msgs;
    msgs.answer(plat::MsgResult::Ok);
    ModalDriver modal;
    TFGridPersonalSimple e;
    Abrir(e, s, s.per, 0, 1, modal, [&] {
        // Without a name nothing is written and no detail opens.
        Pulsar(&e, e.DadesAddicionals);
        EXPECT_EQ(modal.count(), 1);
        Teclear(e.nom, "Anna");
        Teclear(e.provincia, "Enginyera");
        // Queued before the click below, which does not return until the detail editor has closed.
        // The static_cast relies on this step being the next to run.
        modal.then([&](QDialog* d) {
            auto* det = static_cast<TFGridDetallPersonal*>(d);
            Activar(det);
            EXPECT_EQ(det->Persona->text(), "Anna");  // the row just added
            Teclear(det->Horas, "1720");
            QTest::mouseClick(det->nova_cont_s, Qt::LeftButton);
            Pulsar(det, det->Aceptar);
        });
        Pulsar(&e, e.DadesAddicionals);
        Activar(&e);
        EXPECT_TRUE(e.isVisible());
        // Add mode has written Anna's row and emptied the fields, so the Cancelar that follows
        // does not take the row back.
        EXPECT_TRUE(e.nom->text().isEmpty());
        Pulsar(&e, e.Cancelar);
    });
    EXPECT_EQ(msgs.texts(), QStringList{"El camp \"Nom\" no pot estar buit."});
    // The staff editor and one detail. The message about the empty name is recorded by msgs and is
    // not a dialog for the driver.
    EXPECT_EQ(modal.count(), 2);
    ASSERT_EQ(s.per->RowCount(), 3);
    EXPECT_EQ(s.per->Rows(1).mid(0, 6), QStringList({"Anna", "Enginyera", "S", "1.720,00", "", ""}));  // sorted after
    EXPECT_EQ(s.per->Cells(0, 2), "Zoe");

    // Edit mode: staff editor -> detail editor -> role editor, each writing before it returns.
    TPropietarioPrueba::Llenar(s.dpc, {{"Zoe", "Cap", "R", "2", "30,00", "10,00", "300,00", ""}});
    TFGridPersonalSimple f;
    // Zoe is in row 2 since Anna was sorted in before her.
    Abrir(f, s, s.per, 1, 2, modal, [&] {
        modal.then([&](QDialog* d) {
            auto* det = static_cast<TFGridDetallPersonal*>(d);
            Activar(det);
            ASSERT_EQ(det->gridResDesPer->Cells(0, 1), "2");
            // Queued from inside the detail's step, as the third dialog in depth: the double click
            // below blocks this step until the role editor closes.
            modal.then([&](QDialog* r) {
                auto* rol = static_cast<TFGridRolActivitat*>(r);
                Activar(rol);
                EXPECT_EQ(rol->nom->text(), "2");
                Teclear(rol->provincia, "Coordinadora");
                Pulsar(rol, rol->Aceptar);
            });
            DobleClic(det->gridResDesPer, 1);
            Activar(det);
            EXPECT_EQ(det->gridResDesPer->Cells(1, 1), "Coordinadora");
            Pulsar(det, det->Aceptar);
        });
        Pulsar(&f, f.DadesAddicionals);
        Activar(&f);
        EXPECT_TRUE(f.isVisible());
        Pulsar(&f, f.Cancelar);
    });
    // Two dialogs from the first part and three from this one.
    EXPECT_EQ(modal.count(), 5);
    EXPECT_EQ(Filas(s.rol), QList<QStringList>({{"2", "Zoe", "Coordinadora", "", ""}}));
    EXPECT_EQ(s.per->Cells(0, 2), "Zoe");
}

TEST(PersonalPropi, PersonPickerAndTheAmount) {
    TempProgramFolder carpeta;
    carpeta.copyFromBuild("libDravik.so");
    Solicitud s;
    TPropietarioPrueba::Llenar(s.per, {{"Anna", "Enginyera", "", "", "", ""}, {"Pere", "Tècnic", "", "", "", ""}});
    TPropietarioPrueba::Llenar(s.perp, {{"Marta", "Gerent", "", "", "", ""}});
    MessageRecorder msgs;
    ModalDriver modal;
    TFGridPersonalPropi e;
    Abrir(e, s, s.dpc, 0, 1, modal, [&] {
        modal.then([&](QDialog* d) {
            auto* picker = static_cast<TFGridCopia*>(d);
            EXPECT_EQ(picker->StringGrid1->Cells(0, 2), "Pere");
            picker->StringGrid1->SetRow(2);
            picker->Aceptar();
        });
        QTest::mouseClick(e.Btipo, Qt::LeftButton);
        Activar(&e);
        EXPECT_EQ(e.Persona->text(), "Pere");
        EXPECT_EQ(e.Cargo->text(), "Tècnic");
        e.recerca->setText("R");
        e.nactivitat->setText("1");
        Teclear(e.Horas, "10");
        QTest::keyClick(e.Horas, Qt::Key_Tab);
        EXPECT_EQ(e.Horas->text(), "10,00");
        // Hours without a cost per hour give a zero amount, not an error. Once the cost is in, 10
        // x 25,5 gives 255,00.
        EXPECT_EQ(e.Importe->text(), "0,00");
        Teclear(e.CosteHoras, "25,5");
        QTest::keyClick(e.CosteHoras, Qt::Key_Tab);
        EXPECT_EQ(e.Importe->text(), "255,00");
        // Cleared hours give no amount.
        e.Horas->clear();
        // The click gives the field the focus so that Tab leaves it, which is when the amount is
        // worked out.
        QTest::mouseClick(e.Horas, Qt::LeftButton);
        QTest::keyClick(e.Horas, Qt::Key_Tab);
        EXPECT_EQ(e.Importe->text(), "0,00");
        Teclear(e.Horas, "120");
        QTest::mouseClick(e.CosteHoras, Qt::LeftButton);
        e.CosteHoras->clear();
        Teclear(e.CosteHoras, "35,5");
        // 120 x 35,5 = 4260, stored as "4.260,00". The cost itself is stored as "35,50" though the
        // field was not left by Tab. The emptied fields show that the row went in and add mode
        // goes on.
        QTest::keyClick(e.CosteHoras, Qt::Key_Return);  // Enter on the cost per hour accepts
        EXPECT_TRUE(e.Persona->text().isEmpty());
        EXPECT_TRUE(e.Importe->text().isEmpty());
        QTest::keyClick(e.Horas, Qt::Key_Escape);
    });
    EXPECT_EQ(Filas(s.dpc), QList<QStringList>({{"Pere", "Tècnic", "R", "1", "120,00", "35,50", "4.260,00", ""}}));
    EXPECT_TRUE(msgs.texts().isEmpty());

    // The frame's cost table picks from the frame's list; an edited row keeps an empty id cell.
    TPropietarioPrueba::Llenar(s.dpc2, {{"X", "Y", "R", "1", "1,00", "1,00", "1,00", "9"}});
    TFGridPersonalPropi f;
    Abrir(f, s, s.dpc2, 1, 1, modal, [&] {
        modal.then([&](QDialog* d) {
            auto* picker = static_cast<TFGridCopia*>(d);
            EXPECT_EQ(picker->StringGrid1->Cells(0, 1), "Marta");
            // No SetRow here, so the picker's first row is taken. Marta shows that it lists perp,
            // not per.
            picker->Aceptar();
        });
        QTest::keyClick(f.Btipo, Qt::Key_Return);
        Activar(&f);
        Pulsar(&f, f.Aceptar);
    });
    EXPECT_EQ(Filas(s.dpc2), QList<QStringList>({{"Marta", "Gerent", "R", "1", "1,00", "1,00", "1,00", ""}}));
}

TEST(PersonalPropi, AcceptChecksTheHoursAgain) {
    TempProgramFolder carpeta;
    carpeta.copyFromBuild("libDravik.so");
    Solicitud s;
    MessageRecorder msgs;
    // Two answers are ready, but the check at the end allows one message only: hours refused on
    // accept must not be reported again when focus returns to the field or when Cancelar is
    // clicked.
    msgs.answer(plat::MsgResult::Ok);
    msgs.answer(plat::MsgResult::Ok);
    ModalDriver modal;
    TFGridPersonalPropi e;
    Abrir(e, s, s.dpc, 0, 1, modal, [&] {
        e.Persona->setText("Anna");
        e.Cargo->setText("Cap");
        e.recerca->setText("R");
        e.nactivitat->setText("1");
        // The other fields are filled in, so nothing but the hours is left to stop the row.
        Teclear(e.CosteHoras, "10");
        QTest::mouseClick(e.Horas, Qt::LeftButton);
        e.Horas->setText("1,2,3");  // pasted: the key filter never saw it
        Pulsar(&e, e.Aceptar);
        // The refused hours stay, selected, and stop the row.
        EXPECT_TRUE(e.Horas->hasFocus());
        EXPECT_EQ(e.Horas->selectedText(), "1,2,3");
        Pulsar(&e, e.Cancelar);
    });
    EXPECT_EQ(msgs.texts(),
              QStringList({"Ha d'introduir una quantitat positiva i com a màxim amb dos decimals. Per exemple: 12345,67"}));
    EXPECT_TRUE(GridVacio(s.dpc));
}

TEST(PersonalPropi, HelpButtonsOfTheCostAndDetailEditors) {
    TempProgramFolder carpeta;
    Solicitud s;
    ModalDriver modal;
    TFGridPersonalPropi e;
    e.Formulario = &s.form;
    e.AsignarGrid(s.dpc);
    e.AsignarModo(0);
    QTest::mouseClick(e.BitBtn2, Qt::LeftButton);  // no page: nothing opens
    EXPECT_EQ(modal.count(), 0);
    carpeta.copyFromBuild("Ajuda/Ajuda42.rvf");
    QString visto;
    modal.then([&](QDialog* d) {
        // Height comes before width in this text: the window is 300 wide and 250 high.
        visto = QString("%1 %2x%3 %4")
                    .arg(d->windowTitle())
                    .arg(d->height())
                    .arg(d->width())
                    .arg(d->findChild<QAction*>("Action1")->text());
    });
    QTest::mouseClick(e.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(visto, "Ajuda 250x300 &Accepta");

    // The staff-detail editor's page, at its own size.
    carpeta.copyFromBuild("Ajuda/Ajuda49.rvf");
    TPropietarioPrueba::Llenar(s.per, {{"Anna", "Cap", "", "", "", ""}});
    TFGridDetallPersonal d;
    d.Formulario = &s.form;
    d.AsignarGrid(s.per);
    d.AsignarModo(1);
    modal.then([&](QDialog* w) { visto = QString("%1 %2x%3").arg(w->windowTitle()).arg(w->height()).arg(w->width()); });
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(visto, "Ajuda 300x500");
}

namespace {
// A person with cost rows in activities 1 and 3 (100 and 50 hours), one row of another person in
// activity 2 and one of a name that differs only in case; management rows in activity 2.
void DosActividades(Solicitud& s) {
    // Activity 1 gets its 100 hours from two rows, 60,00 and 40,00, with other rows between them,
    // so the sum has to go over the whole table. Activity 2 has rows in dpc too, but for other
    // names, and must not show up in the first grid.
    TPropietarioPrueba::Llenar(s.act, {{"1", "Disseny", ""}, {"2", "Proves", ""}, {"3", "Difusió", ""}, {"", "", ""}});
    TPropietarioPrueba::Llenar(s.per, {{"Anna Puig", "Cap", "N", "1720", "Enginyera.\nDeu anys.", ""}});
    TPropietarioPrueba::Llenar(s.dpc, {{"Anna Puig", "Cap", "R", "1", "60,00", "10,00", "600,00", ""},
                                       {"Anna Puig", "Cap", "D", "3", "50,00", "10,00", "500,00", ""},
                                       {"Pere", "Tècnic", "R", "2", "30,00", "10,00", "300,00", ""},
                                       {"anna puig", "Cap", "R", "2", "30,00", "10,00", "300,00", ""},
                                       {"Anna Puig", "Cap", "R", "1", "40,00", "10,00", "400,00", ""}});
    TPropietarioPrueba::Llenar(s.rol, {{"1", "Anna Puig", "Dissenyadora", "", ""}, {"1", "Anna Puig", "Directora", "", ""}});
    TPropietarioPrueba::Llenar(s.dpcp, {{"Anna Puig", "Cap", "R", "2", "17,20", "10,00", "172,00", ""}});
}
}  // namespace

TEST(DetallPersonal, DedicationFiguresWorkedOutByHand) {
    Solicitud s;
    DosActividades(s);
    ModalDriver modal;
    TFGridDetallPersonal d;
    Abrir(d, s, s.per, 1, 1, modal, [&] {
        EXPECT_EQ(d.Persona->text(), "Anna Puig");
        EXPECT_FALSE(d.nova_cont_s->isChecked());
        EXPECT_TRUE(d.nova_cont_n->isChecked());
        // 100 / (2 x 1720) = 2,906..% -> 2,91; 50 / 3440 = 1,453..% -> 1,45; the last role row counts.
        EXPECT_EQ(Filas(d.gridResDesPer),
                  QList<QStringList>({{"1", "Directora", "100", "2,91", ""}, {"3", "", "50", "1,45", ""}}));
        EXPECT_EQ(d.tot1->text(), "150");
        // 2,91 + 1,45 = 4,36, and 150 / 3440 gives the same. The label is filled in but kept
        // hidden within the dialog, as the next check shows.
        EXPECT_EQ(d.tot2->text(), "4,36");
        EXPECT_FALSE(d.tot2->isVisibleTo(&d));
        // 17,2 / 3440 = 0,5 %.
        EXPECT_EQ(Filas(d.gridResDesPerGes), QList<QStringList>({{"2", "", "17,2", "0,5", ""}}));
        EXPECT_EQ(d.tot3->text(), "17,2");
        EXPECT_EQ(d.tot4->text(), "0,5");
        EXPECT_TRUE(d.PanelGestion->isVisibleTo(&d));
        // Other annual hours recompute on leaving the field; 0 empties the percentages.
        d.Horas->clear();
        Teclear(d.Horas, "1000");
        QTest::keyClick(d.Horas, Qt::Key_Tab);
        // 100 / 2000 is 5 % and 50 / 2000 is 2,5 %; trailing zeros are not written.
        EXPECT_EQ(Columna(d.gridResDesPer, 3), QStringList({"5", "2,5"}));
        EXPECT_EQ(d.tot2->text(), "7,5");
        d.Horas->clear();
        Teclear(d.Horas, "0");
        QTest::keyClick(d.Horas, Qt::Key_Tab);
        EXPECT_EQ(Columna(d.gridResDesPer, 3), QStringList({"", ""}));
        EXPECT_EQ(d.tot2->text(), "");
        EXPECT_EQ(Columna(d.gridResDesPerGes, 3), QStringList({""}));
        // The two totals differ here: without percentages tot2 is blank and tot4 reads "0".
        EXPECT_EQ(d.tot4->text(), "0");
        Pulsar(&d, d.Cancelar);
    });
    EXPECT_EQ(s.per->Cells(3, 1), "1720");  // cancelled: nothing written
}

TEST(DetallPersonal, NoPercentageWithoutAProjectDuration) {
    for (const QString& durada : {QString(), QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("xx")}) {
        SCOPED_TRACE(durada.toStdString());
        Solicitud s;
        DosActividades(s);
        // Set before AsignarModo, which works out the figures. A duration that is empty, zero,
        // negative or no number gives no usable divisor, so the percentages stay blank while the
        // hours are still added up.
        s.form.durada = durada;
        TFGridDetallPersonal d;
        d.Formulario = &s.form;
        d.AsignarGrid(s.per);
        d.AsignarModo(1);
        EXPECT_EQ(Columna(d.gridResDesPer, 2), QStringList({"100", "50"}));
        EXPECT_EQ(Columna(d.gridResDesPer, 3), QStringList({"", ""}));
        EXPECT_EQ(d.tot2->text(), "");
        EXPECT_EQ(Columna(d.gridResDesPerGes, 3), QStringList({""}));
        EXPECT_EQ(d.tot4->text(), "0");
    }
}

TEST(DetallPersonal, AcceptWritesTheRowAndTheParticipantSeesNoManagementPart) {
    Solicitud s;
    DosActividades(s);
    TPropietarioPrueba::Llenar(s.perp, {{"Anna Puig", "Cap", "", "", "", ""}});
    TPropietarioPrueba::Llenar(s.dpc2, {{"Anna Puig", "Cap", "R", "2", "8,00", "1,00", "8,00", ""}});
    ModalDriver modal;
    TFGridDetallPersonal d;
    Abrir(d, s, s.perp, 1, 1, modal, [&] {
        EXPECT_FALSE(d.PanelGestion->isVisibleTo(&d));
        EXPECT_EQ(Filas(d.gridResDesPer), QList<QStringList>({{"2", "", "8", "", ""}}));  // no annual hours yet
        // "Sí" clears "No"; clearing "Sí" again leaves both clear.
        QTest::mouseClick(d.nova_cont_s, Qt::LeftButton);
        EXPECT_FALSE(d.nova_cont_n->isChecked());
        QTest::mouseClick(d.nova_cont_n, Qt::LeftButton);
        EXPECT_FALSE(d.nova_cont_s->isChecked());
        QTest::mouseClick(d.nova_cont_n, Qt::LeftButton);
        EXPECT_FALSE(d.nova_cont_s->isChecked() || d.nova_cont_n->isChecked());
        Teclear(d.Horas, "800");
        QTest::keyClick(d.Horas, Qt::Key_Tab);
        EXPECT_TRUE(d.curriculum->hasFocus());
        // 8 / (2 x 800) = 0,5 %.
        EXPECT_EQ(Filas(d.gridResDesPer), QList<QStringList>({{"2", "", "8", "0,5", ""}}));
        // Eight pasted lines keep six.
        d.curriculum->setPlainText("1\n2\n3\n4\n5\n6\n7\n8");
        Pulsar(&d, d.Aceptar);
    });
    // The third cell is empty because both boxes ended up clear. The curriculum's lines are joined
    // by CR LF although setPlainText was given LF, and 800 is stored as "800,00".
    EXPECT_EQ(s.perp->Rows(1).mid(0, 6), QStringList({"Anna Puig", "Cap", "", "800,00", "1\r\n2\r\n3\r\n4\r\n5\r\n6", ""}));
}

TEST(RolActivitat, InsertsANewRoleRowAndUpdatesAnExistingOne) {
    struct Caso {
        QString personal;  // staff list
        bool gestion;      // the management grid
        QString tabla;     // role table written
    };
    for (const Caso& c :
         QList<Caso>{{"per", false, "rolActivitat"}, {"per", true, "rolActivitatGes"}, {"perp", false, "rolActivitatp"}}) {
        SCOPED_TRACE((c.personal + " " + c.tabla).toStdString());
        Solicitud s;
        DosActividades(s);
        TStringAlignGrid* personal = c.personal == "per" ? s.per : s.perp;
        TPropietarioPrueba::Llenar(s.perp, {{"Anna Puig", "Cap", "", "1720", "", ""}});
        TPropietarioPrueba::Llenar(s.dpc2, {{"Anna Puig", "Cap", "R", "2", "8,00", "1,00", "8,00", ""}});
        TStringAlignGrid* roles = s.form.GridPorNombre(c.tabla);
        // The same person already has a role in activity 9. Name and activity together must pick
        // the row, or "Primer" would overwrite "Altre" instead of adding a row.
        TPropietarioPrueba::Llenar(roles, {{"9", "Anna Puig", "Altre", "", ""}});
        ModalDriver modal;
        TFGridDetallPersonal d;
        MessageRecorder msgs;
        msgs.answer(plat::MsgResult::Ok);
        msgs.answer(plat::MsgResult::Ok);
        QString actividad;
        Abrir(d, s, personal, 1, 1, modal, [&] {
            TStringAlignGrid* g = c.gestion ? d.gridResDesPerGes : d.gridResDesPer;
            actividad = g->Cells(0, 1);
            // The first pass finds no role row for this activity and adds one; the second finds
            // that row and changes it in place.
            for (const QString& papel : {QStringLiteral("Primer"), QStringLiteral("Segon")}) {
                modal.then([&, papel](QDialog* r) {
                    auto* rol = static_cast<TFGridRolActivitat*>(r);
                    Activar(rol);
                    EXPECT_EQ(rol->windowTitle(), "Rol - Activitat");
                    EXPECT_EQ(rol->nom->text(), actividad);
                    // Empties what the second pass loads from the first, so that both passes meet
                    // the refusal, and two messages are expected in all.
                    rol->provincia->clear();
                    Pulsar(rol, rol->Aceptar);  // an empty role is refused
                    Teclear(rol->provincia, papel);
                    QTest::keyClick(rol->provincia, Qt::Key_Tab);
                    EXPECT_TRUE(rol->isVisible());
                    Pulsar(rol, rol->Aceptar);
                });
                DobleClic(g, 1);
                Activar(&d);
                EXPECT_EQ(g->Cells(1, 1), papel);  // the dedication row shows the role at once
            }
            // Cancelling the detail does not undo the roles: the role editor has already written
            // them to the role table.
            Pulsar(&d, d.Cancelar);
        });
        EXPECT_EQ(actividad, c.gestion || c.personal == "perp" ? "2" : "1");
        EXPECT_EQ(msgs.texts(), QStringList(QList<QString>(2, "El camp \"Rol en l'activitat\" no pot estar buit.")));
        // Added once, then updated in place.
        EXPECT_EQ(Filas(roles),
                  QList<QStringList>({{"9", "Anna Puig", "Altre", "", ""}, {actividad, "Anna Puig", "Segon", "", ""}}));
    }
}

// The role editor opens from the keyboard too: Enter or F2 on the focused dedication row.
TEST(RolActivitat, EnterAndF2OnTheFocusedRowOpenTheRoleEditor) {
    Solicitud s;
    DosActividades(s);
    TPropietarioPrueba::Llenar(s.per, {{"Anna Puig", "Cap", "", "1720", "", ""}});
    ModalDriver modal;
    TFGridDetallPersonal d;
    QStringList titulos;
    Abrir(d, s, s.per, 1, 1, modal, [&] {
        TStringAlignGrid* g = d.gridResDesPer;
        for (int tecla : {int(Qt::Key_Return), int(Qt::Key_F2)}) {
            modal.then([&](QDialog* r) {
                titulos << r->windowTitle();
                // Closed without accepting, as only the opening matters; the titles are compared
                // at the end, one for each key.
                r->reject();
            });
            Activar(&d);
            // The key event must find the grid focused, and the role editor took the focus in the
            // first pass, so window and grid are set up again each time.
            g->setFocus(Qt::TabFocusReason);
            g->SetRow(1);
            QTest::keyClick(g, Qt::Key(tecla));
        }
        Activar(&d);
        Pulsar(&d, d.Cancelar);
    });
    EXPECT_EQ(titulos, QStringList({"Rol - Activitat", "Rol - Activitat"}));
}

TEST(DetallPersonal, CellStyles) {
    struct Caso {
        int col, row;
        bool actual;
        QColor fondo;
        bool negrita;
        QString familia;
        Qt::Alignment horizontal;
        bool envuelta;
    };
    const QColor blanco(Qt::white), crema(0xFE, 0xF4, 0xCD), gris(0xF0, 0xF0, 0xF0), actual(0xE6, 0xE3, 0xFB);
    const QList<Caso> casos = {
        {0, 0, false, gris, true, "Tahoma", Qt::AlignHCenter, true},
        {2, 0, false, gris, true, "Tahoma", Qt::AlignHCenter, true},
        {0, 1, false, blanco, false, "Arial", Qt::AlignHCenter, false},
        {1, 1, false, crema, false, "Arial", Qt::AlignLeft, true},
        {2, 1, false, blanco, false, "Arial", Qt::AlignRight, false},
        {3, 2, false, blanco, false, "Arial", Qt::AlignRight, false},
        {1, 2, true, actual, true, "Arial", Qt::AlignLeft, true},
        {3, 2, true, actual, true, "Arial", Qt::AlignRight, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1,%2").arg(c.col).arg(c.row).toStdString());
        // The style depends on column, row and whether the row is current, so it is tested without
        // a window. The current row's colour wins over the column's: the role cell is crema in row
        // 1 but takes actual once its row is current.
        const TEstiloCeldaDedicacion e = EstiloCeldaDedicacion(c.col, c.row, c.actual);
        EXPECT_EQ(e.Fondo, c.fondo);
        EXPECT_EQ(e.Fuente.bold(), c.negrita);
        EXPECT_EQ(e.Fuente.family(), c.familia);
        EXPECT_EQ(e.Alineacion & Qt::AlignHorizontal_Mask, c.horizontal);
        EXPECT_EQ(e.Envuelta, c.envuelta);
        // Only the figures, columns 2 and 3 of data rows, get the margin: (2,1) has 10, its
        // heading (2,0) has 0.
        EXPECT_EQ(e.Margen, c.row > 0 && c.col >= 2 ? 10 : 0);
    }
}

TEST(DetallPersonal, GridsAreDrawnByTheirStyle) {
    Solicitud s;
    DosActividades(s);
    TFGridDetallPersonal d;
    d.Formulario = &s.form;
    d.AsignarGrid(s.per);
    d.AsignarModo(1);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    TStringAlignGrid* g = d.gridResDesPer;
    g->SetRow(2);
    // The viewport is grabbed, not the grid, so that CellRect's coordinates fit the image; they do
    // so only while a logical pixel is one image pixel.
    const QImage img = g->viewport()->grab().toImage();
    auto color = [&](int col, int row) { return img.pixelColor(g->CellRect(col, row).topLeft() + QPoint(3, 1)); };
    EXPECT_EQ(color(1, 1), QColor(0xFE, 0xF4, 0xCD));  // the role
    EXPECT_EQ(color(2, 1), QColor(Qt::white));
    EXPECT_EQ(color(1, 2), QColor(0xE6, 0xE3, 0xFB));                               // the current row
    EXPECT_EQ(img.pixelColor(g->CellRect(0, 1).bottomRight()), QColor(Qt::black));  // grid line
}

// The staff editors are as wide as their long titles need in the title bar.
TEST(PersonalSimple, EditorsAreWideEnoughForTheirTitles) {
    TFGridPersonalSimple simple;
    TFGridPersonalPropi propi;
    TFGridDetallPersonal detall;
    for (QDialog* d : QList<QDialog*>{&simple, &propi, &detall}) {
        SCOPED_TRACE(d->windowTitle().toStdString());
        d->show();
        // Measured after show(), when the layout has been applied to the dialog.
        EXPECT_GE(d->width(), TFEditorFila::AnchoTitulo(d->windowTitle()));
        d->hide();
    }
}
