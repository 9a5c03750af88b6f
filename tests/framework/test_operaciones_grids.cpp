/*
 * Checks the helpers that add, change, delete, renumber, total, sort and measure the rows of a
 * grid whose row 0 holds the titles. The tables are built by one helper that adds its rows through
 * AnyadirFilaGrid, and another reads the body rows back, hidden id cell included, for comparison
 * as a whole. A grid without data keeps one blank body row, so a row count of 2 can mean no data
 * or one row, and GridVacio tells the two apart. The wrapping rule is checked on plain text first,
 * then through the row heights it gives.
 */
#include "common/UUtilidades.h"
#include "framework/Uoperaciones_grids.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
// A table of two visible columns and the hidden id cell, titles in row 0.
std::unique_ptr<TStringAlignGrid> tabla(const QList<QStringList>& filas, const QString& nombre = "t") {
    auto g = std::make_unique<TStringAlignGrid>();
    g->setObjectName(nombre);
    g->SetColCount(2);
    // The width matters to the height test: 100 pixels hold 14 characters, the length at which its
    // texts wrap.
    g->SetColWidths(0, 100);
    g->SetColWidths(1, 100);
    // The titles and one blank body row, the shape of an empty table; the first row added fills
    // the blank one instead of following it.
    g->SetRowCount(2);
    g->SetRows(0, {"Nom", "Import", "ID"});
    for (const QStringList& f : filas) AnyadirFilaGrid(g.get(), f);
    return g;
}

QList<QStringList> contingut(const TStringAlignGrid& g) {
    QList<QStringList> out;
    // Starts below the titles. Rows(r) also gives the hidden cell, so a comparison notices an id
    // that moved or was lost.
    for (int r = 1; r < g.RowCount(); ++r) out << g.Rows(r);
    return out;
}
}  // namespace

TEST(OperacionesGrids, EmptyTableAddModifyAndGridVacio) {
    EXPECT_TRUE(GridVacio(nullptr));
    auto g = tabla({});
    EXPECT_TRUE(GridVacio(g.get()));
    g->SetCells(2, 1, "7");  // only the hidden cell: still the empty table
    EXPECT_TRUE(GridVacio(g.get()));
    g->SetCells(1, 1, "x");
    EXPECT_FALSE(GridVacio(g.get()));
    g->SetCells(1, 1, "");

    // The first row lands in the blank one and replaces the "7" left in its hidden cell, so the
    // count stays at 2; the second row has no blank to fill and takes it to 3.
    EXPECT_FALSE(AnyadirFilaGrid(g.get(), {"Pere", "10", "1"}));
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_FALSE(AnyadirFilaGrid(g.get(), {"Anna", "20", "2"}));
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(contingut(*g), (QList<QStringList>{{"Pere", "10", "1"}, {"Anna", "20", "2"}}));
    EXPECT_FALSE(GridVacio(g.get()));

    // The title row is refused, yet the result is false as for a change that is made: it does not
    // tell a caller whether anything was written.
    EXPECT_FALSE(ModificarFilaGrid(g.get(), 0, {"X", "Y", "Z"}));
    EXPECT_EQ(g->Rows(0), (QStringList{"Nom", "Import", "ID"}));
    // Two values for three cells: the cells without a value keep theirs, so the id "2" survives.
    EXPECT_FALSE(ModificarFilaGrid(g.get(), 2, {"Anna M.", "25"}));
    EXPECT_EQ(g->Rows(2), (QStringList{"Anna M.", "25", "2"}));

    AnyadirFilaGrid(g.get(), {"Marc", "30", "1"});
    // An id may repeat: the rows of both Pere and Marc carry "1", and both amounts become "99".
    EXPECT_FALSE(ModificarCeldaPorId(g.get(), "1", 1, "99"));
    EXPECT_EQ(contingut(*g), (QList<QStringList>{{"Pere", "99", "1"}, {"Anna M.", "25", "2"}, {"Marc", "99", "1"}}));
}

TEST(OperacionesGrids, DeletionByRowIdAndValue) {
    {
        auto g = tabla({{"a", "1", "5"}});
        // The only body row is blanked instead of removed, which keeps the grid at its titles and
        // one blank row.
        EliminarFilaGrid(g.get(), 1);
        EXPECT_EQ(g->RowCount(), 2);
        EXPECT_EQ(g->Rows(1), (QStringList{"", "", ""}));  // the hidden cell is emptied too
        EXPECT_TRUE(GridVacio(g.get()));
    }
    {
        auto g = tabla({{"a", "1", "5"}, {"b", "2", "6"}, {"c", "3", "7"}});
        EliminarFilaGrid(g.get(), 2);
        EXPECT_EQ(contingut(*g), (QList<QStringList>{{"a", "1", "5"}, {"c", "3", "7"}}));
        // Rows that are not data rows are left alone.
        EliminarFilaGrid(g.get(), 0);
        // Two data rows are left after the deletion, in rows 1 and 2, so row 3 is the first one
        // past the end.
        EliminarFilaGrid(g.get(), 3);
        EXPECT_EQ(g->Rows(0), (QStringList{"Nom", "Import", "ID"}));
        EXPECT_EQ(g->RowCount(), 3);
    }
    {
        auto g = tabla({{"a", "1", "5"}, {"b", "2", "6"}, {"c", "3", "5"}, {"d", "4", "8"}});
        // The id is on two rows that are not neighbours, the first and the third; both must go
        // although the first deletion shifts the rows below it.
        EliminarFilasPorId(g.get(), "5");
        EXPECT_EQ(contingut(*g), (QList<QStringList>{{"b", "2", "6"}, {"d", "4", "8"}}));
        EliminarFilasPorValor(g.get(), "4", 1);
        EXPECT_EQ(contingut(*g), (QList<QStringList>{{"b", "2", "6"}}));
        // Deleting by id also ends in the blank row when it takes the last data row.
        EliminarFilasPorId(g.get(), "6");
        EXPECT_TRUE(GridVacio(g.get()));
        EXPECT_EQ(g->RowCount(), 2);
    }
}

TEST(OperacionesGrids, RenumberingAfterDeletion) {
    // Activities 1..4, costs naming them; deleting activity 2 renumbers the later ones.
    auto act = tabla({{"1", "Disseny", "1"}, {"2", "Proves", "2"}, {"3", "Pilot", "3"}, {"4", "", "4"}});
    EliminarFilaGrid(act.get(), 2);
    // Numbers go by position into the first cell: Pilot moves from "3" to "2" while its id stays
    // "3". The row with an empty second cell is skipped and keeps its "4".
    NumerarFilasGrid(act.get());
    EXPECT_EQ(contingut(*act), (QList<QStringList>{{"1", "Disseny", "1"}, {"2", "Pilot", "3"}, {"4", "", "4"}}));

    auto costs = tabla({{"1", "100", ""}, {"3", "200", ""}, {"4", "300", ""}, {"2", "5", ""}});
    // Only numbers above the given 2 go down by one: 3 becomes 2 and 4 becomes 3, while 1 and the
    // 2 itself stay. The result is true on an error, so false is the good case here.
    EXPECT_FALSE(DecrementarNumerosGrid(costs.get(), 2, 0));
    EXPECT_EQ(contingut(*costs), (QList<QStringList>{{"1", "100", ""}, {"2", "200", ""}, {"3", "300", ""}, {"2", "5", ""}}));
    // An empty first cell: nothing to do; a cell that is no integer stops the pass with an error.
    auto buida = tabla({});
    EXPECT_FALSE(DecrementarNumerosGrid(buida.get(), 0, 0));
    auto mala = tabla({{"5", "", ""}, {"x", "", ""}, {"7", "", ""}});
    // The pass works downwards and undoes nothing: 5 has become 4 before "x" stops it, and the 7
    // below is never reached.
    EXPECT_TRUE(DecrementarNumerosGrid(mala.get(), 1, 0));
    EXPECT_EQ(mala->Cells(0, 1), QStringLiteral("4"));
    EXPECT_EQ(mala->Cells(0, 3), QStringLiteral("7"));
}

TEST(OperacionesGrids, ColumnTotals) {
    struct Case {
        QStringList cells;
        QString sum;
    };
    // Amounts are read with or without thousands points and decimals, and blank cells count as
    // zero; the sum is written with both: 1.234,50 and 10 give 1.244,50.
    const Case cases[] = {
        {{"1.234,50", "10"}, "1.244,50"}, {{}, "0,00"}, {{"", ""}, "0,00"}, {{"0,10", "0,20", "", "1.000.000"}, "1.000.000,30"},
        {{"-5,25", "5"}, "-0,25"},
    };
    for (const auto& c : cases) {
        auto g = tabla({});
        for (const QString& v : c.cells) AnyadirFilaGrid(g.get(), {"x", v, ""});
        EXPECT_EQ(SumarColumnaGrid(g.get(), 1), c.sum) << c.cells.join('|').toStdString();
    }
    // A cell that does not read (a file edited by hand) adds nothing; the check lists its field.
    auto g = tabla({{"x", "12a", ""}, {"x", "5", ""}});
    // "12a" counts as zero as a whole, not as 12, so only the 5 is left in the sum.
    EXPECT_EQ(SumarColumnaGrid(g.get(), 1), "5,00");
}

TEST(OperacionesGrids, VaciarAndSortByteWise) {
    auto g = tabla({{"Pere", "1", "a"}, {"anna", "2", "b"}, {"Marc", "3", "c"}});
    OrdenarGrid(g.get(), 0);
    // Rows move without their hidden cell.
    EXPECT_EQ(contingut(*g), (QList<QStringList>{{"anna", "2", "a"}, {"Marc", "3", "b"}, {"Pere", "1", "c"}}));

    // Byte order of Windows-1252: accented letters come after "z"; lower-casing first.
    auto h = tabla({{"Òscar", "", ""}, {"zoe", "", ""}, {"ÀNGEL", "", ""}, {"Àlex", "", ""}, {"Bet", "", ""}});
    // In lower case "à" is byte E0 and "ò" is F2, both above "z" at 7A. "àlex" comes before
    // "àngel" because l precedes n.
    OrdenarGrid(h.get(), 0);
    QStringList noms;
    for (int r = 1; r < h->RowCount(); ++r) noms << h->Cells(0, r);
    EXPECT_EQ(noms, (QStringList{"Bet", "zoe", "Àlex", "ÀNGEL", "Òscar"}));

    // Clearing keeps the titles and one blank row, and empties the hidden cell of that row too.
    VaciarGrid(g.get());
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(g->Rows(1), (QStringList{"", "", ""}));
    EXPECT_EQ(g->Rows(0), (QStringList{"Nom", "Import", "ID"}));
}

TEST(OperacionesGrids, WrappingRule) {
    struct Case {
        QString text;
        int len;
        QStringList lines;
    };
    // A line breaks after a space or punctuation mark, which stays on it. With length 8,
    // "uno,dos-" fills the first line exactly, and "tres." stands alone because adding "quatre"
    // would make 11. Each of \r\n, \n and \r ends a line, so "\n\r\r\nb" has three empty lines
    // before its "b".
    const Case cases[] = {
        {"", 14, {""}},
        {"abcdefghijklmn", 14, {"abcdefghijklmn"}},  // exactly one line
        {"abcdefg hijklmno", 14, {"abcdefg ", "hijklmno"}},
        {"uno,dos-tres.quatre", 8, {"uno,dos-", "tres.", "quatre"}},
        {"abcdefghijklmnopqrstu vw", 5, {"abcdefghijklmnopqrstu ", "vw"}},  // a long run stays whole
        {"abcdefghijklmnopqrstu", 5, {"abcdefghijklmnopqrstu"}},
        {"una\r\ndues", 14, {"una", "dues"}},
        {"a\nb\rc", 14, {"a", "b", "c"}},
        {"aaa,   bbb", 4, {"aaa,", "bbb"}},            // break characters after a break go
        {"abcdefg hijklm ", 14, {"abcdefg hijklm "}},  // a break at the very end hangs
        {"abcdefg hijklm  \nx", 14, {"abcdefg hijklm  ", "x"}},
        {"l'\"empresa\" de prova", 10, {"l'\"empresa\" ", "de prova"}},  // quotes do not protect
        {"", 14, {""}},
        {"a\n", 14, {"a", ""}},
        {"\n\r\r\nb", 14, {"", "", "", "b"}},
        {"abc def\r\n", 3, {"abc ", "def", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EnvolverTexto(c.text, c.len), c.lines) << c.text.toStdString();
        // The count must agree with the wrapping itself, since row heights rest on it; an empty
        // text still counts as one line.
        EXPECT_EQ(LineasTexto(c.text, c.len), std::max<int>(1, int(c.lines.size()))) << c.text.toStdString();
    }
    EXPECT_EQ(CaracteresPorLinea(100), 14);
    // Even a column without width holds one character, so a wrapping length is never zero.
    EXPECT_EQ(CaracteresPorLinea(0), 1);
    // Not a plain division by a fixed character width: 100 pixels over 7 give 14, but 72 over 7
    // would give 10, not 11.
    EXPECT_EQ(CaracteresPorLinea(72), 11);
}

TEST(OperacionesGrids, RowHeightsFromWrappedText) {
    auto g = tabla({{"curt", "x", ""},
                    {"una línia\nuna altra", "", ""},
                    {"quinze lletres!", "", ""},
                    {"", "text prou llarg per a tres línies", ""}});
    // A row takes 18 pixels for each line of its tallest cell. The last text wraps into "text prou
    // ", "llarg per a " and "tres línies", three lines and so 54 pixels.
    AjustarFilasGrid(g.get());
    EXPECT_TRUE(g->wordWrap());
    EXPECT_EQ(g->RowHeights(0), 18);
    EXPECT_EQ(g->RowHeights(1), 18);
    EXPECT_EQ(g->RowHeights(2), 36);
    EXPECT_EQ(g->RowHeights(3), 36);  // 15 characters in a 100-pixel column wrap at 14
    EXPECT_EQ(g->RowHeights(4), 54);
    EXPECT_EQ(g->palette().color(QPalette::Text), QColor(Qt::black));

    // The grids measured on fewer columns (as the entities table on one, the activities and
    // personnel tables on two).
    struct Case {
        int columns;
        int expected;
    };
    // With one column only the "a" is measured, one line; with two the long text counts, three
    // lines. Zero, or more columns than the grid has, measures them all.
    for (const auto& c : {Case{1, 18}, Case{2, 54}, Case{0, 54}, Case{5, 54}}) {
        auto h = tabla({{"a", "text prou llarg per a tres línies", ""}});
        h->SetColumnasAltoFila(c.columns);
        EXPECT_EQ(LineasFilaGrid(h.get(), 1) * 18, c.expected) << c.columns;
    }
    // The third cell, until now the hidden id, becomes a visible column with the long text, so a
    // limit of 1 or 2 leaves it out and 0 takes it in.
    auto tres = tabla({});
    tres->SetColCount(3);
    tres->SetColWidths(2, 100);
    tres->SetRows(1, {"a", "b", "text prou llarg per a tres línies"});
    tres->SetColumnasAltoFila(1);
    EXPECT_EQ(LineasFilaGrid(tres.get(), 1), 1);
    tres->SetColumnasAltoFila(2);
    EXPECT_EQ(LineasFilaGrid(tres.get(), 1), 1);
    tres->SetColumnasAltoFila(0);
    EXPECT_EQ(LineasFilaGrid(tres.get(), 1), 3);
}
