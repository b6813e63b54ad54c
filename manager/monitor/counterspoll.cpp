/*
 * Drives counter polling from a shared timer. Page changes rearm the timer, each tick sends the
 * link-quality step and the counter request, and replies go into the displays owned here.
 */
#include "manager/monitor/counterspoll.h"

#include "manager/monitor/countersarming.h"
#include "manager/platform/timesource.h"
#include "manager/session/linkqualitywatch.h"
#include "manager/views/mainview.h"

#include <QTabWidget>
#include <QTimer>

CountersPoll::CountersPoll(const MainView& view, CountersWatch& counters,
                           LinkQualityWatch& quality, QTimer& TimerForCounters, QObject* parent)
    : QObject(parent), m_view(view), m_counters(counters), m_quality(quality),
      m_timer(TimerForCounters), m_displays(view.counters) {
    vtx::setScaledInterval(m_timer, kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &CountersPoll::TimerForCountersTimer);
    connect(m_view.main.PageControl1, &QTabWidget::currentChanged, this, &CountersPoll::arm);
    connect(&m_counters, &CountersWatch::countersReceived, this,
            [this](const CountersWatch::Values& values, QChar firmwareDigit) {
                m_displays.show(values, firmwareDigit);
            });
}

// Starting only a timer that is idle keeps a page change from pushing back a tick already pending.
void CountersPoll::arm() {
    if (!countersarming::holds(m_view))
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

void CountersPoll::stop() {
    m_timer.stop();
}

void CountersPoll::TimerForCountersTimer() {
    // While the main window is hidden, a tick sends nothing, but the timer keeps running.
    if (!m_view.window.isVisible())
        return;
    // Stopping here and arming afterwards restarts the countdown. The next tick then comes a full
    // interval after this one's requests, and only if the arming rule still holds.
    m_timer.stop();
    m_quality.step();
    m_counters.ask();
    arm();
}
