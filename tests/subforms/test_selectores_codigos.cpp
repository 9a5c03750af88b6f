// The classification-code pickers TFCnae and TFCodiSic, driven through the modal hook.
#include "ListasPrueba.h"
#include "TestSupport.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UCnae.h"
#include "subforms/UCodiSic.h"
#include "subforms/UListadosInicio.h"
#include "subforms/UMeses.h"
#include "subforms/Upobl.h"

#include <QApplication>
#include <QScrollBar>
#include <QLineEdit>
#include <QWheelEvent>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace listas_prueba;

namespace {
// Text of the notice expected when a search finds nothing. The tests compare it whole, so any
// change in its wording or accents has to be made here too.
const QString kNoTrobat = QStringLiteral("No s'ha trobat cap codi amb aquesta numeració.");

// Builds a list in memory, adding one blank after each code and each description. The grids show
// that blank ("0111 "), while an accepted Codigo and Descripcion come back without it, and the
// tests check both forms.
L_registros Registros(const std::vector<std::pair<QString, QString>>& filas) {
    L_registros l;
    for (const auto& [c, d] : filas) l.push_back({c + ' ', d + ' '});
    return l;
}

// Column 0 of each row from 1 on, since row 0 holds the column titles. A grid with no entries
// still has a row 1, so it gives one empty string here and not an empty list.
QStringList Codigos(const TStringAlignGrid* g) {
    QStringList c;
    for (int r = 1; r < g->RowCount(); ++r) c << g->Cells(0, r);
    return c;
}

// Finds the button by its object name, so the tests depend on those names. A failed ASSERT returns
// from this helper only: the calling step goes on to its next line.
void Pulsar(QDialog* d, const char* boton) {
    auto* b = d->findChild<QToolButton*>(boton);
    ASSERT_NE(b, nullptr) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
}

// The lists are globals that outlive each test, so the fixture fills two of them before every test
// and empties all three afterwards. Pickers are built inside the tests, once the lists hold their
// data.
class SelectoresCodigos : public ::testing::Test {
protected:
    void SetUp() override {
        ListaCNAE = Registros({{"0111", "Conreu de cereals"},
                               {"6201", "Activitats de programació informàtica"},
                               {"6202", "Activitats de consultoria informàtica"},
                               {"7211", "Recerca i desenvolupament experimental en biotecnologia"}});
        // The single digits are section headings, placed so that headings sit at rows 1, 3 and 5
        // and epigraphs at rows 2, 4 and 6. The row numbers in the IAE test follow from this
        // order.
        ListaIAE = Registros({{"1", "Activitats empresarials"},
                              {"659.1", "Comerç al detall de llibres"},
                              {"2", "Activitats professionals"},
                              {"763", "Programadors i analistes d'informàtica"},
                              {"3", "Activitats artístiques"},
                              {"011", "Directors de cinema"}});
    }
    // ListaCodisSIC is not touched by SetUp, so whatever a test loads into it has to be dropped
    // here or the next test would start with it.
    void TearDown() override {
        ListaCNAE.clear();
        ListaIAE.clear();
        ListaCodisSIC.clear();
    }
};
}  // namespace

TEST_F(SelectoresCodigos, CnaePreselectsByCodeAndAcceptsWithoutTheTrailingBlank) {
    TFCnae picker;
    picker.MostrarCNAE();
    EXPECT_EQ(picker.StringGrid1->Cells(0, 0), "Codi");
    EXPECT_EQ(picker.StringGrid1->Cells(1, 0), "Activitat");
    EXPECT_EQ(Codigos(picker.StringGrid1), (QStringList{"0111 ", "6201 ", "6202 ", "7211 "}));
    picker.abuscar->setText("620");
    // Called by hand to run the selection for the text just set. Both "6201 " and "6202 " begin
    // with 620, and the first of them, row 2, is the one selected.
    picker.abuscarChange();
    EXPECT_EQ(picker.StringGrid1->Row(), 2);
    picker.Panel4->show();
    picker.RichView1->setHtml(
        "<b>NOTA: </b>A l'hora de cercar el seu epígraf cal tenir en compte que el llistat és el del CCAE 2009.");

    ModalDriver driver;
    // execModal blocks until the dialog closes, so whatever happens inside it is queued beforehand
    // as a step. The step captures by reference, which works because the picker outlives the modal
    // call.
    driver.then([&](QDialog* d) {
        EXPECT_FALSE(picker.Aceptado);
        EXPECT_TRUE(picker.Panel4->isVisible());
        // From row 2, "6201 ", down to row 3, "6202 ". The accepted code is therefore the one
        // moved to and not the one preselected by the search.
        QTest::keyClick(picker.StringGrid1, Qt::Key_Down);
        EXPECT_EQ(picker.StringGrid1->Row(), 3);
        QTest::keyClick(picker.StringGrid1, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(plat::execModal(&picker), QDialog::Accepted);
    EXPECT_TRUE(picker.Aceptado);
    // The grid cell holds "6202 "; the result has lost the blank.
    EXPECT_EQ(picker.Codigo, "6202");
    EXPECT_EQ(picker.Descripcion, QStringLiteral("Activitats de consultoria informàtica"));
}

TEST_F(SelectoresCodigos, CnaeFilterMatchesInsideDescriptionsOrShowsAllWithTheMessage) {
    TFCnae picker;
    picker.MostrarCNAE();
    MessageRecorder rec;
    // One answer is queued for the one message this test expects.
    rec.answer(plat::MsgResult::Ok);
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        // Found only inside descriptions, in any case.
        QTest::keyClicks(picker.abuscar, "INFORMÀTICA");
        QTest::keyClick(picker.abuscar, Qt::Key_Return);
        EXPECT_EQ(Codigos(picker.StringGrid1), (QStringList{"6201 ", "6202 "}));
        EXPECT_TRUE(rec.shown().empty());
        // Found nowhere: every entry again, and the message.
        picker.abuscar->clear();
        QTest::keyClicks(picker.abuscar, "zzz");
        Pulsar(d, "BtnBusca");
        EXPECT_EQ(Codigos(picker.StringGrid1), (QStringList{"0111 ", "6201 ", "6202 ", "7211 "}));
        // Stops the step before the indexing below if no message was recorded.
        ASSERT_EQ(rec.shown().size(), 1u);
        EXPECT_EQ(rec.shown()[0].text, kNoTrobat);
        EXPECT_EQ(rec.shown()[0].kind, plat::MsgKind::Information);
        EXPECT_EQ(rec.shown()[0].buttons, plat::MsgButtons::Ok);
        // An empty search text shows every entry without a message.
        picker.abuscar->clear();
        QTest::keyClick(picker.abuscar, Qt::Key_Return);
        // The title row plus the four entries.
        EXPECT_EQ(picker.StringGrid1->RowCount(), 5);
        // Still the one message from the "zzz" search, so the empty search added none.
        EXPECT_EQ(rec.shown().size(), 1u);
        Pulsar(d, "BtnCancelar");
    });
    EXPECT_EQ(plat::execModal(&picker), QDialog::Rejected);
    EXPECT_FALSE(picker.Aceptado);
    // Cancelling leaves the result empty, although a row was selected in the grid all along.
    EXPECT_TRUE(picker.Codigo.isEmpty());
}

TEST_F(SelectoresCodigos, IaeSectionHeadingsCannotStaySelected) {
    TFCnae picker;
    picker.MostrarIAE();
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Epígraf IAE"));
    // The dialog has not been shown yet, so isVisible would be false for any child. isVisibleTo
    // tells whether the panel would appear once the picker does.
    EXPECT_FALSE(picker.Panel4->isVisibleTo(&picker));
    // Row 1 is the heading "1 ": the selection starts on the row after it.
    EXPECT_EQ(picker.StringGrid1->Row(), 2);
    ModalDriver driver;
    driver.then([&](QDialog*) {
        QTest::keyClick(picker.StringGrid1, Qt::Key_Down);  // onto the heading "2 "
        // Down lands on row 3, the heading "2 ", and the selection is pushed on to row 4, "763 ".
        EXPECT_EQ(picker.StringGrid1->Row(), 4);
        QTest::keyClick(picker.StringGrid1, Qt::Key_Up);  // onto "2 " again: back down
        EXPECT_EQ(picker.StringGrid1->Row(), 4);
        // The wheel upwards passes over the heading to the row above it.
        QWheelEvent rueda(QPointF(10, 10), picker.StringGrid1->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent to the viewport, where a scroll area receives its wheel events. The delta of +120
        // is one notch upwards, and it takes the selection from row 4 over the heading at row 3 to
        // row 2.
        QApplication::sendEvent(picker.StringGrid1->viewport(), &rueda);
        EXPECT_EQ(picker.StringGrid1->Row(), 2);
        QApplication::sendEvent(picker.StringGrid1->viewport(), &rueda);  // never above the first entry
        EXPECT_EQ(picker.StringGrid1->Row(), 2);
        Pulsar(&picker, "BtnAceptar");
    });
    EXPECT_EQ(plat::execModal(&picker), QDialog::Accepted);
    // Row 2, where the wheel left the selection.
    EXPECT_EQ(picker.Codigo, "659.1");
    // Searching by a section digit selects its heading, which moves on to the first epigraph.
    picker.abuscar->setText("3");
    picker.abuscarChange();
    // The text "3" finds the heading at row 5, and the selection passes to row 6, "011 ". Heading
    // and epigraph are tied by their order in the list, not by the digits of the code.
    EXPECT_EQ(picker.StringGrid1->Row(), 6);
}

namespace {
// Tab-separated lines as they stand in the list file: titles first, and a closing line that must
// not become an entry. "1203.04" has the digits of "12.03.04" but one dot fewer, so it tells a
// check on levels from a check on digits.
const QStringList kCodisSic = {"Codi\tDescripció",
                               "12\tMatemàtiques",
                               "12.03\tCiència dels ordinadors",
                               "1203.04\tIntel·ligència artificial",
                               "12.03.04\tIntel·ligència artificial",
                               "12.03.17\tInformàtica",
                               "33\tCiències tecnològiques",
                               "33.04.11\tDisseny de sistemes de control",
                               "fi"};
}

TEST_F(SelectoresCodigos, CodiSicOffersOnlyThreeLevelCodes) {
    TempProgramFolder carpeta;
    // The same lines serve twice: as the file that CargarCodisSIC shows, and as the global list
    // loaded from it on the next line, which the filter uses later.
    EscribirListado(carpeta, "CodisSIC", Lineas(kCodisSic));
    CargarListado(ListaCodisSIC, "CodisSIC");
    TFCodiSic picker;
    picker.CargarCodisSIC();
    EXPECT_EQ(picker.windowTitle(), "Codis SIC");
    // Read to the line before the last, codes and descriptions as they stand.
    EXPECT_EQ(Codigos(picker.StringGrid1), (QStringList{"12", "12.03", "1203.04", "12.03.04", "12.03.17", "33", "33.04.11"}));
    QStringList visibles;
    // Column 2 holds a mark, "1" for a code with three dotted parts and "0" for the rest. Its
    // width is zero, so the user never sees it.
    for (int r = 1; r < picker.StringGrid1->RowCount(); ++r) visibles << picker.StringGrid1->Cells(2, r);
    EXPECT_EQ(visibles, (QStringList{"0", "0", "0", "1", "1", "0", "1"}));
    EXPECT_EQ(picker.StringGrid1->ColWidths(2), 0);

    ModalDriver driver;
    driver.then([&](QDialog* d) {
        // The search runs as the code is typed.
        QTest::keyClicks(picker.abuscar, "12.03");
        // Row 2 is "12.03" itself; "12.03.04" at row 4 begins the same way but comes later.
        EXPECT_EQ(picker.StringGrid1->Row(), 2);
        // A category row cannot be chosen: the picker stays open.
        QTest::keyClick(picker.StringGrid1, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        Pulsar(d, "BtnAceptar");
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(picker.Aceptado);
        // The filter rebuilds from the start-up list and keeps three-level rows choosable.
        picker.abuscar->setText("control");
        Pulsar(d, "BtnBusca");
        // The trailing blank shows where the row came from: the unfiltered grid had codes without
        // it, read from the file, whereas the filtered rows come from ListaCodisSIC. The ASSERT
        // also guards the cell read below.
        ASSERT_EQ(Codigos(picker.StringGrid1), QStringList{"33.04.11 "});
        EXPECT_EQ(picker.StringGrid1->Cells(2, 1), "1");
        QTest::keyClick(picker.StringGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(plat::execModal(&picker), QDialog::Accepted);
    EXPECT_TRUE(picker.Aceptado);
    EXPECT_EQ(picker.Codigo, "33.04.11");
    EXPECT_EQ(picker.Descripcion, "Disseny de sistemes de control");
    // Loading, searching and accepting leave no other file among the lists.
    EXPECT_EQ(FicherosDeListados(carpeta), QStringList{"CodisSIC.bd"});
}

TEST_F(SelectoresCodigos, CodiSicWithoutItsListShowsTheFileErrorAndAnEmptyGrid) {
    TempProgramFolder carpeta;
    MessageRecorder rec;
    // Queued before CargarCodisSIC, because the error appears while loading and not once the
    // dialog is open.
    rec.answer(plat::MsgResult::Ok);
    TFCodiSic picker;
    picker.CargarCodisSIC();
    EXPECT_EQ(rec.texts(),
              QStringList{QStringLiteral("No es pot obrir el fitxer \"%1\".").arg(carpeta.file("Llistats/CodisSIC.bd"))});
    // The title row and one blank row. The blank row can be selected, so the step below checks
    // that Enter on it does not close the picker.
    EXPECT_EQ(picker.StringGrid1->RowCount(), 2);
    EXPECT_EQ(picker.StringGrid1->Cells(0, 1), "");
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        QTest::keyClick(picker.StringGrid1, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        Pulsar(d, "BtnCancelar");
    });
    EXPECT_EQ(plat::execModal(&picker), QDialog::Rejected);
    // A failed load must not create the file it was looking for.
    EXPECT_TRUE(FicherosDeListados(carpeta).isEmpty());
}

TEST_F(SelectoresCodigos, RowHeightsFollowTheWrappedDescription) {
    // The grid spans the 721-pixel dialog: (721 - 64 - 25) / 7.2 + 1 = 88 characters a line (the
    // stored trailing blank included; a break character at the very end starts no line).
    const QString linia = QString(43, 'a') + ' ' + QString(43, 'b');  // 87 characters
    // With the stored blank the lengths are 88, 90, 176 and 89. The first fills one line exactly,
    // the second needs two, and the third breaks after its 88th character into two full lines. The
    // fourth goes over by its final blank alone, so it stays on one line.
    ListaCNAE = Registros({{"0111", linia}, {"0112", linia + "cd"}, {"0113", linia + " " + linia}, {"0114", linia + "c"}});
    TFCnae picker;
    picker.MostrarCNAE();
    // A single line is 18 pixels high and two lines are 36; the title row is always one line here.
    EXPECT_EQ(picker.StringGrid1->RowHeights(0), 18);
    EXPECT_EQ(picker.StringGrid1->RowHeights(1), 18);
    EXPECT_EQ(picker.StringGrid1->RowHeights(2), 36);
    EXPECT_EQ(picker.StringGrid1->RowHeights(4), 18);
    EXPECT_EQ(picker.StringGrid1->RowHeights(3), 36);
}

TEST_F(SelectoresCodigos, EveryPickerShowsItsColumnsWholeWithoutSideScrolling) {
    TempProgramFolder carpeta;
    EscribirListado(carpeta, "CodisSIC", Lineas(kCodisSic));
    EscribirListado(carpeta, "mesos", Lineas({"Codi\tMes", "01\tGener", "02\tFebrer", ""}));
    // Lists long enough to need the vertical scroll bar.
    for (int i = 0; i < 40; ++i) {
        ListaCNAE.push_back({QString::number(7300 + i) + ' ', QStringLiteral("Activitat de prova ")});
        ListaIAE.push_back({QString::number(800 + i) + ' ', QStringLiteral("Epígraf de prova ")});
    }
    TFCnae cnae;
    cnae.MostrarCNAE();
    TFCnae iae;
    iae.MostrarIAE();
    TFCodiSic sic;
    sic.CargarCodisSIC();
    TFMeses mesos;
    mesos.cargarDatosMeses();
    TFpobl pobl;
    // Set before the towns are loaded, and both towns below carry this same postcode.
    pobl.CodigoPostal = "25794";
    pobl.CargarMunicipios({"25794\tAdrall\tAlt Urgell", "25794\tBaró\tAlt Urgell"});
    const std::pair<QDialog*, TStringAlignGrid*> pickers[] = {{&cnae, cnae.StringGrid1},
                                                              {&iae, iae.StringGrid1},
                                                              {&sic, sic.StringGrid1},
                                                              {&mesos, mesos.StringGrid1},
                                                              {&pobl, pobl.StringGrid1}};
    ModalDriver driver;
    for (const auto& [dialogo, grid] : pickers) {
        // The init-capture copies the pointer under its own name, since C++17 does not let a
        // lambda capture a structured binding directly. The copy also keeps each step tied to its
        // own grid.
        driver.then([grid = grid](QDialog* d) {
            SCOPED_TRACE(d->objectName().toStdString());
            EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
            // The last shown column reaches the right edge of the list: nothing cut, no gap.
            int ultima = -1;
            // Columns that are hidden or have no width are skipped, otherwise the zero-width mark
            // column of TFCodiSic would count as the last one.
            for (int c = 0; c < grid->columnCount(); ++c)
                if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0) ultima = c;
            ASSERT_GE(ultima, 0);
            // A lambda, so that the edge is measured afresh on each poll while the layout settles.
            // The result of the wait is ignored because the comparison after it fails with both
            // numbers if they still differ.
            const auto borde = [grid, ultima] { return grid->columnViewportPosition(ultima) + grid->columnWidth(ultima); };
            (void)QTest::qWaitFor([&] { return borde() == grid->viewport()->width(); }, 1000);
            EXPECT_EQ(borde(), grid->viewport()->width());
            // Ends this modal call so that the loop can open the next picker.
            d->reject();
        });
        plat::execModal(dialogo);
    }
    EXPECT_EQ(driver.count(), 5);
}

// Enter in the search field searches; once the list shows what that text finds, Enter takes the
// chosen row; Down moves into the list. A text that finds nothing, or one changed since, searches
// again.
TEST_F(SelectoresCodigos, EnterInTheSearchTakesTheRowFoundAndDownMovesIntoTheList) {
    TempProgramFolder carpeta;
    EscribirListado(carpeta, "CodisSIC", Lineas(kCodisSic));
    CargarListado(ListaCodisSIC, "CodisSIC");
    TFCodiSic sic;
    sic.CargarCodisSIC();
    MessageRecorder rec;
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        // Focus checks need an active window, so the step activates the dialog and waits before it
        // looks at the focus.
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        ASSERT_TRUE(sic.abuscar->hasFocus());
        // Two answers, one for each Enter on "zzz". The second Enter must search and complain
        // again instead of taking a row from the full list that is showing.
        rec.answer(plat::MsgResult::Ok);
        rec.answer(plat::MsgResult::Ok);
        QTest::keyClicks(sic.abuscar, "zzz");
        QTest::keyClick(sic.abuscar, Qt::Key_Return);
        QTest::keyClick(sic.abuscar, Qt::Key_Return);
        EXPECT_EQ(rec.texts(), (QStringList{kNoTrobat, kNoTrobat}));
        EXPECT_TRUE(d->isVisible());
        sic.abuscar->clear();
        QTest::keyClicks(sic.abuscar, "control");
        QTest::keyClick(sic.abuscar, Qt::Key_Return);
        ASSERT_EQ(Codigos(sic.StringGrid1), QStringList{"33.04.11 "});
        EXPECT_TRUE(d->isVisible());
        // The text is unchanged since the search that found the row, so this second Enter accepts
        // it.
        QTest::keyClick(sic.abuscar, Qt::Key_Return);
    });
    EXPECT_EQ(plat::execModal(&sic), QDialog::Accepted);
    EXPECT_EQ(sic.Codigo, "33.04.11");

    TFCnae cnae;
    cnae.MostrarCNAE();
    // The same driver serves a second dialog; its step is queued only after the first modal call
    // has returned.
    driver.then([&](QDialog* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        QTest::keyClicks(cnae.abuscar, "activitats");
        QTest::keyClick(cnae.abuscar, Qt::Key_Return);
        EXPECT_EQ(Codigos(cnae.StringGrid1), (QStringList{"6201 ", "6202 "}));
        // Changed since: Enter searches again.
        QTest::keyClick(cnae.abuscar, Qt::Key_Backspace);
        QTest::keyClick(cnae.abuscar, Qt::Key_Return);
        // "activitat" finds the same two rows as "activitats", so the list alone could not show
        // what Enter did. The dialog still being open proves that it searched and did not accept.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Codigos(cnae.StringGrid1), (QStringList{"6201 ", "6202 "}));
        QTest::keyClick(cnae.abuscar, Qt::Key_Down);
        EXPECT_TRUE(cnae.StringGrid1->hasFocus());
        EXPECT_EQ(cnae.StringGrid1->Row(), 1);
        // From row 1, where Down from the search field arrived, to row 2, "6202 ".
        QTest::keyClick(cnae.StringGrid1, Qt::Key_Down);
        QTest::keyClick(cnae.StringGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(plat::execModal(&cnae), QDialog::Accepted);
    EXPECT_EQ(cnae.Codigo, "6202");
}

// Tab reaches the search, the list and both buttons, also on a desktop that asks Tab to go through
// text fields only.
TEST_F(SelectoresCodigos, TabReachesEveryControlOfThePickerWhateverTheDesktop) {
    // Created before the picker and kept until the test ends, so the picker is built and used
    // under this setting.
    TabSoloEnTextos escritorio;
    TFCnae cnae;
    cnae.MostrarCNAE();
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        QStringList ciclo;
        QWidget* inicio = QApplication::focusWidget();
        // Each Tab goes to the control that has the focus at that moment. The walk ends when the
        // focus returns to where it began or is lost, and the limit of 12 stops it if Tab gets
        // caught among other controls.
        for (QWidget* w = inicio; w && ciclo.size() < 12;) {
            ciclo << w->objectName();
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
            if (w == inicio) break;
        }
        // Comparing the whole list checks the order as well, and that the focus starts in the
        // search field. An extra stop or a skipped control would change it.
        EXPECT_EQ(ciclo, (QStringList{"abuscar", "BtnBusca", "StringGrid1", "BtnAceptar", "BtnCancelar"}));
        Pulsar(d, "BtnCancelar");
    });
    plat::execModal(&cnae);
}
