/*
 * Holds the window's units as a table model: a vector of Unit rows plus an address-to-row hash
 * that is rebuilt whenever rows move or are removed. With a sort column set, an add appends a row
 * and arms a zero-interval single-shot timer, so one sortRows call follows a burst of adds;
 * sortNow runs that sort early when a change or a prune needs the final order. The rows and the
 * hash are changed under m_unitListLock, and signals are emitted outside it. changeUnit carries
 * every edit to one unit and skips those that change nothing, while markNotResponding and
 * PruneUnitList decide which units leave.
 */
#include "manager/session/unitlistmodel.h"

#include <algorithm>
#include <numeric>

namespace {

// One title per Column value, in enum order.
const char* const kTitles[UnitListModel::kColumns] = {"IP address", "Type", "Location", "SM"};

} // namespace

QString UnitListModel::Unit::cell(int column) const {
    switch (column) {
    case AddressColumn:
        return address;
    case TypeColumn:
        return typeLabel;
    case LocationColumn:
        return location;
    case SiteColumn:
        // Only site members show a mark; any other unit gets an empty cell.
        return siteMember ? QStringLiteral("+") : QString();
    }
    return QString();
}

UnitListModel::UnitListModel(QObject* parent) : QAbstractTableModel(parent) {
    // With interval 0 and single shot, the timeout arrives after the events already queued.
    m_sortTimer.setSingleShot(true);
    m_sortTimer.setInterval(0);
    connect(&m_sortTimer, &QTimer::timeout, this, &UnitListModel::sortNow);
}

int UnitListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int UnitListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant UnitListModel::data(const QModelIndex& index, int role) const {
    // Invalid indexes and indexes with a parent give an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Unit& u = unit(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return u.cell(index.column());
    case MonitorStateRole:
        return QVariant::fromValue(u.state);
    case AddressRole:
        return u.address;
    case ListedOrderRole:
        return u.listedOrder;
    }
    return {};
}

QVariant UnitListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromLatin1(kTitles[section]);
}

void UnitListModel::setKeepTests(AddressTest inSeedAddressSet, AddressTest inOpenSite) {
    m_inSeedAddressSet = std::move(inSeedAddressSet);
    m_inOpenSite = std::move(inOpenSite);
}

void UnitListModel::setSortColumn(std::optional<int> column) {
    // A waiting sort belongs to the column it was asked for.
    sortNow();
    m_sortColumn = column;
}

void UnitListModel::sortBy(int column) {
    // An explicit sort replaces any waiting one, so the timer is stopped first.
    m_sortPending = false;
    m_sortTimer.stop();
    sortRows(column);
}

void UnitListModel::sortNow() {
    // It runs only when an add asked for a sort; without a sort column the pending flag is simply
    // cleared.
    if (!m_sortPending)
        return;
    m_sortPending = false;
    m_sortTimer.stop();
    if (m_sortColumn)
        sortRows(*m_sortColumn);
}

void UnitListModel::sortRows(int column) {
    // Out-of-range columns, and lists of zero or one unit, are left as they are.
    if (column < 0 || column >= kColumns || m_units.size() < 2)
        return;
    // The new order as old row numbers; equal texts keep their order.
    std::vector<int> order(m_units.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<QString> keys;
    keys.reserve(m_units.size());
    for (const Unit& u : m_units)
        keys.push_back(u.cell(column));
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    // order equals 0, 1, 2, … only when every row already sits in place; then no layout signals
    // are sent.
    if (std::is_sorted(order.begin(), order.end()))
        return;

    emit layoutAboutToBeChanged({}, VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    for (size_t row = 0; row < order.size(); ++row)
        newRowOf[size_t(order[row])] = int(row);
    {
        // Moving the units out empties them: nobody may read them meanwhile.
        const std::lock_guard lock(m_unitListLock);
        std::vector<Unit> sorted;
        sorted.reserve(m_units.size());
        for (int old : order)
            sorted.push_back(std::move(m_units[size_t(old)]));
        m_units.swap(sorted);
        rebuildIndex();
    }
    // Persistent indexes such as selections are moved to their units' new rows before
    // layoutChanged.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to << this->index(newRowOf[size_t(index.row())], index.column());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, VerticalSortHint);
}

void UnitListModel::rebuildIndex() {
    // Rebuilt from scratch; addresses are unique because AddOrRefreshUnit refreshes an address
    // that is already listed instead of adding it again.
    m_rowOf.clear();
    m_rowOf.reserve(count());
    for (int row = 0; row < count(); ++row)
        m_rowOf.insert(m_units[size_t(row)].address, row);
}

QString UnitListModel::address(int row) const {
    // Rows out of range give an empty address, so addressAt(0) and addressAt(count() + 1) are
    // empty.
    return row >= 0 && row < count() ? m_units[size_t(row)].address : QString();
}

std::vector<UnitListModel::Unit> UnitListModel::snapshot() const {
    const std::lock_guard lock(m_unitListLock);
    return m_units;
}

void UnitListModel::changeUnit(int row, const std::function<void(Unit&)>& change) {
    // changed is a copy, so the comparison below is made against the stored row, which is still
    // untouched.
    Unit changed = m_units[size_t(row)];
    change(changed);
    const Unit& now = m_units[size_t(row)];
    if (changed.typeLabel == now.typeLabel && changed.location == now.location &&
        changed.state == now.state && changed.siteMember == now.siteMember)
        return; // a unit answering twice in a burst changes nothing the second time
    // A changed sort key gives the rows their order first, as an earlier sort would have.
    if (m_sortPending && m_sortColumn &&
        changed.cell(*m_sortColumn) != m_units[size_t(row)].cell(*m_sortColumn)) {
        // Sorting with the old keys first places rows as the waiting sort would have; this row may
        // then have moved, so it is looked up again by address.
        sortNow();
        row = rowOf(changed.address);
    }
    {
        const std::lock_guard lock(m_unitListLock);
        // Only the write is locked; dataChanged follows outside the lock.
        m_units[size_t(row)] = std::move(changed);
    }
    emit dataChanged(index(row, 0), index(row, kColumns - 1));
}

void UnitListModel::AddOrRefreshUnit(const QString& address, const QString& typeLabel,
                                     const QString& location, MonitorState state,
                                     bool siteMember) {
    if (const int row = rowOf(address); row >= 0) {
        // A site-member call never touches type, location or state, and a normal refresh never
        // clears the site mark.
        if (siteMember) {
            changeUnit(row, [](Unit& u) { u.siteMember = true; });
        } else {
            changeUnit(row, [&](Unit& u) {
                u.typeLabel = typeLabel;
                u.location = location;
                u.state = state;
            });
        }
        return;
    }

    // New units go to the bottom with the next listedOrder, then wait for the scheduled sort.
    const int row = count();
    beginInsertRows({}, row, row);
    {
        const std::lock_guard lock(m_unitListLock);
        m_units.push_back(Unit{address, typeLabel, location, state, siteMember,
                               m_nextListedOrder++});
        m_rowOf.insert(address, row);
    }
    endInsertRows();
    if (m_sortColumn) {
        // sortScheduled is emitted on every add, but the timer is started only once per burst.
        emit sortScheduled();
        m_sortPending = true;
        if (!m_sortTimer.isActive())
            m_sortTimer.start();
    }
}

void UnitListModel::removeUnitRows(const std::vector<int>& rows) {
    // From the bottom up, one removal per run of neighbouring rows.
    auto run = rows.rbegin();
    while (run != rows.rend()) {
        const int last = *run;
        int first = last;
        while (++run != rows.rend() && *run == first - 1)
            first = *run;
        beginRemoveRows({}, first, last);
        {
            const std::lock_guard lock(m_unitListLock);
            m_units.erase(m_units.begin() + first, m_units.begin() + last + 1);
            // The hash is rebuilt after each run because the rows below the removed run shift up.
            rebuildIndex();
        }
        endRemoveRows();
    }
}

void UnitListModel::PruneUnitList() {
    sortNow();
    // An unset test counts as not knowing the unit, so with both tests unset every unit is
    // removed.
    const auto knows = [](const AddressTest& test, const QString& address) {
        return test && test(address);
    };
    std::vector<int> removed;
    // Rows are collected in ascending order, as removeUnitRows needs.
    for (int row = 0; row < count(); ++row) {
        const QString& unit = m_units[size_t(row)].address;
        if (!knows(m_inSeedAddressSet, unit) && !knows(m_inOpenSite, unit))
            removed.push_back(row);
    }
    removeUnitRows(removed);
}

bool UnitListModel::siteMark(const QString& address) const {
    const int row = rowOf(address);
    return row >= 0 && m_units[size_t(row)].siteMember;
}

void UnitListModel::setSiteMark(const QString& address, bool member) {
    if (const int row = rowOf(address); row >= 0)
        changeUnit(row, [member](Unit& u) { u.siteMember = member; });
}

std::optional<MonitorState> UnitListModel::monitorState(const QString& address) const {
    const int row = rowOf(address);
    if (row < 0)
        return std::nullopt;
    return m_units[size_t(row)].state;
}

void UnitListModel::setMonitorState(const QString& address, MonitorState state) {
    if (const int row = rowOf(address); row >= 0)
        changeUnit(row, [state](Unit& u) { u.state = state; });
}

void UnitListModel::setLocation(const QString& address, const QString& location) {
    if (const int row = rowOf(address); row >= 0)
        changeUnit(row, [&location](Unit& u) { u.location = location; });
}

void UnitListModel::refreshUnit(const QString& address, const QString& typeLabel,
                                const QString& location) {
    // Goes through the non-member path: a listed unit keeps its site mark, and a new one is listed
    // as not a member.
    AddOrRefreshUnit(address, typeLabel, location, MonitorState::Monitored, false);
}

void UnitListModel::markNotResponding(const QString& address) {
    const int row = rowOf(address);
    if (row < 0)
        return;
    const Unit& unit = m_units[size_t(row)];
    // Each failed check moves the unit one step down; a site member that is NotMonitored stays
    // listed in that state.
    switch (unit.state) {
    case MonitorState::Monitored:
        setMonitorState(address, MonitorState::NotResponding);
        break;
    case MonitorState::NotResponding:
        setMonitorState(address, MonitorState::NotMonitored);
        break;
    case MonitorState::NotMonitored:
        if (!unit.siteMember)
            removeUnit(address);
        break;
    }
}

void UnitListModel::removeUnit(const QString& address) {
    if (const int row = rowOf(address); row >= 0)
        removeUnitRows({row});
}
