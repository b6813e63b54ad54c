#pragma once

#include <QObject>

#include <optional>

class LinkQualityWatch;
struct MainView;

// Shows what the link-quality poll learns of the current unit: a station's own signal on the
// gauge at the foot of the "Counters" page, its neighbouring access points in StringGridNbrs,
// an access point's associated stations in StringGrid1 and their rate counters in StringGrid2.
class LinkQuality : public QObject {
    Q_OBJECT

public:
    static constexpr int kGridRows = 20;

    // Shows what `watch` tells from now on. Both must outlive this.
    LinkQuality(const MainView& view, const LinkQualityWatch& watch, QObject* parent = nullptr);

    // When the stations (StringGrid1, StringGrid2) and the neighbours (StringGridNbrs) were
    // last shown, in steady-clock milliseconds; none before the first walk.
    std::optional<qint64> stationsShownAt() const { return m_stationsShownAt; }
    std::optional<qint64> neighboursShownAt() const { return m_neighboursShownAt; }

private:
    // The signal display back to idle ("RSSI", gauge at 0).
    void showIdleSignal();
    void showStations(bool firmware5);
    void showNeighbours(bool firmware5);

    const MainView& m_view;
    const LinkQualityWatch& m_watch;
    std::optional<qint64> m_stationsShownAt;
    std::optional<qint64> m_neighboursShownAt;
};
