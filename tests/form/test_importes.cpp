// The amount rule as the user meets it in the application form: typed into "Import sol·licitat (€)"
// and left with Tab, each case of the rule either read and shown as the field keeps it, or refused
// with the amount message and kept as typed, selected, for the user to correct.
#include "CasosImporte.h"
#include "FormularioZEMVOPrueba.h"

#include "framework/PBEditEx.h"

using namespace zemvo_prueba;
using namespace testing_support;

namespace {

struct Importes : FormularioPrueba {
    TFZEMVO* f = nullptr;
    void SetUp() override {
        FormularioPrueba::SetUp();
        carpeta.copyFromBuild(QStringLiteral("Ajuda/ajuda12.rvf"));
        Crear(QStringLiteral("prova"));
        f = Abrir(QStringLiteral("prova"));
        ASSERT_TRUE(f);
    }
    void TearDown() override {
        if (f) {
            MessageRecorder rec(true);
            Cerrar(f, rec);
        }
        FormularioPrueba::TearDown();
    }
};

}  // namespace

TEST_F(Importes, TheRequestedAmountReadsEveryCaseOfTheRuleOrRefusesItAsTyped) {
    TPBEditEx* imp = f->Edit(QStringLiteral("solimport"));
    ASSERT_TRUE(imp);
    f->MostrarControl(imp);
    ZTRY_VERIFY(imp->hasFocus());
    MessageRecorder rec;
    for (const casos_importe::TCaso& c : casos_importe::kCasos) {
        SCOPED_TRACE(c.Tecleado);
        const QString tecleado = QString::fromUtf8(c.Tecleado);
        imp->selectAll();
        QTest::keyClick(imp, Qt::Key_Delete);
        casos_importe::Teclear(imp, tecleado);
        ASSERT_EQ(imp->text(), tecleado);
        rec.clear();
        if (!c.Queda) rec.answer(plat::MsgResult::Ok);
        QTest::keyClick(imp, Qt::Key_Tab);
        if (c.Queda) {
            EXPECT_TRUE(rec.texts().isEmpty());
            EXPECT_EQ(imp->text(), QString::fromUtf8(c.Queda));
            EXPECT_FALSE(imp->hasFocus());
            // Back into the field, as the user comes back to type the next amount.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            ASSERT_TRUE(imp->hasFocus());
        } else {
            EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(casos_importe::kMensaje)});
            EXPECT_EQ(imp->text(), tecleado);
            EXPECT_TRUE(imp->hasFocus());
            EXPECT_EQ(imp->selectedText(), tecleado);
        }
    }
    imp->clear();
}
