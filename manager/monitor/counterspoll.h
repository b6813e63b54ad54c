#pragma once

#include "manager/monitor/counterdisplays.h"

#include <QObject>

class CountersWatch;
class LinkQualityWatch;
class QTimer;
struct MainView;

// Polls the current unit every two seconds while the "Counters" or "Station Status" page shows
// a unit read in unit configuration mode: each tick runs the link-quality step first, then asks
// for the counters, and the counters that come back are shown in the counter displays.
class CountersPoll : public QObject {
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 2000;

    // Takes over TimerForCounters' ticks, the page changes of the main page control and the
    // counters `counters` receives. Every reference must outlive this.
    CountersPoll(const MainView& view, CountersWatch& counters, LinkQualityWatch& quality,
                 QTimer& TimerForCounters, QObject* parent = nullptr);

    void TimerForCountersTimer();
    // Runs the timer exactly when the arming rule holds.
    void arm();
    void stop();

    const CounterDisplays& displays() const { return m_displays; }

private:
    const MainView& m_view;
    CountersWatch& m_counters;
    LinkQualityWatch& m_quality;
    QTimer& m_timer;
    CounterDisplays m_displays;
};
