// The few SNMPv1 messages a hostile unit needs, written and read here rather than through our
// library, so that it can send what the library never would: any type at any position, an
// INTEGER wider than 32 bits, names that were not asked.
#pragma once

#include "agent.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace hostile {

struct WireRequest {
    QByteArray community;
    int pdu = vtxsim::PduGet;
    qint32 requestId = 0;
    QList<QByteArray> oids; // dotted
};

// A GetRequest, GetNextRequest or SetRequest (values are not kept); nullopt when the datagram
// is not one.
std::optional<WireRequest> decodeRequest(QByteArrayView datagram);

// A GetResponse. Integer values take as many octets as their number needs (RFC 3417 leaves
// the range to the MIB), so 2^32-1 goes out as a five-octet INTEGER.
QByteArray encodeResponse(const QByteArray& community, qint32 requestId, int errorStatus,
                          int errorIndex, const QList<vtxsim::Binding>& bindings);

} // namespace hostile
