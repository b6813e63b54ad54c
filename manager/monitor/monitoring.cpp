/*
 * Builds the window's monitoring from the main components and request bindings, then answers
 * whether a polled display has been filled since the latest unit read started. Members are
 * initialised in declaration order: the two poll channels come before the watches that send
 * through them, the watches before the displays that read them, and counters before graphs, which
 * take counters.displays(). unitReadStarts stamps a steady-clock time. shownSinceRead compares
 * that stamp with the times LinkQuality and the counter displays record when they fill a grid or a
 * label.
 */
#include "manager/monitor/monitoring.h"

#include "manager/session/maincomponents.h"
#include "manager/views/mainview.h"

#include <QLabel>

#include <chrono>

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
      graphs(view, unit, counters.displays(), dialogs), m_view(view) {}

namespace {

// Uses the steady clock, in the same milliseconds as the shown-at times it is compared with, so a
// change to the wall clock cannot reorder a read and a display.
qint64 steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// False when either time is missing, meaning no read has started or the display was never filled.
// Equal times count as shown since: a read at 1000 and a display at 1000 give true.
bool since(std::optional<qint64> shownAt, std::optional<qint64> readAt) {
    return shownAt && readAt && *shownAt >= *readAt;
}

} // namespace

void Monitoring::unitReadStarts() {
    m_readStartedAt = steadyMs();
}

bool Monitoring::shownSinceRead(const QWidget& display) const {
    // The grids are matched by address against the view's own pointers, so only those exact
    // widgets take the link-quality times.
    const auto& status = m_view.stationStatus;
    if (&display == status.StringGrid1 || &display == m_view.counters.StringGrid2)
        return since(quality.stationsShownAt(), m_readStartedAt);
    if (&display == status.StringGridNbrs)
        return since(quality.neighboursShownAt(), m_readStartedAt);
    if (const auto* label = qobject_cast<const QLabel*>(&display)) {
        // A label the counter displays show but have not yet polled has no time, so it counts as
        // not shown since the read. A label they neither poll nor show, like any widget that is
        // not a QLabel, falls through to true.
        if (const std::optional<qint64> polled = counters.displays().polledAt(label);
            polled || counters.displays().shows(label))
            return since(polled, m_readStartedAt);
    }
    return true;
}
