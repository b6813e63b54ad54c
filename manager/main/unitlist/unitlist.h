#pragma once

#include "manager/main/unitlist/monitorstate.h"

#include <QString>

#include <functional>
#include <optional>

class QListWidget;
class StringAlignGrid;

// The units the main window knows, one row per unit keyed by its dotted address, in the hidden
// grid StringAlignGrid_Name (title row 0, data rows 1..N: address, type label, location, site
// mark "+", all four cells in the unit's monitoring colour), and one line per unit in lbHosts.
//
// Not thread-safe: callers hold MainState::UnitListLock around every change, and everything
// runs on the user-interface thread.
class UnitList {
public:
    enum Column { AddressColumn = 0, TypeColumn = 1, LocationColumn = 2, SiteColumn = 3 };
    static constexpr int kColumns = 4;

    using AddressTest = std::function<bool(const QString& address)>;

    // Writes the title row and empties the grid and the list.
    UnitList(StringAlignGrid& grid, QListWidget& hosts);

    // Units that pruning keeps: those remote scanning knows (its address set) and the members
    // of the open site. Empty tests know no unit.
    void setKeepTests(AddressTest inSeedAddressSet, AddressTest inOpenSite);
    void setOpenSiteTest(AddressTest inOpenSite) { m_inOpenSite = std::move(inOpenSite); }
    // Started after a row was added while a sort column is set: the unit grid's click block.
    void setColumnClickBlock(std::function<void()> start) { m_columnClickBlock = std::move(start); }
    // The column the list is sorted by after an add; nullopt: none.
    void setSortColumn(std::optional<int> column) { m_sortColumn = column; }
    std::optional<int> sortColumn() const { return m_sortColumn; }

    // Adds a row for the address or refreshes the row it has. A site member only gets the
    // site mark on an existing row; otherwise an existing row gets the type, location and
    // colour and keeps its site mark and its list line.
    void AddOrRefreshUnit(const QString& address, const QString& typeLabel, const QString& location,
                          MonitorState state, bool siteMember);
    // Row 1..N of the first row whose address equals `address` exactly, or 0.
    int FindUnitRow(const QString& address) const;
    // Makes the first lbHosts line whose address field equals `address` the current line,
    // leaving the selection as it is; false when there is none.
    bool SelectListLine(const QString& address);
    // Removes every unit that neither remote scanning nor the open site knows, with its list
    // line.
    void PruneUnitList();

    // Site marks and removal, for the site actions. Rows are 1..N; lbHosts is left alone.
    bool siteMark(int row) const;
    void setSiteMark(int row, bool member);
    std::optional<MonitorState> monitorState(int row) const;
    void removeUnit(int row);

    // N, the number of listed units.
    int count() const { return m_count; }
    QString address(int row) const;
    StringAlignGrid& grid() const { return m_grid; }
    QListWidget& hosts() const { return m_hosts; }

    // A list line: the address padded to 15, a tab, the type padded to 8, a tab, the location;
    // longer texts stay whole.
    static QString listLine(const QString& address, const QString& typeLabel,
                            const QString& location);
    // The address field of a list line: its text before the first blank or tab.
    static QString addressField(const QString& line);

private:
    void writeRow(int row, const QString& address, const QString& typeLabel,
                  const QString& location, MonitorState state);
    void removeRow(int row);
    void setRowCountFor(int units);

    StringAlignGrid& m_grid;
    QListWidget& m_hosts;
    int m_count = 0;
    std::optional<int> m_sortColumn;
    AddressTest m_inSeedAddressSet;
    AddressTest m_inOpenSite;
    std::function<void()> m_columnClickBlock;
};
