// The Finestra menu lists the open applications below its window commands, the active one checked;
// choosing one brings it to the front.
#include "PrincipalPrueba.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

struct Finestra : PrincipalPrueba {
    QMenu* menu = nullptr;

    void SetUp() override {
        PrincipalPrueba::SetUp();
        if (HasFatalFailure()) return;
        menu = w->menuBar()->findChild<QMenu*>(QStringLiteral("MenuFinestra"));
        ASSERT_TRUE(menu);
    }
    QMdiSubWindow* Hijo(const QString& titulo) {
        auto* f = new QWidget;
        f->setWindowTitle(titulo);
        f->resize(400, 300);
        return w->AnyadirHijo(f);
    }
    // Opens the menu from the menu bar, as the user does; its entries as "text" or "text [x]".
    QStringList Abrir() {
        QTest::mouseClick(w->menuBar(), Qt::LeftButton, {}, w->menuBar()->actionGeometry(menu->menuAction()).center());
        if (!QTest::qWaitFor([&] { return menu->isVisible(); }, ZTRY_TIMEOUT_MS)) return {QStringLiteral("not shown")};
        QStringList r;
        for (QAction* a : menu->actions())
            r << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? QStringLiteral(" [x]") : QString()));
        return r;
    }
    void Elegir(int indice) {
        QAction* a = menu->actions().value(indice);
        ASSERT_TRUE(a);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        ZTRY_VERIFY(!menu->isVisible());
    }
};

}  // namespace

TEST_F(Finestra, ListsTheApplicationsChecksTheActiveOneAndActivatesTheChosenOne) {
    const QStringList comandos = {QStringLiteral("&Trencada"), QStringLiteral("&Mosaic horitzontal"),
                                  QStringLiteral("M&osaic vertical")};
    EXPECT_EQ(Abrir(), comandos);
    menu->close();

    QMdiSubWindow* a = Hijo(QStringLiteral("Sol·licitud: A"));
    QMdiSubWindow* b = Hijo(QStringLiteral("Sol·licitud: B"));
    w->AreaMDI()->setActiveSubWindow(b);
    EXPECT_EQ(Abrir(), comandos + QStringList({QStringLiteral("-"), QStringLiteral("&1 Sol·licitud: A"),
                                               QStringLiteral("&2 Sol·licitud: B [x]")}));
    Elegir(4);
    EXPECT_EQ(w->AreaMDI()->activeSubWindow(), a);

    // Opened again after a window closed: the list follows, with no entry left over.
    b->close();
    ZTRY_COMPARE(w->AreaMDI()->subWindowList().size(), 1);
    EXPECT_EQ(Abrir(), comandos + QStringList({QStringLiteral("-"), QStringLiteral("&1 Sol·licitud: A [x]")}));
    menu->close();
}

// Every menu opens with Alt and its underlined letter wherever the focus is in the main window: no
// tool-bar caption claims a menu's letter.
TEST_F(Finestra, EveryMenuOpensWithAltAndItsLetterFromAFieldAndFromTheToolBar) {
    auto* f = new QWidget;
    auto* campo = new QLineEdit(f);
    f->setWindowTitle(QStringLiteral("Sol·licitud: A"));
    f->resize(400, 300);
    w->AreaMDI()->setActiveSubWindow(w->AnyadirHijo(f));
    QToolButton* boton = nullptr;
    for (QToolButton* b : w->findChildren<QToolButton*>())
        if (b->defaultAction() == w->Accion(QStringLiteral("Imprimir"))) boton = b;
    ASSERT_TRUE(boton);
    const std::pair<Qt::Key, const char*> menus[] = {{Qt::Key_F, "MenuFitxer"},
                                                     {Qt::Key_M, "MenuModificacio"},
                                                     {Qt::Key_S, "MenuSolicitud"},
                                                     {Qt::Key_A, "MenuAjuda"},
                                                     {Qt::Key_I, "MenuFinestra"}};
    for (QWidget* foco : {static_cast<QWidget*>(campo), static_cast<QWidget*>(boton)}) {
        for (const auto& [tecla, nombre] : menus) {
            foco->setFocus();
            ZTRY_VERIFY(foco->hasFocus());
            auto* m = w->menuBar()->findChild<QMenu*>(QString::fromLatin1(nombre));
            ASSERT_TRUE(m) << nombre;
            QTest::keyClick(foco, tecla, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return m->isVisible(); }, ZTRY_TIMEOUT_MS))
                << nombre << " from " << foco->metaObject()->className();
            m->close();
            ZTRY_VERIFY(!m->isVisible());
        }
    }
}
