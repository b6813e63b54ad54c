/*
 * Sends SetRequests to the current unit through SnmpPlusSet and records, per category, what was
 * sent and what was acknowledged. The category doubles as the request ID. Replies reach
 * SnmpPlusSetRecv through the OnRecv hook installed in the constructor. They pass the
 * pending-request table before their category is marked acknowledged and waiters are woken.
 */
#include "manager/main/applying/unitsets.h"

#include "manager/session/unitsession.h"
#include "manager/snmp/tsnmpplus.h"

#include <QHostAddress>

UnitSets::UnitSets(TSnmpPlus& SnmpPlusSet, RequestBindings& bindings, const UnitSession& unit,
                   QObject* parent)
    : QObject(parent), m_component(SnmpPlusSet), m_bindings(bindings), m_unit(unit) {
    // Of the receive event only the request ID, the SNMP error and the sender's address and port
    // are kept; the reply's bindings are ignored.
    m_component.OnRecv = [this](TSnmpPlus*, const QString&, int RequestID, int SnmpError, int, int,
                                int, SnmpObjectId*, SnmpObjectValue*, SnmpObjectType*,
                                const QString& RemoteDotAddr, quint16 RemotePort) {
        SnmpPlusSetRecv(RequestID, SnmpError, RemoteDotAddr, RemotePort);
    };
}

void UnitSets::SendSingleSet(int category, const QString& oid, const Value& value) {
    const SetBinding binding =
        std::holds_alternative<qint64>(value)
            ? SetBinding::integerValue(oid, std::get<qint64>(value))
            : SetBinding::octetString(oid, std::get<QString>(value).toLatin1());
    send(category, {binding});
}

bool UnitSets::sendBindings(int category, const QList<SetBinding>& list) {
    return send(category, list);
}

bool UnitSets::send(int category, const QList<SetBinding>& list) {
    // No unit ("None", or nothing read yet): nothing to send, and never a name to look up.
    QHostAddress address;
    if (!address.setAddress(m_unit.address()) ||
        address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    // An empty list or one that fillBindings refuses returns false before any category is marked
    // sent.
    if (list.isEmpty() || !fillBindings(m_bindings, list))
        return false;
    // category must lie in 0 to 7; std::bitset::set throws std::out_of_range for anything else.
    m_sent.set(std::size_t(category));
    m_pending.sent(category, m_unit.address());
    m_component.SetRequest(m_unit.address(), PendingRequests::kAgentPort, m_unit.community(),
                           category, int(list.size()), m_bindings.ObjectID(),
                           m_bindings.ObjectValue(), m_bindings.ObjectType());
    // The request OIDs filled for this set are released right after it is handed to the component.
    m_bindings.FreeRequestOids(int(list.size()));
    ++m_setsSent;
    return true;
}

void UnitSets::clearCategories() {
    m_sent.reset();
    m_acknowledged.reset();
}

void UnitSets::SnmpPlusSetRecv(int RequestID, int SnmpError, const QString& RemoteDotAddr,
                               quint16 RemotePort) {
    // IDs outside 0 to 7 are dropped before they can index the bitsets; the pending table then
    // decides whether the ID, address and port belong to a sent request.
    if (RequestID < 0 || RequestID >= 8 || !m_pending.accept(RequestID, RemoteDotAddr, RemotePort))
        return;
    m_acknowledged.set(std::size_t(RequestID));
    ++m_repliesReceived;
    // A reply without an error never clears an earlier one; only takeLastError does.
    if (SnmpError != 0)
        m_lastError = SnmpError;
    m_replyArrived.wake();
}
