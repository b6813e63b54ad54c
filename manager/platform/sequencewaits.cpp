/*
 * Building blocks for sequence waits. Wakeup turns wake() into a single queued woken signal;
 * SequenceWaits is a one-way ended flag, set by end(), by the application quitting or by
 * destruction, and announced once through endedNow. WaitAwaitable suspends a coroutine until a
 * wakeup, a timeout or the end, whichever comes first, and resumes it exactly once.
 */
#include "manager/platform/sequencewaits.h"

#include "manager/platform/timesource.h"

#include <QCoreApplication>

namespace vtx {

void Wakeup::wake() {
    // Wakes before the queued call runs merge into one woken signal.
    if (m_posted)
        return;
    m_posted = true;
    // Queued, so that the woken sequence runs from the event loop and not inside the handler.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_posted = false;
            emit woken();
        },
        Qt::QueuedConnection);
}

SequenceWaits::SequenceWaits(QObject* parent) : QObject(parent) {
    // Without an application instance, only end() or destruction ends the waits.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SequenceWaits::end);
}

SequenceWaits::~SequenceWaits() {
    end();
}

void SequenceWaits::end() {
    if (m_ended)
        return;
    m_ended = true;
    emit endedNow();
}

WaitAwaitable::~WaitAwaitable() {
    QObject::disconnect(m_woken);
    QObject::disconnect(m_ended);
    if (m_timer) {
        m_timer->disconnect();
        m_timer->stop();
        // deleteLater, because the awaitable may be destroyed from within the timer's own timeout
        // handler.
        m_timer->deleteLater();
    }
}

bool WaitAwaitable::await_ready() const {
    // No suspension when there are no waits, they have ended or the application is closing down.
    return !m_waits || m_waits->ended() || QCoreApplication::closingDown();
}

void WaitAwaitable::await_suspend(std::coroutine_handle<> waiting) {
    m_waiting = waiting;
    // These connections have no context object and capture this, so finish() and the destructor
    // must disconnect them.
    m_ended = QObject::connect(m_waits, &SequenceWaits::endedNow, [this] { finish(false); });
    if (m_wakeup)
        m_woken = QObject::connect(m_wakeup, &Wakeup::woken, [this] { finish(true); });
    // With no time limit, only a wakeup or the end resumes the sequence.
    if (m_ms == SequenceWaits::kNoTimeLimit)
        return;
    m_timer = new QTimer;
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer, &QTimer::timeout, [this] { finish(true); });
    m_timer->start(scaledInterval(m_ms));
}

void WaitAwaitable::finish(bool result) {
    // A cleared handle means an earlier trigger already resumed it; later ones do nothing.
    if (!m_waiting)
        return;
    if (m_timer)
        m_timer->stop();
    QObject::disconnect(m_woken);
    QObject::disconnect(m_ended);
    // A wakeup or timeout counts as true only while the waits have not ended.
    m_result = result && m_waits && !m_waits->ended();
    // The handle is cleared before resuming, since the resumed coroutine may destroy this
    // awaitable.
    std::exchange(m_waiting, {}).resume();
}

} // namespace vtx
