/*
 * Keeps each unit's group membership and state in a hash and adjusts a row-by-column count table
 * step by step. setUnit and removeUnit subtract a unit's old share before any new one is added.
 * regroup recomputes every unit's groups and rebuilds the table from zero. count and indicator
 * only read the table, and seed columns without a prefix are masked.
 */
#include "manager/remote/seedstatistics.h"

namespace {

int rowOf(MonitorState state) {
    switch (state) {
    case MonitorState::Monitored:
        return SeedStatistics::MonitoredRow;
    case MonitorState::NotResponding:
        return SeedStatistics::NotRespondingRow;
    case MonitorState::NotMonitored:
        break;
    }
    return SeedStatistics::NotMonitoredRow;
}

} // namespace

SeedStatistics::SeedStatistics() {
    regroup(SeedGroups(), {});
}

void SeedStatistics::regroup(const SeedGroups& groups, AddressTest inLocalSegment) {
    m_groups = groups;
    m_inLocalSegment = std::move(inLocalSegment);
    // The counts are zeroed before units are added back, because each unit's old groups are
    // overwritten and could no longer be subtracted.
    for (auto& row : m_counts)
        row.fill(0);
    for (auto it = m_units.begin(); it != m_units.end(); ++it) {
        it->seeds = m_groups.membership(it.key());
        it->local = m_inLocalSegment && m_inLocalSegment(it.key());
        add(*it, +1);
    }
}

void SeedStatistics::setUnit(const QString& address, MonitorState state) {
    auto it = m_units.find(address);
    if (it == m_units.end()) {
        Unit unit;
        unit.seeds = m_groups.membership(address);
        // A unit's membership is fixed when it is inserted and changes only on regroup.
        unit.local = m_inLocalSegment && m_inLocalSegment(address);
        it = m_units.insert(address, unit);
    } else {
        // Taking out the old state's share first keeps a state change from counting twice.
        add(*it, -1);
    }
    it->state = state;
    add(*it, +1);
}

void SeedStatistics::removeUnit(const QString& address) {
    const auto it = m_units.find(address);
    if (it == m_units.end())
        return;
    add(*it, -1);
    m_units.erase(it);
}

void SeedStatistics::clearUnits() {
    m_units.clear();
    for (auto& row : m_counts)
        row.fill(0);
}

void SeedStatistics::add(const Unit& unit, int sign) {
    const int stateRow = rowOf(unit.state);
    for (int column = 1; column <= kColumns; ++column) {
        const bool counted = column == kLocalColumn ? unit.local
                                                    : (unit.seeds & (1u << (column - 1))) != 0;
        if (!counted)
            continue;
        m_counts[static_cast<size_t>(stateRow)][static_cast<size_t>(column - 1)] += sign;
        // TotalRow rises together with each state row, so in every column it equals the sum of the
        // three state rows.
        m_counts[TotalRow][static_cast<size_t>(column - 1)] += sign;
    }
}

int SeedStatistics::count(Row row, int column) const {
    if (column < 1 || column > kColumns)
        return 0;
    if (column != kLocalColumn && !m_groups.hasPrefix(column))
        return -1;
    return m_counts[static_cast<size_t>(row)][static_cast<size_t>(column - 1)];
}

SeedStatistics::Indicator SeedStatistics::indicator(int column) const {
    if (count(TotalRow, column) <= 0)
        return Indicator::Grey;
    if (count(NotMonitoredRow, column) > 0)
        return Indicator::Red;
    if (count(NotRespondingRow, column) <= 0)
        return Indicator::Green;
    return Indicator::Yellow;
}
