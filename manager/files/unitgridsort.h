#pragma once

#include <QObject>

#include <optional>

class ClickSuppression;
class StringAlignGrid;
class UnitList;
class WindowServices;
struct MainView;

// The header of the unit grid AliGrid: a click on a header cell blocks row clicks for a moment
// (ColClickTimer); in unit configuration mode a click on "IP address", "Type" or "Location"
// sorts the grid's rows by that column's text in character order, unless the grid is already
// sorted by it, and makes it the sort column, whose header cell is drawn on yellow.
class UnitGridSort : public QObject {
    Q_OBJECT

public:
    // Every reference must outlive this object.
    UnitGridSort(const MainView& view, UnitList& units, ClickSuppression& colClick,
                 WindowServices& services, QObject* parent = nullptr);

    void AliGridFixedColClick(int col);
    // Focus came to the grid: the current row is drawn selected.
    void AliGridEnter();
    void AliGridDblClick() {}

    // Draws the header of `column` on yellow and the other header cells in the button colour;
    // nullopt: no sort column.
    void showSortColumn(std::optional<int> column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StringAlignGrid& m_grid;
    UnitList& m_units;
    ClickSuppression& m_colClick;
    WindowServices& m_services;
};
