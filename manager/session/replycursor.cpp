/*
 * Walks a reply's bindings alongside the items that were asked for, one shared position at a time.
 * kindAt classifies a binding by its type, and kindOf gives the kind an object is due. take checks
 * the name and the kind together. On the first mismatch it marks the cursor broken, and from then
 * on number, octets, text and skip all give nothing. firstPresent looks only at position 0 and
 * does not move the position.
 */
#include "manager/session/replycursor.h"

#include "manager/mib/unitidentity.h"

ReplyCursor::ReplyCursor(const QList<mib::BatchItem>& asked, const SnmpReply& reply)
    : m_asked(asked), m_reply(reply) {}

ReplyCursor::Kind ReplyCursor::kindAt(qsizetype position) const {
    // Positions past the last binding hold no value, so a short reply breaks at its first missing
    // position.
    if (position >= m_reply.bindings.size())
        return Kind::None;
    const SnmpReply::Binding& b = m_reply.bindings[position];
    switch (b.type) {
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
        // A counted type without octets counts as holding no value.
        return b.octets ? Kind::Octets : Kind::None;
    default: // a null (the echo of an error answer) or a type no unit sends
        return Kind::None;
    }
}

ReplyCursor::Kind ReplyCursor::kindOf(const mib::MibObject& object) {
    // Every object not typed Integer is due octets.
    return object.type == mib::SnmpType::Integer ? Kind::Number : Kind::Octets;
}

bool ReplyCursor::firstPresent() const {
    return !m_asked.isEmpty() && kindAt(0) != Kind::None &&
           kindAt(0) == kindOf(*m_asked.first().object);
}

const mib::BatchItem* ReplyCursor::peek() const {
    return atEnd() ? nullptr : &m_asked.at(m_next);
}

bool ReplyCursor::take(std::string_view object, Kind wanted) {
    const mib::BatchItem* item = peek();
    const Kind held = kindAt(m_next);
    // The name is compared as well, so reading objects out of the asked order breaks the cursor
    // even when the kinds match.
    if (!item || item->object->name != object || held == Kind::None ||
        (wanted != Kind::None && held != wanted)) {
        // Setting broken makes atEnd true, so peek gives null and every later take fails.
        m_broken = true;
        return false;
    }
    ++m_next;
    return true;
}

std::optional<qint64> ReplyCursor::number(std::string_view object) {
    if (!take(object, Kind::Number))
        return std::nullopt;
    // take has already advanced m_next, so the value just taken is at m_next - 1.
    return m_reply.bindings[m_next - 1].number;
}

std::optional<QByteArray> ReplyCursor::octets(std::string_view object) {
    if (!take(object, Kind::Octets))
        return std::nullopt;
    return m_reply.bindings[m_next - 1].octets;
}

std::optional<QString> ReplyCursor::text(std::string_view object) {
    const std::optional<QByteArray> bytes = octets(object);
    if (!bytes)
        return std::nullopt;
    return mib::valueText(*bytes);
}

bool ReplyCursor::skip(std::string_view object) {
    // With None as the wanted kind, either kind passes, but a position holding no value still
    // breaks the cursor.
    return take(object, Kind::None);
}
