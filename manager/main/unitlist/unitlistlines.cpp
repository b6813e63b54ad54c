/*
 * A list model of unit addresses in display order, mirroring UnitListModel: it stores only
 * addresses and builds each display line from the unit when asked. Unit configuration keeps the
 * model's listedOrder. Multiple configuration puts units whose type contains "AP" first, then
 * orders by numeric address, then by listedOrder. The unit model's inserts, removals, data changes
 * and resets become matching row inserts, removals, moves and resets here. A mode change re-sorts
 * the rows and carries persistent indexes along. An address-to-row hash is rebuilt lazily after
 * rows shift.
 */
#include "manager/main/unitlist/unitlistlines.h"

#include "manager/session/windowstate.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

// leftJustified only pads, so a longer text keeps its length and pushes the rest of the line
// right.
constexpr int kAddressWidth = 15;
constexpr int kTypeWidth = 8;
// The location is padded only in multiple configuration; a width of 0 adds nothing.
constexpr int kMultipleLocationWidth = 15;

} // namespace

UnitListLines::UnitListLines(const UnitListModel& units, const WindowState& window,
                             QObject* parent)
    : QAbstractListModel(parent), m_units(units), m_window(window),
      m_multiple(window.multipleConfiguration()) {
    connect(&units, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { unitsInserted(first, last); });
    connect(&units, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { unitsAboutToBeRemoved(first, last); });
    connect(&units, &QAbstractItemModel::dataChanged, this, &UnitListLines::unitsChanged);
    connect(&units, &QAbstractItemModel::modelReset, this, &UnitListLines::unitsReset);
    connect(&window, &WindowState::modeChanged, this, &UnitListLines::modeChanged);
    // Fills the lines from the units already in the model.
    unitsReset();
}

QString UnitListLines::line(const UnitListModel::Unit& unit, bool multipleConfiguration) {
    return unit.address.leftJustified(kAddressWidth) + QLatin1Char('\t') +
           unit.typeLabel.leftJustified(kTypeWidth) + QLatin1Char('\t') +
           unit.location.leftJustified(multipleConfiguration ? kMultipleLocationWidth : 0);
}

QString UnitListLines::addressField(const QString& line) {
    const auto end = std::find_if(line.cbegin(), line.cend(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t');
    });
    return line.left(end - line.cbegin());
}

quint32 UnitListLines::numericAddress(const QString& address) {
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return 0;
    quint32 value = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const uint byte = part.toUInt(&ok);
        if (!ok || byte > 255)
            return 0;
        value = (value << 8) | byte;
    }
    return value;
}

int UnitListLines::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_lines.size());
}

const UnitListModel::Unit* UnitListLines::unitAt(int row) const {
    if (row < 0 || row >= rowCount())
        return nullptr;
    // Goes through the stored address; an address the model no longer has gives nullptr.
    const int unitRow = m_units.rowOf(m_lines[size_t(row)]);
    return unitRow < 0 ? nullptr : &m_units.unit(unitRow);
}

QVariant UnitListLines::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The raw address, whatever the mode; the display text is built fresh, so it shows the unit's
    // current data.
    if (role == UnitListModel::AddressRole)
        return m_lines[size_t(index.row())];
    if (role != Qt::DisplayRole)
        return {};
    const UnitListModel::Unit* unit = unitAt(index.row());
    return unit ? line(*unit, m_multiple) : QString();
}

QString UnitListLines::lineText(int row) const {
    return index(row).data().toString();
}

bool UnitListLines::before(const UnitListModel::Unit& a, const UnitListModel::Unit& b) const {
    if (!m_multiple)
        return a.listedOrder < b.listedOrder;
    const auto key = [](const UnitListModel::Unit& u) {
        return std::make_tuple(!u.typeLabel.contains(QLatin1String("AP")),
                               numericAddress(u.address), u.listedOrder);
    };
    return key(a) < key(b);
}

int UnitListLines::insertRow(const UnitListModel::Unit& unit) const {
    // A unit listed later comes last in unit configuration.
    if (!m_multiple)
        return rowCount();
    // Lower-bound search for the first row not before the new unit; a row without a unit counts as
    // not before it. With keys [AP .1, AP .5, SM .2], a new AP .3 goes to row 1.
    int low = 0;
    int high = rowCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        const UnitListModel::Unit* there = unitAt(middle);
        if (there && before(*there, unit))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void UnitListLines::rebuildIndex() const {
    m_rowOf.clear();
    m_rowOf.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        m_rowOf.insert(m_lines[size_t(row)], row);
    m_indexValid = true;
}

int UnitListLines::lineRow(const QString& address) const {
    if (!m_indexValid)
        rebuildIndex();
    return m_rowOf.value(address, -1);
}

void UnitListLines::unitsInserted(int first, int last) {
    for (int unitRow = first; unitRow <= last; ++unitRow) {
        const UnitListModel::Unit& unit = m_units.unit(unitRow);
        const int row = insertRow(unit);
        beginInsertRows({}, row, row);
        m_lines.insert(m_lines.begin() + row, unit.address);
        // Appending leaves the other rows in place, so the index stays valid; any other position
        // shifts later rows.
        if (m_indexValid && row == rowCount() - 1)
            m_rowOf.insert(unit.address, row);
        else
            m_indexValid = false;
        endInsertRows();
    }
}

void UnitListLines::unitsAboutToBeRemoved(int first, int last) {
    std::vector<int> rows;
    // Rows are looked up before the units go, while their addresses are still readable; unlisted
    // units are skipped.
    for (int unitRow = first; unitRow <= last; ++unitRow) {
        if (const int row = lineRow(m_units.address(unitRow)); row >= 0)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    // From the bottom up, one removal per run of neighbouring lines.
    auto run = rows.rbegin();
    while (run != rows.rend()) {
        const int lastRow = *run;
        int firstRow = lastRow;
        while (++run != rows.rend() && *run == firstRow - 1)
            firstRow = *run;
        beginRemoveRows({}, firstRow, lastRow);
        m_lines.erase(m_lines.begin() + firstRow, m_lines.begin() + lastRow + 1);
        m_indexValid = false;
        endRemoveRows();
    }
}

void UnitListLines::unitsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    for (int unitRow = topLeft.row(); unitRow <= bottomRight.row(); ++unitRow) {
        const UnitListModel::Unit& unit = m_units.unit(unitRow);
        int row = lineRow(unit.address);
        if (row < 0)
            continue;
        // Multiple configuration's order follows the type: a changed one may move the line.
        const UnitListModel::Unit* previous = unitAt(row - 1);
        const UnitListModel::Unit* next = unitAt(row + 1);
        const bool inOrder =
            (!previous || before(*previous, unit)) && (!next || before(unit, *next));
        if (!inOrder) {
            // The line leaves the list only for insertRow to search among the others, then goes
            // back, so the move is signalled from the old layout.
            m_lines.erase(m_lines.begin() + row);
            m_indexValid = false;
            const int to = insertRow(unit);
            m_lines.insert(m_lines.begin() + row, unit.address);
            if (to != row) {
                // The destination counts rows before the move, so moving down needs to + 1: row 2
                // to row 5 passes 6.
                beginMoveRows({}, row, row, {}, to > row ? to + 1 : to);
                m_lines.erase(m_lines.begin() + row);
                m_lines.insert(m_lines.begin() + to, unit.address);
                endMoveRows();
                row = to;
            }
        }
        // Sent whether or not the line moved, since its text may have changed.
        emit dataChanged(index(row), index(row));
    }
}

void UnitListLines::arrange() {
    std::vector<const UnitListModel::Unit*> units;
    units.reserve(m_lines.size());
    for (int row = 0; row < rowCount(); ++row)
        units.push_back(unitAt(row));
    std::vector<int> order(m_lines.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting row numbers stably keeps lines with equal keys in their present order.
    std::stable_sort(order.begin(), order.end(), [&units, this](int a, int b) {
        const UnitListModel::Unit* ua = units[size_t(a)];
        const UnitListModel::Unit* ub = units[size_t(b)];
        return ua && ub && before(*ua, *ub);
    });
    // Already in order: no layout signals are sent.
    if (std::is_sorted(order.begin(), order.end()))
        return;
    emit layoutAboutToBeChanged({}, VerticalSortHint);
    std::vector<int> newRowOf(order.size());
    std::vector<QString> lines;
    lines.reserve(order.size());
    for (size_t row = 0; row < order.size(); ++row) {
        // Maps old row to new row: order {2,0,1} sends old 2 to 0, old 0 to 1 and old 1 to 2.
        newRowOf[size_t(order[row])] = int(row);
        lines.push_back(m_lines[size_t(order[row])]);
    }
    m_lines.swap(lines);
    m_indexValid = false;
    // Persistent indexes, such as the current line and the selection, follow their lines to the
    // new rows.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to << this->index(newRowOf[size_t(index.row())]);
    changePersistentIndexList(from, to);
    emit layoutChanged({}, VerticalSortHint);
}

void UnitListLines::unitsReset() {
    beginResetModel();
    m_lines.clear();
    m_lines.reserve(size_t(m_units.count()));
    std::vector<const UnitListModel::Unit*> units;
    for (int unitRow = 0; unitRow < m_units.count(); ++unitRow)
        units.push_back(&m_units.unit(unitRow));
    // A stable sort keeps the model's order among units with equal keys.
    std::stable_sort(units.begin(), units.end(),
                     [this](const auto* a, const auto* b) { return before(*a, *b); });
    for (const UnitListModel::Unit* unit : units)
        m_lines.push_back(unit->address);
    m_indexValid = false;
    endResetModel();
}

void UnitListLines::modeChanged() {
    const bool multiple = m_window.multipleConfiguration();
    if (multiple == m_multiple)
        return;
    m_multiple = multiple;
    // Rearranged before the data signal, so the refreshed texts are read at their new rows.
    arrange();
    // The location is padded in multiple configuration.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}
