#include "manager/monitor/monitoring.h"

#include "manager/session/maincomponents.h"

Monitoring::Monitoring(const MainView& view, UnitSession& unit, vtx::Dialogs& dialogs,
                       MainComponents& components, RequestBindings& bindings,
                       QTimer& TimerForCounters, const QString& trapHistoryDirectory)
    : quality(view, unit, components.SnmpPlusQuality, bindings, TimerForCounters),
      counters(view, unit, components.SnmpPlusCounters, bindings, TimerForCounters, quality),
      traps(view, components.SnmpPlusRxTrap, components.SnmpPlusTrap, trapHistoryDirectory),
      eventLog(view, unit, dialogs, components.SnmpEventLog, bindings),
      graphs(view, unit, counters.displays(), dialogs) {}
