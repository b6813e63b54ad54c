/*
 * Keeps the displayed grid in step with the unit list's own grid. rebuild copies every row after
 * forcing the list's pending sort, and mirror updates, appends or removes the row of one address
 * while holding the seed-view lock. Unit rows are 1 to m_rows, and row 0 is never written here.
 * The grid always has at least one data row, which is blank when there are no units. An
 * address-to-row hash speeds up lookups: it is rebuilt lazily once marked invalid, and every hit
 * is checked against the grid's address cell, so changes made to the grid elsewhere cost one
 * rebuild rather than giving a wrong row.
 */
#include "manager/main/unitlist/unitgridmirror.h"

#include "manager/main/unitlist/unitlist.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QMutexLocker>

#include <algorithm>
#include <vector>

UnitGridMirror::UnitGridMirror(const UnitList& units, StringAlignGrid& shown, QMutex& seedViewLock)
    : m_units(units), m_grid(shown), m_seedViewLock(seedViewLock) {}

void UnitGridMirror::copyFromList(int listRow, int shownRow) {
    // Row numbers as the list's grid stands now: a pending sort must not run in between.
    const StringAlignGrid& list = m_units.m_grid;
    for (int col = 0; col < UnitList::kColumns; ++col) {
        const QTableWidgetItem* cell = list.item(listRow, col);
        if (cell)
            m_grid.setItem(shownRow, col, cell->clone());
        else
            delete m_grid.takeItem(shownRow, col);
    }
}

void UnitGridMirror::rebuildIndex() {
    m_rowOf.clear();
    m_rowOf.reserve(m_rows);
    // Going from the bottom up means that when two rows carry one address, the topmost row's
    // insert comes last and wins.
    for (int row = m_rows; row >= 1; --row) {
        if (const QTableWidgetItem* it = m_grid.item(row, UnitList::AddressColumn))
            m_rowOf.insert(it->text(), row);
    }
    m_indexValid = true;
}

// Returns 0 for "not shown", which includes an empty address. A stale hit rebuilds the index once
// and looks again; a second miss also gives 0.
int UnitGridMirror::shownRow(const QString& address) {
    if (address.isEmpty())
        return 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_indexValid)
            rebuildIndex();
        const auto it = m_rowOf.constFind(address);
        if (it == m_rowOf.cend())
            return 0;
        const QTableWidgetItem* cell =
            *it <= m_rows ? m_grid.item(*it, UnitList::AddressColumn) : nullptr;
        if (cell && cell->text() == address)
            return *it;
        // The grid was changed elsewhere (a unit marked in it, rows moved).
        m_indexValid = false;
    }
    return 0;
}

void UnitGridMirror::rebuild() {
    m_units.sortNow();
    m_rows = m_units.count();
    // For example, 3 units give 4 grid rows and 0 units give 2, with row 1 cleared.
    m_grid.setRowCount(std::max(m_rows, 1) + 1);
    if (m_rows == 0)
        m_grid.clearRow(1);
    else
        m_grid.copyRowsFrom(m_units.m_grid, 1, m_rows);
    m_indexValid = false;
}

void UnitGridMirror::mirror(const QString& address) {
    const QMutexLocker lock(&m_seedViewLock);
    const int listRow = m_units.rowNow(address);
    const int row = shownRow(address);
    if (row && listRow) {
        copyFromList(listRow, row);
    } else if (row) {
        // The rows below move up one.
        std::vector<int> below;
        for (int r = row + 1; r <= m_rows; ++r)
            below.push_back(r);
        m_grid.arrangeRows(row, below);
        --m_rows;
        m_grid.setRowCount(std::max(m_rows, 1) + 1);
        m_indexValid = false;
    } else if (listRow) {
        ++m_rows;
        m_grid.setRowCount(std::max(m_rows, 1) + 1);
        copyFromList(listRow, m_rows);
        // An invalid index is left alone; its next rebuild picks up the appended row anyway.
        if (m_indexValid)
            m_rowOf.insert(address, m_rows);
    }
}
