/*
 * Connects the unit grid's header to sorting of the unit list model. A header click always starts
 * the click suppression. In unit configuration mode a click on one of the first three columns
 * re-sorts the model and marks that column. An event filter on the grid treats each focus-in as a
 * check that reselects the current row when it holds the session's unit address.
 */
#include "manager/files/unitgridsort.h"

#include "manager/session/unitlistmodel.h"
#include "manager/session/unitsession.h"
#include "manager/session/windowservices.h"
#include "manager/views/clicksuppression.h"
#include "manager/views/mainview.h"
#include "manager/views/widgets/unitgrid.h"

#include <QEvent>

namespace {

// The columns a header click sorts by: address, type, location (not the site mark).
constexpr int kSortableColumns = 3;

} // namespace

UnitGridSort::UnitGridSort(const MainView& view, UnitListModel& units, ClickSuppression& colClick,
                           WindowServices& services, const UnitSession& unit, QObject* parent)
    : QObject(parent), m_grid(*view.units.AliGrid), m_units(units), m_colClick(colClick),
      m_services(services), m_unit(unit) {
    connect(&m_grid, &UnitGrid::headerClicked, this, &UnitGridSort::AliGridFixedColClick);
    m_grid.installEventFilter(this);
    // Column 0 is the sort column from start-up on.
    showSortColumn(0);
}

void UnitGridSort::showSortColumn(std::optional<int> column) {
    // Only columns 0 to 2 can carry the mark. For example, showSortColumn(3) and nullopt both pass
    // nullopt, so no header cell is marked.
    m_grid.setSortMark(column && *column < kSortableColumns ? column : std::nullopt);
}

void UnitGridSort::AliGridFixedColClick(int col) {
    // Started before any check, so every header click suppresses row clicks, even outside
    // configuration mode or on a column that cannot be sorted.
    m_colClick.start();
    if (!m_services.inUnitConfigurationMode() || col < 0 || col >= kSortableColumns)
        return;
    const bool hadFocus = m_grid.hasFocus();
    // Disabling a focused widget moves its focus away, which is why hadFocus was saved first and
    // focus is handed back once the grid is enabled again.
    m_grid.setEnabled(false);
    showSortColumn(col);
    // Re-sorts only when the column changes: clicking column 1 twice sorts once, and the sort
    // column is stored either way.
    if (m_units.sortColumn() != col)
        m_units.sortBy(col);
    m_units.setSortColumn(col);
    m_grid.setEnabled(true);
    if (hadFocus)
        m_grid.setFocus();
}

void UnitGridSort::AliGridEnter() {
    const QModelIndex current = m_grid.currentIndex();
    // With no current row the index is invalid and the selection is left alone. The match is on
    // the address text in AddressRole.
    if (current.isValid() &&
        current.data(UnitListModel::AddressRole).toString() == m_unit.address())
        m_grid.selectRow(current.row());
}

bool UnitGridSort::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_grid && event->type() == QEvent::FocusIn)
        AliGridEnter();
    // The base result is returned, so the focus event still reaches the grid.
    return QObject::eventFilter(watched, event);
}
