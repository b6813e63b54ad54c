#include "manager/files/unitgridsort.h"

#include "manager/views/mainview.h"
#include "manager/session/windowservices.h"
#include "manager/main/unitlist/unitlist.h"
#include "manager/views/clicksuppression.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QEvent>

namespace {

// The columns a header click sorts by: address, type, location (not the site mark).
constexpr int kSortableColumns = 3;
const QColor kSortHeaderColor(255, 255, 0);

} // namespace

UnitGridSort::UnitGridSort(const MainView& view, UnitList& units, ClickSuppression& colClick,
                           WindowServices& services, QObject* parent)
    : QObject(parent), m_grid(*view.units.AliGrid), m_units(units), m_colClick(colClick),
      m_services(services) {
    connect(&m_grid, &StringAlignGrid::fixedCellClicked, this, [this](int col, int row) {
        if (row < m_grid.fixedRows())
            AliGridFixedColClick(col);
    });
    m_grid.installEventFilter(this);
    // Column 0 is the sort column from start-up on.
    showSortColumn(0);
}

void UnitGridSort::showSortColumn(std::optional<int> column) {
    const QColor normal = m_grid.palette().color(QPalette::Button);
    for (int col = 0; col < kSortableColumns; ++col)
        m_grid.setCellBackground(col, 0, col == column ? kSortHeaderColor : normal);
}

void UnitGridSort::AliGridFixedColClick(int col) {
    m_colClick.start();
    if (!m_services.inUnitConfigurationMode() || col < 0 || col >= kSortableColumns)
        return;
    const bool hadFocus = m_grid.hasFocus();
    m_grid.setEnabled(false);
    showSortColumn(col);
    if (m_units.sortColumn() != col)
        m_grid.sortRowsByColumn(col);
    m_units.setSortColumn(col);
    m_grid.setEnabled(true);
    if (hadFocus)
        m_grid.setFocus();
}

void UnitGridSort::AliGridEnter() {
    const int row = m_grid.currentRow();
    if (row >= m_grid.fixedRows() && row < m_grid.rowCount())
        m_grid.selectRow(row);
}

bool UnitGridSort::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_grid && event->type() == QEvent::FocusIn)
        AliGridEnter();
    return QObject::eventFilter(watched, event);
}
