#pragma once

#include <QColor>
#include <QTableWidget>

#include <vector>

// A string grid: cells addressed as (column, row) that hold a text, a text colour, a background
// colour and an alignment. The first `fixedRows` rows are header rows that belong to the grid
// like any other row (row 0 holds the column titles and counts in rowCount()); they cannot be
// selected, edited or reached by the keyboard, and a click on them emits fixedCellClicked.
// The same holds for the first `fixedCols` columns.
class StringAlignGrid : public QTableWidget {
    Q_OBJECT
    Q_PROPERTY(int colCount READ colCount WRITE setColCount)
    Q_PROPERTY(int fixedRows READ fixedRows WRITE setFixedRows)
    Q_PROPERTY(int fixedCols READ fixedCols WRITE setFixedCols)
    Q_PROPERTY(bool rowSelect READ rowSelect WRITE setRowSelect)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)

public:
    explicit StringAlignGrid(QWidget* parent = nullptr);

    int colCount() const { return columnCount(); }
    void setColCount(int count) { setColumnCount(count); }
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);
    bool isFixed(int col, int row) const { return row < m_fixedRows || col < m_fixedCols; }

    // Whole rows are selected (the unit grids); otherwise single cells.
    bool rowSelect() const { return m_rowSelect; }
    void setRowSelect(bool on);
    // Non-fixed cells can be edited by the user (the key grid).
    bool editable() const { return m_editable; }
    void setEditable(bool on);

    // Cells outside the grid read as empty/default and ignore writes.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    // An unset text colour reads as the palette's text colour; an unset background as the
    // palette's base colour (button colour for fixed cells).
    QColor cellTextColor(int col, int row) const;
    void setCellTextColor(int col, int row, const QColor& color);
    QColor cellBackground(int col, int row) const;
    void setCellBackground(int col, int row, const QColor& color);
    Qt::Alignment cellAlignment(int col, int row) const;
    void setCellAlignment(int col, int row, Qt::Alignment alignment);
    // Sets the text colour of every cell of a row.
    void setRowTextColor(int row, const QColor& color);

    // Text, colours and alignment of one row back to the defaults.
    void clearRow(int row);
    // Copies the cells (text, colours, alignment) of row `from` over row `to`.
    void copyRow(int from, int to);
    // Sorts the non-fixed rows ascending by the text of `col`, compared by character code;
    // rows move with their colours. Equal texts keep their order. One change notification for
    // the rows that moved, none when the rows are in order already.
    void sortRowsByColumn(int col);
    // Puts the rows listed in `order` (each at most once) at rows first, first + 1, ... with
    // their cells; the rows after them up to the end are emptied. One change notification.
    void arrangeRows(int first, const std::vector<int>& order);
    // Rows first .. first + count - 1 become copies (cells, colours) of the same rows of
    // `source`. One change notification.
    void copyRowsFrom(const StringAlignGrid& source, int first, int count);
    // Fills a row's cells from `texts` (a missing text is empty) in one text colour.
    void setRowCells(int row, const QStringList& texts, const QColor& color);

signals:
    void fixedCellClicked(int col, int row);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    bool inside(int col, int row) const;
    // The item of a cell inside the grid, created on first use; null outside.
    QTableWidgetItem* cellItem(int col, int row);

    int m_fixedRows = 1;
    int m_fixedCols = 0;
    bool m_rowSelect = true;
    bool m_editable = false;
};
