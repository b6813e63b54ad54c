/*
 * A proxy that hides the units whose address fails the current test and keeps the list's order;
 * the test is replaced under SeedViewLock and the rows are tested again through invalidateFilter.
 */
#include "manager/session/unitgridfilter.h"

UnitGridFilter::UnitGridFilter(UnitListModel& units, QObject* parent)
    : QSortFilterProxyModel(parent), m_units(units) {
    setSourceModel(&units);
}

// The lock is released before invalidateFilter because that calls filterAcceptsRow, which takes
// the same non-recursive mutex.
void UnitGridFilter::showOnly(AddressTest test) {
    {
        const std::lock_guard lock(m_seedViewLock);
        m_shown = std::move(test);
    }
    // Outside the lock: the rows are tested again now.
    invalidateFilter();
}

bool UnitGridFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (sourceParent.isValid())
        return false;
    const std::lock_guard lock(m_seedViewLock);
    // An empty test accepts every row.
    return !m_shown || m_shown(m_units.address(sourceRow));
}

int UnitGridFilter::shownRow(const QString& address) const {
    const int row = m_units.rowOf(address);
    if (row < 0)
        return -1;
    // A hidden unit maps to an invalid index, whose row is -1.
    return mapFromSource(m_units.index(row, 0)).row();
}

QString UnitGridFilter::shownAddress(int row) const {
    // A row out of range gives an invalid index, whose data converts to an empty string.
    return index(row, UnitListModel::AddressColumn).data(UnitListModel::AddressRole).toString();
}
