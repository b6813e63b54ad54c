#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class StringAlignGrid;

// The unit list as multiple configuration shows it in lbHosts: access points first, each group
// in numeric address order, one padded line per unit.
namespace multiplelist {

struct ListedUnit {
    QString address;
    QString type;
    QString location;
};

// The dotted address read as a 32-bit number, first byte highest; 0 for a text that is not a
// dotted-quad address.
quint32 numericAddress(const QString& address);

// A line of lbHosts: the address padded with blanks to 15, a tab, the type padded to 8, a tab,
// the location padded to `locationWidth` (longer texts stay whole). Multiple configuration pads
// the location to 15; the lines the unit list adds one by one leave it as it is (0).
QString line(const ListedUnit& unit, int locationWidth = 15);

// `units` in the unit list's order after sorting it by type: its leading units whose type
// contains "AP" are the access points.
QStringList lines(const std::vector<ListedUnit>& units);

// Sorts the unit list grid (title row, then one unit per row) by its type column and returns
// its units in that order; rows without an address are left out.
std::vector<ListedUnit> sortedByType(StringAlignGrid& unitList);

} // namespace multiplelist
