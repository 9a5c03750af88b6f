// The page control's tab row as the accessibility bridge sees it: a page-tab list of page tabs with
// their captions and states, pressed through its action.
#include "EsperaGtest.h"
#include "framework/PBEditEx.h"
#include "framework/UPaginas.h"

#include <QAccessible>
#include <QApplication>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

struct Pestanya {
    QString nombre;
    bool seleccionada, invisible;
    QStringList acciones;
};

std::vector<Pestanya> Pestanyas(QAccessibleInterface* lista) {
    std::vector<Pestanya> r;
    for (int i = 0; i < lista->childCount(); ++i) {
        QAccessibleInterface* t = lista->child(i);
        EXPECT_EQ(t->role(), QAccessible::PageTab);
        EXPECT_EQ(t->parent(), lista);
        EXPECT_EQ(lista->indexOfChild(t), i);
        QAccessibleActionInterface* a = t->actionInterface();
        r.push_back({t->text(QAccessible::Name), bool(t->state().selected), bool(t->state().invisible),
                     a ? a->actionNames() : QStringList{}});
    }
    return r;
}

// A window holding one page control.
struct PaginasAccesibles : ::testing::Test {
    QWidget ventana;
    TPaginas* p = new TPaginas(&ventana);
    void SetUp() override { (new QVBoxLayout(&ventana))->addWidget(p); }
};

TEST_F(PaginasAccesibles, TheTabRowIsAPageTabListOfItsTabs) {
    p->AnyadirPaginaConCaja("pagina1", "Sol·licitud", "sc1");
    p->AnyadirPaginaConCaja("pagina2", "&Empresa", "sc2");
    p->AnyadirPaginaConCaja("pagina3", "Ajuts Mínimis", "sc3");
    p->AnyadirPaginaConCaja("pagina4", "Projecte", "sc4");
    p->setTabVisible(2, false);
    ventana.resize(800, 500);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(p->FilaPestanyas());
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->role(), QAccessible::PageTabList);
    ASSERT_EQ(lista->childCount(), 4);
    const QString press = QAccessibleActionInterface::pressAction();
    std::vector<Pestanya> t = Pestanyas(lista);
    const std::vector<std::tuple<const char*, bool, bool>> esperadas = {
        {"Sol·licitud", true, false}, {"Empresa", false, false}, {"Ajuts Mínimis", false, true}, {"Projecte", false, false}};
    for (int i = 0; i < 4; ++i) {
        const auto& [nombre, sel, inv] = esperadas[i];
        EXPECT_EQ(t[i].nombre, QString::fromUtf8(nombre)) << i;
        EXPECT_EQ(t[i].seleccionada, sel) << i;
        EXPECT_EQ(t[i].invisible, inv) << i;
        // A hidden tab offers nothing to press.
        EXPECT_EQ(t[i].acciones, inv ? QStringList{} : QStringList{press}) << i;
    }
    // A visible tab lies where it is drawn; a hidden one nowhere.
    const QRect r = p->FilaPestanyas()->RectPestanya(3);
    EXPECT_EQ(lista->child(3)->rect(), QRect(p->FilaPestanyas()->mapToGlobal(r.topLeft()), r.size()));
    EXPECT_EQ(lista->childAt(lista->child(3)->rect().center().x(), lista->child(3)->rect().center().y()), lista->child(3));
    EXPECT_TRUE(lista->child(2)->rect().isEmpty());

    // Pressing shows the page and moves the selection; pressing the hidden tab does nothing.
    lista->child(3)->actionInterface()->doAction(press);
    EXPECT_EQ(p->currentWidget()->objectName(), "pagina4");
    lista->child(2)->actionInterface()->doAction(press);
    EXPECT_EQ(p->currentWidget()->objectName(), "pagina4");
    t = Pestanyas(lista);
    EXPECT_FALSE(t[0].seleccionada);
    EXPECT_TRUE(t[3].seleccionada);
    // Shown again, the tab is there to press; a caption change is its new name.
    p->setTabVisible(2, true);
    p->setTabText(2, QStringLiteral("Mínimis"));
    t = Pestanyas(lista);
    EXPECT_FALSE(t[2].invisible);
    EXPECT_EQ(t[2].nombre, "Mínimis");
    lista->child(2)->actionInterface()->doAction(press);
    EXPECT_EQ(p->currentWidget()->objectName(), "pagina3");
}

// A press through the bridge is a click: the field left runs its exit checks first, and a field
// that refuses its value keeps its page in front.
TEST_F(PaginasAccesibles, APressLetsTheFieldLeftKeepItsPage) {
    QWidget* sc1 = p->AnyadirPaginaConCaja("pagina1", "Sol·licitud", "sc1");
    p->AnyadirPaginaConCaja("pagina2", "Empresa", "sc2");
    auto* campo = new TPBEditEx(sc1);
    bool rechazar = true;
    int salidas = 0;
    QObject::connect(qApp, &QApplication::focusChanged, &ventana, [&](QWidget* antes, QWidget*) {
        if (antes != campo) return;
        ++salidas;
        if (rechazar) campo->setFocus();  // as an exit rule that refuses the value
    });
    ventana.resize(800, 500);
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    campo->setFocus();
    ZTRY_VERIFY(campo->hasFocus());

    QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(p->FilaPestanyas());
    const QString press = QAccessibleActionInterface::pressAction();
    lista->child(1)->actionInterface()->doAction(press);
    EXPECT_EQ(salidas, 1);
    EXPECT_EQ(p->currentIndex(), 0);
    EXPECT_TRUE(campo->hasFocus());
    rechazar = false;
    lista->child(1)->actionInterface()->doAction(press);
    EXPECT_EQ(p->currentIndex(), 1);
    EXPECT_TRUE(p->hasFocus());
}

}  // namespace
