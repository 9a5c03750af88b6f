// Closing a changed application through every road the main window offers (Ctrl+W, Ctrl+F4, the
// child window's close button, "Surt", the end of the program): the question offers Sí, No and
// Cancel·la, and Escape keeps the application open with its data, unsaved.
#include "PrincipalPrueba.h"
#include "common/FicheroDatos.h"
#include "framework/PBEditEx.h"
#include "framework/UDespachadorSalida.h"
#include "framework/UFSolicitud.h"
#include "shell/UFprincipal.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// An application form with one page and one edit field; its save writes the data file.
class FormCierre : public TFSolicitud {
public:
    FormCierre() {
        auto* lay = new QVBoxLayout(this);
        pc = new QTabWidget(this);
        pc->setObjectName(QStringLiteral("AdvPageControl1"));
        lay->addWidget(pc);
        auto* pagina = new QWidget;
        auto* lp = new QVBoxLayout(pagina);
        pc->addTab(pagina, QStringLiteral("Sol·licitant"));
        nom = CrearComponente<TPBEditEx>(pagina, QStringLiteral("solnom"));
        lp->addWidget(nom);
        resize(500, 300);
    }
    void GuardarSolicitud() override {
        TFSolicitud::GuardarSolicitud();
        EscribirFichero();
        ++guardados;
    }
    QWidget* ControlPaginas() const override { return pc; }

    QTabWidget* pc;
    TPBEditEx* nom;
    int guardados = 0;
};

QString NomGuardado(const QString& nombre) {
    FormCierre f;
    f.AbrirSolicitud(nombre);
    return f.nom->text();
}

struct Cierre : PrincipalPrueba {
    // Opens the application (its file made first) in a child window and types into its field.
    QPointer<FormCierre> AbrirCambiada(const QString& nombre) {
        QDomDocument doc = DocumentoVacio();
        EscribirCabeceraNueva(GetSolicitud(doc));
        GuardarDocumentoCifrado(doc, RutaFicheroSolicitud(nombre));
        QPointer<FormCierre> f = new FormCierre;
        f->AbrirSolicitud(nombre);
        w->MostrarSolicitud(f);
        f->nom->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f->nom, QStringLiteral("Empresa ") + nombre);
        return f;
    }
    QMdiSubWindow* Hijo(QWidget* f) const { return qobject_cast<QMdiSubWindow*>(f->parentWidget()); }

    // The form stays open and active with what was typed; nothing was written.
    void SigueAbierta(const QPointer<FormCierre>& f, const QString& nombre) {
        QApplication::processEvents();
        ASSERT_FALSE(f.isNull());
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(Hijo(f)->isMinimized());
        EXPECT_EQ(f->nom->text(), QStringLiteral("Empresa ") + nombre);
        EXPECT_EQ(f->guardados, 0);
        EXPECT_EQ(NomGuardado(nombre), QString());
    }
};

// Where the child window's title bar shows its close button, laid out as the window lays it.
QPoint BotonCerrar(QMdiSubWindow* sub) {
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = int(sub->windowState()) | int(QStyle::State_Active);
    opt.text = sub->windowTitle();
    const int borde = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int alto = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    opt.rect = QRect(borde, borde, sub->width() - 2 * borde, alto);
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub).center();
}

}  // namespace

TEST_F(Cierre, TheQuestionOffersYesNoAndCancelAndEscapeCancels) {
    QPointer<FormCierre> f = AbrirCambiada(QStringLiteral("A"));
    MessageRecorder rec;
    rec.answerEscape();
    EXPECT_FALSE(f->Cerrar());
    ASSERT_EQ(rec.shown().size(), 1u);
    const plat::MsgRequest& r = rec.shown()[0];
    EXPECT_EQ(r.text, QStringLiteral("Desitja guardar les dades de A?"));
    EXPECT_EQ(r.kind, plat::MsgKind::Information);
    EXPECT_EQ(r.buttons, plat::MsgButtons::YesNoCancel);
    EXPECT_EQ(r.defaultButton, plat::MsgResult::Yes);
    EXPECT_EQ(r.escapeButton, plat::MsgResult::Cancel);
    SigueAbierta(f, QStringLiteral("A"));
    EXPECT_TRUE(w->CierreCancelado());
}

TEST_F(Cierre, EscapeKeepsTheApplicationOnEveryCloseOfItsWindow) {
    struct Camino {
        const char* nombre;
        std::function<void(QMdiSubWindow*)> cerrar;
    };
    const Camino caminos[] = {
        {"Ctrl+W", [](QMdiSubWindow*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier); }},
        {"Ctrl+F4", [](QMdiSubWindow*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier); }},
        {"close button",
         [](QMdiSubWindow* sub) {
             // The window presses the button the pointer hovers.
             QTest::mouseMove(sub, BotonCerrar(sub));
             QTest::mouseClick(sub, Qt::LeftButton, {}, BotonCerrar(sub));
         }},
    };
    for (const Camino& c : caminos) {
        SCOPED_TRACE(c.nombre);
        const QString nombre = QString::fromLatin1(c.nombre).remove(QLatin1Char(' ')).remove(QLatin1Char('+'));
        QPointer<FormCierre> f = AbrirCambiada(nombre);
        ASSERT_EQ(w->AreaMDI()->activeSubWindow(), Hijo(f));
        MessageRecorder rec;
        rec.answerEscape();
        c.cerrar(Hijo(f));
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Desitja guardar les dades de %1?").arg(nombre)});
        ASSERT_NO_FATAL_FAILURE(SigueAbierta(f, nombre));
        // The same road with No closes it, unsaved, as before.
        rec.answer(plat::MsgResult::No);
        f->nom->setFocus(Qt::TabFocusReason);
        c.cerrar(Hijo(f));
        ZTRY_VERIFY(f.isNull());
        EXPECT_EQ(NomGuardado(nombre), QString());
    }
}

TEST_F(Cierre, EscapeOnSurtKeepsTheProgramAndTheApplication) {
    QPointer<FormCierre> f = AbrirCambiada(QStringLiteral("A"));
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Yes);
    rec.answerEscape();
    w->Accion(QStringLiteral("Salir"))->trigger();
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("Desitja sortir?"), QStringLiteral("Desitja guardar les dades de A?")}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->CierreCancelado());
    SigueAbierta(f, QStringLiteral("A"));
}

// Ending the program with two changed applications: the first is saved and closed, Escape on the
// second stops the end; the saved one stays saved and the other stays open, unsaved.
TEST_F(Cierre, EscapeOnTheSecondOfTwoApplicationsStopsTheProgramEnd) {
    QPointer<FormCierre> a = AbrirCambiada(QStringLiteral("A"));
    QPointer<FormCierre> b = AbrirCambiada(QStringLiteral("B"));
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Yes);
    rec.answer(plat::MsgResult::Yes);
    rec.answerEscape();
    EXPECT_FALSE(w->close());
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("Desitja sortir?"), QStringLiteral("Desitja guardar les dades de A?"),
                                        QStringLiteral("Desitja guardar les dades de B?")}));
    EXPECT_TRUE(w->isVisible());
    ZTRY_VERIFY(a.isNull());
    EXPECT_EQ(NomGuardado(QStringLiteral("A")), QStringLiteral("Empresa A"));
    SigueAbierta(b, QStringLiteral("B"));
    EXPECT_EQ(w->AreaMDI()->subWindowList().size(), 1);

    // Escape on the first: the second is not asked and both stay.
    QPointer<FormCierre> c = AbrirCambiada(QStringLiteral("C"));
    rec.clear();
    rec.answer(plat::MsgResult::Yes);
    rec.answerEscape();
    EXPECT_FALSE(w->close());
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("Desitja sortir?"), QStringLiteral("Desitja guardar les dades de B?")}));
    SigueAbierta(b, QStringLiteral("B"));
    SigueAbierta(c, QStringLiteral("C"));
}

// A value the field's exit check refuses is never saved by the close: "Sí" keeps the application
// open with the value still in its field, as the menu's save does, and a value that passes closes.
TEST_F(Cierre, YesWithARefusedValueInTheFocusedFieldKeepsItOpenUnsaved) {
    QPointer<FormCierre> f = AbrirCambiada(QStringLiteral("A"));
    TDespachadorSalida despachador([](QWidget* c) { c->setFocus(Qt::OtherFocusReason); });
    despachador.Enlazar(f->nom, [&](QWidget* c) {
        if (f->nom->text().contains(QLatin1Char('!'))) despachador.Rechazar(c, QStringLiteral("Valor no vàlid."));
    });
    f->nom->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->nom, QStringLiteral("!"));
    MessageRecorder rec;
    rec.answer(plat::MsgResult::Ok);
    rec.answer(plat::MsgResult::Yes);
    EXPECT_FALSE(f->Cerrar());
    EXPECT_EQ(rec.texts(), (QStringList{QStringLiteral("Valor no vàlid."), QStringLiteral("Desitja guardar les dades de A?")}));
    QApplication::processEvents();
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(f->nom->text(), QStringLiteral("Empresa A!"));
    EXPECT_EQ(f->guardados, 0);
    EXPECT_EQ(NomGuardado(QStringLiteral("A")), QString());
    EXPECT_TRUE(w->CierreCancelado());

    // Corrected, the same answer saves and closes.
    f->nom->setFocus(Qt::TabFocusReason);
    f->nom->setText(QStringLiteral("Empresa A"));
    rec.clear();
    rec.answer(plat::MsgResult::Yes);
    f->Cerrar();
    ZTRY_VERIFY(f.isNull());
    EXPECT_EQ(NomGuardado(QStringLiteral("A")), QStringLiteral("Empresa A"));
}
