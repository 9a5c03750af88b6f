// The amount rule in a row editor's amount field: every case of the rule typed into "Import sense
// IVA (€)" of the other-expenses editor and left with Tab, read as the field keeps it or refused
// with the amount message and kept as typed, selected.
#include "CasosImporte.h"
#include "PropietarioPrueba.h"
#include "TestSupport.h"
#include "subforms/UGridAltres.h"

using namespace testing_support;
using namespace editores_prueba;

TEST(ImportesEditor, AnAmountFieldOfARowEditorReadsTheRuleOfEveryAmountField) {
    TempProgramFolder carpeta;
    carpeta.copyFromBuild("libDravik.so");
    TPropietarioPrueba form;
    TStringAlignGrid* dad = form.Tabla("dad", {"C0", "C1", "C2", "C3", "C4"});
    TFGridAltres editor(&form);
    ModalDriver modal;
    AbrirEditor(editor, dad, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridAltres*>(d);
        MessageRecorder rec;
        for (const casos_importe::TCaso& c : casos_importe::kCasos) {
            SCOPED_TRACE(c.Tecleado);
            const QString tecleado = QString::fromUtf8(c.Tecleado);
            e->Importenoiva->setFocus(Qt::TabFocusReason);
            e->Importenoiva->clear();
            casos_importe::Teclear(e->Importenoiva, tecleado);
            ASSERT_EQ(e->Importenoiva->text(), tecleado);
            rec.clear();
            if (!c.Queda) rec.answer(plat::MsgResult::Ok);
            QTest::keyClick(e->Importenoiva, Qt::Key_Tab);
            if (c.Queda) {
                EXPECT_TRUE(rec.texts().isEmpty());
                EXPECT_EQ(e->Importenoiva->text(), QString::fromUtf8(c.Queda));
                EXPECT_NE(Foco(), e->Importenoiva);
            } else {
                EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(casos_importe::kMensaje)});
                EXPECT_EQ(e->Importenoiva->text(), tecleado);
                EXPECT_EQ(Foco(), e->Importenoiva);
                EXPECT_EQ(e->Importenoiva->selectedText(), tecleado);
            }
        }
        e->Importenoiva->clear();
        e->Cancelar->trigger();
    });
}

// A row whose amount does not read (a file edited by hand) opens as it is: entering the field
// shows an amount for editing without its thousands points, but a text that is no amount is left
// alone, and leaving the field refuses it instead of reading "1.2345" as 12.345.
TEST(ImportesEditor, EnteringAFieldWhoseAmountDoesNotReadLeavesItAsItIs) {
    TempProgramFolder carpeta;
    carpeta.copyFromBuild("libDravik.so");
    TPropietarioPrueba form;
    TStringAlignGrid* dad = form.Tabla("dad", {"C0", "C1", "C2", "C3", "C4"});
    TPropietarioPrueba::Llenar(dad, {{"Material", "S", "1", "1.2345", "1.234,50"}});
    dad->SetRow(1);
    TFGridAltres editor(&form);
    ModalDriver modal;
    AbrirEditor(editor, dad, 1, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridAltres*>(d);
        MessageRecorder rec;
        e->Importe->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(e->Importe->text(), QStringLiteral("1234,50"));
        e->Importenoiva->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(e->Importenoiva->text(), QStringLiteral("1.2345"));
        rec.answer(plat::MsgResult::Ok);
        QTest::keyClick(e->Importenoiva, Qt::Key_Tab);
        EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(casos_importe::kMensaje)});
        EXPECT_EQ(e->Importenoiva->text(), QStringLiteral("1.2345"));
        EXPECT_EQ(Foco(), e->Importenoiva);
        e->Importenoiva->clear();
        e->Cancelar->trigger();
    });
    EXPECT_EQ(dad->Rows(1).mid(0, 5), (QStringList{"Material", "S", "1", "1.2345", "1.234,50"}));
}
