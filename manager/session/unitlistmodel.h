#pragma once

#include "manager/session/listedunits.h"
#include "manager/session/monitorstate.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QTimer>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// The units the window knows, one row per unit keyed by its dotted address: address, type
// label, location and site mark ("+" for a member of the open site), with the unit's
// MonitorState. The unit grid and the unit list view show it through views; nothing else keeps
// a copy of a unit.
//
// Finding a unit costs the same at any length: an index from address to row. Adding a unit
// while a sort column is set sorts the rows by that column, but not at once: the sort waits
// until the event loop has handled what is waiting, so a burst of answers is sorted once, with
// the order that sorting after each add gives (a refresh sorts nothing).
//
// Threads: the model lives on the user-interface thread; only that thread changes it and
// receives its signals. UnitListLock() guards the rows and the address index: the model
// holds it while it changes them (never across a signal, so a view may call back), and another
// thread (the keep-alive worker) holds it to read them through count(), addressAt(), rowOf()
// and unit(); snapshot() takes it itself. The user-interface thread reads without it (nobody
// else writes) and never holds it around a change. It is never held together with the grid filter's SeedViewLock.
class UnitListModel : public QAbstractTableModel, public ListedUnits {
    Q_OBJECT

public:
    enum Column { AddressColumn = 0, TypeColumn = 1, LocationColumn = 2, SiteColumn = 3 };
    static constexpr int kColumns = 4;

    enum Role {
        // MonitorState, on every cell of a row.
        MonitorStateRole = Qt::UserRole + 1,
        // The unit's address, on every cell of a row.
        AddressRole,
        // The order units were first listed in: a larger number was listed later.
        ListedOrderRole,
    };

    struct Unit {
        QString address;
        QString typeLabel;
        QString location;
        MonitorState state = MonitorState::NotMonitored;
        bool siteMember = false;
        quint64 listedOrder = 0;

        // The text of a column as the grid shows it.
        QString cell(int column) const;
    };

    using AddressTest = std::function<bool(const QString& address)>;

    explicit UnitListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Units that pruning keeps: those remote scanning knows (its address set) and the members
    // of the open site. Empty tests know no unit.
    void setKeepTests(AddressTest inSeedAddressSet, AddressTest inOpenSite);
    void setSeedAddressTest(AddressTest inSeedAddressSet) {
        m_inSeedAddressSet = std::move(inSeedAddressSet);
    }
    void setOpenSiteTest(AddressTest inOpenSite) { m_inOpenSite = std::move(inOpenSite); }

    // The column the rows are sorted by after an add; nullopt: none. A waiting sort runs first.
    void setSortColumn(std::optional<int> column);
    std::optional<int> sortColumn() const { return m_sortColumn; }
    // Sorts the rows by `column` now: ascending by text, character by character code (so
    // 10.0.0.12 before 10.0.0.2); rows with equal text keep their order.
    void sortBy(int column);
    // Runs the sort an add is waiting for, if any.
    void sortNow();
    bool sortPending() const { return m_sortPending; }

    // Adds a row for the address or refreshes the row it has. A site member only gets the site
    // mark on a listed unit; otherwise a listed unit gets the type, location and state and
    // keeps its site mark.
    void AddOrRefreshUnit(const QString& address, const QString& typeLabel,
                          const QString& location, MonitorState state, bool siteMember);
    // The row (0 .. count() - 1) of the unit whose address equals `address` exactly, or -1.
    int rowOf(const QString& address) const { return m_rowOf.value(address, -1); }
    bool isListed(const QString& address) const override { return m_rowOf.contains(address); }
    // Removes every unit that neither remote scanning nor the open site knows.
    void PruneUnitList();

    // A listed unit's cells by address; unknown addresses change nothing.
    bool siteMark(const QString& address) const;
    void setSiteMark(const QString& address, bool member);
    std::optional<MonitorState> monitorState(const QString& address) const;
    void setMonitorState(const QString& address, MonitorState state);
    // The location a read of the unit found.
    void setLocation(const QString& address, const QString& location);
    void removeUnit(const QString& address);

    int count() const override { return int(m_units.size()); }
    const Unit& unit(int row) const { return m_units.at(size_t(row)); }
    QString address(int row) const;
    // Another thread holds it while it reads the rows.
    std::mutex& UnitListLock() override { return m_unitListLock; }
    // Row 1..count(), as remote scanning and keep-alive count them.
    QString addressAt(int row) const override { return address(row - 1); }

    // What remote scanning and keep-alive do to the list: an answering unit is listed or
    // refreshed as monitored; a unit that failed a check goes Monitored, NotResponding,
    // NotMonitored, then leaves the list unless it is a site member.
    void refreshUnit(const QString& address, const QString& typeLabel,
                     const QString& location) override;
    void markNotResponding(const QString& address) override;
    // A copy of the rows, taken under UnitListLock: for a thread other than the model's.
    std::vector<Unit> snapshot() const;

signals:
    // An add has scheduled a sort: the rows under the mouse are about to move.
    void sortScheduled();

private:
    // Changes one unit's row through `change`, sorting first when a sort waits and the change
    // alters the text it sorts by. The whole row is told changed: views derive more than one
    // cell from it (the state colours every cell, a list line shows three).
    void changeUnit(int row, const std::function<void(Unit&)>& change);
    void sortRows(int column);
    // Under UnitListLock.
    void rebuildIndex();
    void removeUnitRows(const std::vector<int>& rows);

    std::vector<Unit> m_units;
    mutable std::mutex m_unitListLock; // UnitListLock
    // Address to row, always in step with m_units.
    QHash<QString, int> m_rowOf;
    quint64 m_nextListedOrder = 0;
    std::optional<int> m_sortColumn;
    bool m_sortPending = false;
    // Fires once the event loop has handled what was waiting: one sort per burst of adds.
    QTimer m_sortTimer;
    AddressTest m_inSeedAddressSet;
    AddressTest m_inOpenSite;
};
