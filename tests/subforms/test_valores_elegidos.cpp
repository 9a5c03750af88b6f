// Values chosen in a picker reach the field, and the annex, exactly as the list has them; an older
// annex whose picked values carry a trailing blank reads as the list's own values.
#include "ListasPrueba.h"
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "framework/PBEditEx.h"
#include "framework/Uoperaciones_grids.h"
#include "platform/ModalForms.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/ReglasFrame.h"
#include "subforms/UCnae.h"
#include "subforms/UFrame_empresas.h"
#include "subforms/UListadosInicio.h"
#include "subforms/UMeses.h"

#include <QAbstractButton>
#include <QApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace listas_prueba;

namespace {

// Runs the month and code pickers, the company frame and the annex field collection together. The
// fixture writes small lists into a temporary program folder, gives the frame an owner that does
// little more than empty grids, and shows it; the lists must be on disk and the owner set before a
// picker opens. One test then follows values from picker to edit to saved field, the other from
// saved field to edit. Both work on the fields of one annex added to a document in memory.
class Propietario : public IPropietarioFrameEmpresas {
public:
    void LimpiarGrid(TStringAlignGrid* grid) override { VaciarGrid(grid); }
    bool CargandoParticipante() const override { return false; }
    void TotalesParticipante() override {}
    void ResumenActividades() override {}
};

// The value a save writes for the field, or a null text when it writes none.
QString ValorGuardado(const TXMLCamposType& campos, const QString& nombre) {
    // The first field of that name wins. A null QString compares equal to an empty one, so an
    // equality check alone can't tell a missing field from an empty one.
    for (int i = 0; i < campos.Count(); ++i)
        if (campos.Get_Campo(i).Get_Nombre() == nombre) return campos.Get_Campo(i).Get_Valor();
    return {};
}

class ValoresElegidos : public ::testing::Test {
protected:
    // The members already exist when this body runs, so the frame is built before the lists are
    // written. EXPECT is used because the fatal ASSERT macros can't be used in a constructor.
    ValoresElegidos() {
        carpeta.copyFromBuild(QStringLiteral("libDravik.so"));
        EscribirListado(carpeta, QStringLiteral("mesos"),
                        Lineas({"Codi\tMes", "01\tGener", "02\tFebrer", QString::fromUtf8("03\tMarç"), "fi"}));
        EscribirListado(carpeta, QStringLiteral("cnae"),
                        Lineas({"Codi\tActivitat", QString::fromUtf8("2620\tFabricació d'ordinadors"),
                                QString::fromUtf8("6201\tProgramació informàtica")}));
        CargarListado(ListaCNAE, QStringLiteral("cnae"));
        frame.SetPropietario(&propietario);
        frame.resize(1300, 900);
        frame.show();
        // The tests below move the focus and send keys, which needs an active window; without the
        // wait, focus changes could come too late.
        QApplication::setActiveWindow(&frame);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    TPBEditEx* e(const char* n) { return frame.Edit(QString::fromLatin1(n)); }

    // Declared first, so it is destroyed last and the folder outlives the frame.
    TempProgramFolder carpeta;
    Propietario propietario;
    TFrame_empresas frame;
    QDomDocument doc = DocumentoVacio();
    // Must follow doc, which its initializer uses. The annex is added to that same tree, so fields
    // written through campos land in doc.
    TXMLCamposType campos = GetSolicitud(doc).Get_Datos().Get_Anexos().Add().Get_Datos_anexo().Get_Campos();
};

TEST_F(ValoresElegidos, AMonthAndACodeAreWrittenWithoutTheListsTrailingBlank) {
    ModalDriver md;
    // Steps are used in the order they are queued, so the month picker's must come before the code
    // picker's. They have to be queued before the clicks, which open the dialogs.
    md.then([](QDialog* d) {
        auto* m = qobject_cast<TFMeses*>(d);
        ASSERT_NE(m, nullptr);
        // The grid starts on Gener: two steps down pass Febrer and reach Març.
        QTest::keyClick(m->StringGrid1, Qt::Key_Down);
        QTest::keyClick(m->StringGrid1, Qt::Key_Down);
        QTest::keyClick(m->StringGrid1, Qt::Key_Return);
    });
    md.then([](QDialog* d) {
        auto* p = qobject_cast<TFCnae*>(d);
        ASSERT_NE(p, nullptr);
        // One step down goes from 2620 to 6201.
        QTest::keyClick(p->StringGrid1, Qt::Key_Down);
        QTest::keyClick(p->StringGrid1, Qt::Key_Return);
    });
    frame.Reglas().BitBtnMes2Click();
    frame.Reglas().SeleccionarCodigo(false, QStringLiteral("fitxempcnae"), true);
    // An ASSERT inside a step leaves just that lambda, so the count confirms that both dialogs did
    // open.
    EXPECT_EQ(md.count(), 2);
    EXPECT_EQ(e("fmesf")->text(), QString::fromUtf8("Març"));
    EXPECT_EQ(e("fitxempcnae")->text(), QStringLiteral("6201"));

    frame.GuardarCampos(campos, true);
    EXPECT_EQ(ValorGuardado(campos, QStringLiteral("fmesf")), QString::fromUtf8("Març"));
    EXPECT_EQ(ValorGuardado(campos, QStringLiteral("fitxempcnae")), QStringLiteral("6201"));
}

TEST_F(ValoresElegidos, AnOlderAnnexsPaddedPickedValuesReadAsTheListsOwn) {
    const QList<std::pair<QString, QString>> antiguos = {
        {QStringLiteral("fmesf"), QString::fromUtf8("Març ")},
        {QStringLiteral("fitxempcnae"), QStringLiteral("6201 ")},
        // A typed field keeps its text exactly, blanks included.
        {QStringLiteral("fitxempnom"), QStringLiteral("Empresa SL ")},
    };
    for (const auto& [nombre, valor] : antiguos) {
        const TXMLCampoType c = campos.Add();
        c.Set_Nombre(nombre);
        c.Set_Valor(valor);
    }
    frame.CargarCampos(campos);
    EXPECT_EQ(e("fmesf")->text(), QString::fromUtf8("Març"));
    EXPECT_EQ(e("fitxempcnae")->text(), QStringLiteral("6201"));
    EXPECT_EQ(e("fitxempnom")->text(), QStringLiteral("Empresa SL "));
    // The month picked in an older annex still passes the day check against its month.
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    // The day is checked when the focus leaves it. March has 31 days, so no message may appear; a
    // month still carrying its blank might not be recognised.
    e("fdiaf")->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e("fdiaf"), QStringLiteral("31"));
    e("fitxempnom")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(rec.texts(), QStringList{});
    // Cleared first, or the new keys would be added to the 31 already there.
    e("fdiaf")->clear();
    e("fmesf")->setText(QStringLiteral("Febrer"));
    e("fdiaf")->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e("fdiaf"), QStringLiteral("30"));
    e("fitxempnom")->setFocus(Qt::TabFocusReason);
    // The recorder keeps its texts from the first check on, so a single entry also shows that 31
    // March raised nothing.
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("La data no és vàlida")});
}

}  // namespace
