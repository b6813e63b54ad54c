#pragma once

#include <QObject>

#include <optional>

class ClickSuppression;
class UnitGrid;
class UnitListModel;
class UnitSession;
class WindowServices;
struct MainView;

// The header of the unit grid AliGrid: a click on a header cell blocks row clicks for a moment
// (ColClickTimer); in unit configuration mode a click on "IP address", "Type" or "Location"
// sorts the unit list by that column's text in character order, unless it is sorted by it
// already, and makes it the sort column, whose header cell is drawn on yellow.
class UnitGridSort : public QObject {
    Q_OBJECT

public:
    // Every reference must outlive this object.
    UnitGridSort(const MainView& view, UnitListModel& units, ClickSuppression& colClick,
                 WindowServices& services, const UnitSession& unit, QObject* parent = nullptr);

    void AliGridFixedColClick(int col);
    // Focus came to the grid: the current row is drawn selected when it holds the unit the
    // pages show (after a discovery no unit is shown, and no row is highlighted).
    void AliGridEnter();
    void AliGridDblClick() {}

    // Draws the header of `column` on yellow and the other header cells in the button colour;
    // nullopt: no sort column.
    void showSortColumn(std::optional<int> column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UnitGrid& m_grid;
    UnitListModel& m_units;
    ClickSuppression& m_colClick;
    WindowServices& m_services;
    const UnitSession& m_unit;
};
