#pragma once

#include "manager/monitor/countergraphs.h"
#include "manager/monitor/counterspoll.h"
#include "manager/monitor/eventlogimport.h"
#include "manager/monitor/linkquality.h"
#include "manager/monitor/trapmonitor.h"
#include "manager/session/counterswatch.h"
#include "manager/session/linkqualitywatch.h"
#include "manager/session/pollchannel.h"

#include <QString>

#include <optional>

class QWidget;
class UnitSession;
class QTimer;
class RequestBindings;
struct MainComponents;
struct MainView;
namespace vtx {
class Dialogs;
}

// Everything the main window watches of the selected unit, made with the window: the counters
// poll with its link-quality step (their requests and replies in the session's watches, their
// displays here), the trap monitor, the event-log import and the counter graphs. Its
// components' events belong to it from construction on, so it is made before the window's
// first show connects them.
class Monitoring {
public:
    Monitoring(const MainView& view, UnitSession& unit, vtx::Dialogs& dialogs,
               MainComponents& components, RequestBindings& bindings, QTimer& TimerForCounters,
               const QString& trapHistoryDirectory = QString());
    Monitoring(const Monitoring&) = delete;
    Monitoring& operator=(const Monitoring&) = delete;

    // What the other concerns of the window ask of this one.
    void stopCountersTimer() { counters.stop(); }
    void closeCounterGraphs() { graphs.closeAll(); }
    // A read of a unit starts: what the polls showed before belongs to the unit before.
    void unitReadStarts();
    // Whether a polled display (a counter, the stations, rates or neighbours grid) was filled
    // since the last read started; true for every other control.
    bool shownSinceRead(const QWidget& display) const;

private:
    // Declared before the watches that send through them.
    ComponentPollChannel m_qualityChannel;
    ComponentPollChannel m_countersChannel;

public:
    // The polls' protocol steps, without widgets.
    LinkQualityWatch qualityWatch;
    CountersWatch countersWatch;
    // What the window shows of them, and the rest of the monitoring.
    LinkQuality quality;
    CountersPoll counters;
    TrapMonitor traps;
    EventLogImport eventLog;
    CounterGraphs graphs;

private:
    const MainView& m_view;
    std::optional<qint64> m_readStartedAt;
};
