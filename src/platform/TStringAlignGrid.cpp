#include "platform/TStringAlignGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <stdexcept>

namespace {
constexpr int kDefaultColWidth = 64;
}

class TStringAlignGridDelegate : public QStyledItemDelegate {
public:
    explicit TStringAlignGridDelegate(TStringAlignGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (grid_->drawCell_) {
            p->save();
            p->setClipRect(option.rect);
            grid_->drawCell_(*p, index.column(), index.row() + grid_->fixedRows_, option.rect,
                             option.state.testFlag(QStyle::State_Selected));
            // The owner paints the selected row as it does with or without the focus: the cell the
            // arrow keys stand on is framed over it, so that a keyboard user sees the table has it.
            if (option.state.testFlag(QStyle::State_HasFocus)) {
                p->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
                p->setBrush(Qt::NoBrush);
                p->drawRect(option.rect.adjusted(1, 1, -1, -1));
            }
            p->restore();
            return;
        }
        QStyledItemDelegate::paint(p, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.data(Qt::TextAlignmentRole).isValid()) {
            const auto it = grid_->colAlign_.constFind(index.column());
            option->displayAlignment = it != grid_->colAlign_.cend() ? *it : (Qt::AlignLeft | Qt::AlignVCenter);
        }
    }

private:
    TStringAlignGrid* grid_;
};

TStringAlignGrid::TStringAlignGrid(QWidget* parent) : QTableWidget(parent) {
    followModel();
    // The title row is the header the table view built: another one in its place would be wired to
    // the model a second time and the first destroyed, a good part of what creating a grid costs.
    // Its height is the grid's, whatever its texts; an owner's drawing reaches it through paintTitles.
    QHeaderView* titulos = horizontalHeader();
    titulos->setSectionsClickable(false);
    titulos->setHighlightSections(false);
    titulos->setMinimumSectionSize(0);
    titulos->setDefaultAlignment(Qt::Alignment::fromInt(int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextWordWrap));
    titulos->setFixedHeight(titleHeight_);
    titulos->viewport()->installEventFilter(this);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setItemDelegate(new TStringAlignGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // A table is one stop of its window's tab order, as in other desktop programs: Tab and
    // Shift+Tab go on to the next or previous control, the arrow keys move between the cells.
    setTabKeyNavigation(false);
    ensureColumns(colCount_ + 1);
    setRowCount(1);
    applyColumnVisibility();
}

void TStringAlignGrid::ensureColumns(int count) {
    const int old = columnCount();
    if (count <= old) return;
    setColumnCount(count);
    for (int c = old; c < count; ++c) {
        if (!horizontalHeaderItem(c)) setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    }
    applyColumnVisibility(old, count);
}

void TStringAlignGrid::applyColumnVisibility(int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, columnCount());
    if (from >= to) return;
    // With its updates on, the header works out every section's position on each resize (to
    // repaint it), which makes sizing the columns one by one quadratic in their number; with
    // them off it only records the size, and one repaint follows.
    // Only switched when on: switching off a header whose updates are off through its grid would
    // keep them off once the grid's come back.
    QHeaderView* h = horizontalHeader();
    const bool actualizar = h->updatesEnabled();
    if (actualizar) h->setUpdatesEnabled(false);
    for (int c = from; c < to; ++c) {
        const int w = widths_.value(c, kDefaultColWidth);
        const bool hide = c >= colCount_ || w <= 0;
        if (isColumnHidden(c) != hide) setColumnHidden(c, hide);
        if (!hide && h->sectionSize(c) != w) setColumnWidth(c, w);
    }
    if (actualizar) h->setUpdatesEnabled(true);
}

// Every change of the items, the titles or the rows and columns comes through the model's
// signals, whoever makes it (a signal blocker on the grid does not silence its model); the cells
// past the last row and the counts of our own are counted where they change.
void TStringAlignGrid::followModel() {
    QAbstractItemModel* m = model();
    modelFollower_ = new QObject(this);
    QObject* f = modelFollower_;
    const auto cambio = [this] { ++version_; };
    connect(m, &QAbstractItemModel::dataChanged, f, cambio);
    connect(m, &QAbstractItemModel::headerDataChanged, f, cambio);
    connect(m, &QAbstractItemModel::layoutChanged, f, cambio);
    connect(m, &QAbstractItemModel::modelReset, f, cambio);
    connect(m, &QAbstractItemModel::rowsInserted, f, cambio);
    connect(m, &QAbstractItemModel::rowsRemoved, f, cambio);
    connect(m, &QAbstractItemModel::rowsMoved, f, cambio);
    connect(m, &QAbstractItemModel::columnsInserted, f, cambio);
    connect(m, &QAbstractItemModel::columnsRemoved, f, cambio);
    connect(m, &QAbstractItemModel::columnsMoved, f, cambio);
}

// The model goes with the view's children, after this part of the grid, and tells of its reset
// as it goes: the counting stops first.
TStringAlignGrid::~TStringAlignGrid() { delete modelFollower_; }

int TStringAlignGrid::RowCount() const { return rowCount() + fixedRows_; }

void TStringAlignGrid::SetRowCount(int n) {
    if (n < 1) n = 1;
    if (n <= fixedRows_) SetFixedRows(n - 1);
    const int old = RowCount();
    if (n == old) return;
    setRowCount(n - fixedRows_);
    ++version_;
    if (n < old) pending_.clear();
    else materializePending();
}

void TStringAlignGrid::materializePending() {
    const int count = RowCount();
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it.key() < count) {
            const int row = it.key();
            const auto cells = it.value();
            it = pending_.erase(it);
            for (auto c = cells.cbegin(); c != cells.cend(); ++c) SetCells(c.key(), row, c.value());
        } else {
            ++it;
        }
    }
}

void TStringAlignGrid::SetColCount(int n) {
    if (n < 1) n = 1;
    const int old = colCount_;
    colCount_ = n;
    ++version_;
    ensureColumns(n + 1);
    // Only the columns between the old and the new count change sides.
    applyColumnVisibility(std::min(old, n), std::max(old, n) + 1);
}

void TStringAlignGrid::SetFixedRows(int n) {
    n = n <= 0 ? 0 : 1;
    if (n == fixedRows_) return;
    ++version_;
    if (n == 0) {
        // The title row becomes the first data row.
        const int h = titleHeight_;
        insertRow(0);
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* head = takeHorizontalHeaderItem(c);
            setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
            if (head && !head->text().isEmpty()) setItem(0, c, head);
            else delete head;
        }
        fixedRows_ = 0;
        setRowHeight(0, h);
        horizontalHeader()->hide();
    } else {
        if (rowCount() < 2) setRowCount(2);
        const int h = rowHeight(0);
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* it = takeItem(0, c);
            if (!it) it = new QTableWidgetItem(QString());
            delete takeHorizontalHeaderItem(c);
            setHorizontalHeaderItem(c, it);
        }
        removeRow(0);
        fixedRows_ = 1;
        titleHeight_ = h;
        horizontalHeader()->setFixedHeight(h);
        horizontalHeader()->show();
        updateGeometries();
    }
}

const QTableWidgetItem* TStringAlignGrid::itemAt(int col, int row) const {
    if (col < 0 || row < 0 || col >= columnCount() || row >= RowCount()) return nullptr;
    if (isTitle(row)) return horizontalHeaderItem(col);
    return item(toTable(row), col);
}

QTableWidgetItem* TStringAlignGrid::itemFor(int col, int row, bool create) {
    if (col < 0 || row < 0 || row >= RowCount()) return nullptr;
    if (col >= columnCount()) {
        if (!create) return nullptr;
        ensureColumns(col + 1);
    }
    if (isTitle(row)) {
        QTableWidgetItem* it = horizontalHeaderItem(col);
        if (!it && create) {
            it = new QTableWidgetItem(QString());
            setHorizontalHeaderItem(col, it);
        }
        return it;
    }
    QTableWidgetItem* it = item(toTable(row), col);
    if (!it && create) {
        it = new QTableWidgetItem(QString());
        it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setItem(toTable(row), col, it);
    }
    return it;
}

QString TStringAlignGrid::Cells(int col, int row) const {
    if (row >= RowCount()) {
        const auto r = pending_.constFind(row);
        return r == pending_.cend() ? QString() : r->value(col);
    }
    const QTableWidgetItem* it = itemAt(col, row);
    return it ? it->text() : QString();
}

void TStringAlignGrid::SetCells(int col, int row, const QString& text) {
    if (col < 0 || row < 0) throw std::out_of_range("Grid index out of range.");
    if (row >= RowCount()) {
        pending_[row][col] = text;
        ++version_;
        return;
    }
    QTableWidgetItem* it = itemFor(col, row, !text.isEmpty());
    if (it) it->setText(text);
}

QStringList TStringAlignGrid::Rows(int row) const {
    QStringList out;
    out.reserve(colCount_ + 1);
    for (int c = 0; c <= colCount_; ++c) out << Cells(c, row);
    return out;
}

void TStringAlignGrid::SetRows(int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) SetCells(c, row, cells[c]);
}

int TStringAlignGrid::Row() const {
    const int r = currentRow();
    return r < 0 ? fixedRows_ : r + fixedRows_;
}

void TStringAlignGrid::SetRow(int row) {
    if (row < fixedRows_ || row >= RowCount()) throw std::out_of_range("Grid index out of range.");
    int col = currentColumn();
    if (col < 0 || isColumnHidden(col)) {
        col = 0;
        while (col < colCount_ - 1 && isColumnHidden(col)) ++col;
    }
    setCurrentCell(toTable(row), col);
}

int TStringAlignGrid::Col() const { return currentColumn() < 0 ? 0 : currentColumn(); }

void TStringAlignGrid::SetCol(int col) {
    if (col < 0 || col >= colCount_) throw std::out_of_range("Grid index out of range.");
    setCurrentCell(toTable(Row()), col);
}

int TStringAlignGrid::TopRow() const {
    const int r = rowAt(0);
    return r < 0 ? fixedRows_ : r + fixedRows_;
}

void TStringAlignGrid::SetTopRow(int row) {
    if (row < fixedRows_ || row >= RowCount()) return;
    int col = 0;
    while (col < colCount_ - 1 && isColumnHidden(col)) ++col;
    // Scroll to the end first, so that the row can come to the top even near the bottom of the list.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    scrollTo(model()->index(toTable(row), col), QAbstractItemView::PositionAtTop);
}

int TStringAlignGrid::ColWidths(int col) const {
    if (col < 0) return 0;
    return widths_.value(col, kDefaultColWidth);
}

void TStringAlignGrid::SetColWidths(int col, int width) {
    if (col < 0) return;
    widths_[col] = width < 0 ? 0 : width;
    ensureColumns(col + 1);
    applyColumnVisibility(col, col + 1);
}

int TStringAlignGrid::RowHeights(int row) const {
    if (isTitle(row)) return titleHeight_;
    if (row < 0 || row >= RowCount()) return DefaultRowHeight();
    return rowHeight(toTable(row));
}

void TStringAlignGrid::SetRowHeights(int row, int height) {
    if (height < 0) height = 0;
    if (isTitle(row)) {
        titleHeight_ = height;
        horizontalHeader()->setFixedHeight(height);
        updateGeometries();
        horizontalHeader()->viewport()->update();
        return;
    }
    if (row < 0 || row >= RowCount()) return;
    setRowHeight(toTable(row), height);
}

int TStringAlignGrid::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

void TStringAlignGrid::SetDefaultRowHeight(int height) {
    verticalHeader()->setDefaultSectionSize(height);
    for (int r = 0; r < rowCount(); ++r) setRowHeight(r, height);
    if (fixedRows_ == 1) SetRowHeights(0, height);
}

void TStringAlignGrid::SetCellAlignment(int col, int row, Qt::Alignment a) {
    if (row >= RowCount()) return;
    if (QTableWidgetItem* it = itemFor(col, row, true)) it->setTextAlignment(a);
}

Qt::Alignment TStringAlignGrid::CellAlignment(int col, int row) const {
    const QTableWidgetItem* it = itemAt(col, row);
    if (it && it->data(Qt::TextAlignmentRole).isValid()) return Qt::Alignment(it->textAlignment());
    return colAlign_.value(col, Qt::AlignLeft | Qt::AlignVCenter);
}

void TStringAlignGrid::SetColAlignment(int col, Qt::Alignment a) {
    colAlign_[col] = a;
    viewport()->update();
}

void TStringAlignGrid::SetCellColor(int col, int row, const QColor& background) {
    if (row >= RowCount()) return;
    if (QTableWidgetItem* it = itemFor(col, row, true)) it->setBackground(background.isValid() ? QBrush(background) : QBrush());
}

QColor TStringAlignGrid::CellColor(int col, int row) const {
    const QTableWidgetItem* it = itemAt(col, row);
    if (!it || !it->data(Qt::BackgroundRole).isValid()) return {};
    return it->background().color();
}

void TStringAlignGrid::SetRowColor(int row, const QColor& background) {
    for (int c = 0; c < colCount_; ++c) SetCellColor(c, row, background);
}

void TStringAlignGrid::SetCellHint(int col, int row, const QString& hint) {
    if (row >= RowCount()) return;
    if (QTableWidgetItem* it = itemFor(col, row, true)) it->setToolTip(hint);
}

void TStringAlignGrid::SetRowSelect(bool on) {
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

QPoint TStringAlignGrid::MouseToCell(const QPoint& viewportPos) const {
    const QModelIndex idx = indexAt(viewportPos);
    if (!idx.isValid()) return {-1, -1};
    return {idx.column(), idx.row() + fixedRows_};
}

void TStringAlignGrid::SetOnDrawCell(DrawCellFn fn) {
    drawCell_ = std::move(fn);
    setShowGrid(!drawCell_);
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

QRect TStringAlignGrid::CellRect(int col, int row) const {
    if (isTitle(row)) return QRect(horizontalHeader()->sectionViewportPosition(col), 0, columnWidth(col), titleHeight_);
    if (row < fixedRows_ || row >= RowCount()) return {};
    return visualRect(model()->index(toTable(row), col));
}

bool TStringAlignGrid::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Paint && drawCell_ && watched == horizontalHeader()->viewport()) {
        paintTitles(static_cast<QPaintEvent*>(e)->rect());
        return true;
    }
    return QTableWidget::eventFilter(watched, e);
}

// The header's own painting of the damaged sections, with the owner drawing each title cell where
// the style would draw the section.
void TStringAlignGrid::paintTitles(const QRect& area) {
    QHeaderView* h = horizontalHeader();
    if (h->count() == 0) return;
    QPainter p(h->viewport());
    const bool rtl = h->isRightToLeft();
    int first = h->visualIndexAt(area.left());
    int last = h->visualIndexAt(area.right());
    if (first < 0) first = rtl ? h->count() - 1 : 0;
    if (last < 0) last = rtl ? 0 : h->count() - 1;
    if (first > last) std::swap(first, last);
    const int height = h->viewport()->height();
    QRect rect;
    for (int v = first; v <= last; ++v) {
        const int col = h->logicalIndex(v);
        if (h->isSectionHidden(col)) continue;
        rect = QRect(h->sectionViewportPosition(col), 0, h->sectionSize(col), height);
        p.save();
        const QVariant font = model()->headerData(col, Qt::Horizontal, Qt::FontRole);
        if (font.canConvert<QFont>()) p.setFont(qvariant_cast<QFont>(font));
        p.setClipRect(rect);
        drawCell_(p, col, 0, rect, false);
        p.restore();
    }
    // Past the last section, the style's empty header area, as the header has it.
    QStyleOption opt;
    opt.initFrom(h);
    opt.state |= QStyle::State_Horizontal;
    if (rtl ? rect.left() > area.left() : rect.right() < area.right()) {
        opt.rect = rtl ? QRect(area.left(), 0, rect.left() - area.left(), height)
                       : QRect(rect.right() + 1, 0, area.right() - rect.right(), height);
        h->style()->drawControl(QStyle::CE_HeaderEmptyArea, &opt, &p, h);
    }
}

void TStringAlignGrid::mousePressEvent(QMouseEvent* e) {
    pressedOnCell_ = indexAt(e->position().toPoint()).isValid();
    QTableWidget::mousePressEvent(e);
}

void TStringAlignGrid::mouseReleaseEvent(QMouseEvent* e) {
    QTableWidget::mouseReleaseEvent(e);
    if (pressedOnCell_ && e->button() == Qt::LeftButton) {
        pressedOnCell_ = false;
        emit Click();
    }
}

void TStringAlignGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableWidget::mouseDoubleClickEvent(e);
    pressedOnCell_ = false;
    if (e->button() == Qt::LeftButton) emit DblClick();
}

void TStringAlignGrid::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        emit EnterKey();
        return;
    }
    const int before = currentRow();
    const int beforeCol = currentColumn();
    QTableWidget::keyPressEvent(e);
    if (currentRow() != before || currentColumn() != beforeCol) emit Click();
}
