/*
 * The worker posts Send, MarkNotResponding and ShowHint requests to the link and wakes
 * handleRequests with a queued call. A Send becomes a probe through the component and is recorded
 * in m_pending, which holds only the latest probe. The send notice and the matching reply set the
 * link's sent, knownUnit and replied flags and wake the worker.
 */
#include "manager/remote/keepalive.h"

#include "manager/remote/identificationquery.h"
#include "manager/remote/tpingthread.h"
#include "manager/session/listedunits.h"
#include "manager/session/replybindings.h"
#include "manager/snmp/tsnmpplus.h"

#include <vector>

QString KeepAlive::hintFor(const QString& address) {
    return QStringLiteral("Last handled IP address: ") + address;
}

KeepAlive::KeepAlive(ListedUnits& units, TSnmpPlus& SnmpPlus_keep,
                     std::function<QString()> community, QObject* parent)
    : QObject(parent), m_units(units), m_component(SnmpPlus_keep),
      m_community(std::move(community)) {
    m_thread.setObjectName(QStringLiteral("TpingThread"));
    // The bindings are copied out of the component's arrays, so the handling works on the copies.
    m_component.OnSend = [this](TSnmpPlus*, int RequestID) { SnmpPlus_keepSend(RequestID); };
    m_component.OnRecv = [this](TSnmpPlus*, const QString&, int RequestID, int SnmpError, int, int,
                                int nObjects, SnmpObjectId*, SnmpObjectValue* values,
                                SnmpObjectType* types, const QString& from, quint16 port) {
        const std::vector<mib::ReplyBinding> bindings = copyReplyBindings(nObjects, values, types);
        SnmpPlus_KeepRecv(RequestID, SnmpError, from, port, bindings);
    };
}

KeepAlive::~KeepAlive() {
    stop();
    // Cleared only after the worker is joined, so no component event reaches this destroyed
    // object.
    m_component.OnSend = nullptr;
    m_component.OnRecv = nullptr;
}

void KeepAlive::start() {
    if (m_worker)
        return;
    m_worker = std::make_unique<TpingThread>(m_link, m_units, [this] {
        // From the worker's thread: only the wake-up crosses, by name, with no functor or
        // argument that the other thread would read; the requests are in the link.
        QMetaObject::invokeMethod(this, "handleRequests", Qt::QueuedConnection);
    });
    // Execute is queued to m_thread and runs there once the thread starts.
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::started, m_worker.get(), &TpingThread::Execute);
    m_thread.start();
}

void KeepAlive::stop() {
    // The order matters. Closing ends the worker's waits, and waitForWorker holds until Execute
    // has returned. Only then is the thread's loop quit and joined and the worker destroyed.
    m_link.close();
    if (!m_worker)
        return;
    m_link.waitForWorker();
    m_thread.quit();
    m_thread.wait();
    m_worker.reset();
}

void KeepAlive::setSettings(bool enable, int timeoutMs, qint64 intervalMs) {
    m_link.keepTimeoutMs.store(timeoutMs);
    m_link.keepIntervalMs.store(intervalMs);
    m_link.keepEnable.store(enable);
}

void KeepAlive::handleRequests() {
    // takeAll empties the queue at once; requests the worker posts during this loop wait for a
    // later call.
    for (const KeepAliveLink::Request& request : m_link.takeAll()) {
        switch (request.kind) {
        case KeepAliveLink::Request::Kind::Send:
            send(request);
            break;
        case KeepAliveLink::Request::Kind::MarkNotResponding:
            m_units.markNotResponding(request.address);
            emit unitChanged(request.address);
            break;
        case KeepAliveLink::Request::Kind::ShowHint:
            emit hintChanged(hintFor(request.address));
            break;
        }
    }
}

void KeepAlive::send(const KeepAliveLink::Request& request) {
    // After close(), a queued Send is dropped, so nothing more goes out while stopping.
    if (m_link.closing())
        return;
    // Replacing m_pending makes the send notice and the reply of any earlier probe be ignored.
    m_pending = Pending{request.requestId, request.address};
    sendProbe(request.address, m_community ? m_community() : QString(), request.requestId);
}

void KeepAlive::sendProbe(const QString& address, const QString& community, int requestId) {
    sendIdentificationQuery(m_component, address, community, requestId);
}

void KeepAlive::SnmpPlus_keepSend(int requestId) {
    // A notice for any other request, or with no probe under way, changes nothing.
    if (!m_pending || m_pending->requestId != requestId)
        return;
    m_link.sent.store(true);
    m_link.wake();
}

void KeepAlive::SnmpPlus_KeepRecv(int requestId, int snmpError, const QString& from, quint16 port,
                                  std::span<const mib::ReplyBinding> bindings) {
    // Only the answer to the probe under way, from the unit probed: a forged or late datagram
    // neither counts as an answer nor lists a unit.
    if (!m_pending || m_pending->requestId != requestId || m_pending->address != from ||
        port != kAgentPort)
        return;
    // An SNMP error or an answer that identifies nothing still sets replied below, but lists no
    // unit and leaves knownUnit unset.
    const std::optional<mib::IdentifiedUnit> unit =
        snmpError == 0 ? mib::interpretIdentification(from, bindings) : std::nullopt;
    if (unit) {
        m_units.refreshUnit(unit->address, unit->typeLabel, unit->location);
        // Stored before replied, so knownUnit is already in place when the worker is woken for the
        // reply.
        m_link.knownUnit.store(true);
    }
    m_link.replied.store(true);
    m_link.wake();
    if (unit)
        emit unitChanged(unit->address);
}
