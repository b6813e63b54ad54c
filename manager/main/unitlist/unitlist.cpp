/*
 * Keeps a grid of units (title row 0, data rows 1..m_count) and a QListWidget of text lines in
 * step, both fed by AddOrRefreshUnit. Two hash indexes make lookups cheap and are rebuilt lazily
 * when they go stale. m_rowOf maps an address to its grid row and is checked against the grid on
 * each use. m_linesOf and m_lineCount index the list lines and are dropped whenever the list model
 * changes outside an OwnChange guard. Sorting after adds is deferred to a zero-interval
 * single-shot timer, and every reader of row numbers calls sortNow first.
 */
#include "manager/main/unitlist/unitlist.h"

#include "manager/main/viewlogic/multiplelist.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QItemSelectionModel>
#include <QListWidget>

#include <algorithm>
#include <vector>

namespace {

// Sized by kColumns, so a fifth title fails to compile; the constructor writes title col into cell
// (col, 0).
const char* const kTitles[UnitList::kColumns] = {" IP Address", "       Type", "   Location",
                                                 "  SM"};

// RAII: the list's own changes of lbHosts keep its line index valid.
class OwnChange {
public:
    // listChanged reads the flag, so the model signals that addItem and takeItem emit while a
    // guard lives leave the line index valid.
    explicit OwnChange(bool& flag) : m_flag(flag) { m_flag = true; }
    // Restores false rather than the earlier value, so guards must not nest.
    ~OwnChange() { m_flag = false; }
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;

private:
    bool& m_flag;
};

} // namespace

UnitList::UnitList(StringAlignGrid& grid, QListWidget& hosts) : m_grid(grid), m_hosts(hosts) {
    m_grid.setColCount(kColumns);
    // With zero units this gives two rows: the title row and one spare data row, which the next
    // lines empty.
    setRowCountFor(0);
    for (int col = 0; col < kColumns; ++col)
        m_grid.setCell(col, 0, QString::fromLatin1(kTitles[col]));
    m_grid.clearRow(1);
    m_hosts.clear();

    // A zero-interval single-shot timer fires once the event loop has handled what was waiting, so
    // a burst of adds is sorted once.
    m_sortTimer.setSingleShot(true);
    m_sortTimer.setInterval(0);
    QObject::connect(&m_sortTimer, &QTimer::timeout, &m_sortTimer, [this] { sortNow(); });
    // Multiple configuration rebuilds lbHosts in its own order.
    const QAbstractItemModel* model = m_hosts.model();
    const auto changed = [this] { listChanged(); };
    // Any structural or text change made by others drops the line index; this class's own changes
    // are masked by OwnChange. The connections die with m_sortTimer.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &m_sortTimer, changed);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, &m_sortTimer, changed);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, &m_sortTimer, changed);
    QObject::connect(model, &QAbstractItemModel::modelReset, &m_sortTimer, changed);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &m_sortTimer, changed);
    QObject::connect(model, &QAbstractItemModel::dataChanged, &m_sortTimer, changed);
}

void UnitList::setKeepTests(AddressTest inSeedAddressSet, AddressTest inOpenSite) {
    m_inSeedAddressSet = std::move(inSeedAddressSet);
    m_inOpenSite = std::move(inOpenSite);
}

void UnitList::setSortColumn(std::optional<int> column) {
    // A waiting sort belongs to the column it was asked for.
    sortNow();
    // Storing the column sorts nothing; only a later add schedules a sort.
    m_sortColumn = column;
}

QString UnitList::listLine(const QString& address, const QString& typeLabel,
                           const QString& location) {
    // addLine drops a line whose exact text is already listed, so refreshing with the same three
    // fields adds no second line.
    return multiplelist::line({address, typeLabel, location}, 0);
}

QString UnitList::addressField(const QString& line) {
    const auto end = std::find_if(line.cbegin(), line.cend(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t');
    });
    return line.left(end - line.cbegin());
}

QString UnitList::address(int row) const {
    sortNow();
    // Row 0 (the titles) and rows past m_count give an empty string.
    return row >= 1 && row <= m_count ? m_grid.cell(AddressColumn, row) : QString();
}

StringAlignGrid& UnitList::grid() const {
    sortNow();
    return m_grid;
}

void UnitList::sortNow() const {
    if (!m_sortPending)
        return;
    // The flag is cleared even without a sort column, so a later column change does not run the
    // old request.
    m_sortPending = false;
    if (!m_sortColumn)
        return;
    m_grid.sortRowsByColumn(*m_sortColumn);
    // The sort moved rows, so the address index is rebuilt on its next use.
    m_rowIndexValid = false;
}

void UnitList::setRowCountFor(int units) {
    // Keeps at least one data row: 0 units give 2 rows, 3 units give 4.
    m_grid.setRowCount(std::max(units + 1, 2));
}

void UnitList::rebuildRowIndex() const {
    m_rowOf.clear();
    m_rowOf.reserve(m_count);
    // The first row of an address wins, as a scan from the top finds it.
    for (int row = m_count; row >= 1; --row) {
        if (const QTableWidgetItem* it = m_grid.item(row, AddressColumn))
            m_rowOf.insert(it->text(), row);
    }
    m_rowIndexValid = true;
}

int UnitList::rowNow(const QString& address) const {
    if (address.isEmpty())
        return 0;
    // The first attempt trusts the cached index. If its row no longer holds the address, the index
    // is rebuilt and checked once more; a second miss gives 0.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_rowIndexValid)
            rebuildRowIndex();
        const auto it = m_rowOf.constFind(address);
        if (it == m_rowOf.cend())
            return 0;
        const int row = *it;
        // A recorded row past m_count (left behind by a removal) counts as stale.
        const QTableWidgetItem* cell = row <= m_count ? m_grid.item(row, AddressColumn) : nullptr;
        if (cell && cell->text() == address)
            return row;
        // Someone else moved the rows (multiple configuration sorts the grid by type).
        m_rowIndexValid = false;
    }
    return 0;
}

int UnitList::FindUnitRow(const QString& address) const {
    sortNow();
    return rowNow(address);
}

bool UnitList::changesSortKey(int row, int col, const QString& text) const {
    // Comparing the optional to col is false when no sort column is set, so with no sort column
    // nothing forces an early sort.
    return m_sortPending && m_sortColumn == col && m_grid.cell(col, row) != text;
}

void UnitList::writeRow(int row, const QString& address, const QString& typeLabel,
                        const QString& location, MonitorState state) {
    m_grid.setCell(AddressColumn, row, address);
    m_grid.setCell(TypeColumn, row, typeLabel);
    m_grid.setCell(LocationColumn, row, location);
    // The site column is not touched, so a refresh keeps the site mark.
    m_grid.setRowTextColor(row, monitorColor(state));
}

void UnitList::AddOrRefreshUnit(const QString& address, const QString& typeLabel,
                                const QString& location, MonitorState state, bool siteMember) {
    if (int row = rowNow(address)) {
        const QString mark = QStringLiteral("+");
        // A changed sort key gives the rows their order first, as an earlier sort would have.
        if (siteMember ? changesSortKey(row, SiteColumn, mark)
                       : changesSortKey(row, TypeColumn, typeLabel) ||
                             changesSortKey(row, LocationColumn, location)) {
            sortNow();
            // The sort may have moved the row.
            row = rowNow(address);
        }
        if (siteMember)
            m_grid.setCell(SiteColumn, row, mark);
        else
            writeRow(row, address, typeLabel, location, state);
        return;
    }

    // A new unit gets a list line, its grid row appended at m_count, and the site mark at once
    // when it is a member.
    addLine(listLine(address, typeLabel, location));
    ++m_count;
    setRowCountFor(m_count);
    m_grid.setRowCells(m_count,
                       {address, typeLabel, location, siteMember ? QStringLiteral("+") : QString()},
                       monitorColor(state));
    // Appending keeps a valid index correct cheaply; an invalid one is rebuilt by the next rowNow
    // anyway.
    if (m_rowIndexValid)
        m_rowOf.insert(address, m_count);
    // Only with a sort column set: the click block runs and the timer starts once per burst.
    if (m_sortColumn) {
        if (m_columnClickBlock)
            m_columnClickBlock();
        m_sortPending = true;
        if (!m_sortTimer.isActive())
            m_sortTimer.start();
    }
}

// lbHosts

void UnitList::listChanged() {
    if (!m_ownListChange)
        m_lineIndexValid = false;
}

void UnitList::rebuildLineIndex() {
    m_lineCount.clear();
    m_linesOf.clear();
    // Counts lines by exact text and keeps items by address field in list order, so firstLineOf
    // yields the topmost line.
    for (int i = 0; i < m_hosts.count(); ++i) {
        QListWidgetItem* item = m_hosts.item(i);
        const QString text = item->text();
        ++m_lineCount[text];
        m_linesOf[addressField(text)].append(item);
    }
    m_lineIndexValid = true;
}

void UnitList::addLine(const QString& line) {
    if (!m_lineIndexValid)
        rebuildLineIndex();
    // A text already listed is not added a second time.
    if (m_lineCount.value(line) > 0)
        return;
    const OwnChange own(m_ownListChange);
    auto* item = new QListWidgetItem(line);
    m_hosts.addItem(item);
    ++m_lineCount[line];
    m_linesOf[addressField(line)].append(item);
}

void UnitList::removeLine(QListWidgetItem* item) {
    // The index must already hold the item; PruneUnitList reaches here through SelectListLine,
    // which rebuilds the index if needed. Counts reaching zero are removed so value() reports 0.
    const QString text = item->text();
    if (--m_lineCount[text] <= 0)
        m_lineCount.remove(text);
    const QString address = addressField(text);
    QList<QListWidgetItem*>& lines = m_linesOf[address];
    lines.removeOne(item);
    if (lines.isEmpty())
        m_linesOf.remove(address);
    const OwnChange own(m_ownListChange);
    // takeItem gives up the list's ownership of the item, so it is deleted here while the guard
    // still masks the signals.
    delete m_hosts.takeItem(m_hosts.row(item));
}

QListWidgetItem* UnitList::firstLineOf(const QString& address) {
    if (!m_lineIndexValid)
        rebuildLineIndex();
    const auto it = m_linesOf.constFind(address);
    return it == m_linesOf.cend() || it->isEmpty() ? nullptr : it->first();
}

bool UnitList::SelectListLine(const QString& address) {
    QListWidgetItem* line = firstLineOf(address);
    if (!line)
        return false;
    // NoUpdate moves the current item without touching the selection.
    m_hosts.setCurrentItem(line, QItemSelectionModel::NoUpdate);
    return true;
}

void UnitList::PruneUnitList() {
    sortNow();
    const auto knows = [](const AddressTest& test, const QString& address) {
        // An empty test knows no unit, so with no tests set every unit is pruned.
        return test && test(address);
    };
    std::vector<int> kept;
    QStringList removed;
    // Collects the surviving rows in their order. For example, with 4 units of which rows 2 and 4
    // are unknown, kept is {1,3} and m_count becomes 2.
    for (int row = 1; row <= m_count; ++row) {
        const QString unit = m_grid.cell(AddressColumn, row);
        if (knows(m_inSeedAddressSet, unit) || knows(m_inOpenSite, unit))
            kept.push_back(row);
        else
            removed.append(unit);
    }
    if (removed.isEmpty())
        return;
    // The rows below a removed one move up; the rows left over at the end are emptied.
    m_grid.arrangeRows(1, kept);
    m_count = int(kept.size());
    if (m_count == 0)
        m_grid.setRowTextColor(1, emptiedRowColor());
    setRowCountFor(m_count);
    m_rowIndexValid = false;
    // Each removed address loses its topmost list line; this leaves a different current item in
    // lbHosts. Addresses without a line are skipped.
    for (const QString& unit : removed) {
        if (SelectListLine(unit))
            removeLine(m_hosts.currentItem());
    }
}

bool UnitList::siteMark(int row) const {
    // Rows outside 1..m_count read as unmarked.
    return row >= 1 && row <= m_count && m_grid.cell(SiteColumn, row) == u"+";
}

void UnitList::setSiteMark(int row, bool member) {
    if (row >= 1 && row <= m_count)
        m_grid.setCell(SiteColumn, row, member ? QStringLiteral("+") : QString());
}

std::optional<MonitorState> UnitList::monitorState(int row) const {
    if (row < 1 || row > m_count)
        return std::nullopt;
    // The state is read back from the address cell's text colour, which writeRow and setRowCells
    // set.
    return monitorStateOf(m_grid.cellTextColor(AddressColumn, row));
}

void UnitList::removeUnit(int row) {
    if (row < 1 || row > m_count)
        return;
    // The rows below move up; the row left over at the end is emptied.
    std::vector<int> kept;
    kept.reserve(std::size_t(m_count));
    // For row 2 of 3, kept is {1,3}, so row 3 moves up to 2.
    for (int r = 1; r <= m_count; ++r) {
        if (r != row)
            kept.push_back(r);
    }
    m_grid.arrangeRows(1, kept);
    m_count = int(kept.size());
    if (m_count == 0)
        m_grid.setRowTextColor(1, emptiedRowColor());
    setRowCountFor(m_count);
    m_rowIndexValid = false;
}
