#pragma once

#include "manager/main/unitlist/monitorstate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QListWidget;
class QListWidgetItem;
class StringAlignGrid;
class UnitGridMirror;

// The units the main window knows, one row per unit keyed by its dotted address, in the hidden
// grid StringAlignGrid_Name (title row 0, data rows 1..N: address, type label, location, site
// mark "+", all four cells in the unit's monitoring colour), and one line per unit in lbHosts.
//
// Finding a unit costs the same at any length: an index from address to row, checked against
// the grid on every use and rebuilt when the grid was rearranged behind the list's back. The
// sort after an add waits until the event loop is free again (or until a caller looks at row
// numbers), so a burst of answers is sorted once, with the order sorting after each add gives.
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
    void setSortColumn(std::optional<int> column);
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
    // The grid in its sorted order (a pending sort is done first).
    StringAlignGrid& grid() const;
    QListWidget& hosts() const { return m_hosts; }
    // Sorts now if an add is waiting for its sort.
    void sortNow() const;
    bool sortPending() const { return m_sortPending; }

    // A list line: the address padded to 15, a tab, the type padded to 8, a tab, the location;
    // longer texts stay whole.
    static QString listLine(const QString& address, const QString& typeLabel,
                            const QString& location);
    // The address field of a list line: its text before the first blank or tab.
    static QString addressField(const QString& line);

private:
    friend class UnitGridMirror;

    void writeRow(int row, const QString& address, const QString& typeLabel,
                  const QString& location, MonitorState state);
    void setRowCountFor(int units);
    // The row of `address` in the grid as it stands (a pending sort may still move it), or 0.
    int rowNow(const QString& address) const;
    void rebuildRowIndex() const;
    // Whether writing `text` into `col` of `row` changes what the pending sort sorts by.
    bool changesSortKey(int row, int col, const QString& text) const;

    // lbHosts: lines by text and by address field, in list order; rebuilt after anyone else
    // changed the list.
    void listChanged();
    void rebuildLineIndex();
    void addLine(const QString& line);
    void removeLine(QListWidgetItem* item);
    QListWidgetItem* firstLineOf(const QString& address);

    StringAlignGrid& m_grid;
    QListWidget& m_hosts;
    int m_count = 0;
    std::optional<int> m_sortColumn;
    mutable bool m_sortPending = false;
    // Fires when the event loop has handled what was waiting: one sort per burst of adds. Also
    // the context of the connections to lbHosts' model.
    QTimer m_sortTimer;
    mutable QHash<QString, int> m_rowOf;
    mutable bool m_rowIndexValid = true;
    QHash<QString, int> m_lineCount;
    QHash<QString, QList<QListWidgetItem*>> m_linesOf;
    bool m_lineIndexValid = true;
    bool m_ownListChange = false;
    AddressTest m_inSeedAddressSet;
    AddressTest m_inOpenSite;
    std::function<void()> m_columnClickBlock;
};
