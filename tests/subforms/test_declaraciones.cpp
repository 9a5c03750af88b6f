// The declaration dialogs: shareholders, other aid, minimis aid and harassment measures, driven as
// their owners drive them (append or select the row, run the dialog, drop the trailing empty row).
#include "TestSupport.h"
#include "framework/PBEditEx.h"
#include "framework/UAyuda00.h"
#include "framework/UFilasTablas.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFCapital.h"
#include "subforms/UFmem2_5.h"
#include "subforms/UFmem2_6.h"
#include "subforms/UFmem2_7.h"
#include "subforms/UPropietarioDeclaracion.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "common/UUtilidades.h"

using namespace testing_support;

// Declared in the global namespace, where QString lives, so that googletest finds it by
// argument-dependent lookup. A failed comparison then shows the quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// An owner as the form or the frame is one: its tables, the totals of its other-aid table and a
// record of what the dialogs asked of it.
class Propietario : public QWidget, public IPropietarioDeclaracion {
public:
    // Kept in call order, as "totales <table>" and "filas <table>", so a test can check both which
    // requests came and their sequence.
    QStringList llamadas;
    QString total4, total9;
    void ActualizarTotalesDeclaracion(TStringAlignGrid* g) override {
        llamadas << "totales " + g->objectName();
        // The call is recorded before this check, so any table leaves a trace in the record, but
        // the totals change for mem2_5 alone.
        if (g->objectName() != "mem2_5") return;
        // Recomputed from the whole column at each request, not added to. Rows of 1.000,50 and
        // 234,00 give "1.234,50" here.
        total4 = FormatearImporte(SumaColumna(g, 4));
        total9 = FormatearImporte(SumaColumna(g, 9));
    }
    void AjustarFilasDeclaracion(TStringAlignGrid* g) override { llamadas << "filas " + g->objectName(); }
};

// Builds a table with the titles T0, T1... in row 0 and the given rows from row 1 on. The caller
// owns the grid and must keep it alive while a dialog points at it.
std::unique_ptr<TStringAlignGrid> Tabla(const QString& nombre, int columnas, const QList<QStringList>& filas = {}) {
    auto g = std::make_unique<TStringAlignGrid>();
    g->setObjectName(nombre);
    g->SetColCount(columnas);
    // A table without data still has one empty row under the titles: no rows give max(2, 1) = 2,
    // three rows give max(2, 4) = 4.
    g->SetRowCount(std::max<int>(2, int(filas.size()) + 1));
    for (int c = 0; c < columnas; ++c) g->SetCells(c, 0, QStringLiteral("T%1").arg(c));
    for (int r = 0; r < filas.size(); ++r) g->SetRows(r + 1, filas[r]);
    return g;
}

// Reads from row 1, past the titles. A trailing empty row left in the table shows up as an extra
// "", so comparing the list also checks that it was dropped.
QStringList Columna(const TStringAlignGrid& g, int col) {
    QStringList l;
    for (int r = 1; r < g.RowCount(); ++r) l << g.Cells(col, r);
    return l;
}

// The owner's add command: a fresh row after a filled table, the last row selected, the trailing
// empty row removed afterwards.
bool Anyadir(TFDeclaracion& d, TStringAlignGrid& g) {
    // The dialog's own definition names the column that tells a filled row from an empty one, so
    // this one helper serves the four dialogs.
    const int clave = d.Definicion().ColumnaClave;
    // An empty table already has its blank row 1 and reuses it. Adding another would leave an
    // empty row before the first entry.
    if (g.RowCount() > 1 && !g.Cells(clave, 1).isEmpty()) g.SetRowCount(g.RowCount() + 1);
    g.SetRow(g.RowCount() - 1);
    d.Grid = &g;
    const bool r = d.NuevaFila();
    // False means the dialog was left without a final accept, even when rows were entered before.
    // Two accepts on an empty table leave four rows: titles, two entries and a blank one, which
    // goes here. The table never falls below the titles and one row.
    if (!r && g.RowCount() > 2) g.SetRowCount(g.RowCount() - 1);
    return r;
}

// The row is selected before the dialog runs, because the editor works on the grid's selected row.
// The result is true when the edit was accepted; no row is added or removed here.
bool Editar(TFDeclaracion& d, TStringAlignGrid& g, int fila) {
    g.SetRow(fila);
    d.Grid = &g;
    return d.EditarFila();
}

// Offscreen windows are not activated by being shown; focus changes need an active window.
void Activa(QDialog* d) {
    QApplication::setActiveWindow(d);
    // A fatal assertion in a helper ends only the helper, so the calling step goes on and its
    // later focus checks fail as well.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
}

// Types any text, accented letters included, one key event per character.
void Teclear(QWidget* w, const QString& texto) {
    // The key code is a fixed placeholder and the character travels as the event's text, which is
    // what a line edit inserts. A field that looked at the key code would see the A key each time.
    for (QChar c : texto) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_A, QString(c), Qt::NoModifier);
}

// Clicks into the field and types, as a user does.
void Escribir(TFDeclaracion* d, const char* campo, const QString& texto) {
    TPBEditEx* e = d->Campo(campo);
    ASSERT_NE(e, nullptr) << campo;
    // The click moves the focus first, so the field left behind runs its exit check and rewrites
    // its value before the typing starts, as when "12" becomes "12,00".
    QTest::mouseClick(e, Qt::LeftButton);
    Teclear(e, texto);
}

void Pulsar(TFDeclaracion* d, QAction* a) {
    // Goes through the toolbar's button instead of triggering the action, so a disabled or absent
    // button makes the test fail. The cast gives null when the action is not on the toolbar.
    auto* b = qobject_cast<QToolButton*>(d->ActionToolBar1->widgetForAction(a));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Sent to the focused field, as a real key would be. A line edit ignores Escape, which then climbs
// to the dialog and closes it; with nothing focused the dialog gets the key directly.
void Tecla(QDialog* d, Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, k); }

// Has no full stop at the end. The tests compare whole messages, so the punctuation counts.
QString Vacio(const QString& nombre) { return "El camp \"" + nombre + "\" no pot estar buit"; }

const QString kMasDe100 = QStringLiteral("No pot superar el 100% de la participació.");

// Fills a shareholder and presses Enter on the percentage (which accepts).
void Accionista(TFDeclaracion* d, const QString& nom, const QString& plantilla, const QString& fact, const QString& pct) {
    // The percentage comes last because Enter on it accepts the row. The other three fields must
    // be filled and left by then.
    Escribir(d, "nom", nom);
    Escribir(d, "plantilla", plantilla);
    Escribir(d, "facturacio", fact);
    Escribir(d, "participacio", pct);
    QTest::keyClick(d->Campo("participacio"), Qt::Key_Return);
}

// Declared first in the tests that use it, so the library is already in the program folder when
// the first dialog is created, and the folder outlives the dialogs.
struct Carpeta {
    TempProgramFolder folder;
    Carpeta() { folder.copyFromBuild(QStringLiteral("libDravik.so")); }
};

}  // namespace

TEST(Declaraciones, CaptionsFieldsAndModes) {
    Propietario owner;
    TFCapital capital(&owner);
    TFmem2_5 m5(&owner);
    TFmem2_6 m6(&owner);
    TFmem2_7 m7(&owner);
    EXPECT_EQ(capital.windowTitle(), "Distribució del capital: Accionista");
    EXPECT_EQ(m5.windowTitle(), "Declaració de les ajudes rebudes/solicitades  per a les mateixes despeses");
    EXPECT_EQ(m6.windowTitle(), "Declaració de les ajudes rebudes/solicitades  en concepte de mínimis");
    // The same words as the window title, but with one space before "en concepte" where the title
    // has two. The two strings cannot share a constant.
    EXPECT_EQ(m6.GroupBox1->title(), "Declaració de les ajudes rebudes/solicitades en concepte de mínimis");
    EXPECT_EQ(m7.GroupBox1->title(), m7.windowTitle());
    // Each caption carries the mnemonic of its field.
    EXPECT_EQ(capital.Etiqueta("facturacio")->text(), "&Facturació (€):");
    // The mnemonic in the caption reaches the field only through this buddy link; the ampersand
    // alone would not move the focus.
    EXPECT_EQ(capital.Etiqueta("facturacio")->buddy(), capital.Campo("facturacio"));
    EXPECT_EQ(m5.Etiqueta("titol")->text(), "&Títol projecte o programa al qual s'acull:");
    EXPECT_EQ(capital.Cancelar->text(), "Cancel·la");
    // The aid type of the minimis dialog is never shown, caption included.
    EXPECT_TRUE(m6.Campo("tajut")->isHidden());
    EXPECT_FALSE(m6.Campo("tajut")->isEnabled());
    // The dialog has not been shown, so isVisible would be false for every field. isHidden is true
    // only for a widget that was hidden explicitly.
    EXPECT_TRUE(m6.Etiqueta("tajut")->isHidden());
    EXPECT_FALSE(m7.Campo("num")->isEnabled());

    auto g = Tabla("GridCapital", 4, {{"A", "1,00", "2,00", "10,00"}});
    QStringList captions;
    ModalDriver driver;
    // Steps run in the order they were queued, one for each modal dialog. The same dialog object
    // is opened for adding and then for editing, so its accept button must change its caption
    // between the two.
    for (int i = 0; i < 2; ++i) driver.then([&](QDialog*) { captions << capital.Aceptar->text(); });
    driver.then([&](QDialog*) { captions << m7.Aceptar->text(); });
    EXPECT_FALSE(Anyadir(capital, *g));
    EXPECT_FALSE(Editar(capital, *g, 1));
    auto g7 = Tabla("mem2_7", 2);
    EXPECT_FALSE(Anyadir(m7, *g7));
    EXPECT_EQ(captions, QStringList({"Afegir", "Modificar", "&Afegir"}));
}

TEST(Declaraciones, ShareholdersNeverPass100PerCent) {
    Carpeta c;
    Propietario owner;
    auto g = Tabla("GridCapital", 4);
    MessageRecorder msgs;
    msgs.answer(plat::MsgResult::Ok);
    {
        TFCapital d(&owner);
        ModalDriver driver;
        driver.then([&](QDialog*) {
            Activa(&d);
            Accionista(&d, "ALFA SA", "12", "1500000", "60");
            Accionista(&d, "BETA SL", "3", "250000,5", "50");
            // The 50 % is refused and kept selected, the focus stays on it; 40 % typed over it
            // reaches exactly 100.
            EXPECT_EQ(d.Campo("participacio")->text(), "50,00");
            EXPECT_EQ(d.Campo("participacio")->selectedText(), "50,00");
            EXPECT_TRUE(d.Campo("participacio")->hasFocus());
            // Typed without a click, since a click would drop the selection and the digits would
            // join the refused value instead of replacing it. With 60 stored, 50 gives 110 and is
            // refused, while 40 gives exactly 100 and passes.
            Teclear(d.Campo("participacio"), "40");
            QTest::keyClick(d.Campo("participacio"), Qt::Key_Return);
            // An emptied first field with the focus on it is the sign that the row was accepted
            // and the dialog is ready for the next one.
            EXPECT_EQ(d.Campo("nom")->text(), "");
            EXPECT_TRUE(d.Campo("nom")->hasFocus());
            QTest::keyClick(d.Campo("nom"), Qt::Key_Escape);
        });
        // False although two rows were written: adding ends by leaving the dialog, so the result
        // says nothing about how many rows went in.
        EXPECT_FALSE(Anyadir(d, *g));
    }
    EXPECT_EQ(msgs.texts(), QStringList{kMasDe100});
    EXPECT_EQ(Columna(*g, 0), QStringList({"ALFA SA", "BETA SL"}));
    EXPECT_EQ(Columna(*g, 1), QStringList({"12,00", "3,00"}));
    EXPECT_EQ(Columna(*g, 2), QStringList({"1.500.000,00", "250.000,50"}));
    EXPECT_EQ(Columna(*g, 3), QStringList({"60,00", "40,00"}));
    EXPECT_TRUE(owner.llamadas.isEmpty());  // the shareholders' table has no totals or height rule here

    // Editing 60 into 70 beside 30: the edited row's own 60 is not counted; 71 would pass 100.
    auto g2 = Tabla("GridCapital_par", 4, {{"A", "1,00", "1,00", "60,00"}, {"B", "1,00", "1,00", "30,00"}});
    msgs.clear();
    msgs.answer(plat::MsgResult::Ok);
    TFCapital e(&owner);
    ModalDriver driver;
    driver.then([&](QDialog*) {
        Activa(&e);
        EXPECT_EQ(e.Campo("participacio")->text(), "60,00");
        e.Campo("participacio")->clear();
        Escribir(&e, "participacio", "71");
        QTest::keyClick(e.Campo("participacio"), Qt::Key_Return);
        // The refused edit leaves the dialog open: 30 + 71 = 101. The next value gives 30 + 70 =
        // 100, and accepting it closes the dialog, because an edit handles a single row.
        EXPECT_TRUE(e.isVisible());
        Teclear(e.Campo("participacio"), "70");
        Pulsar(&e, e.Aceptar);
    });
    EXPECT_TRUE(Editar(e, *g2, 1));
    EXPECT_EQ(msgs.texts(), QStringList{kMasDe100});
    EXPECT_EQ(Columna(*g2, 3), QStringList({"70,00", "30,00"}));
    EXPECT_EQ(g2->RowCount(), 3);
}

// A share that does not read (a file edited by hand) counts as none in the 100 % rule: the dialog
// goes on and leaves it as it is, for the whole-application check to list.
TEST(Declaraciones, AShareThatDoesNotReadCountsAsNone) {
    Carpeta c;
    Propietario owner;
    // With the unreadable share counted as zero, the 100 entered below adds up to exactly 100 and
    // is accepted. If the text counted as anything above zero, the new row would be refused.
    auto g = Tabla("GridCapital", 4, {{"ALFA SA", "1,00", "1,00", "seixanta"}});
    MessageRecorder msgs;
    TFCapital d(&owner);
    ModalDriver driver;
    driver.then([&](QDialog*) {
        Activa(&d);
        Accionista(&d, "BETA SL", "3", "2", "100");
        QTest::keyClick(d.Campo("nom"), Qt::Key_Escape);
    });
    EXPECT_FALSE(Anyadir(d, *g));
    // No answer was queued because no message may appear, neither about the sum nor about the old
    // row's text.
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(Columna(*g, 3), QStringList({"seixanta", "100,00"}));
}

TEST(Declaraciones, RequiredFieldsInTheirOrder) {
    Propietario owner;
    using Pasos = QList<std::pair<const char*, QString>>;
    struct Caso {
        std::function<TFDeclaracion*()> crear;
        QString tabla;
        int columnas;
        Pasos antes;  // typed before the first accept
        // When there are as many steps as messages, the last accept succeeds and a row is written.
        // When there is one step fewer, the last accept is refused too and the table stays empty.
        Pasos pasos;  // after each refused accept, the reported field is filled
        QStringList mensajes;
        int filas;  // rows written in the end
    };
    // Starts with a space because it is joined to the field's name before Vacio adds the quotes,
    // so the suffix ends up inside them.
    const QString f5 = " del full adjunt de la declaració d'ajuts per a les mateixes despeses";
    const QString f6 = " del full adjunt de la declaració d'ajuts en concepte de mínimis";
    const QList<Caso> casos = {
        {[&] { return new TFCapital(&owner); },
         "GridCapital",
         4,
         {},
         {{"nom", "X"}, {"plantilla", "1"}, {"facturacio", "2"}},
         {Vacio("Nom de l'accionista"), Vacio("Plantilla"), Vacio("Facturació (€)"), Vacio("% Participació")},
         0},
        // Without a grant date no granted figure is asked for ...
        {[&] { return new TFmem2_5(&owner); },
         "mem2_5",
         11,
         {},
         {{"organisme", "O"}, {"titol", "T"}, {"datasol", "01/02/2020"}, {"costprev", "5"}},
         {Vacio("organisme atorgant" + f5), Vacio("títol del projecte" + f5), Vacio("data sol·licitud" + f5),
          Vacio("cost previst" + f5)},
         1},
        // ... with one, all four in turn.
        {[&] { return new TFmem2_5(&owner); },
         "mem2_5",
         11,
         {{"organisme", "O"}, {"titol", "T"}, {"datasol", "01/02/2020"}, {"costprev", "5"}, {"datacon", "01/03/2020"}},
         {{"costatorgat", "1"}, {"import", "1"}, {"costcredit", "1"}},
         {Vacio("cost subvencionable atorgat" + f5), Vacio("import subvenció atorgat" + f5), Vacio("cost crèdit atorgat" + f5),
          Vacio("import crèdit atorgat" + f5)},
         0},
        // The minimis dialog checks in its own order, not the fields' order.
        {[&] { return new TFmem2_6(&owner); },
         "mem2_6",
         11,
         {{"datacon", "01/03/2020"}},
         {{"titol", "T"}, {"datasol", "01/02/2020"}, {"organisme", "O"}, {"cost", "1"}},
         {Vacio("Títol projecte" + f6), Vacio("Data sol·licitud" + f6), Vacio("Organisme atorgant" + f6),
          Vacio("Cost subvencionable sol·licitat/atorgat" + f6), Vacio("Import d'ajut atorgat" + f6)},
         0},
        {[&] { return new TFmem2_7(&owner); }, "mem2_7", 2, {}, {}, {Vacio("Descripció")}, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabla.toStdString());
        // Each case gets a fresh dialog, so no text carries over from the case before, and it is
        // deleted while its owner still exists.
        std::unique_ptr<TFDeclaracion> d(caso.crear());
        auto g = Tabla(caso.tabla, caso.columnas);
        MessageRecorder msgs;
        for (int i = 0; i < caso.mensajes.size(); ++i) msgs.answer(plat::MsgResult::Ok);
        ModalDriver driver;
        driver.then([&](QDialog*) {
            Activa(d.get());
            for (const auto& [campo, texto] : caso.antes) Escribir(d.get(), campo, texto);
            // Runs once more than there are steps, so that the accept after the last filled field
            // is also tried. With no steps at all, as for the measures, it still accepts once.
            for (int i = 0; i <= caso.pasos.size(); ++i) {
                Pulsar(d.get(), d->Aceptar);
                if (i == caso.pasos.size()) break;
                // The refusal must take the user to the field it names. The text typed next goes
                // to that same field, so the following accept reports the next one in the dialog's
                // order.
                EXPECT_TRUE(d->Campo(caso.pasos[i].first)->hasFocus()) << caso.pasos[i].first;
                Escribir(d.get(), caso.pasos[i].first, caso.pasos[i].second);
            }
            // Needed in the successful case as well, since an accepted row leaves the add dialog
            // open.
            Tecla(d.get(), Qt::Key_Escape);
        });
        EXPECT_FALSE(Anyadir(*d, *g));
        EXPECT_EQ(msgs.texts(), caso.mensajes);
        // An empty table still has its blank row 1, so the row count alone would report one row
        // where none was written.
        EXPECT_EQ(GridVacio(g.get()) ? 0 : g->RowCount() - 1, caso.filas);
    }
}

TEST(Declaraciones, ExitChecksRewriteOrRefuse) {
    Carpeta c;
    Propietario owner;
    const QString kImporte = "Ha d'introduir una quantitat positiva i com a màxim amb dos decimals. Per exemple: 12345,67";
    const QString kFecha = "Ha de posar una data vàlida (dd/mm/aaaa) o (dd-mm-aaaa). Per exemple: 10/01/2005";
    struct Caso {
        std::function<TFDeclaracion*()> crear;
        const char* campo;
        QString entrada;  // set as a paste would, so that the key filter does not stand in the way
        QString queda;    // the field's text after leaving it (a refused value as typed)
        QString mensaje;  // empty: accepted
    };
    const QList<Caso> casos = {
        {[&] { return new TFCapital(&owner); }, "plantilla", "1234,5", "1.234,50", ""},
        {[&] { return new TFCapital(&owner); }, "plantilla", "12345678", "12345678",
         "El valor introduït ha de ser menor o igual que 99.999,99."},
        {[&] { return new TFCapital(&owner); }, "facturacio", "1,2,3", "1,2,3", kImporte},
        {[&] { return new TFCapital(&owner); }, "participacio", "33,333", "33,33", ""},
        {[&] { return new TFCapital(&owner); }, "participacio", "100,5", "100,5",
         "El percentatge ha d'estar entre 0 i 100. Per exemple: 54,61"},
        {[&] { return new TFmem2_5(&owner); }, "costprev", "999999999999,99", "999.999.999.999,99", ""},
        {[&] { return new TFmem2_5(&owner); }, "import", "10000000000", "10000000000",
         "El valor introduït ha de ser menor o igual que 9.999.999.999,99."},
        {[&] { return new TFmem2_5(&owner); }, "datasol", "5-3-2021", "05/03/2021", ""},
        {[&] { return new TFmem2_5(&owner); }, "datacon", "31/02/2021", "31/02/2021", kFecha},
        {[&] { return new TFmem2_5(&owner); }, "datacon", "01/01/1899", "01/01/1899",
         "La data ha de ser posterior a 01/01/1900"},
        {[&] { return new TFmem2_6(&owner); }, "datasol", "31/12/1999", "31/12/1999",
         "La data ha de ser posterior a 01/01/2000"},
        {[&] { return new TFmem2_6(&owner); }, "datacon", "3/1/2000", "03/01/2000", ""},
        {[&] { return new TFmem2_6(&owner); }, "subvencio", "7,1", "7,10", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.campo) + " " + caso.entrada.toStdString());
        std::unique_ptr<TFDeclaracion> d(caso.crear());
        // Wide enough for the widest of these dialogs, and under a name that the owner keeps no
        // totals for. The cases look only at the field and the messages, not at what reaches the
        // table.
        auto g = Tabla("t", 11);
        MessageRecorder msgs;
        // An answer is queued only where a refusal is expected, so the recorder's list must match
        // exactly: one message or none.
        if (!caso.mensaje.isEmpty()) msgs.answer(plat::MsgResult::Ok);
        ModalDriver driver;
        driver.then([&](QDialog*) {
            Activa(d.get());
            TPBEditEx* e = d->Campo(caso.campo);
            QTest::mouseClick(e, Qt::LeftButton);
            e->setText(caso.entrada);
            // Leaving the field is what runs its check. An accepted value is rewritten, as
            // "5-3-2021" to "05/03/2021" or "33,333" to "33,33"; a refused one stays as typed.
            QTest::keyClick(e, Qt::Key_Tab);
            EXPECT_EQ(e->text(), caso.queda);
            // A refused value keeps the focus in its field, selected for the user to correct.
            EXPECT_EQ(e->hasFocus(), !caso.mensaje.isEmpty());
            EXPECT_EQ(e->selectedText(), caso.mensaje.isEmpty() ? QString() : caso.queda);
            // Escape must get out even with a refused value in the focused field, and without
            // repeating the message, since only one is expected.
            Tecla(d.get(), Qt::Key_Escape);
        });
        Anyadir(*d, *g);
        EXPECT_EQ(msgs.texts(), caso.mensaje.isEmpty() ? QStringList() : QStringList{caso.mensaje});
    }
}

TEST(Declaraciones, KeysEnterAndEscape) {
    Propietario owner;
    TFmem2_5 d(&owner);
    auto g = Tabla("mem2_5", 11);
    ModalDriver driver;
    driver.then([&](QDialog*) {
        Activa(&d);
        // Amounts take anything (their exit check refuses what is no amount), and the keypad's
        // decimal key as the comma; dates digits, "/" and "-"; text anything.
        Escribir(&d, "costprev", "12a,3,4.5");
        EXPECT_EQ(d.Campo("costprev")->text(), "12a,3,4.5");
        // Emptied before the focus moves on, because the exit check would refuse this text and
        // only one message is expected in the whole test.
        d.Campo("costprev")->clear();
        Teclear(d.Campo("costprev"), "1");
        // A point that arrives as plain text stays a point, as in "4.5" above. The keypad modifier
        // is what turns the key into the decimal comma.
        QTest::keyClick(d.Campo("costprev"), Qt::Key_Period, Qt::KeypadModifier);
        Teclear(d.Campo("costprev"), "5");
        EXPECT_EQ(d.Campo("costprev")->text(), "1,5");
        // The letter and the space are dropped as they are typed, and the rest is kept in place:
        // "1x/2-2020 " becomes "1/2-2020".
        Escribir(&d, "datasol", "1x/2-2020 ");
        EXPECT_EQ(d.Campo("datasol")->text(), "1/2-2020");
        Escribir(&d, "organisme", "Agencia, 2/B");
        EXPECT_EQ(d.Campo("organisme")->text(), "Agencia, 2/B");
        // Entering an amount shows it plain for editing.
        d.Campo("costatorgat")->setText("1.234,00");
        // Entering the field removes the thousands point and the zero decimals, so the user edits
        // "1234" and not "1.234,00".
        QTest::mouseClick(d.Campo("costatorgat"), Qt::LeftButton);
        EXPECT_EQ(d.Campo("costatorgat")->text(), "1234");
        // Enter moves on through the fields, and accepts on the observations only.
        QTest::mouseClick(d.Campo("titol"), Qt::LeftButton);
        QTest::keyClick(d.Campo("titol"), Qt::Key_Return);
        EXPECT_TRUE(d.Campo("datasol")->hasFocus());
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.Campo("expedient"), Qt::LeftButton);
        Teclear(d.Campo("expedient"), "E-1");
        QTest::mouseClick(d.Campo("observacions"), Qt::LeftButton);
        // Enter accepts here, but the title is still empty, so the row is refused with a message
        // and nothing reaches the table.
        QTest::keyClick(d.Campo("observacions"), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());  // add mode stays open
        Tecla(&d, Qt::Key_Escape);
    });
    MessageRecorder msgs;
    // Queued before Anyadir, which is the call that runs the step above. An answer queued after it
    // would come too late for the message.
    msgs.answer(plat::MsgResult::Ok);  // the title is still empty
    EXPECT_FALSE(Anyadir(d, *g));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(msgs.texts().size(), 1);
    EXPECT_TRUE(GridVacio(g.get()));
}

TEST(Declaraciones, AddModeLeavesExactlyTheAcceptedRows) {
    Propietario owner;
    struct Caso {
        std::function<TFDeclaracion*()> crear;
        QString tabla;
        int columnas;
        QList<std::pair<const char*, QString>> campos;  // a filled row
        // Where the owner is asked, each accepted row brings the totals and then the row heights,
        // and the cancel brings the heights alone: 2 + 2 + 1 = 5 calls. The shareholders and the
        // measures ask for nothing.
        QStringList llamadas;                           // asked of the owner for two rows and the cancel
    };
    const QList<Caso> casos = {
        {[&] { return new TFCapital(&owner); },
         "GridCapital",
         4,
         {{"nom", "A"}, {"plantilla", "1"}, {"facturacio", "2"}, {"participacio", "10"}},
         {}},
        {[&] { return new TFmem2_5(&owner); },
         "mem2_5",
         11,
         {{"organisme", "O"}, {"titol", "T"}, {"datasol", "01/02/2020"}, {"costprev", "1000,5"}, {"importcredit", "2"}},
         {"totales mem2_5", "filas mem2_5", "totales mem2_5", "filas mem2_5", "filas mem2_5"}},
        {[&] { return new TFmem2_6(&owner); },
         "mem2_8",
         11,
         {{"titol", "T"}, {"datasol", "01/02/2020"}, {"organisme", "O"}},
         {"totales mem2_8", "filas mem2_8", "totales mem2_8", "filas mem2_8", "filas mem2_8"}},
        {[&] { return new TFmem2_7(&owner); }, "mem2_9", 2, {{"descripcio", "Protocol"}}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabla.toStdString());
        owner.llamadas.clear();
        auto g = Tabla(caso.tabla, caso.columnas);
        for (int vez = 0; vez < 2; ++vez) {  // an empty table, then one with two rows
            std::unique_ptr<TFDeclaracion> d(caso.crear());
            ModalDriver driver;
            driver.then([&](QDialog*) {
                Activa(d.get());
                for (int fila = 0; fila < 2; ++fila) {
                    for (const auto& [campo, texto] : caso.campos) Escribir(d.get(), campo, texto);
                    Pulsar(d.get(), d->Aceptar);
                    // The first listed field being empty again shows that the row was accepted. A
                    // refused one would keep its text, and the next round would type after it.
                    EXPECT_EQ(d->Campo(caso.campos[0].first)->text(), "");
                }
                Pulsar(d.get(), d->Cancelar);
            });
            EXPECT_FALSE(Anyadir(*d, *g));
            // Both passes share the table: two rows after the first, four after the second. Any
            // blank row left by the dialog or by the helper would raise the count.
            EXPECT_EQ(g->RowCount() - 1, 2 * (vez + 1));
            EXPECT_EQ(Columna(*g, caso.tabla == "GridCapital" ? 1 : d->Definicion().ColumnaClave).count(QString()), 0);
            // The record is cleared once per case, not per pass, so after the second pass it holds
            // the calls of both and the expected list no longer applies.
            if (vez == 0) {
                EXPECT_EQ(owner.llamadas, caso.llamadas);
            }
        }
    }
    // The owner's totals followed each accepted row.
    auto g = Tabla("mem2_5", 11);
    TFmem2_5 d(&owner);
    ModalDriver driver;
    driver.then([&](QDialog*) {
        Activa(&d);
        for (const QString& coste : {QStringLiteral("1000,5"), QStringLiteral("234")}) {
            // Uses the filled mem2_5 row from the list above, by its position, and replaces only
            // the planned cost. The field name is a char pointer, so it is turned into a QString
            // to compare the text and not the address.
            for (const auto& [campo, texto] : casos[1].campos)
                Escribir(&d, campo, campo == QString("costprev") ? coste : texto);
            QTest::keyClick(d.Campo("importcredit"), Qt::Key_Tab);
            Pulsar(&d, d.Aceptar);
        }
        EXPECT_EQ(owner.total4, "1.234,50");
        // Both rows carry the same credit amount of 2, so the sum is 2,00 + 2,00 and proves that
        // the second row was added in.
        EXPECT_EQ(owner.total9, "4,00");
        d.close();  // the close box: no recomputation
    });
    owner.llamadas.clear();
    EXPECT_FALSE(Anyadir(d, *g));
    // One call for each accepted row and none for the close box, whereas the Cancel button asks
    // for a third.
    EXPECT_EQ(owner.llamadas.count("filas mem2_5"), 2);
    EXPECT_EQ(Columna(*g, 4), QStringList({"1.000,50", "234,00"}));
}

TEST(Declaraciones, HarassmentMeasuresAreNumbered) {
    Propietario owner;
    auto g = Tabla("mem2_7", 2, {{"1", "Protocol"}, {"2", "Formació"}, {"3", "Canal de denúncia"}});
    TFmem2_7 d(&owner);
    QStringList propuestos;
    ModalDriver driver;
    driver.then([&](QDialog*) {
        Activa(&d);
        // The number is already proposed when the dialog opens, before anything is typed: three
        // rows give 4. Once that row is accepted, the dialog offers 5.
        propuestos << d.Campo("num")->text();
        Escribir(&d, "descripcio", "Comissió d'igualtat");
        QTest::keyClick(d.Campo("descripcio"), Qt::Key_Return);
        propuestos << d.Campo("num")->text();
        Tecla(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(Anyadir(d, *g));
    EXPECT_EQ(propuestos, QStringList({"4", "5"}));
    // The 5 that was offered last belongs to the blank row, which is dropped after Escape, so no
    // number without a description stays behind.
    EXPECT_EQ(Columna(*g, 0), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(g->Cells(1, 4), "Comissió d'igualtat");

    // Closing right after opening leaves the rows as they were.
    TFmem2_7 e(&owner);
    // The driver is used again, with a step queued for the next dialog. It needs no active window
    // because it only closes the dialog.
    driver.then([&](QDialog* w) { w->close(); });
    EXPECT_FALSE(Anyadir(e, *g));
    // The titles and four measures. The row appended before the dialog opened has been taken away
    // again.
    EXPECT_EQ(g->RowCount(), 5);
}

TEST(Declaraciones, EditKeepsTheHiddenAidTypeAndReturnsTrue) {
    Propietario owner;
    auto g =
        Tabla("mem2_6", 11, {{"E1", "Títol", "De minimis general", "100,00", "50,00", "", "", "01/02/2020", "", "Org", ""}});
    TFmem2_6 d(&owner);
    ModalDriver driver;
    driver.then([&](QDialog*) {
        Activa(&d);
        // The field is hidden and disabled but still loaded from its cell. Otherwise accepting the
        // edit would write an empty aid type over the stored one.
        EXPECT_EQ(d.Campo("tajut")->text(), "De minimis general");
        EXPECT_EQ(d.Campo("cost")->text(), "100,00");
        Escribir(&d, "observacions", "revisat");
        QTest::keyClick(d.Campo("observacions"), Qt::Key_Return);
    });
    EXPECT_TRUE(Editar(d, *g, 1));
    // Compares the table's eleven columns only, leaving out anything the row may hold beyond them.
    EXPECT_EQ(g->Rows(1).mid(0, 11), QStringList({"E1", "Títol", "De minimis general", "100,00", "50,00", "", "", "01/02/2020",
                                                  "", "Org", "revisat"}));
    EXPECT_EQ(g->RowCount(), 2);
    // An accepted edit asks for the totals and then the row heights, once each, as an accepted new
    // row does.
    EXPECT_EQ(owner.llamadas, QStringList({"totales mem2_6", "filas mem2_6"}));

    // Cancelling an edit writes nothing and returns false.
    TFmem2_6 e(&owner);
    driver.then([&](QDialog*) {
        Escribir(&e, "titol", " nou");
        Pulsar(&e, e.Cancelar);
    });
    // The title was changed on screen, but the dialog writes to the table only on accept, so the
    // cell below still holds the old text.
    EXPECT_FALSE(Editar(e, *g, 1));
    EXPECT_EQ(g->Cells(1, 1), "Títol");
}

TEST(Declaraciones, HelpOnTheFirstShareholdersFigures) {
    TempProgramFolder folder;
    // Written before the dialog exists and for this number only, so the help of the next field has
    // no file to show.
    folder.write("Ajuda/ajuda20.rvf", "<p>Plantilla mitjana</p>");
    Propietario owner;
    auto g = Tabla("GridCapital", 4);
    TFCapital d(&owner);
    QStringList vistos;
    ModalDriver driver;
    driver.then([&](QDialog*) {
        Activa(&d);
        // Help 20 exists: shown beside the field, which keeps the keyboard.
        QTest::keyClick(d.Campo("nom"), Qt::Key_Tab);
        // A failure here leaves the step, not the test, which goes on to the checks after Anyadir.
        ASSERT_TRUE(d.Campo("plantilla")->hasFocus());
        TFAyuda00* junto = TFAyuda00::Junto();
        ASSERT_TRUE(junto);
        EXPECT_EQ(junto->Campo(), d.Campo("plantilla"));
        // Adds two entries, the title and the size. The size is height first, so "295x350" is 295
        // high and 350 wide.
        vistos << junto->windowTitle() << QString("%1x%2").arg(junto->height()).arg(junto->width());
        // Typed into whatever holds the focus, not into the field by name. The digits reach the
        // field only if the help window has not taken the keyboard.
        QTest::keyClicks(QApplication::focusWidget(), "12");
        EXPECT_EQ(d.Campo("plantilla")->text(), "12");
        // Help 18 does not exist; leaving the field closes the help beside it.
        QTest::mouseClick(d.Campo("facturacio"), Qt::LeftButton);
        // Retried until it holds, since the help may close only after pending events have run.
        ZTRY_VERIFY(!TFAyuda00::Junto());
        Tecla(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(Anyadir(d, *g));
    EXPECT_EQ(vistos, QStringList({"Ajuda", "295x350"}));
    // The driver has met one modal dialog, the shareholder's own. The help opened beside it
    // without being modal, or it would have been counted as well.
    EXPECT_EQ(driver.count(), 1);
}
