/*
 * Converts a unit's signal reading to whole dBm. A raw level is looked up in a band table, and a
 * displayed text is parsed as a number.
 */
#include "manager/session/signallevel.h"

#include <cmath>

namespace {

// An inclusive range of raw levels that share one dBm value.
struct RawBand {
    int from, to, dbm;
};

// Raw level to dBm. Level 53 is not in the units' table; it lies between -84 and -82.
constexpr RawBand kRawBands[] = {
    {50, 51, -85},   {52, 52, -84},    {53, 53, -83},   {54, 54, -82},   {55, 56, -81},
    {57, 58, -80},   {59, 60, -78},    {61, 62, -77},   {63, 63, -76},   {64, 65, -75},
    {66, 67, -74},   {68, 69, -73},    {70, 72, -72},   {73, 73, -70},   {74, 74, -69},
    {75, 76, -68},   {77, 78, -67},    {79, 80, -66},   {81, 81, -65},   {82, 84, -64},
    {85, 87, -63},   {88, 90, -60},    {91, 95, -58},   {96, 97, -53},   {98, 98, -50},
    {99, 100, -48},  {101, 101, -45},  {102, 103, -43}, {104, 106, -40}, {107, 110, -38},
    {111, 118, -35}, {119, 1000, -30},
};
constexpr int kUnknownDbm = -99;

} // namespace

int SignalLevel::dbmOfRaw(int raw) {
    // Bands are searched in order. For example, raw 71 lies in 70 to 72 and gives -72, while
    // anything below 50 or above 1000 gives -99.
    for (const RawBand& band : kRawBands)
        if (raw >= band.from && raw <= band.to)
            return band.dbm;
    return kUnknownDbm;
}

int SignalLevel::dbmOfText(const QString& text) {
    QString rest = text.trimmed();
    rest.chop(3); // the unit "dBm"
    if (rest == QLatin1String("- 0.0"))
        rest = QStringLiteral("0.0");
    // A bare dash left after the chop, meaning no reading, gives 0.
    if (rest == QLatin1String("-"))
        return 0;
    bool ok = false;
    const double value = rest.toDouble(&ok);
    // Text that is unparsable, infinite or beyond a million in size gives 0 as well.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e6)
        return 0;
    // Nearest integer, halves to the even neighbour.
    return int(std::nearbyint(value));
}
