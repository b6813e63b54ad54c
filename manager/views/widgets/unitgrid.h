#pragma once

#include <QColor>
#include <QTableView>

#include <optional>

// The unit grid: a read-only table that shows a unit list model, selecting whole rows, one at a
// time. The header cell of the column the list is sorted by is drawn on yellow. Column widths
// fit the wider of the column's title and its sample text (the dynamic property "colSamples",
// texts separated by "|"); the column "stretchColumn" names takes the rest of the width.
class UnitGrid : public QTableView {
    Q_OBJECT

public:
    explicit UnitGrid(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // The column whose header is drawn on yellow; nullopt: none.
    void setSortMark(std::optional<int> column);
    std::optional<int> sortMark() const { return m_sortMark; }
    // The colour the header cell of `column` is drawn on.
    QColor headerColor(int column) const;

    // The text of a cell as the grid shows it; empty outside the rows.
    QString cellText(int row, int column) const;
    // The row of the grid's cursor, or -1.
    int currentRow() const { return currentIndex().row(); }

signals:
    // A click on the header cell of `column`.
    void headerClicked(int column);

private:
    void fitColumns();

    std::optional<int> m_sortMark;
};
