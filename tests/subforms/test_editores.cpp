// The row-editor protocol, driven through the entities editor: modes, ids, required fields, keys,
// cancel, the entity-type picker and a grid that refuses the row.
#include "PropietarioPrueba.h"
#include "TestSupport.h"
#include "framework/Uoperaciones_grids.h"
#include "subforms/UEditoresFila.h"
#include "subforms/UFseleccion.h"
#include "subforms/UGridEntidad.h"
#include "subforms/UGridMembres.h"
#include "subforms/UListados.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace editores_prueba;

namespace {

// Drives the row editors as a user would, with keys and clicks, and checks what lands in a grid.
// Each test that opens an editor hands AbrirEditor a grid, a mode (0 adds, 1 edits the current
// row) and a lambda that works in the open dialog; the grid is checked again after it closes. A
// picker opened from inside the editor needs its own handler, queued with modal.then before the
// key or click that opens it. Grids have their heading in row 0, and an entity's id sits in the
// column after the four titled ones.
const QStringList kTitulosAep{"Nom", "Localitat", "Tipus", "Universitat"};

// The entity editor whose grid refuses every row.
class EntidadSinEscritura : public TFGridEntidad {
protected:
    // True here means failure: nothing is written, and the test that uses this class expects the
    // error box. An override must not return true for a row it has stored.
    bool EscribirFila() override { return true; }
};

}  // namespace

// One dialog adds two rows in turn, since an accept in add mode empties the fields and stays open.
// The steps build on each other: the second id and the row counts assume what the first accept
// left behind.
TEST(EditorFila, AddModeWritesRowsWithIdsAndStaysOpenWithEmptyFields) {
    TempProgramFolder carpeta;
    // The type picker reads this list from the program folder; without it no picker opens, and the
    // handlers queued below would never meet their dialog.
    carpeta.copyFromBuild("Llistats/TipoEmpresa.bd");
    TPropietarioPrueba form;
    TStringAlignGrid* aep = form.Tabla("aep", kTitulosAep);
    MessageRecorder mensajes(true);
    ModalDriver modal;
    TFGridEntidad editor(&form);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Entitats"));

    // The lambda runs while the dialog is open, so focus and visibility have to be checked inside
    // it; r is known once the dialog has closed.
    const int r = AbrirEditor(editor, aep, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridEntidad*>(d);
        EXPECT_EQ(e->Aceptar->text(), QStringLiteral("Afegir"));
        EXPECT_EQ(Foco(), e->Persona);
        Teclear(e->Persona, "Universitat x");
        // The name field turns what is typed into capitals, so the stored row has them too.
        EXPECT_EQ(e->Persona->text(), QStringLiteral("UNIVERSITAT X"));
        QTest::keyClick(e->Persona, Qt::Key_Tab);
        EXPECT_EQ(Foco(), e->localitat);
        QTest::keyClicks(e->localitat, "Girona");
        QTest::keyClick(e->localitat, Qt::Key_Tab);
        // The read-only type field is passed through like the others; its button opens the list
        // on Enter.
        EXPECT_EQ(Foco(), e->dadesempresa);
        QTest::keyClicks(e->dadesempresa, "x");
        // The x typed into the read-only field must leave it empty; Enter then moves on to the
        // button instead of accepting the row.
        EXPECT_EQ(e->dadesempresa->text(), QString());
        QTest::keyClick(e->dadesempresa, Qt::Key_Return);
        EXPECT_EQ(Foco(), e->BitBtndadesempresa);
        // Queued first, because the key that opens the picker does not return until the picker has
        // closed.
        modal.then([](QDialog* s) {
            auto* sel = qobject_cast<TFseleccion*>(s);
            ASSERT_TRUE(sel);
            EXPECT_EQ(sel->height(), 500);
            // Row 0 is the heading, so row 2 is the second type in the list.
            sel->StringGrid1->SetRow(2);
            sel->aceptar->trigger();
        });
        QTest::keyClick(e->BitBtndadesempresa, Qt::Key_Return);
        Activar(e);  // a window manager gives the editor its activation back
        EXPECT_EQ(e->dadesempresa->text(), QStringLiteral("Societat de responsabilitat limitada"));
        QTest::keyClick(e->BitBtndadesempresa, Qt::Key_Tab);
        QTest::keyClicks(e->universitat, "UdG");
        QTest::keyClick(e->universitat, Qt::Key_Return);  // Enter in the last field accepts

        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(aep->RowCount(), 2);
        // The fifth value is the id, which has no title: an empty grid gives 1.
        EXPECT_EQ(aep->Rows(1), (QStringList{"UNIVERSITAT X", "Girona", "Societat de responsabilitat limitada", "UdG", "1"}));
        // Cargo, which holds the id in edit mode, must be emptied with the rest; the next row gets
        // a new id, 2.
        for (TPBEditEx* c : {e->Persona, e->localitat, e->dadesempresa, e->universitat, e->Cargo})
            EXPECT_EQ(c->text(), QString()) << c->objectName().toStdString();
        EXPECT_TRUE(mensajes.texts().isEmpty());

        // A second accept finds the first required field empty.
        e->Aceptar->trigger();
        // One message, though the place and the type are empty as well: the check stops at the
        // first gap.
        EXPECT_EQ(mensajes.texts(), QStringList{CampoVacio("Nom")});
        EXPECT_EQ(Foco(), e->Persona);
        // An empty type names the type and focuses its button, not the read-only field.
        Teclear(e->Persona, "B");
        Teclear(e->localitat, "Vic");
        mensajes.clear();
        e->Aceptar->trigger();
        EXPECT_EQ(mensajes.texts(), QStringList{CampoVacio("Tipus entitat")});
        EXPECT_EQ(Foco(), e->BitBtndadesempresa);
        EXPECT_EQ(aep->RowCount(), 2);
        // The list opens on the field's value; the row accepted is the one the user chose.
        e->dadesempresa->setText("Societat cooperativa");
        modal.then([](QDialog* s) {
            auto* sel = static_cast<TFseleccion*>(s);
            // Societat cooperativa is the sixth type in the list file, so this number changes if
            // the list is reordered.
            EXPECT_EQ(sel->StringGrid1->Row(), 6);
            sel->StringGrid1->SetRow(1);
            sel->aceptar->trigger();
        });
        QTest::mouseClick(e->BitBtndadesempresa, Qt::LeftButton);
        Activar(e);
        // A real click on the tool button, where the accepts above use Enter or trigger the
        // action, so the link between button and action is covered too.
        QTest::mouseClick(e->ActionToolBar1->widgetForAction(e->Aceptar), Qt::LeftButton);
        EXPECT_EQ(aep->RowCount(), 3);
        // The university may stay empty: the row is accepted without it and takes id 2, one above
        // the highest.
        EXPECT_EQ(aep->Rows(2), (QStringList{"B", "Vic", "Societat anònima", "", "2"}));
        // Esc in a field cancels; the rows added stay.
        QTest::keyClick(e->Persona, Qt::Key_Escape);
    });
    // Rejected tells how the dialog closed, not whether rows were added; a caller that needs to
    // know must look at the grid.
    EXPECT_EQ(r, QDialog::Rejected);
    // The editor itself and its two pickers.
    EXPECT_EQ(modal.count(), 3);
    EXPECT_EQ(aep->RowCount(), 3);
    // No plain copy of the list was left behind.
    EXPECT_FALSE(QFile::exists(carpeta.file("Llistats/TipoEmpresa.xml")));
}

// Edit mode loads the current row, writes the fields back to that row and closes. The ids 4 and 9
// differ from the row numbers 1 and 2, so an id worked out anew from the position or from the
// highest id would show.
TEST(EditorFila, EditModeKeepsTheIdAndCloses) {
    TPropietarioPrueba form;
    TStringAlignGrid* aep = form.Tabla("aep", kTitulosAep);
    // A stored text longer than its field's maximum is loaded and written back whole.
    const QString llarga = QString("Universitat ").repeated(8);
    // Twelve characters eight times make 96. If the text were not over the limit, the test would
    // pass without proving anything.
    ASSERT_GT(llarga.size(), 80);
    TPropietarioPrueba::Llenar(aep, {{"A", "Reus", "Fundació", "", "4"}, {"B", "Vic", "Consorci", llarga, "9"}});
    // The row has to be current before the editor opens, as edit mode takes its row from the grid;
    // fila is then 2.
    aep->SetRow(2);
    MessageRecorder mensajes(true);
    ModalDriver modal;
    TFGridEntidad editor(&form);
    const int r = AbrirEditor(editor, aep, 1, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridEntidad*>(d);
        EXPECT_EQ(e->Aceptar->text(), QStringLiteral("Accepta"));
        EXPECT_EQ(e->fila, 2);
        EXPECT_EQ(e->Cargo->text(), QStringLiteral("9"));
        EXPECT_EQ(e->universitat->text(), llarga);
        // Typing stops at the maximum length.
        Teclear(e->localitat, QString(50, 'm'));
        // Of the 50 letters typed 43 stay. The limit holds for typing and not for loaded text, as
        // the university above shows.
        EXPECT_EQ(e->localitat->text(), QString(43, 'm'));
        e->localitat->clear();
        Teclear(e->localitat, "Manlleu");
        e->Aceptar->trigger();
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(r, QDialog::Accepted);
    // The place is the one value that changed; the long university is not cut and the id is still
    // 9.
    EXPECT_EQ(aep->Rows(2), (QStringList{"B", "Manlleu", "Consorci", llarga, "9"}));
    EXPECT_EQ(aep->Rows(1), (QStringList{"A", "Reus", "Fundació", "", "4"}));
}

TEST(EditorFila, NextIdSkipsWhatIsNoNumberAndReusesTheHighestDeleted) {
    TPropietarioPrueba form;
    TStringAlignGrid* aep = form.Tabla("aep", kTitulosAep);
    TFGridEntidad editor(&form);
    // SiguienteId reads the ids from the assigned grid, so the grid is given by hand while no
    // dialog is open.
    editor.AsignarGrid(aep);
    struct Caso {
        QStringList ids;
        QString siguiente;
    };
    // The next id is the highest number found plus one, with 0 as the floor. {2, x, empty} gives 3
    // because the last two are skipped; {-5, abc} gives 1, not -4; {7, 3} gives 8, as the order of
    // the rows does not matter.
    for (const Caso& c : {Caso{{}, "1"}, Caso{{"1", "2", "3"}, "4"}, Caso{{"2", "x", ""}, "3"}, Caso{{"-5", "abc"}, "1"},
                          Caso{{"7", "3"}, "8"}}) {
        VaciarGrid(aep);
        for (const QString& id : c.ids) AnyadirFilaGrid(aep, {"N", "L", "T", "", id});
        EXPECT_EQ(editor.SiguienteId(), c.siguiente) << c.ids.join(',').toStdString();
    }
    // Rows 1, 2, 3; the row with id 3 deleted: the next row added gets 3 again.
    VaciarGrid(aep);
    for (const QString id : {"1", "2", "3"}) AnyadirFilaGrid(aep, {"N" + id, "L", "T", "", id});
    // Ids 1 and 2 remain, so the next is 2 + 1 = 3: an id is unique among the rows present, not
    // over time.
    EliminarFilaGrid(aep, 3);
    ModalDriver modal;
    AbrirEditor(editor, aep, 0, modal, [](TFEditorFila* d) {
        auto* e = static_cast<TFGridEntidad*>(d);
        Teclear(e->Persona, "NOVA");
        Teclear(e->localitat, "Lleida");
        // Set from code, which the read-only field allows, so neither the picker nor its list file
        // is needed.
        e->dadesempresa->setText("Fundació");
        e->Aceptar->trigger();
        // Add mode stays open after an accept, so the dialog has to be closed here or AbrirEditor
        // would keep waiting.
        e->Cancelar->trigger();
    });
    EXPECT_EQ(aep->RowCount(), 4);
    // Cells takes the column first: column 4 holds the id, row 3 is the new row.
    EXPECT_EQ(aep->Cells(4, 3), QStringLiteral("3"));
}

// An accept writes its row to the grid at once, so neither way of leaving undoes it. The first
// pass leaves by the Cancel button, the second by closing the window.
TEST(EditorFila, CancelAndTheCloseBoxKeepTheRowsAdded) {
    TPropietarioPrueba form;
    TStringAlignGrid* aep = form.Tabla("aep", kTitulosAep);
    for (const bool caja : {false, true}) {
        // Empties the grid for the second pass, which would otherwise go on from id 4 and end with
        // a row count of 7.
        VaciarGrid(aep);
        TFGridEntidad editor(&form);
        ModalDriver modal;
        const int r = AbrirEditor(editor, aep, 0, modal, [caja](TFEditorFila* d) {
            auto* e = static_cast<TFGridEntidad*>(d);
            for (const QString n : {"U", "D", "T"}) {
                Teclear(e->Persona, n);
                Teclear(e->localitat, "Tarragona");
                e->dadesempresa->setText("Fundació");
                e->Aceptar->trigger();
            }
            if (caja) e->close();
            else QTest::mouseClick(e->ActionToolBar2->widgetForAction(e->Cancelar), Qt::LeftButton);
        });
        EXPECT_EQ(r, QDialog::Rejected);
        EXPECT_EQ(aep->RowCount(), 4) << caja;
        EXPECT_EQ(aep->Cells(0, 3), QStringLiteral("T"));
        EXPECT_EQ(aep->Cells(4, 3), QStringLiteral("3"));
    }
}

TEST(EditorFila, EnterOnTheDialogIsTheDefaultButtonAndEscCancels) {
    TPropietarioPrueba form;
    TStringAlignGrid* aep = form.Tabla("aep", kTitulosAep);
    TFGridEntidad editor(&form);
    ModalDriver modal;
    MessageRecorder mensajes(true);
    const int r = AbrirEditor(editor, aep, 0, modal, [&](TFEditorFila* d) {
        auto* e = static_cast<TFGridEntidad*>(d);
        // Qt makes the push buttons of a dialog autoDefault unless told otherwise, and Enter would
        // then press the picker button instead of accepting the row. A button added to an editor
        // needs this switched off too.
        for (QPushButton* b : e->findChildren<QPushButton*>()) {
            EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
            EXPECT_FALSE(b->isDefault());
        }
        // Enter on the dialog itself is Afegir, which finds the name empty; the dialog stays.
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(mensajes.texts(), QStringList{CampoVacio("Nom")});
        // Esc on the picker button cancels.
        e->BitBtndadesempresa->setFocus();
        QTest::keyClick(e->BitBtndadesempresa, Qt::Key_Escape);
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(r, QDialog::Rejected);
    EXPECT_TRUE(GridVacio(aep));
}

// In both modes a failed write must show that mode's error box, keep the dialog open with its
// fields, and leave the grid as it was.
TEST(EditorFila, AGridThatRefusesTheRowIsReportedAndTheTypedFieldsStay) {
    TPropietarioPrueba form;
    TStringAlignGrid* aep = form.Tabla("aep", kTitulosAep);
    TPropietarioPrueba::Llenar(aep, {{"A", "Reus", "Fundació", "", "4"}});
    for (const int modo : {0, 1}) {
        EntidadSinEscritura editor;
        MessageRecorder mensajes(true);
        mensajes.answer(plat::MsgResult::Ok);
        ModalDriver modal;
        AbrirEditor(editor, aep, modo, modal, [&](TFEditorFila* d) {
            auto* e = static_cast<TFGridEntidad*>(d);
            e->Persona->setText("NOVA");
            Teclear(e->localitat, "x");
            e->dadesempresa->setText("Consorci");
            // Read back instead of written as a literal, because the field starts with Reus in
            // edit mode and empty in add mode.
            const QString localitat = e->localitat->text();
            e->Aceptar->trigger();
            // Stops here when no box was shown, since the next lines index the first entry.
            ASSERT_EQ(mensajes.shown().size(), 1u);
            EXPECT_EQ(mensajes.shown()[0].kind, plat::MsgKind::Error);
            EXPECT_EQ(mensajes.shown()[0].text, TFEditorFila::TextoErrorEscritura(modo));
            EXPECT_TRUE(e->isVisible());
            EXPECT_EQ(e->Persona->text(), QStringLiteral("NOVA"));
            EXPECT_EQ(e->localitat->text(), localitat);
            EXPECT_EQ(e->dadesempresa->text(), QStringLiteral("Consorci"));
            // The id loaded in edit mode stays for another try; in add mode no id is left in the
            // field after the failure.
            EXPECT_EQ(e->Cargo->text(), modo == 1 ? QStringLiteral("4") : QString());
            e->Cancelar->trigger();
        });
        EXPECT_EQ(aep->RowCount(), 2);
        EXPECT_EQ(aep->Rows(1), (QStringList{"A", "Reus", "Fundació", "", "4"}));
    }
    // The loop compares the box with this same function, so the wording for mode 0 is pinned here
    // once as a literal.
    EXPECT_EQ(TFEditorFila::TextoErrorEscritura(0),
              QStringLiteral("No s'ha pogut afegir la fila a la taula. Les dades continuen al formulari."));
}

// A missing list must cost the user neither a message nor the value already in the field.
TEST(EditorFila, EntityTypePickerWithoutItsListLeavesTheFieldSilently) {
    TempProgramFolder carpeta;  // no TipoEmpresa.bd
    TPropietarioPrueba form;
    TStringAlignGrid* aep = form.Tabla("aep", kTitulosAep);
    MessageRecorder mensajes(true);
    ModalDriver modal;
    TFGridEntidad editor(&form);
    AbrirEditor(editor, aep, 0, modal, [](TFEditorFila* d) {
        auto* e = static_cast<TFGridEntidad*>(d);
        e->dadesempresa->setText("Fundació");
        QTest::mouseClick(e->BitBtndadesempresa, Qt::LeftButton);
        EXPECT_EQ(e->dadesempresa->text(), QStringLiteral("Fundació"));
        e->Cancelar->trigger();
    });
    // The editor counts as one; a picker would have made it 2.
    EXPECT_EQ(modal.count(), 1);
    EXPECT_TRUE(mensajes.texts().isEmpty());
}

// The required marks and the length limit are in place once the editor is built, so they can be
// read without a grid and without opening it.
TEST(EditorFila, MembersEditorExistsWithItsRequiredFields) {
    TFGridMembres m;
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Membres de l'agrupació o de l'acord contractual"));
    EXPECT_EQ(m.nif->LongitudMaxima(), 9);
    for (TPBEditEx* c : {m.nom, m.provincia, m.nif}) EXPECT_TRUE(c->Obligado());
}

TEST(EditorFila, EditorsByClassNameCarryTheirCaptions) {
    // TFGridAltres and TFGridDifAud share the caption Despeses, so a caption does not identify an
    // editor; the class name is the key the factory looks up.
    const std::pair<const char*, const char*> editores[] = {
        {"TFGridEntidad", "Entitats"},
        {"TFGridColaboracion", "Despeses de col·laboracions externes"},
        {"TFGridmaterial", "Despeses d'inversions materials i immaterials"},
        {"TFGridAltres", "Despeses"},
        {"TFGridPlantes", "Despeses de prototipus o plantes pilot"},
        {"TFGridLliurables", "Lliurables"},
        {"TFGridDifAud", "Despeses"},
        {"TFGridActivitats", "Activitats"},
        {"TFGridMembres", "Membres de l'agrupació o de l'acord contractual"},
        {"TFGridPersonalPropi", "Despeses del personal propi i contractat dedicat al projecte"},
        {"TFGridPersonalSimple", "Dades del personal intern que participen al projecte"},
        {"TFGridDetallPersonal", "Dades addicionals sobre el personal dedicat al projecte"},
    };
    for (const auto& [clase, titulo] : editores) {
        std::unique_ptr<TFEditorFila> e = CrearEditorFila(clase);
        // The factory gives null for a name it does not know, as the last check shows, so this
        // stops before the pointer is used.
        ASSERT_TRUE(e) << clase;
        EXPECT_EQ(e->windowTitle(), QString(titulo)) << clase;
        EXPECT_EQ(e->Cancelar->text(), QStringLiteral("Cancel·la"));
    }
    EXPECT_FALSE(CrearEditorFila("TFGridNinguno"));
}
