// The application form and its participant frame by the keyboard, in the real main window: every
// table is one stop of the tab order, and the participant commands' shortcuts work wherever the
// focus stands on the participants page.
#include "EsperaGtest.h"
#include "PrincipalZEMVOPrueba.h"
#include "TestSupport.h"
#include "common/FicheroDatos.h"
#include "form/UParticipantes.h"
#include "form/UZEMVO.h"
#include "framework/CheckBoxEx.h"
#include "framework/MemoEx.h"
#include "framework/PBEditEx.h"
#include "framework/UPaginas.h"
#include "platform/ModalForms.h"
#include "platform/TStringAlignGrid.h"
#include "subforms/UFrame_empresas.h"

#include <QAction>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

struct TecladoFormulario : PrincipalZEMVO {
    TFZEMVO* f = nullptr;
    void SetUp() override {
        carpeta.copyFromBuild(QStringLiteral("libDravik.so"));
        AbrirPrincipal(true);
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(QStringLiteral("prova")));
        ASSERT_TRUE(QDir().mkpath(CarpetaSolicitud(QStringLiteral("prova"))));
        f = dynamic_cast<TFZEMVO*>(w->AbrirSolicitudPorNombre(QStringLiteral("prova")));
        ASSERT_TRUE(f);
    }
    // Keys go where a user's keys go: to the widget that has the focus.
    static void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
    static QString EnFoco() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("(none)");
    }
};

TEST_F(TecladoFormulario, TabLeavesEveryTableOfTheFormAndTheFrameAndTheArrowsMoveItsRow) {
    MessageRecorder mensajes(true);  // a table's click rule may say why it is not to be filled yet
    const QList<TStringAlignGrid*> grids = f->findChildren<TStringAlignGrid*>();
    const TFrame_empresas* frame = f->Participantes()->Frame();
    int delFormulario = 0, delFrame = 0;
    for (TStringAlignGrid* g : grids) {
        const std::string nombre = g->objectName().toStdString();
        SCOPED_TRACE(nombre);
        f->MostrarControl(g);
        // Work tables that are never on screen (the hidden cells of a page) have no tab stop.
        if (!g->isVisible() || !g->isEnabled() || g->focusPolicy() == Qt::NoFocus) continue;
        ++(frame->isAncestorOf(g) ? delFrame : delFormulario);
        g->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(g->hasFocus());
        // The arrows move the current row, and the table keeps the focus.
        if (g->RowCount() < 3) g->SetRowCount(3);
        g->SetRow(1);
        Tecla(Qt::Key_Down);
        EXPECT_EQ(g->Row(), 2);
        Tecla(Qt::Key_Up);
        EXPECT_EQ(g->Row(), 1);
        EXPECT_TRUE(g->hasFocus());
        // Tab goes on to the next control and Shift+Tab comes back; the other way round too.
        Tecla(Qt::Key_Tab);
        EXPECT_FALSE(g->hasFocus()) << "Tab stayed in the table";
        const QString siguiente = EnFoco();
        Tecla(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_TRUE(g->hasFocus()) << "Shift+Tab from " << siguiente.toStdString() << " reached " << EnFoco().toStdString();
        Tecla(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_FALSE(g->hasFocus()) << "Shift+Tab stayed in the table";
        const QString anterior = EnFoco();
        Tecla(Qt::Key_Tab);
        EXPECT_TRUE(g->hasFocus()) << "Tab from " << anterior.toStdString() << " reached " << EnFoco().toStdString();
    }
    // The form's tables and the frame's, the participant list among them.
    EXPECT_GE(delFormulario, 20);
    EXPECT_GE(delFrame, 10);
    EXPECT_TRUE(grids.contains(f->Participantes()->empresaspp()));
}

TEST_F(TecladoFormulario, ParticipantCommandsAnswerTheirShortcutsFromTheListAndFromTheFramesFields) {
    MessageRecorder mensajes(true);  // the commands' own questions and findings
    TParticipantes& p = *f->Participantes();
    TFrame_empresas* frame = p.Frame();
    // A company of its own: its fields take the focus.
    f->MostrarControl(frame->Control<TCheckBoxEx>(QStringLiteral("fitxemppj1")));
    frame->Control<TCheckBoxEx>(QStringLiteral("fitxemppj1"))->setChecked(true);
    TPBEditEx* nom = frame->Edit(QStringLiteral("fitxempnom"));
    ASSERT_TRUE(nom->isEnabled());
    struct Lugar {
        const char* nombre;
        QWidget* control;
    };
    // A memo of the frame that a company of its own fills in.
    TMemoEx* memo = nullptr;
    for (TMemoEx* m : frame->findChildren<TMemoEx*>()) {
        f->MostrarControl(m);
        if (m->hasFocus()) {
            memo = m;
            break;
        }
    }
    const Lugar lugares[] = {{"company list", p.empresaspp()}, {"text field with text", nom}, {"memo", memo}};
    struct Orden {
        QAction* accion;
        Qt::Key tecla;
    };
    // Validate and save first: they leave the participant shown; new and delete last.
    const Orden ordenes[] = {
        {p.Validar(), Qt::Key_A}, {p.Guardar(), Qt::Key_D}, {p.Nova(), Qt::Key_N}, {p.Eliminar(), Qt::Key_S}};
    for (const Orden& o : ordenes) {
        for (const Lugar& l : lugares) {
            SCOPED_TRACE(o.accion->text().toStdString() + " from the " + l.nombre);
            ASSERT_TRUE(l.control);
            // A new or deleted company clears the frame: its own company again.
            frame->Control<TCheckBoxEx>(QStringLiteral("fitxemppj1"))->setChecked(true);
            f->MostrarControl(l.control);
            if (l.control == nom) nom->setText(QStringLiteral("ALFA SA"));
            ZTRY_VERIFY(l.control->hasFocus());
            QSignalSpy ejecutada(o.accion, &QAction::triggered);
            Tecla(o.tecla, Qt::ControlModifier);
            EXPECT_EQ(ejecutada.count(), 1);
        }
    }
    // The text field's own select-all stays on the menu of the right button and on the mouse; the
    // key did not select the text.
    frame->Control<TCheckBoxEx>(QStringLiteral("fitxemppj1"))->setChecked(true);
    f->MostrarControl(nom);
    nom->setText(QStringLiteral("BETA"));
    nom->deselect();
    Tecla(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(nom->hasSelectedText());
}

}  // namespace

// A row editor opened by Enter on a table gives the keyboard back to that table when it closes, so
// that the arrows and Enter go on where they were.
TEST_F(TecladoFormulario, ARowEditorOpenedByEnterGivesTheFocusBackToItsTable) {
    MessageRecorder mensajes(true);  // a table's precondition may say why it is not to be filled yet
    int abiertos = 0;
    for (TStringAlignGrid* g : f->findChildren<TStringAlignGrid*>()) {
        const std::string nombre = g->objectName().toStdString();
        SCOPED_TRACE(nombre);
        f->MostrarControl(g);
        if (!g->isVisible() || !g->isEnabled() || g->focusPolicy() == Qt::NoFocus) continue;
        g->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(g->hasFocus());
        // Whatever Enter opens there (a row editor, or nothing on a table without commands) is
        // closed by Escape, as a user closes it.
        int vistos = 0;
        plat::setModalHook([&](QDialog* d) {
            ++vistos;
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            Tecla(Qt::Key_Escape);
        });
        Tecla(Qt::Key_Return);
        installDefaultModalHook();
        if (vistos == 0) continue;
        ++abiertos;
        EXPECT_TRUE(QTest::qWaitFor([&] { return g->hasFocus(); }, 2000)) << "the focus is on " << EnFoco().toStdString();
    }
    EXPECT_GE(abiertos, 5);
}

// A page's scrolling area shows no focus and takes no typing: Tab from the pages' tabs goes
// straight to the page's first field, and no stop of the page's tab order is such an area.
TEST_F(TecladoFormulario, TabFromThePagesTabsReachesTheFirstFieldWithNoSilentStopOnTheWay) {
    MessageRecorder mensajes(true);  // a field's rule may say why it is not to be filled yet
    auto* paginas = f->findChild<TPaginas*>(QStringLiteral("AdvPageControl1"));
    ASSERT_TRUE(paginas);
    paginas->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(paginas->hasFocus());
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(EnFoco().toStdString(), "solemp");
    auto mudo = [] {
        QWidget* w = QApplication::focusWidget();
        return qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<TStringAlignGrid*>(w) && !qobject_cast<QTextEdit*>(w) &&
               !qobject_cast<QPlainTextEdit*>(w);
    };
    for (int p = 0; p < paginas->count(); ++p) {
        SCOPED_TRACE(paginas->tabText(p).toStdString());
        paginas->setCurrentIndex(p);
        paginas->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 40; ++i) {
            EXPECT_FALSE(mudo()) << "stop " << i << ": " << EnFoco().toStdString();
            Tecla(Qt::Key_Tab);
        }
    }
}
