// The names a screen reader reads for controls laid out by hand: the cells of a matrix by their
// titles, and a table's toolbar by its table.
#include "framework/UNombresAccesibles.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

QLineEdit* Campo(QGridLayout* g, QWidget* raiz, const char* nombre, int fila, int columna, int filas = 1, int columnas = 1) {
    auto* e = new QLineEdit(raiz);
    e->setObjectName(QString::fromLatin1(nombre));
    g->addWidget(e, fila, columna, filas, columnas);
    return e;
}

}  // namespace

// Row titles in the first column, column titles in the first row; a title spanning columns names
// each of them, a cell without a title on either side, or whose title place holds a spacer or a
// field, gets no matrix name.
TEST(NombresAccesibles, MatrixCellsAreNamedByTheirRowAndColumnTitles) {
    auto raiz = std::make_unique<QWidget>();
    auto* g = new QGridLayout(raiz.get());
    g->addWidget(new QLabel(QStringLiteral("Import &anual:"), raiz.get()), 0, 1, 1, 2);  // over columns 1 and 2
    g->addItem(new QSpacerItem(1, 1), 0, 3);
    g->addWidget(new QLabel(QStringLiteral("<b>Total</b>"), raiz.get()), 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Personal"), raiz.get()), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Material"), raiz.get()), 2, 0);
    QLineEdit* fila3 = Campo(g, raiz.get(), "titolcamp", 3, 0);  // a field where a row title would be
    QLineEdit* a = Campo(g, raiz.get(), "a", 1, 1);
    QLineEdit* b = Campo(g, raiz.get(), "b", 1, 2);
    QLineEdit* c = Campo(g, raiz.get(), "c", 1, 3);
    QLineEdit* d = Campo(g, raiz.get(), "d", 2, 4);
    QLineEdit* e = Campo(g, raiz.get(), "e", 3, 4);
    QLineEdit* f = Campo(g, raiz.get(), "f", 2, 1, 2, 1);  // down into row 3: named by its own row
    NombrarControles(raiz.get());
    EXPECT_EQ(a->accessibleName(), QStringLiteral("Personal, Import anual"));
    EXPECT_EQ(b->accessibleName(), QStringLiteral("Personal, Import anual"));
    EXPECT_EQ(d->accessibleName(), QStringLiteral("Material, Total"));
    EXPECT_EQ(f->accessibleName(), QStringLiteral("Material, Import anual"));
    // No column title (a spacer there), no row title (a field there): named as plain fields.
    EXPECT_EQ(c->accessibleName(), QString());
    EXPECT_EQ(e->accessibleName(), QString());
    EXPECT_EQ(fila3->accessibleName(), QString());
}

// A toolbar "tb_<table>" is the commands of that table; a name two tables share goes to the first
// one a search of the window finds, and a toolbar of no table stays unnamed.
TEST(NombresAccesibles, ATablesToolbarIsNamedAfterItsTable) {
    auto raiz = std::make_unique<QWidget>();
    auto* l = new QVBoxLayout(raiz.get());
    auto taula = [&](QWidget* pare, const char* nombre, const QString& titol) {
        auto* t = new QTableWidget(2, 2, pare);
        t->setObjectName(QString::fromLatin1(nombre));
        t->setAccessibleName(titol);
        if (pare == raiz.get()) l->addWidget(t);
        return t;
    };
    auto barra = [&](const char* nombre) {
        auto* b = new QToolBar(raiz.get());
        b->setObjectName(QString::fromLatin1(nombre));
        l->addWidget(b);
        return b;
    };
    auto* caixa = new QWidget(raiz.get());
    l->addWidget(caixa);
    taula(caixa, "compartida", QStringLiteral("Dins la caixa"));  // deeper, but made first
    taula(raiz.get(), "compartida", QStringLiteral("Al primer nivell"));
    taula(raiz.get(), "act", QStringLiteral("Activitats"));
    QToolBar* act = barra("tb_act");
    QToolBar* compartida = barra("tb_compartida");
    QToolBar* cap = barra("tb_cap");
    QToolBar* altra = barra("eines");
    NombrarControles(raiz.get());
    EXPECT_EQ(act->accessibleName(), QStringLiteral("Ordres de la taula Activitats"));
    EXPECT_EQ(compartida->accessibleName(), QStringLiteral("Ordres de la taula Al primer nivell"));
    EXPECT_EQ(cap->accessibleName(), QString());
    EXPECT_EQ(altra->accessibleName(), QString());
}
