/*
 * Decodes incoming SNMP requests and encodes GetResponses in BER for the hostile unit.
 * decodeRequest walks the nested elements with Reader, which knows only tag and length, and keeps
 * the community, PDU number, request id and binding OIDs, ignoring the version and values.
 * encodeResponse builds elements from the inside out with element, so each length is known before
 * its header is written; integers, OIDs and values each have their own content encoder.
 */
#include "snmpwire.h"

namespace hostile {
namespace {

constexpr uchar kSequence = 0x30;
constexpr uchar kInteger = 0x02;
constexpr uchar kOctets = 0x04;
constexpr uchar kNull = 0x05;
constexpr uchar kOid = 0x06;
constexpr uchar kGetResponse = 0xA2;

class Reader {
public:
    explicit Reader(QByteArrayView data) : m_data(data) {}

    // One element: its tag and contents.
    bool next(uchar& tag, QByteArrayView& contents) {
        // Needs a tag and a length octet; a length octet with the top bit set gives the count of
        // length octets that follow, 1 to 3 here: 82 01 2C means 300.
        if (m_at + 2 > m_data.size())
            return false;
        tag = uchar(m_data[m_at++]);
        qsizetype length = uchar(m_data[m_at++]);
        if (length & 0x80) {
            const int octets = int(length & 0x7F);
            if (octets == 0 || octets > 3 || m_at + octets > m_data.size())
                return false;
            length = 0;
            for (int i = 0; i < octets; ++i)
                length = (length << 8) | uchar(m_data[m_at++]);
        }
        // An element whose contents run past the data is refused, so the slice below stays in
        // range.
        if (m_at + length > m_data.size())
            return false;
        contents = m_data.sliced(m_at, length);
        m_at += length;
        return true;
    }
    bool expect(uchar wanted, QByteArrayView& contents) {
        uchar tag = 0;
        return next(tag, contents) && tag == wanted;
    }
    bool atEnd() const { return m_at >= m_data.size(); }

private:
    QByteArrayView m_data;
    qsizetype m_at = 0;
};

// The first octet gives the sign and each further one shifts in: FF 38 is -1*256+56 = -200; more
// than 8 octets is refused.
std::optional<qint64> integerOf(QByteArrayView contents) {
    if (contents.isEmpty() || contents.size() > 8)
        return std::nullopt;
    qint64 value = qint8(contents[0]);
    for (qsizetype i = 1; i < contents.size(); ++i)
        value = value * 256 + uchar(contents[i]);
    return value;
}

// Subidentifiers are base 128 with the top bit marking continuation; the first one holds two arcs,
// split by 40 below 80 and with first arc 2 otherwise, so 2B (43) gives "1.3". An unfinished last
// subidentifier is dropped.
QByteArray oidOf(QByteArrayView contents) {
    QByteArray dotted;
    quint64 sub = 0;
    bool first = true;
    for (const char c : contents) {
        sub = (sub << 7) | (uchar(c) & 0x7F);
        if (uchar(c) & 0x80)
            continue;
        if (first) {
            const quint64 head = sub < 80 ? sub / 40 : 2;
            dotted += QByteArray::number(head) + '.' + QByteArray::number(sub - head * 40);
            first = false;
        } else {
            dotted += '.' + QByteArray::number(sub);
        }
        sub = 0;
    }
    return dotted;
}

QByteArray element(uchar tag, const QByteArray& contents) {
    QByteArray out(1, char(tag));
    const qsizetype n = contents.size();
    // Short form below 128, otherwise one or two length octets: 300 octets give 82 01 2C; contents
    // must stay under 65536 octets.
    if (n < 0x80) {
        out += char(n);
    } else if (n < 0x100) {
        out += char(0x81);
        out += char(n);
    } else {
        out += char(0x82);
        out += char(n >> 8);
        out += char(n & 0xFF);
    }
    return out + contents;
}

// Two's complement in the fewest octets; an unsigned number that sets the top bit gets a
// leading zero octet this way too.
QByteArray integerContents(qint64 value) {
    QByteArray bytes;
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes += char((value >> shift) & 0xFF);
    qsizetype skip = 0;
    // Drops a leading octet while it only repeats the sign of the next: 200 keeps 00 C8 because C8
    // has its top bit set, and -1 shrinks to FF.
    while (skip < 7 && ((bytes[skip] == 0 && !(bytes[skip + 1] & 0x80)) ||
                        (bytes[skip] == char(0xFF) && (bytes[skip + 1] & 0x80))))
        ++skip;
    return bytes.mid(skip);
}

QByteArray oidContents(const QByteArray& dotted) {
    const QList<QByteArray> parts = dotted.split('.');
    QList<quint64> subs;
    for (const QByteArray& p : parts)
        subs << p.toULongLong();
    // A single arc is padded with 0 before the first two merge: "1" encodes as 40, "1.3" as 43;
    // parts that are not numbers become 0.
    if (subs.size() < 2)
        subs.resize(2);
    subs[1] += subs[0] * 40;
    subs.removeFirst();
    QByteArray out;
    for (quint64 sub : subs) {
        // Groups are prepended so the last has its top bit clear and earlier ones set: 300 becomes
        // 82 2C.
        QByteArray groups(1, char(sub & 0x7F));
        while (sub >>= 7)
            groups.prepend(char(0x80 | (sub & 0x7F)));
        out += groups;
    }
    return out;
}

QByteArray valueElement(const vtxsim::Value& v) {
    switch (v.type) {
    case vtxsim::Integer:
    case vtxsim::Counter:
    case vtxsim::Gauge:
    case vtxsim::TimeTicks:
        // The simulator's type value is used as the tag itself, so these types must number as
        // their BER tags; the same holds for IpAddress below.
        return element(uchar(v.type), integerContents(v.number));
    case vtxsim::Octets:
        return element(kOctets, v.bytes);
    case vtxsim::ObjectId:
        return element(kOid, oidContents(v.bytes));
    case vtxsim::IpAddress: {
        QByteArray quad;
        for (const QByteArray& part : v.bytes.split('.'))
            quad += char(part.toInt());
        return element(vtxsim::IpAddress, quad);
    }
    default:
        // Any other type is sent as NULL.
        return element(kNull, {});
    }
}

} // namespace

std::optional<WireRequest> decodeRequest(QByteArrayView datagram) {
    QByteArrayView message, version, community, pdu;
    Reader outer(datagram);
    if (!outer.expect(kSequence, message))
        return std::nullopt;
    Reader body(message);
    uchar pduTag = 0;
    if (!body.expect(kInteger, version) || !body.expect(kOctets, community) ||
        !body.next(pduTag, pdu) || (pduTag != 0xA0 && pduTag != 0xA1 && pduTag != 0xA3))
        return std::nullopt;
    WireRequest request;
    request.community = community.toByteArray();
    // Keeps the low five bits of the context tag as the PDU number, which handle compares with
    // vtxsim::PduGet.
    request.pdu = pduTag & 0x1F;
    QByteArrayView id, status, index, list;
    Reader fields(pdu);
    // Error status and index must be present but are not used.
    if (!fields.expect(kInteger, id) || !fields.expect(kInteger, status) ||
        !fields.expect(kInteger, index) || !fields.expect(kSequence, list))
        return std::nullopt;
    const std::optional<qint64> requestId = integerOf(id);
    if (!requestId)
        return std::nullopt;
    // Truncated to 32 bits.
    request.requestId = qint32(*requestId);
    Reader bindings(list);
    while (!bindings.atEnd()) {
        QByteArrayView binding, name, value;
        uchar valueTag = 0;
        if (!bindings.expect(kSequence, binding))
            return std::nullopt;
        Reader parts(binding);
        // Each binding must start with an OID; its value, of any tag, is skipped.
        if (!parts.expect(kOid, name) || !parts.next(valueTag, value))
            return std::nullopt;
        request.oids << oidOf(name);
    }
    return request;
}

QByteArray encodeResponse(const QByteArray& community, qint32 requestId, int errorStatus,
                          int errorIndex, const QList<vtxsim::Binding>& bindings) {
    QByteArray list;
    for (const vtxsim::Binding& b : bindings)
        list += element(kSequence, element(kOid, oidContents(b.oid)) + valueElement(b.value));
    const QByteArray pdu = element(kInteger, integerContents(requestId)) +
                           element(kInteger, integerContents(errorStatus)) +
                           element(kInteger, integerContents(errorIndex)) +
                           element(kSequence, list);
    // The version field is always 0, whatever the request carried.
    return element(kSequence, element(kInteger, integerContents(0)) + element(kOctets, community) +
                                  element(kGetResponse, pdu));
}

} // namespace hostile
