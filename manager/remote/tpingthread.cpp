/*
 * Keep-alive worker body: on its own thread it loops until the link closes, checking one listed
 * unit per turn while keepEnable is set and then pausing for the keep interval. A check copies a
 * unit's address under the list lock, asks the user-interface thread through the link to send a
 * probe, and waits on the link's atomic flags first for the send and then for a reply. A unit that
 * fails is reported back as a MarkNotResponding request. Each request posted wakes the owner
 * through the callback.
 */
#include "manager/remote/tpingthread.h"

#include "manager/platform/timesource.h"
#include "manager/remote/keepalivelink.h"
#include "manager/session/listedunits.h"

#include <algorithm>

namespace {

using Kind = KeepAliveLink::Request::Kind;

std::chrono::milliseconds scaled(int ms) {
    return std::chrono::milliseconds(vtx::scaledInterval(ms));
}

} // namespace

TpingThread::TpingThread(KeepAliveLink& link, ListedUnits& units,
                         std::function<void()> wakeOwner)
    : m_link(link), m_units(units), m_wakeOwner(std::move(wakeOwner)) {}

void TpingThread::Execute() {
    while (!m_link.closing()) {
        if (m_link.keepEnable.load())
            checkNextUnit();
        pause();
    }
    m_link.workerDone();
}

void TpingThread::checkNextUnit() {
    QString address;
    {
        const std::lock_guard<std::mutex> lock(m_units.UnitListLock());
        // Past the last row the cursor goes back to row 1 and this turn checks nothing; with an
        // empty list every turn just resets it.
        if (m_cursor > m_units.count()) {
            m_cursor = 1;
            return;
        }
        address = m_units.addressAt(m_cursor);
    }
    // A unit is marked only when the check fails and the link is not closing, so a check cut short
    // by shutdown marks nothing.
    if (!address.isEmpty() && !CheckDeviceLive(address, m_link.keepTimeoutMs.load()) &&
        !m_link.closing())
        request(Kind::MarkNotResponding, address);
    ++m_cursor;
}

bool TpingThread::CheckDeviceLive(const QString& address, int timeoutMs) {
    // Cleared before the send so flags left from the previous check cannot count for this one.
    m_link.replied.store(false);
    m_link.knownUnit.store(false);
    m_link.sent.store(false);
    const int requestId = m_requestId++;
    request(Kind::Send, address, requestId);
    // The user-interface thread sends it and reports the send; a send that never comes (the
    // component is not connected) counts as a check without answer after the timeout.
    const int sendSteps = std::max(1, timeoutMs / kSendStepMs);
    bool sent = false;
    for (int step = 0; step < sendSteps && !sent && !m_link.closing(); ++step)
        sent = m_link.waitFor(scaled(kSendStepMs), [this] { return m_link.sent.load(); });
    const int rounds = std::max(1, timeoutMs / kStepMs);
    bool replied = false;
    for (int round = 0; sent && round < rounds && !replied && !m_link.closing(); ++round)
        replied = m_link.waitFor(scaled(kStepMs), [this] { return m_link.replied.load(); });
    // The hint is requested after every check, answered or not.
    request(Kind::ShowHint, address);
    return replied && m_link.knownUnit.load();
}

void TpingThread::pause() {
    const qint64 interval = m_link.keepIntervalMs.load();
    // An interval below 1 ms falls back to a fixed idle pause, so the loop never spins.
    if (interval < 1) {
        m_link.waitFor(scaled(kIdlePauseMs), [] { return false; });
        return;
    }
    // Steps of 100 ms cover the interval (250 ms: three steps); closing ends the pause.
    const qint64 steps = (interval + kStepMs - 1) / kStepMs;
    for (qint64 step = 0; step < steps && !m_link.closing(); ++step)
        m_link.waitFor(scaled(kStepMs), [] { return false; });
}

void TpingThread::request(Kind kind, const QString& address, int requestId) {
    KeepAliveLink::Request r;
    r.kind = kind;
    r.address = address;
    r.requestId = requestId;
    // The owner is woken only when the link accepted the request.
    if (m_link.post(std::move(r)) && m_wakeOwner)
        m_wakeOwner();
}
