#pragma once

#include "manager/monitor/countergraphs.h"
#include "manager/monitor/counterspoll.h"
#include "manager/monitor/eventlogimport.h"
#include "manager/monitor/linkquality.h"
#include "manager/monitor/trapmonitor.h"

#include <QString>

class UnitSession;
class QTimer;
class RequestBindings;
struct MainComponents;
struct MainView;
namespace vtx {
class Dialogs;
}

// Everything the main window watches of the selected unit, made with the window: the counters
// poll with its link-quality step, the trap monitor, the event-log import and the counter
// graphs. Its components' events belong to it from construction on, so it is made before the
// window's first show connects them.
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
    void clearTrapCounter() { traps.clearTrapCounter(); }
    // Back to the idle signal display (multiple configuration, discovery).
    void resetSignalDisplay() { quality.showIdleSignal(); }

    LinkQuality quality;
    CountersPoll counters;
    TrapMonitor traps;
    EventLogImport eventLog;
    CounterGraphs graphs;
};
