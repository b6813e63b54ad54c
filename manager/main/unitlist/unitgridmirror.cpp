#include "manager/main/unitlist/unitgridmirror.h"

#include "manager/main/unitlist/unitlist.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QMutexLocker>

#include <algorithm>

UnitGridMirror::UnitGridMirror(const UnitList& units, StringAlignGrid& shown, QMutex& seedViewLock)
    : m_units(units), m_grid(shown), m_seedViewLock(seedViewLock) {}

void UnitGridMirror::copyFromList(int listRow, int shownRow) {
    const StringAlignGrid& list = m_units.grid();
    for (int col = 0; col < UnitList::kColumns; ++col) {
        const QTableWidgetItem* cell = list.item(listRow, col);
        if (cell)
            m_grid.setItem(shownRow, col, cell->clone());
        else
            delete m_grid.takeItem(shownRow, col);
    }
}

int UnitGridMirror::shownRow(const QString& address) const {
    for (int row = 1; row <= m_rows; ++row) {
        if (m_grid.cell(UnitList::AddressColumn, row) == address)
            return row;
    }
    return 0;
}

void UnitGridMirror::rebuild() {
    m_grid.setRowCount(2);
    m_grid.clearRow(1);
    m_grid.setRowCount(std::max(m_units.count(), 1) + 1);
    for (int row = 1; row <= m_units.count(); ++row)
        copyFromList(row, row);
    m_rows = m_units.count();
}

void UnitGridMirror::mirror(const QString& address) {
    const QMutexLocker lock(&m_seedViewLock);
    const int listRow = m_units.FindUnitRow(address);
    const int row = shownRow(address);
    if (row && listRow) {
        copyFromList(listRow, row);
    } else if (row) {
        for (int r = row; r < m_rows; ++r)
            m_grid.copyRow(r + 1, r);
        m_grid.clearRow(m_rows);
        --m_rows;
        m_grid.setRowCount(std::max(m_rows, 1) + 1);
    } else if (listRow) {
        ++m_rows;
        m_grid.setRowCount(std::max(m_rows, 1) + 1);
        copyFromList(listRow, m_rows);
    }
}
