/*
 * Fills the signal gauge and the station and neighbour grids from what LinkQualityWatch reports,
 * reacting to its signals. Signal levels go through signaldisplay to the RSSI label and gauge, and
 * a lost signal shows the idle state. Each station or neighbour walk clears its grids, sets
 * headers by firmware (firmware 5 adds an RSSI column) and writes one row per entry, up to
 * kGridRows, below the header in row 0. The time each walk is shown is taken on the same
 * millisecond steady clock the counter displays use.
 */
#include "manager/monitor/linkquality.h"

#include <chrono>

#include "manager/monitor/signaldisplay.h"
#include "manager/session/linkqualitywatch.h"
#include "manager/views/mainview.h"
#include "manager/views/widgets/ledgauge.h"
#include "manager/views/widgets/stringaligngrid.h"

namespace {

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);
// In grids without an RSSI column, the station type goes in this column and gets the same
// colouring.
constexpr int kSignalColumn = 2;

// The signal column is drawn red for "Poor", green for "Good", navy otherwise.
void setSignalCell(StringAlignGrid& grid, int row, const QString& text) {
    grid.setCell(kSignalColumn, row, text);
    const QColor colour = text == QLatin1String("Poor")   ? kRed
                          : text == QLatin1String("Good") ? kGreen
                                                          : kNavy;
    grid.setCellTextColor(kSignalColumn, row, colour);
}

void setHeader(StringAlignGrid& grid, const QStringList& titles) {
    // The column count follows the titles, so a change of firmware adds or removes the RSSI
    // column.
    grid.setColCount(int(titles.size()));
    for (int col = 0; col < titles.size(); ++col)
        grid.setCell(col, 0, titles[col]);
}

void emptyRows(StringAlignGrid& grid, int columns) {
    // Data rows run from 1 to kGridRows; the header row is left alone.
    for (int row = 1; row <= LinkQuality::kGridRows; ++row)
        for (int col = 0; col < columns; ++col)
            grid.setCell(col, row, QString());
}

// Only spaces are removed, so MAC texts that differ only in spacing compare equal.
QString withoutBlanks(QString text) {
    text.remove(QLatin1Char(' '));
    return text;
}

qint64 steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

LinkQuality::LinkQuality(const MainView& view, const LinkQualityWatch& watch, QObject* parent)
    : QObject(parent), m_view(view), m_watch(watch) {
    // Measured levels are mapped by forLevel and drawn on the RSSI label and gauge.
    connect(&watch, &LinkQualityWatch::signalLost, this, &LinkQuality::showIdleSignal);
    connect(&watch, &LinkQualityWatch::signalMeasured, this, [this](const SignalLevel& level) {
        signaldisplay::show(signaldisplay::forLevel(level), *m_view.counters.LabelRSSIText,
                            *m_view.counters.MMLEDGaugeRSSI);
    });
    connect(&watch, &LinkQualityWatch::stationsWalked, this, &LinkQuality::showStations);
    connect(&watch, &LinkQualityWatch::neighboursWalked, this, &LinkQuality::showNeighbours);
}

void LinkQuality::showIdleSignal() {
    signaldisplay::showIdle(*m_view.counters.LabelRSSIText, *m_view.counters.MMLEDGaugeRSSI);
}

void LinkQuality::showStations(bool fw5) {
    // Recorded on the same millisecond steady clock as CounterDisplays' poll times.
    m_stationsShownAt = steadyMs();
    StringAlignGrid& list = *m_view.stationStatus.StringGrid1;
    StringAlignGrid& rates = *m_view.counters.StringGrid2;
    // Cleared first, so rows from a longer earlier walk do not linger. The rates grid has six
    // columns: number, MAC, three Tx figures and retries.
    emptyRows(list, 5);
    emptyRows(rates, 6);
    if (fw5)
        setHeader(list, {QStringLiteral("  #"), QStringLiteral("Mac-address"),
                         QStringLiteral("RSSI"), QStringLiteral("Type")});
    else
        setHeader(list,
                  {QStringLiteral("  #"), QStringLiteral("Mac-address"), QStringLiteral("Type")});
    const QList<LinkQualityWatch::StationRow>& stations = m_watch.stations();
    // Stations beyond kGridRows are not shown.
    for (int k = 0; k < stations.size() && k < kGridRows; ++k) {
        const LinkQualityWatch::StationRow& s = stations[k];
        const int row = k + 1;
        const QString number = QString::number(row);
        const QString mac = mib::macText(s.mac);
        // Both grids get the same number and MAC, so their rows line up.
        for (StringAlignGrid* grid : {&list, &rates}) {
            grid->setCell(0, row, number);
            grid->setCell(1, row, mac);
        }
        if (fw5) {
            setSignalCell(list, row, s.signal);
            list.setCell(3, row, mib::stationTypeLabel(s.type));
        } else {
            // Without firmware 5, the type fills the third column and is coloured navy unless its
            // label reads "Poor" or "Good".
            setSignalCell(list, row, mib::stationTypeLabel(s.type));
        }
        rates.setCell(2, row, QString::number(s.tx1));
        rates.setCell(3, row, QString::number(s.tx2));
        rates.setCell(4, row, QString::number(s.tx3));
        rates.setCell(5, row, QString::number(s.retries));
    }
}

void LinkQuality::showNeighbours(bool fw5) {
    m_neighboursShownAt = steadyMs();
    StringAlignGrid& grid = *m_view.stationStatus.StringGridNbrs;
    emptyRows(grid, 3);
    if (fw5)
        setHeader(grid,
                  {QStringLiteral("  #"), QStringLiteral("Mac-address"), QStringLiteral("RSSI")});
    else
        setHeader(grid, {QStringLiteral("  #"), QStringLiteral("Mac-address")});
    const QList<LinkQualityWatch::NeighbourRow>& neighbours = m_watch.neighbours();
    const int count = int(neighbours.size());
    for (int k = 0; k < count && k < kGridRows; ++k) {
        const LinkQualityWatch::NeighbourRow& n = neighbours[k];
        const int row = k + 1;
        grid.setCell(0, row, QString::number(row));
        const QString mac = mib::macText(n.mac);
        // Searches the MAC column over rows 0 to count-1. Rows not yet written in this walk were
        // emptied above, so in effect a MAC already written for an earlier neighbour is skipped,
        // and its row keeps the number but no address.
        bool seen = false;
        for (int r = 0; r < count && !seen; ++r)
            seen = withoutBlanks(grid.cell(1, r)) == withoutBlanks(mac);
        if (seen)
            continue;
        grid.setCell(1, row, mac);
        // Firmware 5 adds the coloured RSSI text in column 2.
        if (fw5)
            setSignalCell(grid, row, n.signal);
    }
}
