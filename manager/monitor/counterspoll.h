#pragma once

#include "manager/monitor/counterdisplays.h"
#include "manager/monitor/monitorreply.h"
#include "manager/snmp/pendingrequests.h"

#include <QList>
#include <QObject>

class UnitSession;
class LinkQuality;
class QTimer;
class RequestBindings;
class TSnmpPlus;
struct MainView;

// Polls the current unit's traffic counters every two seconds while the "Counters" or
// "Station Status" page shows a unit read in unit configuration mode. Each tick runs the
// link-quality step first, then asks for the counters through SnmpPlusCounters.
class CountersPoll : public QObject {
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 2000;
    static constexpr int kMinimumValues = 15;

    // Takes over SnmpPlusCounters' receive events, TimerForCounters' ticks and the page
    // changes of the main page control. Every reference must outlive this.
    CountersPoll(const MainView& view, UnitSession& unit, TSnmpPlus& SnmpPlusCounters,
                 RequestBindings& bindings, QTimer& TimerForCounters, LinkQuality& quality,
                 QObject* parent = nullptr);
    // Its component's events end with it.
    ~CountersPoll() override;

    void TimerForCountersTimer();
    void SnmpPlusCountersRecv(const MonitorReply& reply);
    // Runs the timer exactly when the arming rule holds.
    void arm();
    void stop();

    const CounterDisplays& displays() const { return m_displays; }

private:
    void send();

    const MainView& m_view;
    UnitSession& m_unit;
    TSnmpPlus& m_component;
    RequestBindings& m_bindings;
    QTimer& m_timer;
    LinkQuality& m_quality;
    CounterDisplays m_displays;
    PendingRequests m_pending;
    // What the request in flight asked for, and for which firmware.
    QList<mib::BatchItem> m_asked;
    QChar m_askedDigit;
    int m_nextId = 0;
};
