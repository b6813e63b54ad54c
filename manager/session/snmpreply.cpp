/*
 * Copies the arrays of a received SNMP reply into owned values and checks that a copied reply
 * answers a given request. copy reads each value by its BER type: counted types as a
 * length-prefixed record, the others as a number. holdsWhatWasAsked then compares the bindings
 * with the asked batch item by item, using typeFits for each type.
 */
#include "manager/session/snmpreply.h"

namespace {

// These types arrive as a pointer to a length-prefixed record, not as a number.
bool isCounted(int type) {
    return type == SNMP_TYPE_OCTETS || type == SNMP_TYPE_OID || type == SNMP_TYPE_IPADDRESS ||
           type == SNMP_TYPE_OPAQUE;
}

} // namespace

SnmpReply SnmpReply::copy(int requestId, int snmpError, int nObjects, const SnmpObjectId* ids,
                          const SnmpObjectValue* values, const SnmpObjectType* types,
                          const QString& from, quint16 fromPort) {
    SnmpReply reply;
    reply.requestId = requestId;
    reply.snmpError = snmpError;
    reply.from = from;
    reply.fromPort = fromPort;
    // The identity fields are set first, so a reply with no usable arrays still carries its
    // identifier, status and sender, with no bindings.
    if (nObjects <= 0 || !ids || !values || !types)
        return reply;
    reply.bindings.reserve(nObjects);
    for (int i = 0; i < nObjects; ++i) {
        Binding b;
        b.oid = ids[i] ? QByteArray(ids[i]) : QByteArray();
        b.type = types[i];
        if (isCounted(b.type)) {
            if (values[i]) {
                // A 16-bit little-endian length, then the octets.
                const auto* record = reinterpret_cast<const unsigned char*>(values[i]);
                // Bytes 0x05 0x01 give 5 + 256 = 261 octets.
                const int length = record[0] | record[1] << 8;
                b.octets = QByteArray(reinterpret_cast<const char*>(record + 2), length);
            }
        } else if (b.type == SNMP_TYPE_INTEGER) {
            // INTEGER takes the low 32 bits as signed, the other types as unsigned: all ones give
            // -1 here and 4294967295 below.
            b.number = qint64(qint32(values[i]));
        } else {
            b.number = qint64(quint32(values[i]));
        }
        reply.bindings << std::move(b);
    }
    return reply;
}

bool typeFits(const mib::MibObject& object, int type) {
    // A Counter, Gauge or TimeTicks is no INTEGER: a unit that sends one sends something else.
    return type == int(object.type);
}

bool holdsWhatWasAsked(const QList<mib::BatchItem>& asked, const SnmpReply& reply) {
    if (asked.isEmpty() || reply.bindings.size() != asked.size())
        return false;
    for (qsizetype i = 0; i < asked.size(); ++i) {
        const SnmpReply::Binding& b = reply.bindings[i];
        const mib::MibObject& object = *asked[i].object;
        if (b.oid != asked[i].oid().toLatin1() || !typeFits(object, b.type))
            return false;
        // A counted value whose record pointer was null has no octets and fails the check.
        if (isCounted(b.type) && !b.octets)
            return false;
    }
    return true;
}
