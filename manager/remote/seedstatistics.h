#pragma once

#include "manager/remote/seedgroups.h"
#include "manager/session/monitorstate.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>

// The counts behind the seed view's indicators and the "Device Status" window: per group (seeds
// 1..5, then the local segment as column 6) how many listed units are Monitored, NotResponding
// and NotMonitored, and their total. A seed without a mask counts -1 in every row. A unit may
// count for several seeds and for the local segment.
//
// Kept as the list changes, not recounted: each unit's groups and state are remembered, so a
// change costs the same at 10 units as at 10,000. New seeds or a new local segment regroup
// every unit once.
class SeedStatistics {
public:
    enum Row { MonitoredRow = 0, NotRespondingRow, NotMonitoredRow, TotalRow };
    static constexpr int kRows = 4;
    static constexpr int kColumns = 6;
    static constexpr int kLocalColumn = 6;

    // What an indicator shows for a column.
    enum class Indicator { Grey, Red, Green, Yellow };

    using AddressTest = std::function<bool(const QString& address)>;

    SeedStatistics();

    // New seeds or a new local segment (the addresses local discovery found): every unit is
    // grouped again.
    void regroup(const SeedGroups& groups, AddressTest inLocalSegment);

    // A unit listed or its state changed.
    void setUnit(const QString& address, MonitorState state);
    void removeUnit(const QString& address);
    void clearUnits();

    // Column 1..6; -1 for a seed without a mask.
    int count(Row row, int column) const;
    // Grey when the column has no unit; red when one is NotMonitored; green when none is
    // NotResponding; yellow otherwise.
    Indicator indicator(int column) const;

private:
    struct Unit {
        MonitorState state = MonitorState::NotMonitored;
        unsigned seeds = 0; // bit n-1: seed n
        bool local = false;
    };
    void add(const Unit& unit, int sign);

    SeedGroups m_groups;
    AddressTest m_inLocalSegment;
    QHash<QString, Unit> m_units;
    std::array<std::array<int, kColumns>, kRows> m_counts{};
};
