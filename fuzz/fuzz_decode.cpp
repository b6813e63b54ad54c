// libFuzzer target for the SNMPv1 codec. Each input is decoded as a received datagram into a
// large and a small binding area with guard octets around them; whatever decodes is encoded
// again and decoded once more, and must come back the same. The dotted-text and OID-content
// helpers get the same input too. Any broken invariant aborts, so libFuzzer keeps the input.
#include "codec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace codec = snmplink::codec;

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_decode: %s\n", what);
    std::abort();
}

void require(bool ok, const char* what)
{
    if (!ok)
        fail(what);
}

// A pointer-aligned region with guard octets on both sides, reused across inputs.
class Guarded
{
public:
    static constexpr size_t kGuard = 64;
    static constexpr uint8_t kByte = 0xA5;

    explicit Guarded(size_t capacity) : m_storage(capacity + 2 * kGuard) {}
    // Makes a usable part of `size` octets, guarded right at its end.
    uint8_t* reset(size_t size)
    {
        m_size = size;
        std::memset(m_storage.data(), kByte, kGuard);
        std::memset(data() + size, kByte, kGuard);
        return data();
    }
    uint8_t* data() { return m_storage.data() + kGuard; }
    size_t size() const { return m_size; }
    void checkGuards(const char* what)
    {
        for (size_t i = 0; i < kGuard; ++i)
            require(m_storage[i] == kByte && data()[m_size + i] == kByte, what);
    }
    bool contains(const void* p, size_t n)
    {
        auto* b = static_cast<const uint8_t*>(p);
        return b >= data() && n <= m_size && b <= data() + m_size - n;
    }

private:
    std::vector<uint8_t> m_storage;
    size_t m_size = 0;
};

bool isPointerType(int32_t t)
{
    return t == SNMP_TYPE_OCTETS || t == SNMP_TYPE_OPAQUE || t == SNMP_TYPE_OID
        || t == SNMP_TYPE_IPADDRESS;
}

size_t recordLength(SnmpObjectValue v)
{
    auto* r = reinterpret_cast<const uint8_t*>(v);
    return size_t(r[0]) | size_t(r[1]) << 8;
}

// Every pointer handed back lies in the area, every text and record ends with its NUL there.
void checkDecoded(codec::DecodeStatus status, const codec::Decoded& d, Guarded& area)
{
    using S = codec::DecodeStatus;
    area.checkGuards("decode wrote outside the binding area");
    require(std::memchr(d.community, 0, sizeof d.community) != nullptr, "community not ended");
    if (status == S::Dropped || status == S::VersionRefused)
        return;
    require(status == S::Trap ? d.messageType == SNMP_MSG_TRAP : d.messageType != SNMP_MSG_TRAP,
            "status and message type disagree");
    require(status == S::Trap || d.count > 0, "message delivered without bindings");
    require(!d.capacityExceeded || d.count == 0, "capacity exceeded but bindings delivered");
    require(d.count >= 0, "negative count");
    if (status == S::Trap) {
        require(std::strlen(d.enterprise) <= codec::kMaxEnterpriseText, "enterprise too long");
        require(std::memchr(d.agentAddress, 0, sizeof d.agentAddress) != nullptr, "agent text");
    }
    if (d.count == 0)
        return;
    const auto n = size_t(d.count);
    require(area.contains(d.ids, n * sizeof(SnmpObjectId))
                && area.contains(d.values, n * sizeof(SnmpObjectValue))
                && area.contains(d.types, n * sizeof(SnmpObjectType)),
            "binding arrays outside the area");
    for (size_t i = 0; i < n; ++i) {
        require(area.contains(d.ids[i], 1), "name outside the area");
        const size_t room = size_t(area.data() + area.size() - reinterpret_cast<uint8_t*>(d.ids[i]));
        const size_t len = strnlen(d.ids[i], room);
        require(len < room && len <= codec::kMaxOidTextOut, "name text not ended in the area");
        if (isPointerType(d.types[i])) {
            auto* rec = reinterpret_cast<const uint8_t*>(d.values[i]);
            require(area.contains(rec, 2), "record outside the area");
            const size_t rl = recordLength(d.values[i]);
            require(area.contains(rec, rl + 3) && rec[2 + rl] == 0, "record not ended");
        }
    }
}

// Type code and slot as the encoder is given them for a decoded binding.
int32_t supplyType(int32_t decoded)
{
    switch (decoded) {
    case SNMP_TYPE_INTEGER:
    case SNMP_TYPE_OCTETS:
    case SNMP_TYPE_NULL:
    case SNMP_TYPE_OID:
    case SNMP_TYPE_IPADDRESS:
    case SNMP_TYPE_COUNTER:
    case SNMP_TYPE_GAUGE:
    case SNMP_TYPE_TIMETICKS:
    case SNMP_TYPE_OPAQUE:
        return decoded;
    case SNMP_TYPE_UINTEGER32:
        return SNMP_TYPE_COUNTER; // decoded only; the same number travels as a Counter
    default:
        return SNMP_TYPE_NULL; // skipped on decoding, nothing to send back
    }
}

bool sameBinding(const codec::Decoded& a, int i, const codec::Decoded& b, int j, bool values)
{
    if (std::strcmp(a.ids[i], b.ids[j]) != 0)
        return false;
    const int32_t t = values ? supplyType(a.types[i]) : SNMP_TYPE_NULL;
    if (b.types[j] != t)
        return false;
    if (t == SNMP_TYPE_NULL)
        return true;
    if (!isPointerType(t))
        return uint32_t(a.values[i]) == uint32_t(b.values[j]);
    const size_t la = recordLength(a.values[i]);
    return la == recordLength(b.values[j])
        && std::memcmp(reinterpret_cast<const uint8_t*>(a.values[i]) + 2,
                       reinterpret_cast<const uint8_t*>(b.values[j]) + 2, la)
        == 0;
}

// True when some name or OID value is beyond what the encoder takes (more subidentifiers).
bool beyondEncoderLimits(const codec::Decoded& d)
{
    static uint32_t subids[codec::kMaxSubids + 1];
    for (int i = 0; i < d.count; ++i) {
        if (codec::parseOidText(d.ids[i], subids, codec::kMaxSubids) == 0)
            return true;
        if (d.types[i] == SNMP_TYPE_OID
            && codec::parseOidText(reinterpret_cast<const char*>(d.values[i]) + 2, subids,
                                   codec::kMaxSubids)
                == 0)
            return true;
    }
    return false;
}

Guarded g_packet(65535);
Guarded g_again(65535);

// Encodes the decoded message again (split as the builder likes), decodes every datagram and
// checks that the bindings, in order, and the header fields come back.
void roundTrip(codec::DecodeStatus status, const codec::Decoded& d)
{
    std::vector<SnmpObjectId> ids(size_t(d.count));
    std::vector<SnmpObjectValue> values(size_t(d.count));
    std::vector<SnmpObjectType> types(size_t(d.count));
    for (size_t i = 0; i < size_t(d.count); ++i) {
        ids[i] = d.ids[i];
        types[i] = supplyType(d.types[i]);
        values[i] = types[i] == SNMP_TYPE_NULL ? 0 : d.values[i];
    }
    codec::Bindings b;
    b.count = d.count;
    b.ids = ids.data();
    b.values = values.data();
    b.types = types.data();

    const bool trap = status == codec::DecodeStatus::Trap;
    const int type = d.messageType <= SNMP_MSG_SET ? d.messageType : SNMP_MSG_RESPONSE;
    const bool withValues = trap || (type != SNMP_MSG_GET && type != SNMP_MSG_GETNEXT);
    int32_t last = d.count - 1;
    int32_t doneUpTo = d.count; // bindings [doneUpTo, count) came back already
    for (int datagrams = 0; datagrams <= d.count; ++datagrams) {
        codec::Built out;
        uint8_t* buffer = g_packet.reset(65535);
        const auto s = trap ? codec::buildTrap(buffer, 65535, d.community, d.enterprise,
                                               d.agentAddress, d.genericTrap, d.specificTrap,
                                               d.timeStamp, b, last, out)
                            : codec::buildMessage(buffer, 65535, d.community, type, d.requestId,
                                                  d.errorStatus, uint16_t(d.errorIndex), b, last,
                                                  out);
        g_packet.checkGuards("build wrote outside the packet buffer");
        if (s == codec::BuildStatus::BadOid && beyondEncoderLimits(d))
            return;
        require(s == codec::BuildStatus::Ok, "decoded message cannot be encoded again");
        require(g_packet.contains(out.start, out.length), "built message outside the buffer");

        codec::Decoded again;
        const auto s2 = codec::decode(out.start, out.length, g_again.reset(65535), 65535, again);
        checkDecoded(s2, again, g_again);
        require(s2 == status, "status changed on the round trip");
        require(std::strcmp(again.community, d.community) == 0, "community changed");
        if (trap) {
            require(std::strcmp(again.enterprise, d.enterprise) == 0
                        && std::strcmp(again.agentAddress, d.agentAddress) == 0
                        && again.genericTrap == d.genericTrap
                        && again.specificTrap == d.specificTrap && again.timeStamp == d.timeStamp,
                    "trap fields changed");
        } else {
            require(again.messageType == type && again.requestId == d.requestId,
                    "request fields changed");
            if (type == SNMP_MSG_RESPONSE)
                require(again.errorStatus == d.errorStatus
                            && again.errorIndex == int32_t(uint16_t(d.errorIndex)),
                        "error fields changed");
        }
        if (d.count == 0) {
            require(again.count == 0 && out.nextIndex == -1, "bindings appeared");
            return;
        }
        // This datagram carries bindings (out.nextIndex, last], in order.
        const int32_t first = out.nextIndex + 1;
        require(first <= last && again.count == last - first + 1, "binding count changed");
        require(last + 1 == doneUpTo, "bindings skipped between datagrams");
        for (int32_t i = first; i <= last; ++i)
            require(sameBinding(d, i, again, i - first, withValues), "binding changed");
        doneUpTo = first;
        if (out.nextIndex < 0)
            return;
        last = out.nextIndex;
    }
    fail("builder does not make progress");
}

void fuzzPrimitives(const uint8_t* data, size_t size)
{
    // Dotted text: at most 4096 characters, NUL-ended.
    static char text[4097];
    const size_t n = size < 4096 ? size : 4096;
    std::memcpy(text, data, n);
    text[n] = 0;
    static uint32_t subids[codec::kMaxSubids + 1 + 8];
    for (auto& s : subids)
        s = 0xDEADBEEF;
    const int count = codec::parseOidText(text, subids, codec::kMaxSubids);
    require(count >= 0 && count <= codec::kMaxSubids, "parseOidText count");
    for (int i = codec::kMaxSubids + 1; i < codec::kMaxSubids + 1 + 8; ++i)
        require(subids[i] == 0xDEADBEEF, "parseOidText wrote past its array");

    // OID content to text, with a text buffer that may be too small.
    static char out[1100];
    const size_t textSize = size ? 1 + data[0] * 4u : 0;
    std::memset(out, 'Z', sizeof out);
    const int len = codec::oidContentToText(data, size, out, textSize);
    require(len == -1 || (size_t(len) < textSize && out[len] == 0), "oidContentToText result");
    for (size_t i = textSize; i < sizeof out; ++i)
        require(out[i] == 'Z', "oidContentToText wrote past its text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so AddressSanitizer sees a read one octet past the datagram.
    std::vector<uint8_t> datagram(data, data + size);
    const uint8_t* bytes = datagram.empty() ? nullptr : datagram.data();
    static uint8_t empty = 0;
    if (!bytes)
        bytes = &empty;

    static Guarded area(65535);
    codec::Decoded d;
    const auto status = codec::decode(bytes, size, area.reset(65535), 65535, d);
    checkDecoded(status, d, area);
    if (status == codec::DecodeStatus::Message || status == codec::DecodeStatus::Trap)
        roundTrip(status, d);

    // A small area drives the capacity path; the result must agree with the large one.
    static Guarded small(512);
    const size_t smallSize = size ? data[size - 1] % 512 : 0;
    codec::Decoded ds;
    const auto smallStatus = codec::decode(bytes, size, small.reset(smallSize), smallSize, ds);
    checkDecoded(smallStatus, ds, small);
    if (smallStatus != status)
        require(status == codec::DecodeStatus::Message && smallStatus == codec::DecodeStatus::Dropped
                    && ds.capacityExceeded,
                "small area changed the outcome other than by capacity");
    if (status == codec::DecodeStatus::Trap)
        require(ds.count == d.count || (ds.capacityExceeded && ds.count == 0),
                "small area changed a trap other than by capacity");

    fuzzPrimitives(data, size);
    return 0;
}
