// The error list: its rows, their layout, the double click that takes the user to the field, and
// printing.
#include "TestSupport.h"
#include "VentanaPrincipalFalsa.h"
#include "framework/UFSolicitud.h"
#include "framework/UInfoErrores2.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/Clock.h"
#include "platform/TStringAlignGrid.h"

#include <QDir>
#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QProcess>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {
// An application form with a table on the second (hidden) page and a field on the first.
class FormPrueba : public TFSolicitud {
public:
    // Both controls are created under fixed object names, because a finding keeps the name of its
    // control and the list later looks that name up in whichever form is open.
    explicit FormPrueba(const QString& nombre) {
        SetNombre(nombre);
        auto* lay = new QVBoxLayout(this);
        paginas = CrearComponente<QTabWidget>(this, QStringLiteral("pc"));
        lay->addWidget(paginas);
        auto* p1 = new QWidget;
        auto* l1 = new QVBoxLayout(p1);
        campo = CrearComponente<QLineEdit>(p1, QStringLiteral("solnif"));
        l1->addWidget(campo);
        paginas->addTab(p1, QStringLiteral("Sol·licitant"));
        auto* p2 = new QWidget;
        auto* l2 = new QVBoxLayout(p2);
        tabla = CrearComponente<TStringAlignGrid>(p2, QStringLiteral("gpers"));
        // Rows 1 to 3 are filled and row 0 stays blank. The tests jump to rows 2 and 3, so the
        // table must keep at least four rows.
        tabla->SetColCount(2);
        tabla->SetRowCount(4);
        for (int r = 1; r < 4; ++r) tabla->SetCells(0, r, QStringLiteral("Persona %1").arg(r));
        l2->addWidget(tabla);
        paginas->addTab(p2, QStringLiteral("Personal"));
        // Counts Click signals, so a test can tell a jump that runs the table's handler from one
        // that merely moves the selection.
        QObject::connect(tabla, &TStringAlignGrid::Click, [this] { ++clics; });
        resize(500, 400);
    }
    // Page 0 holds campo and page 1 holds tabla. A freshly built form shows page 0, so the table
    // starts out hidden.
    QTabWidget* paginas;
    QLineEdit* campo;
    TStringAlignGrid* tabla;
    int clics = 0;
};

using Principal = VentanaPrincipalFalsa;

// Each test gets its own main window, dock panel and error list, plus a fake main window that
// records which applications it is asked to open. The list starts empty and undocked; a test that
// needs it on screen calls Mostrar.
class ErroresFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mw = new QMainWindow;
        mw->setCentralWidget(new QTextEdit);
        mw->resize(800, 600);
        panel = new TDockPanel(mw, Qt::BottomDockWidgetArea, QStringLiteral("DockPanel3"));
        errores = new TFErrores(mw);
        principal.errores = errores;
        mw->show();
        // A failure here keeps the test body from running, though TearDown still deletes the
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mw));
    }
    // This runs after the test body has ended, so forms that are locals of a test are gone before
    // the main window, while the forms handed to an MDI area go with it.
    void TearDown() override { delete mw; }
    // Docks first, shows next and lays out last, so that the layout sees the list both in its
    // panel and visible. The window system may still lag behind, which is why the tests that click
    // wait for the grid as well.
    void Mostrar() {
        errores->ManualDock(panel);
        errores->SetFormVisible(true);
        GetDockHandler()->UpdateLayout();
    }
    // The point is in viewport coordinates, so events that use it must be sent to the grid's
    // viewport and not to the grid. It also works for row 0 of an empty list, as the grid never
    // drops below one row here.
    QPoint CentroFila(int fila) { return errores->grid()->visualRect(errores->grid()->model()->index(fila, 0)).center(); }
    // Prints the list through "Imprimir" into a PDF file of the program folder; its path.
    QString ImprimirEnPdf(QPrinter::PrinterMode modo) {
        // The printer lives only for this call, and the list is given just its address.
        QPrinter impresora(modo);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = folder.file(QStringLiteral("errors.pdf"));
        impresora.setOutputFileName(pdf);
        TFErrores::SetImpresora(&impresora);
        errores->Imprimir1Click();
        // Without this reset the list would be left pointing at a destroyed printer. The print
        // dialog test also counts on no printer being set.
        TFErrores::SetImpresora(nullptr);
        return pdf;
    }

    // The list writes errores.html into this folder and the PDF lands beside it. Being the first
    // member, it is built before the others and destroyed after them.
    TempProgramFolder folder;
    Principal principal;
    QMainWindow* mw = nullptr;
    TDockPanel* panel = nullptr;
    TFErrores* errores = nullptr;
};
}  // namespace

// The expected counts show the rule: text is cut after each break character, and a piece starts a
// new line when it no longer fits in the columns left. Empty text still counts as one line, so no
// row can end up with height zero.
TEST(LineasTexto, WrapsAtBreakCharactersAndKeepsLongWords) {
    struct Cas {
        const char* texto;
        int columnas;
        int lineas;
    };
    // In the comma case the pieces are "abc,", "def-", "ghi.", "jkl " and "mno"; any two together
    // need at least 7 columns, more than the 5 allowed, hence five lines. In the last case "acaba
    // en " takes 9 columns, "blancs" moves to line two, and its ten trailing blanks overrun the
    // width without adding a third.
    const Cas casos[] = {
        {"", 10, 1},
        {"curt", 10, 1},
        {"una frase que no hi cap", 10, 3},     // "una frase " / "que no hi " / "cap"
        {"paraulallarguissima i prou", 10, 2},  // a word longer than a line stays whole
        {"abc,def-ghi.jkl mno", 5, 5},          // breaks after comma, hyphen, full stop and blank
        {"acaba en blancs          ", 10, 2},   // trailing breaks make no empty line
    };
    for (const Cas& c : casos) EXPECT_EQ(LineasTexto(QString::fromUtf8(c.texto), c.columnas), c.lineas) << c.texto;
}

// Column 0 holds the visible text, column 1 the control's object name and column 2 the table row
// as text, where -1 stands for a field without rows. The last two are what a double click later
// works from.
TEST_F(ErroresFixture, FindingsFillRowsWithTheirThreeCells) {
    EXPECT_EQ(errores->windowTitle(), QStringLiteral("Errors"));
    EXPECT_TRUE(errores->Vacia());
    // An empty list still has one blank row, so RowCount cannot tell empty from one finding; Vacia
    // can.
    EXPECT_EQ(errores->grid()->RowCount(), 1);
    QLineEdit camp;
    camp.setObjectName(QStringLiteral("solnif"));
    errores->AnyadirError(QStringLiteral("Projecte A"), QStringLiteral("El camp \"NIF\" és obligatori."), &camp, -1);
    EXPECT_EQ(errores->grid()->RowCount(), 1) << "the first finding fills row 0";
    errores->AnyadirError(QStringLiteral("Projecte A"), QStringLiteral("Falta la persona"), &camp, 3);
    ASSERT_EQ(errores->grid()->RowCount(), 2);
    EXPECT_EQ(errores->grid()->Cells(0, 0), QStringLiteral("[Error] El camp \"NIF\" és obligatori.-Sol·licitud: Projecte A"));
    EXPECT_EQ(errores->grid()->Cells(1, 0), QStringLiteral("solnif"));
    EXPECT_EQ(errores->grid()->Cells(2, 0), QStringLiteral("-1"));
    EXPECT_EQ(errores->grid()->Cells(0, 1), QStringLiteral("[Error] Falta la persona-Sol·licitud: Projecte A"));
    EXPECT_EQ(errores->grid()->Cells(2, 1), QStringLiteral("3"));
    EXPECT_EQ(TFErrores::NombreSolicitud(errores->grid()->Cells(0, 1)), QStringLiteral("Projecte A"));
    // The text is cut at the first separator, so an application name that itself contains
    // "-Sol·licitud: " comes back whole.
    EXPECT_EQ(TFErrores::NombreSolicitud(QStringLiteral("[Error] x-Sol·licitud: a-Sol·licitud: b")),
              QStringLiteral("a-Sol·licitud: b"));
    // Neighbouring rows get different backgrounds: row 0 is cream and row 1 white.
    EXPECT_EQ(errores->grid()->CellColor(0, 0), QColor(255, 251, 240));
    EXPECT_EQ(errores->grid()->CellColor(0, 1), QColor(Qt::white));

    errores->Limpiar();
    EXPECT_TRUE(errores->Vacia());
    errores->AnyadirError(QStringLiteral("B"), QStringLiteral("m"), &camp, -1);
    EXPECT_EQ(errores->grid()->RowCount(), 1) << "after Limpiar the first finding fills row 0 again";
}

// A row's height is 15 pixels for each wrapped line, and the column follows the grid's width only
// while the list is wider than 300.
TEST_F(ErroresFixture, RowHeightsAreMultiplesOfFifteenAndQuotesWrapLikeLetters) {
    Mostrar();
    errores->resize(420, errores->height());
    QLineEdit camp;
    camp.setObjectName(QStringLiteral("c"));
    const QString llarg = QStringLiteral(
        "El camp 'Descripció del projecte' ha de tenir una extensió màxima de "
        "quatre mil caràcters i ara en té més, reviseu-lo \"abans\" d'enviar.");
    QString sense = llarg;
    // Swapping every quote for a letter keeps the length the same. Equal line counts for both
    // texts then prove that a quote is neither a break character nor counted as more than one
    // column.
    sense.replace(QLatin1Char('\''), QLatin1Char('x')).replace(QLatin1Char('"'), QLatin1Char('x'));
    errores->AnyadirError(QStringLiteral("A"), llarg, &camp, -1);
    errores->AnyadirError(QStringLiteral("A"), sense, &camp, -1);
    errores->AnyadirError(QStringLiteral("A"), QStringLiteral("curt"), &camp, -1);
    // Called by hand so that the checks below do not depend on a resize event having been
    // delivered.
    errores->FormResize();
    // If the text fitted on one line, the comparison that follows would hold without proving
    // anything.
    EXPECT_GT(errores->LineasFila(0), 1);
    EXPECT_EQ(errores->LineasFila(0), errores->LineasFila(1));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(errores->grid()->RowHeights(r) % 15, 0);
        EXPECT_EQ(errores->grid()->RowHeights(r), 15 * errores->LineasFila(r));
    }
    EXPECT_EQ(errores->grid()->RowHeights(2), 15);
    // Wider than 300: the column follows the grid; at 300 or less it stays as it was.
    EXPECT_EQ(errores->grid()->ColWidths(0), errores->grid()->width() - 25);
    // Floating frees the list from the dock layout, so it can be given exact widths on both sides
    // of the 300 limit.
    errores->ManualFloat(QRect(mw->geometry().topLeft() + QPoint(40, 40), QSize(420, 228)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return errores->width() == 420; }));
    // Taken before the list is narrowed, since the grid's own width changes afterwards while the
    // column's must not.
    const int ancho = errores->grid()->width() - 25;
    EXPECT_EQ(errores->grid()->ColWidths(0), ancho);
    errores->resize(300, 228);
    ASSERT_TRUE(QTest::qWaitFor([&] { return errores->width() == 300; }));
    EXPECT_EQ(errores->grid()->ColWidths(0), ancho) << "narrowed to 300 the column keeps its width";
    EXPECT_EQ(errores->grid()->RowHeights(0), 15 * errores->LineasFila(0)) << "rows still follow the grid's width";
}

TEST_F(ErroresFixture, DockedAtTheBottomAndHiddenAgain) {
    Mostrar();
    EXPECT_TRUE(errores->GetFormVisible());
    EXPECT_EQ(mw->dockWidgetArea(errores), Qt::BottomDockWidgetArea);
    EXPECT_EQ(panel->Height(), 200);
    errores->SetFormVisible(false);
    EXPECT_FALSE(errores->GetFormVisible());
    // Hiding the only docked form has to give the whole strip back to the main window: the panel
    // goes from 200 to 0.
    EXPECT_EQ(panel->Height(), 0);
}

TEST_F(ErroresFixture, DoubleClickFocusesTheControlOnAHiddenPageAndSelectsTheRow) {
    FormPrueba form(QStringLiteral("Projecte A"));
    FormPrueba altra(QStringLiteral("Projecte B"));
    // The wrong form comes first on purpose, so a search that took the first form instead of
    // comparing names would fail.
    principal.formularios = {&altra, &form};
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.paginas->currentIndex(), 0);
    errores->AnyadirError(QStringLiteral("Projecte A"), QStringLiteral("Falta el NIF"), form.campo, -1);
    errores->AnyadirError(QStringLiteral("Projecte A"), QStringLiteral("Persona sense dedicació"), form.tabla, 2);
    Mostrar();
    // Being visible is not enough: until the list has its height, the second row may lie outside
    // the viewport and the double click would miss it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return errores->grid()->isVisible() && errores->height() >= 100; }));

    // The table's finding goes first because the form starts on page 0. The jump to page 1 is then
    // a real change, and the next double click has to bring page 0 back.
    QTest::mouseDClick(errores->grid()->viewport(), Qt::LeftButton, {}, CentroFila(1));
    EXPECT_EQ(form.paginas->currentIndex(), 1) << "the table's page comes to the front";
    EXPECT_EQ(form.tabla->Row(), 2);
    EXPECT_EQ(form.clics, 1) << "the table's click handler runs";
    // Asks the form for its own focus widget, because the form is a separate window and need not
    // be the active one.
    EXPECT_EQ(form.focusWidget(), form.tabla);
    EXPECT_EQ(altra.paginas->currentIndex(), 0);
    EXPECT_TRUE(principal.pedidas.isEmpty());

    QTest::mouseDClick(errores->grid()->viewport(), Qt::LeftButton, {}, CentroFila(0));
    EXPECT_EQ(form.paginas->currentIndex(), 0);
    EXPECT_EQ(form.focusWidget(), form.campo);
    // Still 1, since a finding with row -1 goes to a plain field and must not run the table's
    // click handler.
    EXPECT_EQ(form.clics, 1);
}

TEST_F(ErroresFixture, DoubleClickInTheMainWindowActivatesTheFormAndFocusesItsTable) {
    // As the program has it: the forms are MDI children of the window the list is docked in.
    auto* mdi = new QMdiArea;
    // The main window takes ownership of the area and deletes the text editor that SetUp put
    // there. The forms added below are reparented into their subwindows, so deleting the main
    // window frees them too.
    mw->setCentralWidget(mdi);
    mdi->show();
    auto* form = new FormPrueba(QStringLiteral("Projecte A"));
    auto* altra = new FormPrueba(QStringLiteral("Projecte B"));
    QMdiSubWindow* subForm = mdi->addSubWindow(form);
    QMdiSubWindow* subAltra = mdi->addSubWindow(altra);
    subForm->show();
    subAltra->show();
    principal.formularios = {form, altra};
    mw->activateWindow();
    // The focus check at the end is application-wide, and a widget holds that focus only while its
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(mw));
    // Puts the other form in front, so the double click has to switch subwindows to pass.
    mdi->setActiveSubWindow(subAltra);
    errores->AnyadirError(QStringLiteral("Projecte A"), QStringLiteral("Persona sense dedicació"), form->tabla, 3);
    Mostrar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return errores->grid()->isVisible() && errores->height() >= 100; }));

    QTest::mouseDClick(errores->grid()->viewport(), Qt::LeftButton, {}, CentroFila(0));
    EXPECT_EQ(mdi->activeSubWindow(), subForm);
    EXPECT_EQ(form->paginas->currentIndex(), 1);
    EXPECT_EQ(form->tabla->Row(), 3);
    // The click itself lands on the list's grid in the same window, so this shows that the focus
    // really moved on to the form's table.
    EXPECT_EQ(QApplication::focusWidget(), form->tabla);
    EXPECT_TRUE(principal.pedidas.isEmpty());
}

TEST_F(ErroresFixture, DoubleClickOnAClosedApplicationOpensItThroughTheMainWindow) {
    // This field belongs to no form and only lends its name. The focus must end up on a different
    // widget with the same name, which works because the finding stores the name.
    QLineEdit fora;
    fora.setObjectName(QStringLiteral("solnif"));
    errores->AnyadirError(QStringLiteral("Tancada"), QStringLiteral("Falta el NIF"), &fora, -1);
    Mostrar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return errores->grid()->isVisible(); }));

    // It cannot be opened: nothing happens (no bare form appears).
    QTest::mouseDClick(errores->grid()->viewport(), Qt::LeftButton, {}, CentroFila(0));
    // No opener is set yet, so the fake window records the request and delivers no form.
    EXPECT_EQ(principal.pedidas, QStringList{QStringLiteral("Tancada")});

    // It opens: the field of the opened form gets the focus.
    std::unique_ptr<FormPrueba> oberta;
    principal.abrir = [&](const QString& n) {
        oberta = std::make_unique<FormPrueba>(n);
        // Opens on the table's page so that the field starts hidden; finding page 0 in front
        // afterwards proves that the list changed it.
        oberta->paginas->setCurrentIndex(1);
        oberta->show();
        return oberta.get();
    };
    QTest::mouseDClick(errores->grid()->viewport(), Qt::LeftButton, {}, CentroFila(0));
    ASSERT_TRUE(oberta);
    EXPECT_EQ(oberta->Nombre(), QStringLiteral("Tancada"));
    EXPECT_EQ(oberta->paginas->currentIndex(), 0);
    EXPECT_EQ(oberta->focusWidget(), oberta->campo);
}

TEST_F(ErroresFixture, DoubleClickOnAnEmptyListDoesNothing) {
    Mostrar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return errores->grid()->isVisible(); }));
    // Row 0 exists even in an empty list, so this hits a real cell. The handler itself has to
    // notice that there is no finding behind it.
    QTest::mouseDClick(errores->grid()->viewport(), Qt::LeftButton, {}, CentroFila(0));
    EXPECT_TRUE(principal.pedidas.isEmpty());
}

TEST_F(ErroresFixture, RowHintOnlyOverAFinding) {
    Mostrar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return errores->grid()->isVisible(); }));
    const QPoint p = CentroFila(0);
    // The pointer is over a real but blank row, so the answer depends on the list being empty and
    // not on the position.
    EXPECT_FALSE(errores->gridShowHintCell(p, errores->grid()->viewport()->mapToGlobal(p)));
    QLineEdit camp;
    errores->AnyadirError(QStringLiteral("A"), QStringLiteral("m"), &camp, -1);
    QHelpEvent ev(QEvent::ToolTip, p, errores->grid()->viewport()->mapToGlobal(p));
    // sendEvent delivers at once, so the hint can be checked without waiting.
    QCoreApplication::sendEvent(errores->grid()->viewport(), &ev);
    EXPECT_TRUE(errores->Hint()->isVisible());
    EXPECT_EQ(errores->Hint()->Text(), QStringLiteral("Faci doble click per anar a l'error."));
    EXPECT_EQ(errores->Hint()->Color(), QColor(255, 255, 0));
    EXPECT_EQ(errores->Hint()->font().family(), QStringLiteral("Arial"));
    EXPECT_TRUE(errores->Hint()->font().italic());
    EXPECT_EQ(errores->Hint()->font().pointSize(), 10);
    EXPECT_EQ(errores->Hint()->HidePause(), 150000);
    // 10 pixels right of and 20 below the pointer (the point lies well inside the desktop).
    EXPECT_EQ(errores->Hint()->geometry().topLeft(), errores->grid()->viewport()->mapToGlobal(p) + QPoint(10, 20));
}

TEST_F(ErroresFixture, PrintingWritesEscapedHtmlAndPrintsIt) {
    QLineEdit camp;
    camp.setObjectName(QStringLiteral("solnom"));
    // Markup sits in both the application name and the message, because the two are joined into
    // one cell and all of it must be escaped, quotes and ampersand included.
    errores->AnyadirError(QStringLiteral("<b>Nom & Cia</b>"), QStringLiteral("El camp \"Nom\" <script>"), &camp, -1);
    errores->AnyadirError(QStringLiteral("Segona"), QStringLiteral("Text normal"), &camp, 4);
    const QString pdf = ImprimirEnPdf(QPrinter::ScreenResolution);

    const QString html = QString::fromUtf8(folder.read(QStringLiteral("errores.html")));
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<tr><td>[Error] El camp &quot;Nom&quot; &lt;script&gt;-Sol·licitud: &lt;b&gt;Nom &amp; Cia&lt;/b&gt;</td></tr>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>[Error] Text normal-Sol·licitud: Segona</td></tr>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(html.contains(QStringLiteral("solnom"))) << "the hidden cells are not printed";
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Checks only that a PDF was produced, by its opening bytes; what was printed is judged from
    // the HTML copy.
    EXPECT_TRUE(f.read(5) == "%PDF-");
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Int.err"))));
}

TEST_F(ErroresFixture, AListThatCannotBeWrittenSaysWhyAndIsPrintedAllTheSame) {
    QLineEdit camp;
    errores->AnyadirError(QStringLiteral("A"), QStringLiteral("m"), &camp, -1);
    const QString copia = folder.file(QStringLiteral("errores.html"));
    // Opening a file for writing fails when a folder already has that name, which gives a
    // repeatable error without touching permissions.
    ASSERT_TRUE(QDir().mkpath(copia));  // a folder holds its name
    MessageRecorder rec;
    // The answer has to be queued before printing starts, because the message appears in the
    // middle of Imprimir1Click.
    rec.answer(plat::MsgResult::Ok);
    const QString pdf = ImprimirEnPdf(QPrinter::ScreenResolution);
    // Stops the test unless there is exactly one message, since the next lines index the first.
    ASSERT_EQ(rec.shown().size(), 1u);
    EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Error);
    EXPECT_EQ(rec.shown()[0].text,
              QStringLiteral("No s'ha pogut escriure el fitxer ") + copia + QStringLiteral(": Filename refers to a directory"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
}

TEST_F(ErroresFixture, WithoutAPrinterThePrintDialogIsShown) {
    // With a default printer the list would have somewhere to print, and the dialog under test
    // might not appear.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
    QLineEdit camp;
    errores->AnyadirError(QStringLiteral("A"), QStringLiteral("m"), &camp, -1);
    ModalDriver driver;
    QString titol;
    driver.then([&](QDialog* d) { titol = d->windowTitle(); });  // left open: rejected, nothing printed
    errores->Imprimir1Click();
    EXPECT_EQ(driver.count(), 1);
    EXPECT_EQ(titol, QStringLiteral("Imprimir Errors"));
    // The HTML copy is written even though the dialog was rejected, so it does not depend on
    // anything being printed.
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("errores.html"))));
}

TEST_F(ErroresFixture, EnterOnARowGoesToItsFieldAsADoubleClickDoes) {
    FormPrueba form(QStringLiteral("Projecte A"));
    principal.formularios = {&form};
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    errores->AnyadirError(QStringLiteral("Projecte A"), QStringLiteral("Falta el NIF"), form.campo, -1);
    errores->AnyadirError(QStringLiteral("Projecte A"), QStringLiteral("Persona sense dedicació"), form.tabla, 2);
    Mostrar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return errores->grid()->isVisible(); }));
    // Return is the main key and Enter the keypad one; Qt reports them as different keys, so both
    // have to be handled.
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(tecla);
        // Page and table row are put back before each key, otherwise the second round would pass
        // on what the first left behind.
        form.paginas->setCurrentIndex(0);
        form.tabla->SetRow(1);
        errores->grid()->SetRow(0);
        errores->grid()->setFocus();
        // Keys go to the grid itself, which holds the focus, while mouse events go to its
        // viewport. Moving down must only select row 1; the jump comes with the next key.
        QTest::keyClick(errores->grid(), Qt::Key_Down);
        ASSERT_EQ(errores->grid()->Row(), 1);
        QTest::keyClick(errores->grid(), tecla);
        EXPECT_EQ(form.paginas->currentIndex(), 1);
        EXPECT_EQ(form.tabla->Row(), 2);
        EXPECT_EQ(form.focusWidget(), form.tabla);
    }
    // One click for each of the two keys, so resetting the row with SetRow(1) must not count as a
    // click.
    EXPECT_EQ(form.clics, 2);
}

TEST_F(ErroresFixture, TheTitleCountsTheFindings) {
    Mostrar();
    QLineEdit camp;
    camp.setObjectName(QStringLiteral("solnif"));
    EXPECT_EQ(errores->windowTitle(), QStringLiteral("Errors"));
    // An empty list shows the bare title, and from the first finding on the count follows in
    // brackets. After Limpiar it starts again from 1, not from 230.
    for (int i = 0; i < 229; ++i) errores->AnyadirError(QStringLiteral("A"), QStringLiteral("Falta el NIF"), &camp, -1);
    EXPECT_EQ(errores->windowTitle(), QStringLiteral("Errors (229)"));
    errores->Limpiar();
    EXPECT_EQ(errores->windowTitle(), QStringLiteral("Errors"));
    errores->AnyadirError(QStringLiteral("A"), QStringLiteral("Falta el NIF"), &camp, -1);
    EXPECT_EQ(errores->windowTitle(), QStringLiteral("Errors (1)"));
}

// Every printed page says which application and day it belongs to and where it stands.
TEST_F(ErroresFixture, EachPrintedPageCarriesTheApplicationTheDateAndItsNumber) {
    QLineEdit camp;
    camp.setObjectName(QStringLiteral("solnom"));
    // Enough findings to fill more than one page, and numbered so that the first and the last can
    // be found in the printed text.
    for (int i = 1; i <= 150; ++i)
        errores->AnyadirError(QStringLiteral("Projecte A"), QStringLiteral("Falta la dada %1").arg(i), &camp, -1);
    // Fixes the clock so that the printed day is known, and puts it back right after printing,
    // before any check can end the test early.
    plat::setNow(QDateTime(QDate(2018, 6, 20), QTime(11, 30)));
    const QString pdf = ImprimirEnPdf(QPrinter::HighResolution);
    plat::setNow(QDateTime());

    // Extracts the text of page n alone with the external tool pdftotext, where the final "-"
    // sends it to standard output. A page that does not exist makes the tool fail and gives an
    // empty string; so does a missing tool, and the first ASSERT then stops the test.
    auto pagina = [&](int n) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                                              QString::number(n), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished();
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    };
    const QString primera = pagina(1);
    const int p = primera.indexOf(QStringLiteral("pàgina 1 de "));
    ASSERT_GE(p, 0) << primera.toStdString();
    // "pàgina 1 de " is 12 characters long, so the total starts at p + 12 and runs to the end of
    // that line: "pàgina 1 de 4" gives 4.
    const int total = primera.mid(p + 12).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
    // With a single page, the loop could not show that the heading is repeated and the number goes
    // up.
    ASSERT_GE(total, 2);
    for (int n = 1; n <= total; ++n) {
        SCOPED_TRACE(n);
        const QString t = pagina(n);
        EXPECT_TRUE(t.contains(QStringLiteral("Sol·licitud: Projecte A"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("20/06/2018")));
        EXPECT_TRUE(t.contains(QStringLiteral("pàgina %1 de %2").arg(n).arg(total)));
    }
    EXPECT_TRUE(pagina(1).contains(QStringLiteral("Falta la dada 1-Sol·licitud: Projecte A")));
    EXPECT_TRUE(pagina(total).contains(QStringLiteral("Falta la dada 150-Sol·licitud: Projecte A")));
    // Nothing follows the last page, so the printed total matches the real number of pages.
    EXPECT_EQ(pagina(total + 1), QString());
}
