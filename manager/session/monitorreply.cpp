/*
 * Wraps one receive event of a monitoring component as a MonitorReply that reads the library's
 * arrays, and checks such replies against what was asked. receiveReplies builds the event
 * callback; it packs the callback's arguments into a MonitorReply and passes it to the handler.
 * The accessors check the index and the arrays before reading an entry. The replycheck functions
 * match a reply to the asked batch items, or to a table column, by OID and value type. sendRequest
 * stages the OIDs in the shared bindings, sends a Get or GetNext, and frees the staged OIDs again.
 */
#include "manager/session/monitorreply.h"

#include "manager/snmp/pendingrequests.h"
#include "manager/snmp/requestbindings.h"
#include "manager/snmp/tsnmpplus.h"

QString MonitorReply::oid(int i) const {
    // An index out of range, a missing id array or a null entry all give an empty string.
    if (i < 0 || i >= nObjects || !ids || !ids[i])
        return {};
    return QString::fromLatin1(ids[i]);
}

bool MonitorReply::isNumber(int i) const {
    if (i < 0 || i >= nObjects || !types || !values)
        return false;
    // Every numeric SNMP type counts as a number, counters and timeticks included, so unsignedAt
    // or signedAt may read it.
    switch (types[i]) {
    case SNMP_TYPE_INTEGER:
    case SNMP_TYPE_COUNTER:
    case SNMP_TYPE_GAUGE:
    case SNMP_TYPE_TIMETICKS:
    case SNMP_TYPE_UINTEGER32:
        return true;
    default:
        return false;
    }
}

bool MonitorReply::isOctets(int i) const {
    if (i < 0 || i >= nObjects || !types || !values)
        return false;
    // An octet value is the address of a counted record, so a zero value counts as no octets and
    // octetsAt returns empty.
    return (types[i] == SNMP_TYPE_OCTETS || types[i] == SNMP_TYPE_OPAQUE) && values[i] != 0;
}

QByteArray MonitorReply::octetsAt(int i) const {
    if (!isOctets(i))
        return {};
    // A counted value: 16-bit little-endian length, then the octets.
    const auto* record = reinterpret_cast<const unsigned char*>(values[i]);
    // Two length bytes 0x05 0x00 give a length of 5, and 0x00 0x01 give 256.
    const int length = record[0] | (record[1] << 8);
    return QByteArray(reinterpret_cast<const char*>(record + 2), length);
}

TNotifyRecvEvent receiveReplies(std::function<void(const MonitorReply&)> handler) {
    // Only the request id, the error, the three arrays with their count and the sender are kept;
    // the component, the string and the other three ints are ignored.
    return [handler = std::move(handler)](TSnmpPlus*, const QString&, int RequestID, int SnmpError,
                                          int, int, int nObjects, SnmpObjectId* ObjectID,
                                          SnmpObjectValue* ObjectValue, SnmpObjectType* ObjectType,
                                          const QString& RemoteDotAddr, quint16 RemotePort) {
        // The reply only points into the library's arrays, so the handler must copy whatever it
        // keeps before it returns.
        handler(MonitorReply{RequestID, SnmpError, nObjects, ObjectID, ObjectValue, ObjectType,
                             RemoteDotAddr, RemotePort});
    };
}

namespace replycheck {

bool typeFits(const mib::MibObject& object, SnmpObjectType type) {
    switch (object.type) {
    case mib::SnmpType::Integer:
        return type == SNMP_TYPE_INTEGER || type == SNMP_TYPE_COUNTER || type == SNMP_TYPE_GAUGE ||
               type == SNMP_TYPE_TIMETICKS || type == SNMP_TYPE_UINTEGER32;
    case mib::SnmpType::OctetString:
        return type == SNMP_TYPE_OCTETS || type == SNMP_TYPE_OPAQUE;
    case mib::SnmpType::IpAddress:
        return type == SNMP_TYPE_IPADDRESS;
    case mib::SnmpType::ObjectIdentifier:
        return type == SNMP_TYPE_OID;
    }
    // Reached only for an object type that none of the cases names.
    return false;
}

namespace {
bool valuePresent(const MonitorReply& reply, int i, const mib::MibObject& object) {
    if (!reply.types || !reply.values || !typeFits(object, reply.types[i]))
        return false;
    // Any value, 0 included, is present for an INTEGER object; for the other types the value is a
    // reference, and zero means absent. The index is not checked here, so callers must check it
    // first.
    return object.type == mib::SnmpType::Integer || reply.values[i] != 0;
}
} // namespace

bool answersGet(const MonitorReply& reply, const QList<mib::BatchItem>& asked, int minCount) {
    // With 5 items asked and minCount 3, replies of 3, 4 or 5 values can pass, while 2 or 6 never
    // do. Reply value i must carry the OID of asked item i.
    if (reply.nObjects < minCount || reply.nObjects > asked.size())
        return false;
    for (int i = 0; i < reply.nObjects; ++i) {
        if (reply.oid(i) != asked[i].oid() || !valuePresent(reply, i, *asked[i].object))
            return false;
    }
    return true;
}

bool oidInColumn(const MonitorReply& reply, int i, const mib::MibObject& object) {
    if (i < 0 || i >= reply.nObjects)
        return false;
    const QString column = QString::fromLatin1(object.oid.data(), qsizetype(object.oid.size()));
    const QString oid = reply.oid(i);
    // For the column "1.3.6.1.2", "1.3.6.1.2.1.3" is in it. "1.3.6.1.21" is not, because a '1'
    // follows the prefix instead of a dot. "1.3.6.1.2." is not either, because no index follows
    // the dot.
    return oid.size() > column.size() + 1 && oid.startsWith(column) &&
           oid.at(column.size()) == QLatin1Char('.');
}

bool inColumn(const MonitorReply& reply, int i, const mib::MibObject& object) {
    return oidInColumn(reply, i, object) && valuePresent(reply, i, object);
}

} // namespace replycheck

int sendRequest(TSnmpPlus& component, RequestBindings& bindings, RequestKind kind,
                const QString& address, const QString& community, int requestId,
                const QStringList& oids) {
    // Only the first kEntries OIDs are staged and sent, and the count passed on matches them.
    const int count = int(qMin(oids.size(), qsizetype(RequestBindings::kEntries)));
    for (int i = 0; i < count; ++i)
        bindings.SetRequestOid(oids[i], i);
    const int result =
        kind == RequestKind::Get
            ? component.GetRequest(address, PendingRequests::kAgentPort, community, requestId,
                                   count, bindings.ObjectID())
            : component.GetNextRequest(address, PendingRequests::kAgentPort, community, requestId,
                                       count, bindings.ObjectID());
    // The staged OIDs are freed whatever the send returned, and that result is passed back
    // unchanged.
    bindings.FreeRequestOids(count);
    return result;
}
