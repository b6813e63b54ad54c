#include "manager/main/unitlist/unitlist.h"

#include "manager/main/viewlogic/multiplelist.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QItemSelectionModel>
#include <QListWidget>

#include <algorithm>

namespace {

const char* const kTitles[UnitList::kColumns] = {" IP Address", "       Type", "   Location",
                                                 "  SM"};

} // namespace

UnitList::UnitList(StringAlignGrid& grid, QListWidget& hosts) : m_grid(grid), m_hosts(hosts) {
    m_grid.setColCount(kColumns);
    setRowCountFor(0);
    for (int col = 0; col < kColumns; ++col)
        m_grid.setCell(col, 0, QString::fromLatin1(kTitles[col]));
    m_grid.clearRow(1);
    m_hosts.clear();
}

void UnitList::setKeepTests(AddressTest inSeedAddressSet, AddressTest inOpenSite) {
    m_inSeedAddressSet = std::move(inSeedAddressSet);
    m_inOpenSite = std::move(inOpenSite);
}

QString UnitList::listLine(const QString& address, const QString& typeLabel,
                           const QString& location) {
    return multiplelist::line({address, typeLabel, location}, 0);
}

QString UnitList::addressField(const QString& line) {
    const auto end = std::find_if(line.cbegin(), line.cend(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t');
    });
    return line.left(end - line.cbegin());
}

QString UnitList::address(int row) const {
    return row >= 1 && row <= m_count ? m_grid.cell(AddressColumn, row) : QString();
}

void UnitList::setRowCountFor(int units) {
    m_grid.setRowCount(std::max(units + 1, 2));
}

void UnitList::writeRow(int row, const QString& address, const QString& typeLabel,
                        const QString& location, MonitorState state) {
    m_grid.setCell(AddressColumn, row, address);
    m_grid.setCell(TypeColumn, row, typeLabel);
    m_grid.setCell(LocationColumn, row, location);
    m_grid.setRowTextColor(row, monitorColor(state));
}

void UnitList::AddOrRefreshUnit(const QString& address, const QString& typeLabel,
                                const QString& location, MonitorState state, bool siteMember) {
    const QString line = listLine(address, typeLabel, location);
    if (const int row = FindUnitRow(address)) {
        if (siteMember)
            m_grid.setCell(SiteColumn, row, QStringLiteral("+"));
        else
            writeRow(row, address, typeLabel, location, state);
        return;
    }

    if (m_hosts.findItems(line, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        m_hosts.addItem(line);
    ++m_count;
    setRowCountFor(m_count);
    m_grid.clearRow(m_count);
    writeRow(m_count, address, typeLabel, location, state);
    if (siteMember)
        m_grid.setCell(SiteColumn, m_count, QStringLiteral("+"));
    if (m_sortColumn) {
        if (m_columnClickBlock)
            m_columnClickBlock();
        m_grid.sortRowsByColumn(*m_sortColumn);
    }
}

int UnitList::FindUnitRow(const QString& address) const {
    for (int row = 1; row <= m_count; ++row) {
        if (m_grid.cell(AddressColumn, row) == address)
            return row;
    }
    return 0;
}

bool UnitList::SelectListLine(const QString& address) {
    for (int i = 0; i < m_hosts.count(); ++i) {
        if (addressField(m_hosts.item(i)->text()) == address) {
            m_hosts.setCurrentRow(i, QItemSelectionModel::NoUpdate);
            return true;
        }
    }
    return false;
}

void UnitList::removeRow(int row) {
    for (int r = row; r < m_count; ++r)
        m_grid.copyRow(r + 1, r);
    m_grid.clearRow(m_count);
    m_grid.setRowTextColor(m_count, emptiedRowColor());
    --m_count;
    setRowCountFor(m_count);
}

void UnitList::PruneUnitList() {
    const auto knows = [](const AddressTest& test, const QString& address) {
        return test && test(address);
    };
    int row = 1;
    while (row <= m_count) {
        const QString unit = address(row);
        if (knows(m_inSeedAddressSet, unit) || knows(m_inOpenSite, unit)) {
            ++row;
            continue;
        }
        removeRow(row);
        if (SelectListLine(unit))
            delete m_hosts.takeItem(m_hosts.currentRow());
    }
}

bool UnitList::siteMark(int row) const {
    return row >= 1 && row <= m_count && m_grid.cell(SiteColumn, row) == u"+";
}

void UnitList::setSiteMark(int row, bool member) {
    if (row >= 1 && row <= m_count)
        m_grid.setCell(SiteColumn, row, member ? QStringLiteral("+") : QString());
}

std::optional<MonitorState> UnitList::monitorState(int row) const {
    if (row < 1 || row > m_count)
        return std::nullopt;
    return monitorStateOf(m_grid.cellTextColor(AddressColumn, row));
}

void UnitList::removeUnit(int row) {
    if (row >= 1 && row <= m_count)
        removeRow(row);
}
