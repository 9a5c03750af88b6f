// The main window resized: the error list gives up height so that the forms keep their share of the
// window, and a tiling the user chose is laid again over the new area, until the user moves or
// resizes one of the tiled windows or cascades them.
#include "EsperaGtest.h"
#include "PrincipalPrueba.h"
#include "framework/AceptStatusBar.h"
#include "framework/DockPanel.h"
#include "framework/UInfoErrores2.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QWindow>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

struct TamanoVentana : PrincipalPrueba {
    // The area the forms have and the list's height, as laid out in the window.
    int AltoArea() const { return w->centralWidget()->height(); }
    int AltoLista() const { return w->ListaErrores()->height(); }
    // The list with many findings, as a validation of a new application docks it.
    void MostrarLista() {
        for (int i = 0; i < 230; ++i)
            w->FErrores()->AnyadirError(QStringLiteral("sol1"), QStringLiteral("El camp \"%1\" no pot estar buit.").arg(i),
                                        nullptr, -1);
        static_cast<IAnfitrionFormulario*>(w.get())->ErroresMostrar();
        ASSERT_TRUE(w->ListaErrores()->isVisible());
    }
    void Redimensionar(const QSize& tam) {
        w->resize(tam);
        ZTRY_COMPARE(w->size(), tam);
    }
    bool BarrasDelArea() const {
        return w->AreaMDI()->verticalScrollBar()->isVisible() || w->AreaMDI()->horizontalScrollBar()->isVisible();
    }
};

TEST_F(TamanoVentana, TheErrorListGivesUpHeightWhenTheWindowShrinks) {
    // Docked in a tall window, at a quarter of it, then the window is brought down to 1280x720.
    Redimensionar(QSize(1280, 1200));
    MostrarLista();
    ZTRY_VERIFY(w->DockPanel3()->Asentado() && std::abs(AltoLista() - 1200 / 4) <= 10);
    Redimensionar(QSize(1280, 720));
    ZTRY_VERIFY(w->DockPanel3()->Asentado() && std::abs(AltoLista() - 720 / 4) <= 10);
    EXPECT_GE(w->barra()->geometry().top(), w->ListaErrores()->geometry().bottom());

    // Dragged by the user far up, the list still leaves the forms three fifths once the window changes.
    const QPoint separador(w->width() / 2, w->centralWidget()->geometry().bottom() + 3);
    QWindow* ventana = w->windowHandle();
    QTest::mouseMove(ventana, separador);
    QTest::mousePress(ventana, Qt::LeftButton, {}, separador);
    QTest::mouseMove(ventana, separador - QPoint(0, 150));
    QTest::mouseMove(ventana, separador - QPoint(0, 300));
    QTest::mouseRelease(ventana, Qt::LeftButton, {}, separador - QPoint(0, 300));
    ZTRY_VERIFY(AltoLista() > AltoArea());
    Redimensionar(QSize(1280, 700));
    ZTRY_VERIFY(w->DockPanel3()->Asentado() && AltoArea() >= (AltoArea() + AltoLista()) * 3 / 5 - 2);
    // Hidden and shown again, it comes back within that bound too.
    w->ListaErrores()->SetFormVisible(false);
    static_cast<IAnfitrionFormulario*>(w.get())->ErroresMostrar();
    ZTRY_VERIFY(w->DockPanel3()->Asentado() && AltoArea() >= (AltoArea() + AltoLista()) * 3 / 5 - 2);
}

// Both tilings, each laid again after the window shrinks and after it grows, with the list docked
// below: the tiles cover the area whole and the area shows no scroll bars of its own.
TEST_F(TamanoVentana, ATilingIsLaidAgainOverTheAreaAfterEveryResize) {
    QMdiSubWindow* a = w->AnyadirHijo(new QWidget);
    QMdiSubWindow* b = w->AnyadirHijo(new QWidget);
    const auto cubre = [&](bool horizontal) {
        const QRect area = w->AreaMDI()->viewport()->rect();
        if (horizontal)
            return a->width() == area.width() && b->width() == area.width() && a->height() + b->height() == area.height();
        return a->height() == area.height() && b->height() == area.height() && a->width() + b->width() == area.width();
    };
    // Plain names rather than a structured binding: the lambdas below capture them.
    for (const auto& caso : {std::pair{"WindowTileHorizontal1", true}, {"WindowTileVertical1", false}}) {
        const char* const accion = caso.first;
        const bool horizontal = caso.second;
        SCOPED_TRACE(accion);
        Redimensionar(QSize(1280, 720));
        w->Accion(QString::fromLatin1(accion))->trigger();
        ASSERT_TRUE(cubre(horizontal));
        // Each window keeps its place, also the one the user brings to the front.
        const auto primero = [&] { return (horizontal ? a->y() < b->y() : a->x() < b->x()) ? a : b; };
        QMdiSubWindow* const enCabeza = primero();
        w->AreaMDI()->setActiveSubWindow(enCabeza);
        for (const QSize& tam : {QSize(1000, 520), QSize(1280, 720)}) {
            Redimensionar(tam);
            ZTRY_VERIFY(cubre(horizontal));
            EXPECT_FALSE(BarrasDelArea()) << tam.width() << "x" << tam.height();
            EXPECT_EQ(primero(), enCabeza);
        }
        MostrarLista();
        ZTRY_VERIFY(w->DockPanel3()->Asentado() && cubre(horizontal));
        EXPECT_FALSE(BarrasDelArea());
        w->ListaErrores()->SetFormVisible(false);
    }
}

// Once the user has moved a tiled window, or cascaded them, a resize leaves the windows where they are.
TEST_F(TamanoVentana, AWindowTheUserMovedOrACascadeEndsTheTiling) {
    QMdiSubWindow* a = w->AnyadirHijo(new QWidget);
    QMdiSubWindow* b = w->AnyadirHijo(new QWidget);
    const auto despues = [&](const std::function<void()>& cambio) {
        Redimensionar(QSize(1280, 720));
        w->Accion(QStringLiteral("WindowTileVertical1"))->trigger();
        cambio();
        const QRect ga = a->geometry(), gb = b->geometry();
        Redimensionar(QSize(1000, 520));
        QTest::qWait(0);
        EXPECT_EQ(a->geometry(), ga);
        EXPECT_EQ(b->geometry(), gb);
    };
    {
        SCOPED_TRACE("moved");
        despues([&] { a->move(a->pos() + QPoint(20, 10)); });
    }
    {
        SCOPED_TRACE("resized");
        despues([&] { b->resize(b->size() - QSize(40, 30)); });
    }
    {
        SCOPED_TRACE("cascaded");
        despues([&] { w->Accion(QStringLiteral("WindowCascade1"))->trigger(); });
    }
}

}  // namespace
