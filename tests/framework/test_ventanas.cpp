// Wait window, help windows, hint windows and the status bar.
#include "TestSupport.h"
#include "framework/AceptStatusBar.h"
#include "framework/UAjudaWeb.h"
#include "framework/UAyuda00.h"
#include "framework/UBarraEspera.h"
#include "framework/UHint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

// Steps the animation state by hand, with no window or thread, through one whole cycle of its four
// phases. After each step of the long loop the edges must keep the order 0 <= X1 <= X2 <= W, which
// drawing a frame relies on.
TEST(Animacion, BlockRunsRightThenLeftAndBack) {
    // Width 100: step 2, largest block 33.
    const int W = 100, maxW = 33;
    TEstadoAnimacion e;
    AvanzarAnimacion(e, W, maxW);
    EXPECT_EQ(e.X1, 0);
    // X2 climbs 2, 4, ... 32, 34 and the loop ends at the first value above 33. The step that
    // reaches 34 has also moved X1 from 0 to 2, so the right edge advances first and the width is
    // compared afterwards.
    EXPECT_EQ(e.X2, 2);
    while (e.X2 <= maxW) AvanzarAnimacion(e, W, maxW);
    EXPECT_EQ(e.X2, 34);
    EXPECT_EQ(e.X1, 2) << "the left edge starts to follow once the block is wider than the largest width";
    int pasos = 0;
    std::vector<int> fases{e.Fase};
    // The cap of 1000 steps turns a phase that never changes into a failed comparison instead of a
    // hang. A good run breaks out at the fifth entry, on the very step that re-enters phase 0, so
    // the edges can be compared with 0 right after the loop.
    while (pasos < 1000) {
        AvanzarAnimacion(e, W, maxW);
        ++pasos;
        ASSERT_LE(e.X1, e.X2);
        ASSERT_GE(e.X1, 0);
        ASSERT_LE(e.X2, W);
        if (e.Fase != fases.back()) fases.push_back(e.Fase);
        if (fases.size() == 5) break;
    }
    EXPECT_EQ(fases, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(e.X1, 0);
    EXPECT_EQ(e.X2, 0);

    // A bar narrower than 50 pixels has a step of 0: the block stays put.
    TEstadoAnimacion quieto;
    for (int i = 0; i < 10; ++i) AvanzarAnimacion(quieto, 49, 16);
    EXPECT_EQ(quieto.X1, 0);
    EXPECT_EQ(quieto.X2, 0);
    EXPECT_EQ(quieto.Fase, 0);
}

TEST(Animacion, FrameHasTheGradientsOfItsPhase) {
    const QColor azul(0, 0, 255), claro(166, 202, 240), fondo(240, 240, 240);
    EXPECT_EQ(ColorBanda(azul, claro, 0), azul);
    // The expected values fit a mix of band/128, rounded to nearest. At 64, red is 166 * 64 / 128
    // = 83 and green 202 / 2 = 101, while blue drops by 7.5, rounded to 8, giving 247. At 127, red
    // is 164.7, hence 165: the last band stops just short of the light colour.
    EXPECT_EQ(ColorBanda(azul, claro, 64), QColor(83, 101, 247));
    EXPECT_EQ(ColorBanda(azul, claro, 127), QColor(165, 200, 240));
    const TColoresAnimacion c{fondo, azul, claro, claro, azul};
    // The block covers 40 to 296, so its middle is 168. Pixels 10 and 320 lie outside it and must
    // show the background, pixel 40 is its first column and pixel 167 sits beside the middle.
    TEstadoAnimacion e{40, 296, 0};  // growing: blue at the ends, light in the middle
    QImage img = DibujarFotograma(e, 331, 16, c);
    ASSERT_EQ(img.size(), QSize(331, 16));
    EXPECT_EQ(img.pixelColor(10, 8), fondo);
    EXPECT_EQ(img.pixelColor(40, 8), azul);
    EXPECT_EQ(img.pixelColor(320, 8), fondo);
    const QColor medio = img.pixelColor(167, 8);
    EXPECT_GT(medio.red(), 150);
    e.Fase = 2;  // going left: light at the ends, blue in the middle
    img = DibujarFotograma(e, 331, 16, c);
    EXPECT_EQ(img.pixelColor(40, 8), claro);
    EXPECT_LT(img.pixelColor(167, 8).red(), 20);
}

// Repeats the window's life to expose leaked threads and late frames. Even passes hide the window
// before deleting it, odd ones delete it while it is still animating; on both paths the count of
// live threads must be back at 0.
TEST(BarraEspera, OpensAnimatesAndClosesFiftyTimes) {
    QWidget principal;
    principal.resize(800, 600);
    principal.show();
    for (int i = 0; i < 50; ++i) {
        auto* w = new TFBarraEspera(&principal);
        w->MostrarEspera(QStringLiteral("Generant el document, esperi..."));
        ASSERT_TRUE(w->isVisible());
        EXPECT_EQ(w->LabelEspera()->text(), QStringLiteral("Generant el document, esperi..."));
        EXPECT_EQ(w->size(), QSize(350, 66));
        ASSERT_TRUE(w->Animando());
        // Waits with the event loop running, so that frames can arrive, and goes on as soon as two
        // have been counted. The 5 seconds are only an upper limit.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->Panel1()->Fotogramas() >= 2; }, 5000)) << "loop " << i;
        EXPECT_EQ(w->Panel1()->UltimoFotograma().size(), QSize(331, 16));
        if (i % 2 == 0) {
            w->OcultarEspera();
            EXPECT_FALSE(w->isVisible());
            EXPECT_FALSE(w->Panel1()->isVisible());
            EXPECT_FALSE(w->Animando());
            EXPECT_EQ(TAnimationThread::Vivos(), 0);
        }
        delete w;  // also while still animating: the window stops and joins its thread
        EXPECT_EQ(TAnimationThread::Vivos(), 0) << "loop " << i;
        QCoreApplication::processEvents();  // frames still queued for a freed bar are dropped
    }
}

TEST(BarraEspera, CentredOnTheMainWindow) {
    QWidget principal;
    principal.setGeometry(100, 100, 800, 600);
    principal.show();
    TFBarraEspera w(&principal);
    w.MostrarEspera(QStringLiteral("Un moment"));
    const QPoint centro = w.geometry().center();
    // Two pixels of slack absorb the rounding of center() on integer rectangles and small
    // differences between a window's geometry with and without its frame.
    EXPECT_LE(std::abs(centro.x() - principal.frameGeometry().center().x()), 2);
    EXPECT_LE(std::abs(centro.y() - principal.frameGeometry().center().y()), 2);
    w.OcultarEspera();
}

namespace {
// The two escapes are the UTF-8 bytes of "ó". The space after them matters: a hex escape takes in
// every hex digit that follows, so a letter from a to f there would become part of it.
const char kPagina[] =
    "<html><body><h1>Nom de l'empresa</h1><p>Escrigui la ra\xC3\xB3 social tal com consta a l'escriptura.</p>"
    "<p class=\"tabnumerico\">1. Primer punt</p></body></html>";
}

TEST(Ayuda00, ShowsThePageAndClosesOnEnterEscapeAndSpace) {
    TempProgramFolder folder;
    folder.write(QStringLiteral("Ajuda/ajuda12.rvf"), kPagina);
    struct Cas {
        Qt::Key tecla;
        const char* nom;
    };
    const Cas casos[] = {
        {Qt::Key_Return, "Enter"}, {Qt::Key_Enter, "Enter (keypad)"}, {Qt::Key_Escape, "Escape"}, {Qt::Key_Space, "Space"}};
    for (const Cas& c : casos) {
        ModalDriver driver;
        TFAyuda00 ayuda;
        // The height comes first and the width second: 200, 350 must give the QSize(350, 200)
        // checked below.
        ayuda.CargarAyuda(200, 350, QStringLiteral("AJUDA12.rvf"));  // case does not matter
        EXPECT_EQ(ayuda.windowTitle(), QStringLiteral("Ajuda"));
        EXPECT_TRUE(ayuda.windowFlags() & Qt::WindowStaysOnTopHint);
        bool vist = false;
        // The handler is set before execModal because that call blocks until the dialog closes;
        // the key sent at its end is what closes it. The flag vist proves that the checks inside
        // really ran.
        driver.then([&](QDialog* d) {
            EXPECT_EQ(d, &ayuda);
            EXPECT_EQ(ayuda.size(), QSize(350, 200));
            EXPECT_TRUE(
                ayuda.Memo()->toPlainText().contains(QStringLiteral("Escrigui la raó social tal com consta a l'escriptura.")));
            EXPECT_EQ(ayuda.ToolBar()->x(), ayuda.PanelInferior()->width() / 2 - 34);
            vist = true;
            // The key goes to the text view, not to the dialog, as it would for a user who is
            // reading. The dialog therefore has to get these keys even though the text view has
            // the focus and has its own use for some, such as Space for scrolling.
            ayuda.Memo()->setFocus();
            QTest::keyClick(ayuda.Memo(), c.tecla);
        });
        EXPECT_EQ(plat::execModal(&ayuda), QDialog::Accepted) << c.nom;
        EXPECT_TRUE(vist);
        EXPECT_EQ(driver.count(), 1);
    }
}

TEST(Ayuda00, AcceptButtonClosesAndOtherKeysDoNot) {
    TempProgramFolder folder;
    folder.copyFromBuild(QStringLiteral("Ajuda/ajuda_sensecodi.rvf"));
    ModalDriver driver;
    TFAyuda00 ayuda;
    ayuda.CargarAyuda(450, 450, QStringLiteral("ajuda_sensecodi.rvf"));
    ayuda.Accepta()->setText(QStringLiteral("&Accepta"));
    driver.then([&](QDialog*) {
        EXPECT_TRUE(ayuda.Memo()->toPlainText().contains(QStringLiteral("Connexió amb el servidor de l'agència")));
        EXPECT_TRUE(ayuda.Memo()->toPlainText().contains(QStringLiteral("Imprimir sol·licitud sense codi")));
        // A letter and a scroll key must leave the dialog open. They are sent before the click, so
        // that the Accepted result can only be credited to the button once isVisible has confirmed
        // it.
        QTest::keyClick(ayuda.Memo(), Qt::Key_A);
        QTest::keyClick(ayuda.Memo(), Qt::Key_Down);
        EXPECT_TRUE(ayuda.isVisible());
        // Accepta is an action, which cannot be clicked itself; the toolbar is asked for the
        // button it made for it.
        QWidget* boto = ayuda.ToolBar()->widgetForAction(ayuda.Accepta());
        ASSERT_NE(boto, nullptr);
        QTest::mouseClick(boto, Qt::LeftButton);
    });
    EXPECT_EQ(plat::execModal(&ayuda), QDialog::Accepted);
}

TEST(AjudaWeb, LoadsTheProgramHelpPage) {
    TempProgramFolder folder;
    folder.copyFromBuild(QStringLiteral("Ajuda/Ayuda.htm"));
    ModalDriver driver;
    TFAjudaWeb web;
    web.CargarPagina(1);
    EXPECT_EQ(web.windowTitle(), QStringLiteral("Ajuda OXALU 2018"));
    EXPECT_EQ(web.Titulo()->text(), QStringLiteral("AJUDA OXALU 2018"));
    // The dialog has not been shown yet, so isVisible() would be false for any child. isVisibleTo
    // tells whether the title would appear once the dialog is open, which is the real question
    // here.
    EXPECT_FALSE(web.Titulo()->isVisibleTo(&web));
    EXPECT_EQ(web.LabelVersion()->text(), QStringLiteral("Versión: 1.0"));
    const QString texto = web.Web()->toPlainText();
    for (const char* s : {"Crear una sol·licitud al panell de sol·licituds", "Validar la sol·licitud", "Imprimir un esborrany",
                          "Enviar la sol·licitud a l'agència", "Panell de configuració"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
    driver.then([&](QDialog*) {
        EXPECT_EQ(web.size(), QSize(674, 521));
        EXPECT_EQ(web.BotonCerrar()->text(), QStringLiteral("Acepta"));
        QTest::mouseClick(web.BotonCerrar(), Qt::LeftButton);
    });
    EXPECT_EQ(plat::execModal(&web), QDialog::Accepted);
}

TEST(Hint, RectangleIsEnlargedAndKeptInsideTheDesktop) {
    const QRect escritorio(0, 0, 1024, 768);
    struct Cas {
        QRect entrada;
        QRect esperado;
    };
    // Each input grows by 20 and 14 before it is moved. In the second case 1000 + 100 passes 1024,
    // so the left edge becomes 1024 - 100 = 924, and the top 768 - 30 = 738. The size is kept in
    // all three cases.
    const Cas casos[] = {
        {QRect(100, 100, 80, 16), QRect(100, 100, 100, 30)},   // 20 wider, 14 higher
        {QRect(1000, 750, 80, 16), QRect(924, 738, 100, 30)},  // bottom right corner: moved left and up
        {QRect(-30, -5, 80, 16), QRect(0, 0, 100, 30)},        // starts left of and above the desktop
    };
    for (const Cas& c : casos) EXPECT_EQ(TGraphicHintWindow::RectHint(c.entrada, escritorio), c.esperado);
}

TEST(Hint, PaintsAStripAndTheTextOnWhite) {
    TGraphicHintWindow h;
    h.ActivateHint(QRect(50, 50, 120, 16), QStringLiteral("Desa"));
    ASSERT_TRUE(h.isVisible());
    EXPECT_EQ(h.size(), QSize(140, 30));
    EXPECT_EQ(h.Text(), QStringLiteral("Desa"));
    EXPECT_TRUE(h.font().bold());
    EXPECT_EQ(h.font().family(), QStringLiteral("Arial"));
    // The widget is rendered to an image to read its pixels: x = 5 falls in the strip at the left,
    // which has the button colour, and x = 135 of 140 in the white area, near the top where no
    // text reaches.
    const QImage img = h.grab().toImage();
    EXPECT_EQ(img.pixelColor(5, 15), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(img.pixelColor(135, 2), QColor(Qt::white));
}

TEST(Hint, InstalledWindowShowsEveryTooltip) {
    TGraphicHintWindow::Install();
    QPushButton b(QStringLiteral("Desa"));
    b.setToolTip(QStringLiteral("Desa la sol·licitud"));
    b.show();
    // The tooltip event is built and sent directly, which spares the test the hover delay and the
    // position of the real pointer. The button itself knows nothing of the hint window; Install
    // alone makes the text appear there.
    QHelpEvent ev(QEvent::ToolTip, QPoint(5, 5), b.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&b, &ev);
    TGraphicHintWindow* h = TGraphicHintWindow::Instancia();
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->Text(), QStringLiteral("Desa la sol·licitud"));
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_FALSE(h->isVisible());
}

TEST(AceptStatusBar, PanelsAndChildControls) {
    TAceptStatusBar barra;
    for (int w : {100, 100, 50}) barra.AnyadirPanel(w);
    barra.SetPanelText(0, QStringLiteral("ZERIVA 2018"));
    barra.SetPanelText(1, QStringLiteral("Versió: 1.0"));
    barra.resize(600, 24);
    barra.show();
    // No name was given above, so the bar sets this one itself.
    EXPECT_EQ(barra.objectName(), QStringLiteral("barra"));
    EXPECT_EQ(barra.PanelCount(), 3);
    EXPECT_EQ(barra.PanelText(1), QStringLiteral("Versió: 1.0"));
    EXPECT_EQ(barra.Panel(2)->width(), 50);
    auto* etiqueta = new QLabel(QStringLiteral("Connectat"));
    // The label is created without a parent and the bar becomes its parent, so the bar's
    // destructor deletes it. A child added to a bar already on screen stays hidden until it is
    // shown, hence the visibility check.
    barra.InsertarControl(etiqueta, QPoint(260, 2));
    EXPECT_EQ(etiqueta->parentWidget(), &barra);
    EXPECT_TRUE(etiqueta->isVisible());
    EXPECT_EQ(etiqueta->pos(), QPoint(260, 2));
}

// The real box, without a responder: Enter presses the default button, which is "No" in a question
// whose "Sí" deletes and "Sí" in any other question.
TEST(CajasMensaje, EnterAnswersNoToADeletionAndYesToAnyOtherQuestion) {
    // An empty responder lets the real message box open. The last line of the test puts the
    // default one back, so that later tests do not stop at a box nobody answers.
    plat::setMessageResponder({});
    struct Caso {
        bool borrado;
        const char* defecto;
        bool respuesta;
    };
    for (const Caso& c : {Caso{true, "No", false}, Caso{false, "Sí", true}}) {
        SCOPED_TRACE(c.defecto);
        QString visto;
        // Queued before the box exists: the call below blocks in the box's own event loop, and
        // that loop runs this function. Here it notes the default button's caption and presses
        // Enter.
        QTimer::singleShot(0, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja) return;  // the expectation below fails
            if (caja->defaultButton()) visto = caja->defaultButton()->text();
            QTest::keyClick(caja, Qt::Key_Return);
        });
        const bool si = c.borrado ? plat::confirmDeletion(QStringLiteral("Vol eliminar la fitxa?"))
                                  : plat::question(QStringLiteral("Vol carregar les dades?"));
        EXPECT_EQ(visto, QString::fromUtf8(c.defecto));
        EXPECT_EQ(si, c.respuesta);
    }
    installDefaultMessageResponder();
}
