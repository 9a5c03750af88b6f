#pragma once
// The string grid every table of the system is: a QTableWidget that keeps the old grid's semantics.
//
// - Rows and columns are addressed (col, row), column first, as the old grid did.
// - With FixedRows 1 (the default) row 0 is the title row: it is shown as the table's column
//   header and counts in RowCount, so an empty table (titles and one empty data row) has RowCount 2.
//   With FixedRows 0 every row is a data row and no header is shown.
// - Cells at column index ColCount and beyond are hidden and travel with their row (a table's row id,
//   the error list's target control); changing ColCount keeps every cell at its index.
// - A row at or past RowCount may be written and read back: its cells are kept aside and show once
//   RowCount takes that row in, so a table can be read into rows 1..n with RowCount n (the row past
//   the end is stored by the data file) without growing. Lowering RowCount discards the rows beyond.
// - Setting the current row by program does not run the Click signal (callers run their handler
//   themselves); a click on a cell and moving with the keys do.
// - Tab and Shift+Tab leave the grid for the next or previous control; the arrows move the cell.
#include <QHash>
#include <QHeaderView>
#include <QTableWidget>
#include <climits>
#include <functional>

class TStringAlignGrid : public QTableWidget {
    Q_OBJECT
public:
    // Owner drawing of one cell: the rectangle is the whole cell (no grid line is drawn by the grid
    // while a painter is set); `selected` is true for the current row of a row-selecting grid.
    using DrawCellFn = std::function<void(QPainter& p, int col, int row, const QRect& rect, bool selected)>;

    explicit TStringAlignGrid(QWidget* parent = nullptr);
    ~TStringAlignGrid() override;

    int RowCount() const;
    void SetRowCount(int n);
    int ColCount() const { return colCount_; }
    void SetColCount(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);  // 0 or 1

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    // ColCount + 1 cells: the visible ones and the hidden cell.
    QStringList Rows(int row) const;
    // Grows with every change of what Cells and Rows give (a cell, a row or column more or less, a
    // title), so that a copy of the contents can tell it is still current.
    quint64 Version() const { return version_; }
    // Writes the given cells into columns 0, 1, 2 ...; the others stay as they are.
    void SetRows(int row, const QStringList& cells);

    // The current row; with FixedRows 1 it is at least 1 even when nothing is selected yet.
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    int TopRow() const;
    void SetTopRow(int row);  // scrolls so that the row is the top visible data row

    int ColWidths(int col) const;
    void SetColWidths(int col, int width);  // 0 hides the column
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);

    void SetCellAlignment(int col, int row, Qt::Alignment a);
    Qt::Alignment CellAlignment(int col, int row) const;
    void SetColAlignment(int col, Qt::Alignment a);  // for cells without their own alignment
    void SetCellColor(int col, int row, const QColor& background);
    QColor CellColor(int col, int row) const;  // invalid when none was set
    void SetRowColor(int row, const QColor& background);
    void SetCellHint(int col, int row, const QString& hint);

    // How many leading columns decide a row's height when rows are fitted to their wrapped text;
    // 0 (the default) = every visible column. The owner of a table declares it.
    int ColumnasAltoFila() const { return columnasAltoFila_; }
    void SetColumnasAltoFila(int n) { columnasAltoFila_ = n < 0 ? 0 : n; }

    void SetRowSelect(bool on);  // whole-row selection (the default)
    // Cell under a point of the viewport; {-1,-1} outside the cells.
    QPoint MouseToCell(const QPoint& viewportPos) const;

    void SetOnDrawCell(DrawCellFn fn);
    const DrawCellFn& OnDrawCell() const { return drawCell_; }
    // Rectangle of a cell in viewport coordinates (row 0 of a titled grid: in header coordinates).
    QRect CellRect(int col, int row) const;

signals:
    void Click();
    void DblClick();
    void EnterKey();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Owner-drawn title row: the header's paint events.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class TStringAlignGridDelegate;
    int toTable(int row) const { return row - fixedRows_; }
    bool isTitle(int row) const { return fixedRows_ == 1 && row == 0; }
    void ensureColumns(int count);
    // Shows or hides columns [from, to) by ColCount and their widths.
    void applyColumnVisibility(int from = 0, int to = INT_MAX);
    QTableWidgetItem* itemFor(int col, int row, bool create);
    const QTableWidgetItem* itemAt(int col, int row) const;
    void materializePending();
    void followModel();
    void paintTitles(const QRect& area);

    int colCount_ = 5;
    int fixedRows_ = 1;
    int titleHeight_ = 24;
    int columnasAltoFila_ = 0;
    QHash<int, int> widths_;  // visible width per column index
    QHash<int, Qt::Alignment> colAlign_;
    QHash<int, QHash<int, QString>> pending_;  // rows at or past RowCount: row -> col -> text
    DrawCellFn drawCell_;
    bool pressedOnCell_ = false;
    quint64 version_ = 0;
    QObject* modelFollower_ = nullptr;  // the context of the model's signals that count changes
};
