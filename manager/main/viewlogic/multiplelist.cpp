/*
 * Builds the padded lines that list units in multiple configuration. sortedByType reorders the
 * grid by its type column and reads its rows that have an address. lines splits that order at the
 * first unit whose type lacks "AP" and sorts each part by numeric address. line pads each field.
 * numericAddress is the sort key: every text that is not four dotted numbers up to 255 maps to 0,
 * so it sorts first in its group.
 */
#include "manager/main/viewlogic/multiplelist.h"

#include "manager/views/widgets/stringaligngrid.h"

#include <algorithm>

namespace multiplelist {

namespace {

constexpr int kAddressColumn = 0;
constexpr int kTypeColumn = 1;
constexpr int kLocationColumn = 2;
constexpr int kAddressWidth = 15;
constexpr int kTypeWidth = 8;

// A stable sort keeps units with equal keys in the grid's type order. Two unreadable addresses
// both count as 0 and are such a case.
void sortByAddress(std::vector<ListedUnit>& units) {
    std::stable_sort(units.begin(), units.end(), [](const ListedUnit& a, const ListedUnit& b) {
        return numericAddress(a.address) < numericAddress(b.address);
    });
}

} // namespace

quint32 numericAddress(const QString& address) {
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

QString line(const ListedUnit& unit, int locationWidth) {
    return unit.address.leftJustified(kAddressWidth) + QLatin1Char('\t') +
           unit.type.leftJustified(kTypeWidth) + QLatin1Char('\t') +
           unit.location.leftJustified(locationWidth);
}

QStringList lines(const std::vector<ListedUnit>& units) {
    // Only the leading run counts as access points. A unit with "AP" in its type that comes after
    // a non-AP unit is sorted among the others. If every type contains "AP", firstOther is end and
    // others stays empty.
    const auto firstOther = std::find_if(units.begin(), units.end(), [](const ListedUnit& u) {
        return !u.type.contains(QLatin1String("AP"));
    });
    std::vector<ListedUnit> accessPoints(units.begin(), firstOther);
    std::vector<ListedUnit> others(firstOther, units.end());
    sortByAddress(accessPoints);
    sortByAddress(others);

    QStringList result;
    for (const ListedUnit& unit : accessPoints)
        result.append(line(unit));
    for (const ListedUnit& unit : others)
        result.append(line(unit));
    return result;
}

std::vector<ListedUnit> sortedByType(StringAlignGrid& unitList) {
    unitList.sortRowsByColumn(kTypeColumn);
    std::vector<ListedUnit> units;
    // Rows below fixedRows() are units; the fixed rows hold the titles.
    for (int row = unitList.fixedRows(); row < unitList.rowCount(); ++row) {
        ListedUnit unit{unitList.cell(kAddressColumn, row), unitList.cell(kTypeColumn, row),
                        unitList.cell(kLocationColumn, row)};
        // Rows with an empty address cell are dropped.
        if (!unit.address.isEmpty())
            units.push_back(std::move(unit));
    }
    return units;
}

} // namespace multiplelist
