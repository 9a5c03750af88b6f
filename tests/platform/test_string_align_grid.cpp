#include "EsperaGtest.h"
#include "platform/TStringAlignGrid.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {
void fill(TStringAlignGrid& g, int rows) {
    g.SetColCount(2);
    g.SetRowCount(rows + 1);
    g.SetCells(0, 0, "Codi");
    g.SetCells(1, 0, "Nom");
    g.SetCells(2, 0, "ID");
    for (int r = 1; r <= rows; ++r)
        g.SetRows(r, {QString::number(r), QStringLiteral("nom %1").arg(r), QStringLiteral("id%1").arg(r)});
}
}  // namespace

TEST(StringAlignGrid, TitleRowCountsAndHiddenCellTravels) {
    TStringAlignGrid g;
    fill(g, 3);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.rowCount(), 3);  // the title row is the header
    EXPECT_EQ(g.horizontalHeaderItem(1)->text(), QStringLiteral("Nom"));
    EXPECT_EQ(g.Rows(2), (QStringList{"2", "nom 2", "id2"}));
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_FALSE(g.isColumnHidden(1));
    // Cells past ColCount beyond the first hidden one are kept too.
    g.SetCells(3, 1, "x");
    EXPECT_EQ(g.Cells(3, 1), QStringLiteral("x"));
    EXPECT_TRUE(g.isColumnHidden(3));
    // ColCount changes keep every cell at its index.
    g.SetColCount(1);
    EXPECT_EQ(g.Cells(1, 2), QStringLiteral("nom 2"));
    EXPECT_TRUE(g.isColumnHidden(1));
    g.SetColCount(2);
    EXPECT_FALSE(g.isColumnHidden(1));
    EXPECT_EQ(g.Cells(2, 3), QStringLiteral("id3"));
    // Lowering RowCount drops the rows beyond; raising it gives empty rows.
    g.SetRowCount(2);
    g.SetRowCount(4);
    EXPECT_EQ(g.Rows(3), (QStringList{"", "", ""}));
}

TEST(StringAlignGrid, RowsPastTheEndAreKeptUntilTheGridReachesThem) {
    TStringAlignGrid g;
    g.SetColCount(2);
    g.SetRowCount(2);  // how a table with two stored rows is read: rows 1 and 2
    g.SetRows(1, {"a", "b", "1"});
    g.SetRows(2, {"c", "d", "2"});
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Rows(2), (QStringList{"c", "d", "2"}));
    EXPECT_EQ(g.Cells(0, 5), QString());
    g.SetRowCount(3);
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.item(1, 0)->text(), QStringLiteral("c"));
    EXPECT_EQ(g.Cells(2, 2), QStringLiteral("2"));
    g.SetCells(0, 3, "z");
    g.SetRowCount(2);  // discards what lay beyond
    g.SetRowCount(4);
    EXPECT_EQ(g.Cells(0, 3), QString());
    EXPECT_EQ(g.Cells(0, 2), QString());
}

TEST(StringAlignGrid, FixedRowsZeroAndSwitching) {
    TStringAlignGrid g;
    g.SetFixedRows(0);
    g.SetColCount(1);
    g.SetRowCount(1);
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_TRUE(g.horizontalHeader()->isHidden());
    g.SetCells(0, 0, "[Error] a");
    g.SetCells(1, 0, "ctl");
    g.SetCells(2, 0, "-1");
    EXPECT_EQ(g.item(0, 0)->text(), QStringLiteral("[Error] a"));
    EXPECT_EQ(g.Cells(2, 0), QStringLiteral("-1"));
    EXPECT_TRUE(g.isColumnHidden(1));
    EXPECT_TRUE(g.isColumnHidden(2));
    g.SetRowHeights(0, 15);
    EXPECT_EQ(g.RowHeights(0), 15);

    // Switching keeps every cell where it was.
    g.SetRowCount(3);
    g.SetCells(0, 1, "r1");
    g.SetFixedRows(1);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(0, 0), QStringLiteral("[Error] a"));
    EXPECT_EQ(g.horizontalHeaderItem(0)->text(), QStringLiteral("[Error] a"));
    EXPECT_EQ(g.Cells(0, 1), QStringLiteral("r1"));
    EXPECT_EQ(g.RowHeights(0), 15);
    g.SetFixedRows(0);
    EXPECT_EQ(g.Cells(0, 0), QStringLiteral("[Error] a"));
    EXPECT_EQ(g.Cells(0, 1), QStringLiteral("r1"));
    // A row count at or below the fixed rows lowers them, as the old grid did.
    g.SetFixedRows(1);
    g.SetRowCount(1);
    EXPECT_EQ(g.FixedRows(), 0);
    EXPECT_EQ(g.RowCount(), 1);
}

TEST(StringAlignGrid, WidthsHeightsAlignment) {
    TStringAlignGrid g;
    fill(g, 2);
    g.SetColWidths(0, 100);
    g.SetColWidths(1, 0);
    EXPECT_EQ(g.ColWidths(0), 100);
    EXPECT_EQ(g.columnWidth(0), 100);
    EXPECT_EQ(g.ColWidths(1), 0);
    EXPECT_TRUE(g.isColumnHidden(1));
    g.SetColWidths(1, 40);
    EXPECT_FALSE(g.isColumnHidden(1));
    EXPECT_EQ(g.columnWidth(1), 40);

    g.SetDefaultRowHeight(18);
    EXPECT_EQ(g.RowHeights(1), 18);
    EXPECT_EQ(g.RowHeights(0), 18);
    g.SetRowHeights(2, 54);
    g.SetRowHeights(0, 36);
    EXPECT_EQ(g.RowHeights(2), 54);
    EXPECT_EQ(g.rowHeight(1), 54);
    EXPECT_EQ(g.RowHeights(0), 36);
    // The title row is as high as the grid says, whether its texts need less or more, and the data
    // rows start right under it.
    for (const QString& titol : {QStringLiteral("Codi"), QStringLiteral("Un\ntítol\nde\ncinc\nlínies")}) {
        g.SetCells(0, 0, titol);
        g.SetRowHeights(0, 36);
        EXPECT_EQ(g.horizontalHeader()->height(), 36) << titol.toStdString();
        EXPECT_EQ(g.viewport()->y(), g.horizontalHeader()->geometry().bottom() + 1) << titol.toStdString();
    }

    g.SetColAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    g.SetCellAlignment(0, 1, Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(g.CellAlignment(0, 1), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(g.CellAlignment(1, 2), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(g.CellAlignment(0, 2), Qt::AlignLeft | Qt::AlignVCenter);
    g.SetCellAlignment(1, 0, Qt::AlignCenter);
    EXPECT_EQ(g.CellAlignment(1, 0), Qt::AlignCenter);
}

TEST(StringAlignGrid, ClicksKeysAndProgrammaticRow) {
    TStringAlignGrid g;
    fill(g, 3);
    g.SetDefaultRowHeight(18);
    g.resize(300, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QSignalSpy click(&g, &TStringAlignGrid::Click), dbl(&g, &TStringAlignGrid::DblClick),
        enter(&g, &TStringAlignGrid::EnterKey);
    EXPECT_EQ(g.Row(), 1);
    g.SetRow(3);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(click.count(), 0);
    EXPECT_THROW(g.SetRow(0), std::out_of_range);
    EXPECT_THROW(g.SetRow(4), std::out_of_range);

    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(1, 2).center());
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(click.count(), 1);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(1, 1).center());
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(g.Row(), 1);
    QTest::keyClick(&g, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_GE(click.count(), 2);
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(g.MouseToCell(g.CellRect(0, 3).center()), QPoint(0, 3));
}

TEST(StringAlignGrid, OwnerDrawingReachesTitleAndDataCells) {
    TStringAlignGrid g;
    fill(g, 2);
    QSet<QPair<int, int>> drawn;
    g.SetOnDrawCell([&](QPainter& p, int c, int r, const QRect& rect, bool) {
        p.fillRect(rect, Qt::black);
        drawn.insert({c, r});
    });
    EXPECT_FALSE(g.showGrid());
    g.resize(300, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    ZTRY_VERIFY(drawn.contains({0, 0}) && drawn.contains({1, 2}));
    EXPECT_FALSE(drawn.contains({2, 1}));  // the hidden cell is never drawn
}

// An owner-drawn table shows where the keyboard is: with the focus, its current row is framed over
// whatever the owner drew; without it, nothing is drawn over the owner's cells.
TEST(StringAlignGrid, AnOwnerDrawnTableWithTheFocusFramesItsCurrentRow) {
    QWidget ventana;
    auto* g = new TStringAlignGrid(&ventana);
    auto* otro = new QLineEdit(&ventana);
    fill(*g, 3);
    g->SetFixedRows(1);
    g->SetOnDrawCell([](QPainter& p, int, int, const QRect& rect, bool) { p.fillRect(rect, Qt::white); });
    g->setGeometry(0, 30, 300, 150);
    otro->setGeometry(0, 0, 100, 24);
    ventana.resize(320, 200);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    g->SetRow(2);
    auto pintados = [&] {
        const QImage img = g->viewport()->grab().toImage();
        int n = 0;
        for (int c = 0; c < 2; ++c) {
            const QRect r = g->CellRect(c, 2);
            for (int x = r.left(); x <= r.right(); ++x)
                for (int y = r.top(); y <= r.bottom(); ++y) n += img.pixelColor(x, y) != QColor(Qt::white);
        }
        return n;
    };
    otro->setFocus();
    ZTRY_VERIFY(otro->hasFocus());
    EXPECT_EQ(pintados(), 0);
    g->setFocus(Qt::TabFocusReason);
    ZTRY_VERIFY(g->hasFocus());
    EXPECT_GT(pintados(), 0);
}

// Columns sized and hidden while the grid's updates are off (as a list being filled has them) and
// while they are on: the right columns show, and the title row paints again afterwards.
TEST(StringAlignGrid, ColumnSizingLeavesTheTitleRowPainting) {
    for (bool apagado : {true, false}) {
        TStringAlignGrid g;
        g.resize(400, 200);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        if (apagado) g.setUpdatesEnabled(false);
        g.SetColCount(3);
        g.SetCells(0, 0, QStringLiteral("Títol"));
        g.SetColWidths(0, 120);
        g.SetColWidths(1, 0);
        g.SetColWidths(2, 80);
        if (apagado) g.setUpdatesEnabled(true);
        EXPECT_TRUE(g.horizontalHeader()->updatesEnabled()) << apagado;
        EXPECT_FALSE(g.isColumnHidden(0));
        EXPECT_TRUE(g.isColumnHidden(1));
        EXPECT_EQ(g.horizontalHeader()->sectionSize(2), 80);
        EXPECT_TRUE(g.isColumnHidden(3));  // the hidden cell's column
        // The title is painted: dark pixels of its text inside the first header section.
        const QImage img = g.horizontalHeader()->grab().toImage();
        bool texto = false;
        for (int y = 0; y < img.height() && !texto; ++y)
            for (int x = 0; x < 120 && !texto; ++x) texto = qGray(img.pixel(x, y)) < 100;
        EXPECT_TRUE(texto) << apagado;
    }
}
