#include "codec.h"

#include "ber.h"

#include <cstring>
#include <memory>

namespace snmplink::codec {

using ber::Reader;
using ber::Writer;

namespace {

constexpr uint8_t kSequence = 0x30;
constexpr uint8_t kTagInteger = 0x02;
constexpr uint8_t kTagOctets = 0x04;
constexpr uint8_t kTagOid = 0x06;
constexpr uint8_t kTagIp = 0x40;
constexpr uint8_t kTagTimeTicks = 0x43;
constexpr uint8_t kTrapPdu = 0xA4;

// Bytes a message needs around its bindings, beyond the community and the enterprise:
// outer SEQUENCE, version, community header, PDU header, three integers, binding list header.
constexpr size_t kFixedHeaders = 6 + 3 + 6 + 6 + 3 * 6 + 6;

const uint8_t* countedBytes(SnmpObjectValue v) {
    return reinterpret_cast<const uint8_t*>(v) + 2;
}
uint16_t countedLength(SnmpObjectValue v) {
    const auto* p = reinterpret_cast<const uint8_t*>(v);
    return uint16_t(p[0] | (p[1] << 8));
}

bool isPointerType(int32_t type) {
    return type == SNMP_TYPE_OCTETS || type == SNMP_TYPE_OPAQUE || type == SNMP_TYPE_OID ||
           type == SNMP_TYPE_IPADDRESS;
}

bool encodableType(int32_t type) {
    switch (type) {
    case SNMP_TYPE_INTEGER:
    case SNMP_TYPE_OCTETS:
    case SNMP_TYPE_NULL:
    case SNMP_TYPE_OID:
    case SNMP_TYPE_IPADDRESS:
    case SNMP_TYPE_COUNTER:
    case SNMP_TYPE_GAUGE:
    case SNMP_TYPE_TIMETICKS:
    case SNMP_TYPE_OPAQUE:
        return true;
    default:
        return false;
    }
}

bool writesValues(int messageType) {
    return messageType != SNMP_MSG_GET && messageType != SNMP_MSG_GETNEXT;
}

void writeOid(Writer& w, const uint32_t* subids, int count) {
    const uint8_t* end = w.position();
    w.oidContent(subids, count);
    w.header(kTagOid, end);
}

// Checks what could make a request fail half-way, without encoding anything.
BuildStatus checkBinding(const Bindings& b, int32_t i, bool withValues) {
    if (ber::countDottedOid(b.ids ? b.ids[i] : nullptr, kMaxOidTextIn) > kMaxSubids)
        return BuildStatus::BadOid;
    if (!withValues)
        return BuildStatus::Ok;
    const int32_t type = b.types[i];
    if (!encodableType(type))
        return BuildStatus::BadType;
    if (!isPointerType(type))
        return BuildStatus::Ok;
    const SnmpObjectValue v = b.values[i];
    if (!v)
        return BuildStatus::BadValue;
    if (type == SNMP_TYPE_OID) {
        const char* text = reinterpret_cast<const char*>(countedBytes(v));
        if (ber::countDottedOid(text, kMaxOidTextIn) > kMaxSubids)
            return BuildStatus::BadOid;
    } else if (type == SNMP_TYPE_IPADDRESS) {
        uint8_t quad[4];
        if (!ber::parseDottedQuad(reinterpret_cast<const char*>(countedBytes(v)), countedLength(v),
                                  quad))
            return BuildStatus::BadValue;
    }
    return BuildStatus::Ok;
}

// Scratch for encoding binding names: the content of the last name stays there, so the next
// name can reuse the start it shares with it.
struct NameScratch {
    uint8_t content[5 * kMaxSubids];
    ber::OidPrefixCache cache;
};

// An OBJECT IDENTIFIER from dotted text; false when it has too many subidentifiers.
bool writeOidText(Writer& w, const char* text, NameScratch* names = nullptr) {
    uint8_t scratch[5 * kMaxSubids];
    uint8_t* content = names ? names->content : scratch;
    const int n = ber::encodeDottedOid(text, kMaxOidTextIn, content, kMaxSubids,
                                       names ? &names->cache : nullptr);
    if (n < 0)
        return false;
    const uint8_t* end = w.position();
    w.bytes(content, size_t(n));
    w.header(kTagOid, end);
    return true;
}

BuildStatus writeValue(Writer& w, int32_t type, SnmpObjectValue v) {
    const uint8_t* end = w.position();
    if (isPointerType(type) && !v)
        return BuildStatus::BadValue;
    switch (type) {
    case SNMP_TYPE_INTEGER:
        w.signedInteger(kTagInteger, int32_t(v));
        return BuildStatus::Ok;
    case SNMP_TYPE_COUNTER:
    case SNMP_TYPE_GAUGE:
    case SNMP_TYPE_TIMETICKS:
        w.unsignedInteger(uint8_t(type), uint32_t(v));
        return BuildStatus::Ok;
    case SNMP_TYPE_OCTETS:
    case SNMP_TYPE_OPAQUE:
        w.bytes(countedBytes(v), countedLength(v));
        w.header(uint8_t(type), end);
        return BuildStatus::Ok;
    case SNMP_TYPE_OID:
        return writeOidText(w, reinterpret_cast<const char*>(countedBytes(v)))
                   ? BuildStatus::Ok
                   : BuildStatus::BadOid;
    case SNMP_TYPE_IPADDRESS: {
        uint8_t quad[4];
        if (!ber::parseDottedQuad(reinterpret_cast<const char*>(countedBytes(v)), countedLength(v),
                                  quad))
            return BuildStatus::BadValue;
        w.bytes(quad, 4);
        w.header(kTagIp, end);
        return BuildStatus::Ok;
    }
    case SNMP_TYPE_NULL:
        w.null();
        return BuildStatus::Ok;
    default:
        return BuildStatus::BadType;
    }
}

BuildStatus writeBinding(Writer& w, const Bindings& b, int32_t i, bool withValues,
                         NameScratch& names) {
    const uint8_t* end = w.position();
    if (withValues) {
        if (BuildStatus s = writeValue(w, b.types[i], b.values[i]); s != BuildStatus::Ok)
            return s;
    } else {
        w.null();
    }
    if (!writeOidText(w, b.ids ? b.ids[i] : nullptr, &names))
        return BuildStatus::BadOid;
    w.header(kSequence, end);
    return BuildStatus::Ok;
}

// Writes bindings lastIndex, lastIndex-1, ... until the octets used pass the split threshold;
// `next` receives the index of the next binding to encode (-1 when all are in).
BuildStatus writeBindings(Writer& w, size_t bufferSize, const Bindings& b, int32_t lastIndex,
                          bool withValues, int32_t& next) {
    const size_t threshold = bufferSize > kHeadroom ? bufferSize - kHeadroom : 0;
    NameScratch names;
    int32_t i = lastIndex;
    for (; i >= 0; --i) {
        if (i != lastIndex && w.used() > threshold)
            break;
        uint8_t* mark = w.position();
        if (BuildStatus s = writeBinding(w, b, i, withValues, names); s != BuildStatus::Ok)
            return s;
        if (!w.ok()) {
            if (i == lastIndex)
                return BuildStatus::TooLarge;
            w.rewind(mark);
            break;
        }
    }
    next = i;
    return BuildStatus::Ok;
}

// A request that needs more than one datagram is checked whole before its first datagram
// leaves, so it is refused whole rather than half sent. A single datagram needs no check:
// writing it meets every binding anyway.
BuildStatus checkRest(const Bindings& b, int32_t lastIndex, int32_t next, bool withValues) {
    if (lastIndex != b.count - 1)
        return BuildStatus::Ok;
    for (int32_t i = 0; i <= next; ++i) {
        BuildStatus s = checkBinding(b, i, withValues);
        if (s != BuildStatus::Ok)
            return s;
    }
    return BuildStatus::Ok;
}

void writeCommunityAndVersion(Writer& w, const char* community, size_t communityLength) {
    const uint8_t* end = w.position();
    w.bytes(community, communityLength);
    w.header(kTagOctets, end);
    w.signedInteger(kTagInteger, 0);
}

// The bindings of one datagram, and the check of the rest when the request needs more.
BuildStatus writeAllThatFit(Writer& w, size_t bufferSize, const Bindings& b, int32_t lastIndex,
                            bool withValues, int32_t& next) {
    if (BuildStatus s = writeBindings(w, bufferSize, b, lastIndex, withValues, next);
        s != BuildStatus::Ok)
        return s;
    return checkRest(b, lastIndex, next, withValues);
}

BuildStatus finish(const Writer& h, int32_t next, Built& out) {
    if (!h.ok())
        return BuildStatus::TooLarge;
    out.start = h.position();
    out.length = h.used();
    out.nextIndex = next;
    return BuildStatus::Ok;
}

} // namespace

BuildStatus buildMessage(uint8_t* buffer, size_t size, const char* community, int messageType,
                         int32_t requestId, int32_t errorStatus, uint16_t errorIndex,
                         const Bindings& bindings, int32_t lastIndex, Built& out) {
    out = Built{};
    if (bindings.count <= 0 || lastIndex < 0 || lastIndex >= bindings.count)
        return BuildStatus::NothingToSend;
    const bool withValues = writesValues(messageType);

    const size_t communityLength = community ? std::strlen(community) : 0;
    const size_t reserve = kFixedHeaders + communityLength;
    if (reserve >= size)
        return BuildStatus::TooLarge;

    uint8_t* end = buffer + size;
    Writer w(buffer + reserve, end);
    int32_t next = -1;
    if (BuildStatus s = writeAllThatFit(w, size, bindings, lastIndex, withValues, next);
        s != BuildStatus::Ok)
        return s;

    // Headers go into the reserved room, which is always enough.
    Writer h(buffer, end);
    h.rewind(w.position());
    h.header(kSequence, end);
    h.signedInteger(kTagInteger, int32_t(errorIndex));
    h.signedInteger(kTagInteger, errorStatus);
    h.signedInteger(kTagInteger, requestId);
    h.header(uint8_t(0xA0 + (messageType & 0x07)), end);
    writeCommunityAndVersion(h, community, communityLength);
    h.header(kSequence, end);
    return finish(h, next, out);
}

BuildStatus buildTrap(uint8_t* buffer, size_t size, const char* community, const char* enterprise,
                      const char* agentAddress, int32_t genericTrap, int32_t specificTrap,
                      uint32_t timeStamp, const Bindings& bindings, int32_t lastIndex, Built& out) {
    out = Built{};
    uint32_t enterpriseIds[kMaxSubids + 1];
    const int enterpriseCount =
        ber::parseDottedOid(enterprise, kMaxOidTextIn, enterpriseIds, kMaxSubids);
    if (enterpriseCount < 0)
        return BuildStatus::BadOid;
    uint8_t agent[4];
    if (!ber::parseDottedQuad(agentAddress, agentAddress ? std::strlen(agentAddress) : 0, agent))
        return BuildStatus::BadAgentAddress;
    const bool hasBindings = bindings.count > 0;
    if (hasBindings) {
        if (lastIndex < 0 || lastIndex >= bindings.count)
            return BuildStatus::NothingToSend;
    }

    const size_t communityLength = community ? std::strlen(community) : 0;
    // Enterprise: tag, up to 3 length octets, five octets per subidentifier at most.
    const size_t reserve = kFixedHeaders + communityLength + 4 + 5 * size_t(enterpriseCount) +
                           6 /* agent */ + 7 /* time stamp */ + 6 /* second integer */;
    if (reserve >= size)
        return BuildStatus::TooLarge;

    uint8_t* end = buffer + size;
    int32_t next = -1;
    Writer w(buffer + reserve, end);
    if (hasBindings) {
        if (BuildStatus s = writeAllThatFit(w, size, bindings, lastIndex, true, next);
            s != BuildStatus::Ok)
            return s;
    }

    Writer h(buffer, end);
    h.rewind(w.position());
    h.header(kSequence, end);
    h.unsignedInteger(kTagTimeTicks, timeStamp);
    h.signedInteger(kTagInteger, specificTrap);
    h.signedInteger(kTagInteger, genericTrap);
    const uint8_t* agentEnd = h.position();
    h.bytes(agent, 4);
    h.header(kTagIp, agentEnd);
    writeOid(h, enterpriseIds, enterpriseCount);
    h.header(kTrapPdu, end);
    writeCommunityAndVersion(h, community, communityLength);
    h.header(kSequence, end);
    return finish(h, next, out);
}

// ---- Decoding --------------------------------------------------------------------------------

namespace {

struct Span {
    const uint8_t* p = nullptr;
    size_t n = 0;
};

bool isIntegerTag(uint8_t tag) {
    return tag == 0x02 || tag == 0x05 || tag == 0x41 || tag == 0x42 || tag == 0x43 || tag == 0x47;
}

// One binding as the first pass sees it.
struct BindingView {
    Span name;
    uint8_t valueTag = 0;
    Span value;          // content of a pointer-typed value
    uint32_t number = 0; // integer value
};

// Reads one binding: SEQUENCE header, name, value. The value is read as the tag says: integer
// tags with a one-octet length, pointer tags by their length, any other tag by a one-octet
// length that is skipped.
bool readBinding(Reader& r, BindingView& b) {
    uint8_t tag;
    size_t n;
    // The binding's own length is read, not used: its name and value are read by position,
    // inside the binding list.
    if (!r.tag(tag) || !r.skipLength())
        return false;
    const uint8_t* content;
    if (!r.element(tag, content, n))
        return false;
    b.name = {content, n};
    const uint8_t* valueStart = r.position();
    if (!r.tag(b.valueTag))
        return false;
    if (isIntegerTag(b.valueTag)) {
        Reader ir(valueStart, r.end());
        if (!ir.integer(b.number))
            return false;
        r = ir;
        return true;
    }
    if (isPointerType(b.valueTag)) {
        if (!r.length(n))
            return false;
        b.value = {r.position(), n};
        return r.skip(n);
    }
    uint8_t skipLength;
    if (!r.tag(skipLength)) // the next octet taken as a short-form length
        return false;
    return r.skip(skipLength);
}

// Octets a binding's name text and value record take in the area (records 2-aligned).
// `exact` measures the texts; otherwise an upper bound that needs no conversion: a content
// octet yields at most four characters of dotted text.
bool measureBinding(const BindingView& b, bool exact, size_t& need) {
    if (b.name.n > kMaxValueOctets)
        return false;
    const auto textLength = [exact](Span s) -> long {
        return exact ? ber::oidText(s.p, s.n, nullptr, kMaxOidTextOut) : long(4 * s.n + 3);
    };
    const long nameLength = textLength(b.name);
    if (nameLength < 0)
        return false;
    need += size_t(nameLength) + 1;
    switch (b.valueTag) {
    case SNMP_TYPE_OCTETS:
    case SNMP_TYPE_OPAQUE:
        if (b.value.n > kMaxValueOctets)
            return false;
        need += 1 + 2 + b.value.n + 1;
        return true;
    case SNMP_TYPE_OID: {
        if (b.value.n > kMaxValueOctets)
            return false;
        const long valueLength = textLength(b.value);
        if (valueLength < 0)
            return false;
        need += 1 + 2 + size_t(valueLength) + 1;
        return true;
    }
    case SNMP_TYPE_IPADDRESS:
        if (b.value.n != 4)
            return false;
        need += 1 + 2 + 15 + 1;
        return true;
    default:
        return true;
    }
}

// A counted record starts on an even address (its length is a 16-bit field); the caller
// writes the bytes at record + 2, then finishRecord() sets the length, the NUL and the cursor.
uint8_t* startRecord(uint8_t*& cursor) {
    if (reinterpret_cast<uintptr_t>(cursor) & 1)
        ++cursor;
    return cursor;
}

void finishRecord(uint8_t* record, size_t length, uint8_t*& cursor) {
    record[0] = uint8_t(length & 0xFF);
    record[1] = uint8_t(length >> 8);
    record[2 + length] = 0;
    cursor = record + 2 + length + 1;
}

// Decodes the binding list [r.position(), listEnd) into the area. Returns false when the list
// is malformed.
bool decodeBindings(Reader list, uint8_t* area, size_t areaSize, Decoded& out) {
    // First pass: count, and measure with the cheap upper bound.
    int32_t count = 0;
    size_t textNeed = 0;
    {
        Reader r = list;
        BindingView b;
        while (r.remaining() > 0) {
            if (!readBinding(r, b) || !measureBinding(b, false, textNeed))
                return false;
            ++count;
        }
    }
    out.count = 0;
    if (count == 0)
        return true;

    void* aligned = area;
    size_t space = areaSize;
    if (!std::align(alignof(SnmpObjectValue), 1, aligned, space))
        space = 0;
    const size_t arrays =
        size_t(count) * (sizeof(SnmpObjectId) + sizeof(SnmpObjectValue) + sizeof(SnmpObjectType));
    const auto fits = [&] { return arrays <= space && textNeed <= space - arrays; };
    if (!fits()) {
        // The bound is generous; only the exact texts decide that the area is too small.
        textNeed = 0;
        Reader r = list;
        BindingView b;
        while (r.remaining() > 0)
            if (!readBinding(r, b) || !measureBinding(b, true, textNeed))
                return false;
        if (!fits()) {
            out.capacityExceeded = true;
            return true;
        }
    }

    auto* base = static_cast<uint8_t*>(aligned);
    out.ids = reinterpret_cast<SnmpObjectId*>(base);
    out.values = reinterpret_cast<SnmpObjectValue*>(base + size_t(count) * sizeof(SnmpObjectId));
    out.types = reinterpret_cast<SnmpObjectType*>(
        base + size_t(count) * (sizeof(SnmpObjectId) + sizeof(SnmpObjectValue)));
    uint8_t* cursor = base + arrays;

    // Second pass: fill.
    Reader r = list;
    BindingView b;
    Span previousName;
    for (int32_t i = 0; i < count; ++i) {
        readBinding(r, b);
        char* name = reinterpret_cast<char*>(cursor);
        // Names of one message mostly share a long start with the one before.
        const int nameLength =
            i == 0 ? ber::oidText(b.name.p, b.name.n, name, kMaxOidTextOut)
                   : ber::oidTextAfter(b.name.p, b.name.n, previousName.p, previousName.n,
                                       out.ids[i - 1], name, kMaxOidTextOut);
        if (nameLength < 0)
            return false;
        cursor += nameLength + 1;
        out.ids[i] = name;
        previousName = b.name;
        out.types[i] = b.valueTag;
        SnmpObjectValue value = 0; // skipped types keep 0
        if (b.valueTag == SNMP_TYPE_INTEGER) {
            value = SnmpObjectValue(int32_t(b.number)); // signed: -1 stays -1 in the wide slot
        } else if (isIntegerTag(b.valueTag)) {
            value = SnmpObjectValue(b.number); // unsigned 32-bit pattern
        } else if (b.valueTag == SNMP_TYPE_OCTETS || b.valueTag == SNMP_TYPE_OPAQUE) {
            uint8_t* record = startRecord(cursor);
            if (b.value.n)
                std::memcpy(record + 2, b.value.p, b.value.n);
            finishRecord(record, b.value.n, cursor);
            value = reinterpret_cast<SnmpObjectValue>(record);
        } else if (b.valueTag == SNMP_TYPE_OID) {
            uint8_t* record = startRecord(cursor);
            const int n = ber::oidText(b.value.p, b.value.n, reinterpret_cast<char*>(record + 2),
                                       kMaxOidTextOut);
            if (n < 0)
                return false;
            finishRecord(record, size_t(n), cursor);
            value = reinterpret_cast<SnmpObjectValue>(record);
        } else if (b.valueTag == SNMP_TYPE_IPADDRESS) {
            uint8_t* record = startRecord(cursor);
            const int n = ber::quadText(b.value.p, reinterpret_cast<char*>(record + 2));
            finishRecord(record, size_t(n), cursor);
            value = reinterpret_cast<SnmpObjectValue>(record);
        }
        out.values[i] = value;
    }
    out.count = count;
    return true;
}

// Reads a binding list header and returns a reader over exactly its content.
bool bindingList(Reader& r, Reader& list) {
    uint8_t tag;
    const uint8_t* content;
    size_t n;
    if (!r.element(tag, content, n))
        return false;
    list = Reader(content, content + n);
    return true;
}

} // namespace

DecodeStatus decode(const uint8_t* data, size_t length, uint8_t* area, size_t areaSize,
                    Decoded& out) {
    // Field by field: the text buffers are large and need only their first octet cleared.
    out.community[0] = out.enterprise[0] = out.agentAddress[0] = 0;
    out.messageType = out.count = 0;
    out.ids = nullptr;
    out.values = nullptr;
    out.types = nullptr;
    out.capacityExceeded = false;
    out.requestId = out.errorStatus = out.errorIndex = 0;
    out.genericTrap = out.specificTrap = 0;
    out.timeStamp = 0;
    if (!data)
        return DecodeStatus::Dropped;
    Reader r(data, data + length);
    uint8_t tag;
    size_t n;
    // Outer SEQUENCE: its length is read, not trusted; the datagram's end bounds everything.
    if (!r.tag(tag) || !r.skipLength())
        return DecodeStatus::Dropped;

    uint32_t version;
    if (!r.integer(version))
        return DecodeStatus::Dropped;
    if (version != 0)
        return DecodeStatus::VersionRefused;

    const uint8_t* content;
    if (!r.element(tag, content, n) || n > kMaxCommunity)
        return DecodeStatus::Dropped;
    std::memcpy(out.community, content, n);
    out.community[n] = 0;

    uint8_t pduTag; // its length is read, not trusted, like the outer one
    if (!r.tag(pduTag) || !r.skipLength())
        return DecodeStatus::Dropped;
    out.messageType = pduTag & 0x07;

    Reader list(nullptr, nullptr);
    if (out.messageType != SNMP_MSG_TRAP) {
        uint32_t requestId, errorStatus, errorIndex;
        if (!r.integer(requestId) || !r.integer(errorStatus) || !r.integer(errorIndex) ||
            !bindingList(r, list) || !decodeBindings(list, area, areaSize, out))
            return DecodeStatus::Dropped;
        out.requestId = int32_t(requestId);
        out.errorStatus = int32_t(errorStatus);
        out.errorIndex = int32_t(errorIndex);
        return out.count > 0 ? DecodeStatus::Message : DecodeStatus::Dropped;
    }

    if (!r.element(tag, content, n) || n > kMaxValueOctets ||
        ber::oidText(content, n, out.enterprise, kMaxEnterpriseText) < 0)
        return DecodeStatus::Dropped;
    if (!r.element(tag, content, n) || n != 4)
        return DecodeStatus::Dropped;
    ber::quadText(content, out.agentAddress);
    uint32_t generic, specific, timeStamp;
    if (!r.integer(generic) || !r.integer(specific) || !r.integer(timeStamp) ||
        !bindingList(r, list) || !decodeBindings(list, area, areaSize, out))
        return DecodeStatus::Dropped;
    out.genericTrap = int32_t(generic);
    out.specificTrap = int32_t(specific);
    out.timeStamp = timeStamp;
    return DecodeStatus::Trap;
}

int parseOidText(const char* text, uint32_t* subids, int maxSubids) {
    int n = ber::parseDottedOid(text, kMaxOidTextIn, subids, maxSubids);
    return n < 0 ? 0 : n;
}

int oidContentToText(const uint8_t* content, size_t length, char* text, size_t textSize) {
    if (textSize == 0)
        return -1;
    return ber::oidText(content, length, text, textSize - 1);
}

} // namespace snmplink::codec
