// The month and year picker, the town lookup and the town picker.
#include "ListasPrueba.h"
#include "TestSupport.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UMeses.h"
#include "subforms/Upobl.h"

#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace listas_prueba;

namespace {
// Plays the user in front of the month, year and town pickers. The tests write list files into a
// temporary folder and, where a dialog is expected, queue steps in a ModalDriver before opening
// it, because opening blocks until it closes; the steps are used up in order, one per dialog
// shown. Results come back in the picker's fields or in BuscarMunicipio's reference parameters.
// CoincidenciasCP and the picker Fpobl are globals that outlast a lookup, so what one lookup
// leaves for the next is checked too.
void Pulsar(QDialog* d, const char* boton) {
    auto* b = d->findChild<QToolButton*>(boton);
    ASSERT_NE(b, nullptr) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
}

// The final empty text stands for the last line that the picker drops; without it December would
// be lost. Fourteen lines thus give 13 grid rows, the heading and twelve months.
const QStringList kMesos = {"Codi\tMes",   "01\tGener",    "02\tFebrer",   "03\tMarç",  "04\tAbril",
                            "05\tMaig",    "06\tJuny",     "07\tJuliol",   "08\tAgost", "09\tSetembre",
                            "10\tOctubre", "11\tNovembre", "12\tDesembre", ""};
}  // namespace

TEST(TFMeses, FebruaryComesBackWithoutTheGridsTrailingBlank) {
    TempProgramFolder carpeta;
    EscribirListado(carpeta, "mesos", Lineas(kMesos));
    TFMeses picker;
    picker.cargarDatosMeses();
    EXPECT_EQ(picker.windowTitle(), "Mesos");
    EXPECT_EQ(picker.StringGrid1->Cells(0, 0), "Mesos");
    ASSERT_EQ(picker.StringGrid1->RowCount(), 13);  // the trailing line is no month
    // The grid turns the file's order round: the description is in column 0 and the code in column
    // 1.
    EXPECT_EQ(picker.StringGrid1->Cells(0, 3), QStringLiteral("Març "));
    EXPECT_EQ(picker.StringGrid1->Cells(1, 3), "03 ");
    EXPECT_EQ(picker.StringGrid1->Cells(0, 12), "Desembre ");
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        // The picker opens on row 1, so one Down reaches February.
        QTest::keyClick(picker.StringGrid1, Qt::Key_Down);
        Pulsar(d, "BtnAceptar");
    });
    EXPECT_EQ(plat::execModal(&picker), QDialog::Accepted);
    EXPECT_EQ(picker.Nombre, "Febrer");
    EXPECT_EQ(picker.Codigo, "02");
    EXPECT_EQ(FicherosDeListados(carpeta), QStringList{"mesos.bd"});
}

TEST(TFMeses, YearsCancelAndTheShortList) {
    TempProgramFolder carpeta;
    EscribirListado(carpeta, "anys", Lineas({"Codi\tAny", "1\t2018", "2\t2019", "fi"}));
    EscribirListado(carpeta, "mesos", Lineas({"Codi\tMes", "01\tGener"}));
    TFMeses anys;
    anys.cargarDatosAnys();
    anys.resize(anys.width(), 114);
    EXPECT_EQ(anys.windowTitle(), "Anys");
    EXPECT_EQ(anys.StringGrid1->Cells(0, 0), "Anys");
    EXPECT_EQ(anys.StringGrid1->RowCount(), 3);
    // One step for each of the three openings below. The Down before the cancel is not undone, so
    // Enter in the third opening, with no further move, accepts row 2, which is 2019.
    ModalDriver driver;
    driver.then([&](QDialog*) { QTest::keyClick(anys.StringGrid1, Qt::Key_Escape); });
    driver.then([&](QDialog* d) {
        QTest::keyClick(anys.StringGrid1, Qt::Key_Down);
        Pulsar(d, "BtnCancelar");
    });
    driver.then([&](QDialog*) { QTest::keyClick(anys.StringGrid1, Qt::Key_Return); });
    EXPECT_EQ(plat::execModal(&anys), QDialog::Rejected);
    EXPECT_EQ(plat::execModal(&anys), QDialog::Rejected);
    EXPECT_TRUE(anys.Nombre.isEmpty());
    EXPECT_EQ(plat::execModal(&anys), QDialog::Accepted);
    EXPECT_EQ(anys.Nombre, "2019");

    // The heading and one further line: no row to choose.
    TFMeses mesos;
    mesos.cargarDatosMeses();
    // A list without entries still leaves one data row, with empty cells. Enter on it must not
    // accept, or the caller would get a month without name or code.
    EXPECT_EQ(mesos.StringGrid1->RowCount(), 2);
    EXPECT_EQ(mesos.StringGrid1->Cells(0, 1), "");
    driver.then([&](QDialog* d) {
        QTest::keyClick(mesos.StringGrid1, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
    });
    EXPECT_EQ(plat::execModal(&mesos), QDialog::Rejected);
}

namespace {
class BuscarMunicipioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Code 25794 comes three times, which is what brings up the picker. The order counts:
        // Adrall, Barcelonina and Baró become rows 1 to 3, so "bar" meets Barcelonina first.
        EscribirListado(
            carpeta, "cp",
            Lineas({"CP\tMunicipi\tComarca", "8001\tBarcelona\tBarcelonès", "08172\tSant Cugat del Vallès\tVallès Occidental",
                    "17300\tBlanes\tSelva", "25794\tAdrall\tAlt Urgell", "25794\tBarcelonina\tAlt Urgell",
                    "25794\tBaró\tAlt Urgell", "43001\tTarragona\tTarragonès"}));
    }
    // A member, so it exists before SetUp writes into it and lasts until after the test body has
    // run.
    TempProgramFolder carpeta;
};
}  // namespace

TEST_F(BuscarMunicipioTest, NoneOrOneMatchAnswersWithoutThePicker) {
    ModalDriver driver;  // no dialog may be shown
    struct Caso {
        QString cp;
        int coincidencias;
        QString municipio, comarca;
    };
    const Caso casos[] = {
        {"08001", 1, "Barcelona", QStringLiteral("Barcelonès")},  // written with 4 digits in the list
        {"17300", 1, "Blanes", "Selva"},
        {"08999", 0, "abans", "abans"},  // left as passed
        {"43001", 0, "abans", "abans"},  // the list's last line is read by no lookup
    };
    for (const Caso& c : casos) {
        QString municipio = "abans", comarca = "abans";
        // True also when nothing matches: false is what a cancelled picker or an unreadable list
        // gives. A caller tells no match from one match by CoincidenciasCP.
        EXPECT_TRUE(BuscarMunicipio(c.cp, municipio, comarca));
        EXPECT_EQ(CoincidenciasCP, c.coincidencias) << c.cp.toStdString();
        EXPECT_EQ(municipio, c.municipio);
        EXPECT_EQ(comarca, c.comarca);
    }
    EXPECT_EQ(driver.count(), 0);
    EXPECT_EQ(FicherosDeListados(carpeta), QStringList{"cp.bd"});
}

TEST_F(BuscarMunicipioTest, SeveralMatchesAreChosenInThePickerAndCancelWritesNothing) {
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        EXPECT_EQ(d, Fpobl);
        EXPECT_EQ(d->windowTitle(), "Municipis");
        ASSERT_EQ(Fpobl->StringGrid1->RowCount(), 4);
        EXPECT_EQ(Fpobl->StringGrid1->Cells(1, 0), "Municipis");
        EXPECT_EQ(Fpobl->StringGrid1->Cells(0, 1), "25794");
        // Typing selects the first town that begins with the text, in any case.
        QTest::keyClicks(Fpobl->Edit1, "bar");
        EXPECT_EQ(Fpobl->StringGrid1->Row(), 2);
        QTest::keyClick(Fpobl->Edit1, Qt::Key_Backspace);
        QTest::keyClick(Fpobl->Edit1, Qt::Key_Backspace);
        // Two backspaces leave "b", so the field now reads "bARó". The ASCII letters fold and the
        // "ó" is equal as it stands, which picks Baró in row 3.
        Fpobl->Edit1->insert(QStringLiteral("ARó"));
        EXPECT_EQ(Fpobl->StringGrid1->Row(), 3);
        // Only ASCII letters match in either case: "Ó" is not "ó", and the selection stays.
        Fpobl->Edit1->clear();
        QTest::keyClicks(Fpobl->Edit1, "ADRALL");
        EXPECT_EQ(Fpobl->StringGrid1->Row(), 1);
        QTest::keyClicks(Fpobl->Edit1, "X");  // a longer text than any town name: no match
        EXPECT_EQ(Fpobl->StringGrid1->Row(), 1);
        Fpobl->Edit1->setText(QStringLiteral("BARÓ"));
        EXPECT_EQ(Fpobl->StringGrid1->Row(), 1);
        Fpobl->Edit1->setText(QStringLiteral("Baró de Maials"));  // begins with the whole town name
        EXPECT_EQ(Fpobl->StringGrid1->Row(), 3);
        // The second row.
        QTest::keyClick(Fpobl->StringGrid1, Qt::Key_Up);
        EXPECT_EQ(Fpobl->StringGrid1->Row(), 2);
        Pulsar(d, "BtnAceptar");
    });
    QString municipio, comarca;
    EXPECT_TRUE(BuscarMunicipio("25794", municipio, comarca));
    EXPECT_EQ(CoincidenciasCP, 3);
    EXPECT_EQ(municipio, "Barcelonina");
    EXPECT_EQ(comarca, "Alt Urgell");
    EXPECT_TRUE(Fpobl->Edit1->text().isEmpty());

    // The picker is reused; cancelling the next lookup must not hand back the earlier choice.
    TFpobl* mismo = Fpobl;
    driver.then([&](QDialog* d) {
        // The last choice was Barcelonina; it has to be gone by the time the dialog is shown.
        EXPECT_TRUE(Fpobl->Municipio.isEmpty());
        Pulsar(d, "BtnCancelar");
    });
    // Closing the window counts as a cancel too, so the second lookup also returns false.
    driver.then([&](QDialog* d) { d->close(); });
    QString m2 = "Blanes", c2 = "Selva";
    EXPECT_FALSE(BuscarMunicipio("25794", m2, c2));
    EXPECT_FALSE(BuscarMunicipio("25794", m2, c2));
    EXPECT_EQ(Fpobl, mismo);
    EXPECT_EQ(m2, "Blanes");
    EXPECT_EQ(c2, "Selva");
    EXPECT_EQ(driver.count(), 3);
    EXPECT_EQ(FicherosDeListados(carpeta), QStringList{"cp.bd"});
}

TEST_F(BuscarMunicipioTest, DoubleClickOrEnterAccepts) {
    ModalDriver driver;
    driver.then([&](QDialog*) {
        QTest::keyClick(Fpobl->StringGrid1, Qt::Key_Down);
        QTest::keyClick(Fpobl->StringGrid1, Qt::Key_Down);
        QTest::keyClick(Fpobl->StringGrid1, Qt::Key_Return);
    });
    // No key is pressed here, so Adrall shows that the reused picker opens on row 1 again and not
    // on Baró, chosen just before.
    driver.then([&](QDialog*) { QTest::mouseDClick(Fpobl->Edit1, Qt::LeftButton); });
    QString m, c;
    EXPECT_TRUE(BuscarMunicipio("25794", m, c));
    EXPECT_EQ(m, QStringLiteral("Baró"));
    EXPECT_TRUE(BuscarMunicipio("25794", m, c));
    EXPECT_EQ(m, "Adrall");
}

TEST(BuscarMunicipio, AnUnreadableListShowsTheFileErrorAndWritesNothing) {
    // A plain TEST instead of the fixture, whose SetUp would write the cp list that has to be
    // missing here.
    TempProgramFolder carpeta;
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    QString m = "x", c = "y";
    EXPECT_FALSE(BuscarMunicipio("08001", m, c));
    EXPECT_EQ(CoincidenciasCP, 0);
    EXPECT_EQ(m, "x");
    EXPECT_EQ(rec.texts(),
              QStringList{QStringLiteral("No es pot obrir el fitxer \"%1\".").arg(carpeta.file("Llistats/cp.bd"))});
}
