// Values that do not read as a date or an amount (a refused value left in its field, a file edited
// by hand) in the application form: the check lists each as an error of its field, reachable from
// the error list, and the totals, the save and the draft go on without an error box.
#include "FormularioZEMVOPrueba.h"
#include "test_impresion_entorno.h"

#include "common/FicheroDatos.h"
#include "framework/PBEditEx.h"
#include "printout/UServiciosImpresion.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <algorithm>

using namespace zemvo_prueba;
using namespace testing_support;

namespace {

const QString kFecha = QStringLiteral("Ha de posar una data vàlida (dd/mm/aaaa) o (dd-mm-aaaa). Per exemple: 10/01/2005");
const QString kImporte =
    QStringLiteral("Ha d'introduir una quantitat positiva i com a màxim amb dos decimals. Per exemple: 12345,67");

struct ValoresRechazados : FormularioPrueba {
    EntornoImpresion entorno{QStringLiteral(ZERIVA_FAKE_JAVA)};
    TImpresionZERIVA impresion;
    TFZEMVO* f = nullptr;
    void SetUp() override {
        FormularioPrueba::SetUp();
        EntornoImpresion::CopiarConversor(carpeta);
        // As a file edited by hand leaves them: a date that does not exist, an amount with three
        // decimals, a count that is no number.
        Crear(QStringLiteral("prova"), {}, {},
              {{"dginiral", "31/02/2020"},
               {"dgfinral", "31/12/2021"},
               {"solimport", "12,345"},
               {"solinvpre", "1.000,00"},
               {"dadgnemp", "dos"}});
        f = Abrir(QStringLiteral("prova"));
        ASSERT_TRUE(f);
        // An activity whose end date is no date, and an equipment row whose amount is no amount.
        TStringAlignGrid* act = f->Grid(QStringLiteral("act"));
        act->SetRowCount(2);
        act->SetRows(1, {"1", "Disseny", "01/03/2020", "32/13/2020", "", "Dissenyar", "Prototip"});
        TStringAlignGrid* dmi = f->Grid(QStringLiteral("dmi"));
        dmi->SetRowCount(3);
        dmi->SetRows(1, {"Torn", "Tallers SA", "R", "1", "1", "deu", "", ""});
        dmi->SetRows(2, {"Fresa", "Tallers SA", "R", "1", "1", "100,00", "121,00", ""});
        // A shareholder whose share is no number: the 100 % rule adds it as none.
        f->Grid(QStringLiteral("GridCapital"))->SetRows(1, {"ALFA SA", "1,00", "1,00", "seixanta"});
        // A member of staff with yearly hours and hours in the activity: the printout's dedication
        // needs the project's duration, which a start date that is no date leaves empty.
        TStringAlignGrid* per = f->Grid(QStringLiteral("per"));
        per->SetRows(1, {"Anna", "Enginyera", "S", "1.720", "CV"});
        TStringAlignGrid* dpc = f->Grid(QStringLiteral("dpc"));
        dpc->SetRows(1, {"Anna", "Enginyera", "R", "1", "100", "20,00", "2.000,00"});
    }
    void TearDown() override {
        if (f) {
            // The refused date, where the test leaves the focus, is given up; the draft's
            // personnel pages leave the form changed, which the close need not keep.
            f->Edit(QStringLiteral("dginiral"))->clear();
            MessageRecorder rec(true);
            rec.answer(plat::MsgResult::No);
            Cerrar(f, rec);
        }
        FormularioPrueba::TearDown();
    }
    QAction* Accion(const char* nombre) const { return w->findChild<QAction*>(QString::fromLatin1(nombre)); }
    // The requested amount, typed with three decimals and left with Tab: refused with its message,
    // the text kept and the focus still in it. Null where it went otherwise.
    TPBEditEx* RechazarImporte(MessageRecorder& rec) {
        TPBEditEx* import = f->Edit(QStringLiteral("solimport"));
        f->MostrarControl(import);
        if (!QTest::qWaitFor([&] { return import->hasFocus(); }, 2000)) return nullptr;
        import->selectAll();
        QTest::keyClicks(import, QStringLiteral("1,234.567"));
        QTest::keyClick(import, Qt::Key_Tab);
        const bool rechazado =
            rec.texts() == QStringList{kImporte} && import->hasFocus() && import->text() == QLatin1String("1,234.567");
        rec.clear();
        return rechazado ? import : nullptr;
    }
    // The error list shows, holding the requested amount's row once.
    bool ListaElImporte() {
        const std::vector<Fila> filas = Filas();
        return std::count(filas.begin(), filas.end(),
                          Fila{"El valor del camp \"import sol·licitat\" no és vàlid. " + kImporte, "solimport", -1}) == 1 &&
               w->ListaErrores()->GetFormVisible();
    }
};

}  // namespace

TEST_F(ValoresRechazados, TheCheckListsEachValueThatDoesNotReadUnderItsFieldAndTheCommandsGoOn) {
    MessageRecorder rec;  // no box at all: neither a conversion error nor anything else
    Accion("Validar")->trigger();
    const std::vector<Fila> filas = Filas();
    const std::vector<Fila> esperadas = {
        {"El valor del camp \"import sol·licitat\" no és vàlid. " + kImporte, "solimport", -1},
        {"El valor del camp \"nombre d'empreses participants\" no és vàlid. Ha d'introduir un nombre enter. Per exemple: 123",
         "dadgnemp", -1},
        {"El valor del camp \"data d'inici del projecte\" no és vàlid. " + kFecha, "dginiral", -1},
        {"La data d'acabament de l'activitat 1 no és vàlida.", "act", 1},
        {"El valor \"deu\" de la fila 1 no és vàlid. " + kImporte, "dmi", 1},
        {"El valor \"seixanta\" de la fila 1 no és vàlid. El percentatge ha d'estar entre 0 i 100. Per exemple: 54,61",
         "GridCapital", 1},
    };
    for (const Fila& e : esperadas) EXPECT_EQ(std::count(filas.begin(), filas.end(), e), 1) << e;
    // The rest of the check ran: the required fields are listed after them.
    EXPECT_NE(std::find_if(filas.begin(), filas.end(), [](const Fila& x) { return x.control == "bt_ruta"; }), filas.end());

    // The totals read what reads and leave the rest out.
    f->TotalesSolicitante();
    EXPECT_EQ(f->Edit(QStringLiteral("adqtotalsol"))->text(), QStringLiteral("100,00"));
    // Saved as they stand: never rounded, cut or read another way.
    Accion("Guardar")->trigger();
    EXPECT_TRUE(f->SolicitudSinCambios());
    const QString guardado = LeerDocumentoCifrado(RutaFicheroSolicitud(QStringLiteral("prova"))).toString();
    EXPECT_TRUE(guardado.contains(QStringLiteral("12,345")));
    EXPECT_TRUE(guardado.contains(QStringLiteral("31/02/2020")));
    // The draft is printed.
    Accion("Borrador")->trigger();
    EXPECT_EQ(entorno.abiertos, QStringList{carpeta.file(QStringLiteral("PDF/Esborrany_prova.pdf"))});
    // The send stops at the check, which lists them again, before any request.
    Accion("Action2")->trigger();
    const std::vector<Fila> otraVez = Filas();
    EXPECT_EQ(std::count(otraVez.begin(), otraVez.end(), esperadas[2]), 1);
    EXPECT_TRUE(w->ListaErrores()->GetFormVisible());
    for (const auto& m : rec.shown()) ADD_FAILURE() << m.text.toStdString();

    // Enter on a row of the list goes to its field, with its page in front.
    TStringAlignGrid* lista = w->ListaErrores()->grid();
    int fila = -1;
    for (int i = 0; i < lista->RowCount() && fila < 0; ++i)
        if (lista->Cells(1, i) == QLatin1String("dginiral")) fila = i;
    ASSERT_GE(fila, 0);
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_TRUE(lista->isVisible());
    lista->setFocus();
    lista->SetRow(fila);
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), f->Edit(QStringLiteral("dginiral")));
    EXPECT_TRUE(f->Edit(QStringLiteral("dginiral"))->isVisible());
}

// The focus still in the field that refused what was typed: the field says so once more as it is
// left, and the command goes on: the check lists the field, the save keeps what was typed.
TEST_F(ValoresRechazados, ACommandGivenWithTheFocusInARefusedFieldGoesOn) {
    MessageRecorder rec(true);
    TPBEditEx* import = RechazarImporte(rec);
    ASSERT_TRUE(import);

    Accion("Validar")->trigger();
    EXPECT_EQ(rec.texts(), QStringList{kImporte});
    EXPECT_TRUE(ListaElImporte());

    Accion("Guardar")->trigger();
    EXPECT_TRUE(
        LeerDocumentoCifrado(RutaFicheroSolicitud(QStringLiteral("prova"))).toString().contains(QStringLiteral("1,234.567")));
    EXPECT_EQ(import->text(), QStringLiteral("1,234.567"));
    import->clear();  // for the close that ends the test
}

// The menus by keyboard from the field that refused what was typed: Alt and the menu's letter open
// the menu without a word from the field, and the command chosen from it leaves the field and goes on.
TEST_F(ValoresRechazados, AMenuOpensByKeyboardFromARefusedFieldAndItsCommandGoesOn) {
    MessageRecorder rec(true);
    TPBEditEx* import = RechazarImporte(rec);
    ASSERT_TRUE(import);

    QTest::keyClick(import, Qt::Key_S, Qt::AltModifier);
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 2000));
    EXPECT_TRUE(rec.texts().isEmpty());
    QTest::keyClick(menu, Qt::Key_V);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.texts().isEmpty(); }, 2000));
    EXPECT_EQ(rec.texts(), QStringList{kImporte});
    EXPECT_TRUE(ListaElImporte());
    EXPECT_EQ(import->text(), QStringLiteral("1,234.567"));
    import->clear();  // for the close that ends the test
}
