#include "manager/monitor/monitoring.h"

#include "manager/session/maincomponents.h"

Monitoring::Monitoring(const MainView& view, UnitSession& unit, vtx::Dialogs& dialogs,
                       MainComponents& components, RequestBindings& bindings,
                       QTimer& TimerForCounters, const QString& trapHistoryDirectory)
    : m_qualityChannel(components.SnmpPlusQuality, bindings),
      m_countersChannel(components.SnmpPlusCounters, bindings),
      qualityWatch(unit, m_qualityChannel, TimerForCounters),
      countersWatch(unit, m_countersChannel), quality(view, qualityWatch),
      counters(view, countersWatch, qualityWatch, TimerForCounters),
      traps(view, components.SnmpPlusRxTrap, components.SnmpPlusTrap, trapHistoryDirectory),
      eventLog(view, unit, dialogs, components.SnmpEventLog, bindings),
      graphs(view, unit, counters.displays(), dialogs) {}
