/*
 * Walks the reply values in step with the list of asked objects: m_next indexes both. take
 * advances only when the asked item at the cursor is the named object and the reply holds a value
 * of the wanted kind. Otherwise it sets m_broken and stays where it is. number and octets decode
 * the value just taken, and skip accepts either kind.
 */
#include "manager/main/reading/replycursor.h"

#include "manager/mib/unitidentity.h"

ReplyCursor::ReplyCursor(const QList<mib::BatchItem>& asked, const ReadReply& reply)
    : m_asked(asked), m_reply(reply) {}

ReplyCursor::Kind ReplyCursor::kindAt(qsizetype position) const {
    // Positions past nObjects, or a reply without value or type arrays, count as no value, so a
    // short reply breaks at its first missing position.
    if (position >= m_reply.nObjects || !m_reply.values || !m_reply.types)
        return Kind::None;
    switch (m_reply.types[position]) {
    case SNMP_TYPE_INTEGER:
    case SNMP_TYPE_COUNTER:
    case SNMP_TYPE_GAUGE:
    case SNMP_TYPE_TIMETICKS:
    case SNMP_TYPE_UINTEGER32:
        return Kind::Number;
    case SNMP_TYPE_OCTETS:
    case SNMP_TYPE_OID:
    case SNMP_TYPE_IPADDRESS:
    case SNMP_TYPE_OPAQUE:
        // An octet-like type with a null value pointer counts as missing.
        return m_reply.values[position] ? Kind::Octets : Kind::None;
    default: // a null (the echo of an error answer) or a type no unit sends
        return Kind::None;
    }
}

ReplyCursor::Kind ReplyCursor::kindOf(const mib::MibObject& object) {
    return object.type == mib::SnmpType::Integer ? Kind::Number : Kind::Octets;
}

bool ReplyCursor::firstPresent() const {
    // False for an empty asked list, a first value that is missing, or a first value of the wrong
    // kind, such as a number where octets were asked.
    return !m_asked.isEmpty() && kindAt(0) != Kind::None &&
           kindAt(0) == kindOf(*m_asked.first().object);
}

const mib::BatchItem* ReplyCursor::peek() const {
    return atEnd() ? nullptr : &m_asked.at(m_next);
}

bool ReplyCursor::take(std::string_view object, Kind wanted) {
    const mib::BatchItem* item = peek();
    const Kind held = kindAt(m_next);
    if (!item || item->object->name != object || held == Kind::None ||
        (wanted != Kind::None && held != wanted)) {
        m_broken = true;
        return false;
    }
    ++m_next;
    return true;
}

std::optional<qint64> ReplyCursor::number(std::string_view object) {
    if (!take(object, Kind::Number))
        return std::nullopt;
    // take has already moved m_next past the value, so the value read is at m_next - 1.
    const qsizetype at = m_next - 1;
    const SnmpObjectValue raw = m_reply.values[at];
    // INTEGER is signed 32 bits, the other number types unsigned.
    if (m_reply.types[at] == SNMP_TYPE_INTEGER)
        return qint64(qint32(raw));
    return qint64(quint32(raw));
}

std::optional<QByteArray> ReplyCursor::octets(std::string_view object) {
    if (!take(object, Kind::Octets))
        return std::nullopt;
    // A counted value: 16-bit little-endian length, then the octets.
    const auto* record = reinterpret_cast<const unsigned char*>(m_reply.values[m_next - 1]);
    // For example, length bytes 0x05 0x00 give 5 octets, read from record + 2.
    const int length = record[0] | (record[1] << 8);
    return QByteArray(reinterpret_cast<const char*>(record + 2), length);
}

std::optional<QString> ReplyCursor::text(std::string_view object) {
    const std::optional<QByteArray> bytes = octets(object);
    if (!bytes)
        return std::nullopt;
    return mib::valueText(*bytes);
}

bool ReplyCursor::skip(std::string_view object) {
    // Kind::None accepts a number or octets, but still fails on a missing value or the wrong
    // object.
    return take(object, Kind::None);
}
