/*
 * A QTableWidget addressed as (column, row), whose leading rows and columns act as header cells.
 * Readers translate to item(row, col) and fall back to the palette or to the default alignment
 * when a role is unset, while writers create items on first use through cellItem. Sorting,
 * arranging and copying move or clone whole items while the model's signals are blocked, then emit
 * a single dataChanged. The delegate, moveCursor, mousePressEvent and edit each consult isFixed,
 * so header cells are painted in the button colour and are kept out of navigation, selection and
 * editing.
 */
#include "manager/views/widgets/stringaligngrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <QSignalBlocker>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Paints fixed cells without a background of their own in the button colour, as header cells.
class FixedCellDelegate : public QStyledItemDelegate {
public:
    // The grid is the delegate's parent and so owns it; m_grid is used to ask isFixed and to read
    // the palette.
    explicit FixedCellDelegate(StringAlignGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only a cell with no background of its own gets the button brush, so a background set on
        // a header cell still shows.
        if (m_grid->isFixed(index.column(), index.row()) &&
            !index.data(Qt::BackgroundRole).isValid()) {
            option->backgroundBrush = m_grid->palette().button();
        }
    }

private:
    StringAlignGrid* m_grid;
};

constexpr Qt::Alignment defaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;

} // namespace

// The Qt headers are hidden because the grid's own leading rows serve as headers. The selection
// and edit settings match the defaults of m_rowSelect (true) and m_editable (false).
StringAlignGrid::StringAlignGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setItemDelegate(new FixedCellDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
}

void StringAlignGrid::setFixedRows(int rows) {
    // A negative count becomes 0. The viewport repaints because the delegate's header colouring
    // depends on this count.
    m_fixedRows = std::max(0, rows);
    viewport()->update();
}

void StringAlignGrid::setFixedCols(int cols) {
    m_fixedCols = std::max(0, cols);
    viewport()->update();
}

void StringAlignGrid::setRowSelect(bool on) {
    m_rowSelect = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void StringAlignGrid::setEditable(bool on) {
    m_editable = on;
    setEditTriggers(on ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

bool StringAlignGrid::inside(int col, int row) const {
    return col >= 0 && row >= 0 && col < columnCount() && row < rowCount();
}

// Items are created only on a write. Readers call item() directly, so reading an empty cell never
// adds an item.
QTableWidgetItem* StringAlignGrid::cellItem(int col, int row) {
    if (!inside(col, row))
        return nullptr;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    return it;
}

QString StringAlignGrid::cell(int col, int row) const {
    const QTableWidgetItem* it = inside(col, row) ? item(row, col) : nullptr;
    return it ? it->text() : QString();
}

void StringAlignGrid::setCell(int col, int row, const QString& text) {
    if (QTableWidgetItem* it = cellItem(col, row))
        it->setText(text);
}

QColor StringAlignGrid::cellTextColor(int col, int row) const {
    const QTableWidgetItem* it = inside(col, row) ? item(row, col) : nullptr;
    // An unset ForegroundRole would still yield a default brush, so the role's validity decides
    // whether the palette is used instead.
    if (it && it->data(Qt::ForegroundRole).isValid())
        return it->foreground().color();
    return palette().color(QPalette::Text);
}

void StringAlignGrid::setCellTextColor(int col, int row, const QColor& color) {
    if (QTableWidgetItem* it = cellItem(col, row))
        it->setForeground(color);
}

QColor StringAlignGrid::cellBackground(int col, int row) const {
    const QTableWidgetItem* it = inside(col, row) ? item(row, col) : nullptr;
    if (it && it->data(Qt::BackgroundRole).isValid())
        return it->background().color();
    // Fixed cells default to the button colour, the same one the delegate paints them in.
    return palette().color(isFixed(col, row) ? QPalette::Button : QPalette::Base);
}

void StringAlignGrid::setCellBackground(int col, int row, const QColor& color) {
    if (QTableWidgetItem* it = cellItem(col, row))
        it->setBackground(color);
}

Qt::Alignment StringAlignGrid::cellAlignment(int col, int row) const {
    const QTableWidgetItem* it = inside(col, row) ? item(row, col) : nullptr;
    if (it && it->data(Qt::TextAlignmentRole).isValid())
        return Qt::Alignment(it->data(Qt::TextAlignmentRole).toInt());
    return defaultAlignment;
}

void StringAlignGrid::setCellAlignment(int col, int row, Qt::Alignment alignment) {
    if (QTableWidgetItem* it = cellItem(col, row))
        it->setData(Qt::TextAlignmentRole, int(alignment));
}

void StringAlignGrid::setRowTextColor(int row, const QColor& color) {
    for (int col = 0; col < columnCount(); ++col)
        setCellTextColor(col, row, color);
}

void StringAlignGrid::clearRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    // takeItem releases the item from the table and delete frees it; the cells then read as
    // defaults.
    for (int col = 0; col < columnCount(); ++col)
        delete takeItem(row, col);
}

void StringAlignGrid::copyRow(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount())
        return;
    for (int col = 0; col < columnCount(); ++col) {
        const QTableWidgetItem* src = item(from, col);
        // A clone keeps the two rows independent, and an empty source cell empties the target
        // cell.
        if (src)
            setItem(to, col, src->clone());
        else
            delete takeItem(to, col);
    }
}

void StringAlignGrid::sortRowsByColumn(int col) {
    // An invalid column, or a grid with no rows below the fixed ones, leaves everything as it is.
    if (col < 0 || col >= columnCount() || rowCount() <= m_fixedRows)
        return;
    std::vector<QString> keys;
    keys.reserve(size_t(rowCount() - m_fixedRows));
    for (int r = m_fixedRows; r < rowCount(); ++r) {
        // A missing item sorts as an empty string, ahead of any text.
        const QTableWidgetItem* it = item(r, col);
        keys.push_back(it ? it->text() : QString());
    }
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // QString's operator< compares UTF-16 code units: "10.0.0.12" sorts before "10.0.0.2".
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    // Rows already in place stay untouched.
    size_t firstMoved = 0;
    // order[i] is the data row that belongs at position i. For order [0, 2, 1], firstMoved is 1.
    while (firstMoved < order.size() && order[firstMoved] == int(firstMoved))
        ++firstMoved;
    // Rows that are already sorted cause no change notification.
    if (firstMoved == order.size())
        return;
    std::vector<int> moved;
    moved.reserve(order.size() - firstMoved);
    // This turns indices relative to the first data row into absolute grid rows. With one fixed
    // row, [2, 1] becomes [3, 2].
    for (size_t i = firstMoved; i < order.size(); ++i)
        moved.push_back(order[i] + m_fixedRows);
    // The entries from firstMoved on are a permutation of the remaining rows, so arrangeRows
    // refills every row from `first` to the end.
    arrangeRows(m_fixedRows + int(firstMoved), moved);
}

void StringAlignGrid::arrangeRows(int first, const std::vector<int>& order) {
    const int cols = columnCount();
    const int rows = rowCount();
    if (first < 0 || first >= rows || cols == 0)
        return;
    std::vector<QTableWidgetItem*> cells;
    cells.reserve(order.size() * size_t(cols));
    {
        // Items change places without a notification each; the views hear of it once below.
        const QSignalBlocker quiet(model());
        // Every listed row is taken out before any cell is placed, so no row is overwritten before
        // it has been read. A listed row outside the grid gives an empty row.
        for (const int row : order) {
            for (int c = 0; c < cols; ++c)
                cells.push_back(row >= 0 && row < rows ? takeItem(row, c) : nullptr);
        }
        // Whatever is still in the rows from `first` on belongs to rows not listed, and it is
        // deleted.
        for (int r = first; r < rows; ++r) {
            for (int c = 0; c < cols; ++c)
                delete takeItem(r, c);
        }
        int r = first;
        // Each entry of order uses `cols` consecutive cells for one target row, and a null cell
        // leaves that target cell empty.
        for (size_t i = 0; i < cells.size() && r < rows; i += size_t(cols), ++r) {
            for (int c = 0; c < cols; ++c) {
                if (QTableWidgetItem* cell = cells[i + size_t(c)])
                    setItem(r, c, cell);
            }
        }
    }
    emit model()->dataChanged(model()->index(first, 0), model()->index(rows - 1, cols - 1));
}

void StringAlignGrid::copyRowsFrom(const StringAlignGrid& source, int first, int count) {
    const int cols = columnCount();
    // `last` is clipped by both grids. For first 1, count 5, 4 rows here and 3 in the source, last
    // is min(6, 4, 3) - 1 = 2, so rows 1..2 are copied. A count of 0 or less gives last < first.
    const int last = std::min({first + count, rowCount(), source.rowCount()}) - 1;
    if (first < 0 || last < first || cols == 0)
        return;
    {
        const QSignalBlocker quiet(model());
        for (int r = first; r <= last; ++r) {
            for (int c = 0; c < cols; ++c) {
                // This grid's column count is used throughout. Where the source has no item for a
                // cell, the target cell is emptied.
                const QTableWidgetItem* cell = source.item(r, c);
                if (cell)
                    setItem(r, c, cell->clone());
                else
                    delete takeItem(r, c);
            }
        }
    }
    emit model()->dataChanged(model()->index(first, 0), model()->index(last, cols - 1));
}

// Existing items keep their background and alignment, and only their text and colour change; texts
// past the last column are ignored.
void StringAlignGrid::setRowCells(int row, const QStringList& texts, const QColor& color) {
    if (row < 0 || row >= rowCount())
        return;
    for (int col = 0; col < columnCount(); ++col) {
        QTableWidgetItem* it = item(row, col);
        if (!it) {
            it = new QTableWidgetItem(col < texts.size() ? texts[col] : QString());
            it->setForeground(color);
            setItem(row, col, it);
            continue;
        }
        it->setText(col < texts.size() ? texts[col] : QString());
        it->setForeground(color);
    }
}

QModelIndex StringAlignGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
    // From row 1, Key_Up gives row 0, which is fixed, so the row is raised to m_fixedRows.
    if (!next.isValid() || !isFixed(next.column(), next.row()))
        return next;
    // Keep the cursor out of the header cells.
    const int row = std::max(next.row(), m_fixedRows);
    const int col = std::max(next.column(), m_fixedCols);
    // The target can lie past the end, for example when every row is fixed; the cursor then stays
    // where it is.
    if (row >= rowCount() || col >= columnCount())
        return currentIndex();
    return model()->index(row, col);
}

void StringAlignGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // The event is accepted and not passed on to the base class, so the current cell and the
    // selection stay unchanged.
    if (index.isValid() && isFixed(index.column(), index.row())) {
        event->accept();
        emit fixedCellClicked(index.column(), index.row());
        return;
    }
    QTableWidget::mousePressEvent(event);
}

bool StringAlignGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Fixed cells are refused even in an editable grid. Other cells still pass the base class's
    // edit-trigger check, so a read-only grid refuses too.
    if (index.isValid() && isFixed(index.column(), index.row()))
        return false;
    return QTableWidget::edit(index, trigger, event);
}
