// Helpers shared by the codec tests: hex fixtures, guarded buffers, counted values and a small
// BER walker that checks a built message is well formed.
#pragma once

#include "codec.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace codectest {

namespace codec = snmplink::codec;

inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

inline QString toHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// A buffer with guard octets on both sides. The usable part starts pointer-aligned and is laid
// out so that an off-by-one write on either side lands in a guard.
class GuardedBuffer
{
public:
    static constexpr size_t kGuard = 64;
    static constexpr uint8_t kGuardByte = 0xA5;

    explicit GuardedBuffer(size_t size, uint8_t fill = 0xCC)
        : m_size(size), m_storage(size + 2 * kGuard)
    {
        std::memset(m_storage.data(), kGuardByte, m_storage.size());
        std::memset(data(), fill, size);
    }
    uint8_t* data() { return m_storage.data() + kGuard; }
    size_t size() const { return m_size; }
    bool guardsIntact() const
    {
        for (size_t i = 0; i < kGuard; ++i) {
            if (m_storage[i] != kGuardByte || m_storage[kGuard + m_size + i] != kGuardByte)
                return false;
        }
        return true;
    }
    size_t remaining(const void* p) const
    {
        return size_t(m_storage.data() + kGuard + m_size - static_cast<const uint8_t*>(p));
    }
    bool contains(const void* p, size_t length = 1) const
    {
        auto* b = static_cast<const uint8_t*>(p);
        const uint8_t* lo = m_storage.data() + kGuard;
        return b >= lo && b + length <= lo + m_size;
    }

private:
    size_t m_size;
    std::vector<uint8_t> m_storage; // vector storage is aligned for max_align_t; kGuard keeps it
};

// A datagram copied into a heap block of exactly its size, so reading one octet past the end
// is seen by AddressSanitizer.
class ExactBytes
{
public:
    explicit ExactBytes(const QByteArray& bytes)
        : m_length(size_t(bytes.size())), m_data(new uint8_t[m_length ? m_length : 1])
    {
        if (m_length)
            std::memcpy(m_data.get(), bytes.constData(), m_length);
    }
    const uint8_t* data() const { return m_data.get(); }
    size_t size() const { return m_length; }

private:
    size_t m_length;
    std::unique_ptr<uint8_t[]> m_data;
};

// A CountedValue as a caller supplies it: 16-bit little-endian length, then the octets. The block
// holds nothing after them, so an encoder that reads past the count is caught.
class Counted
{
public:
    explicit Counted(const QByteArray& octets, int lengthField = -1)
        : m_block(new uint8_t[size_t(octets.size()) + 2])
    {
        const auto len = uint16_t(lengthField < 0 ? octets.size() : lengthField);
        m_block[0] = uint8_t(len & 0xFF);
        m_block[1] = uint8_t(len >> 8);
        if (!octets.isEmpty())
            std::memcpy(m_block.get() + 2, octets.constData(), size_t(octets.size()));
    }
    SnmpObjectValue slot() const { return reinterpret_cast<SnmpObjectValue>(m_block.get()); }

private:
    std::unique_ptr<uint8_t[]> m_block;
};

// Reads the 16-bit length of a decoded CountedValue and its octets.
inline QByteArray recordOctets(SnmpObjectValue slot)
{
    auto* r = reinterpret_cast<const uint8_t*>(slot);
    const size_t len = size_t(r[0]) | size_t(r[1]) << 8;
    return QByteArray(reinterpret_cast<const char*>(r + 2), qsizetype(len));
}

// The whole decoded record: length field, octets and the NUL that follows.
inline QByteArray recordWithNul(SnmpObjectValue slot)
{
    auto* r = reinterpret_cast<const uint8_t*>(slot);
    const size_t len = size_t(r[0]) | size_t(r[1]) << 8;
    return QByteArray(reinterpret_cast<const char*>(r), qsizetype(len + 3));
}

// Caller-side binding arrays kept alive together.
struct BindingSet
{
    std::vector<std::string> names;
    std::vector<SnmpObjectId> ids;
    std::vector<SnmpObjectValue> values;
    std::vector<SnmpObjectType> types;
    std::vector<std::unique_ptr<Counted>> records;

    void add(const std::string& name, SnmpObjectType type = SNMP_TYPE_NULL,
             SnmpObjectValue value = 0)
    {
        names.push_back(name);
        values.push_back(value);
        types.push_back(type);
    }
    void addCounted(const std::string& name, SnmpObjectType type, const QByteArray& octets,
                    int lengthField = -1)
    {
        records.push_back(std::make_unique<Counted>(octets, lengthField));
        add(name, type, records.back()->slot());
    }
    codec::Bindings view()
    {
        ids.clear();
        for (auto& n : names)
            ids.push_back(n.data());
        codec::Bindings b;
        b.count = int32_t(names.size());
        b.ids = ids.data();
        b.values = values.data();
        b.types = types.data();
        return b;
    }
};

// Checks that bytes[pos, end) is a sequence of definite-length TLVs whose constructed elements
// (SEQUENCE and PDUs) contain exactly their children. Returns an empty string when well formed.
inline QString checkBer(const QByteArray& bytes, qsizetype pos, qsizetype end, int depth = 0)
{
    while (pos < end) {
        const auto tag = uint8_t(bytes[pos++]);
        if (pos >= end)
            return QStringLiteral("missing length at %1").arg(pos);
        size_t len = uint8_t(bytes[pos++]);
        if (len & 0x80) {
            const int n = int(len & 0x7F);
            if (n == 0 || n > 4 || pos + n > end)
                return QStringLiteral("bad long length at %1").arg(pos);
            if (uint8_t(bytes[pos]) == 0)
                return QStringLiteral("length at %1 not in the fewest octets").arg(pos);
            len = 0;
            for (int i = 0; i < n; ++i)
                len = len << 8 | uint8_t(bytes[pos++]);
            if (len < 128)
                return QStringLiteral("short length in long form before %1").arg(pos);
        }
        if (pos + qsizetype(len) > end)
            return QStringLiteral("element at %1 runs past its container").arg(pos);
        if ((tag == 0x30 || (tag >= 0xA0 && tag <= 0xA4)) && depth < 8) {
            const QString inner = checkBer(bytes, pos, pos + qsizetype(len), depth + 1);
            if (!inner.isEmpty())
                return inner;
        }
        pos += qsizetype(len);
    }
    return {};
}

inline QString checkBer(const QByteArray& bytes)
{
    return checkBer(bytes, 0, bytes.size());
}

// Builds every datagram of a request, following nextIndex until it is done. Each datagram is
// checked to lie inside the buffer.
struct BuiltSeries
{
    codec::BuildStatus status = codec::BuildStatus::Ok;
    QList<QByteArray> datagrams;
    QList<int32_t> nextIndexes;
    bool inside = true;
};

inline BuiltSeries buildAll(GuardedBuffer& buffer, const char* community, int messageType,
                            int32_t requestId, int32_t errorStatus, uint16_t errorIndex,
                            const codec::Bindings& bindings)
{
    BuiltSeries series;
    int32_t last = bindings.count - 1;
    for (int guard = 0; guard <= bindings.count + 1; ++guard) {
        codec::Built out;
        series.status = codec::buildMessage(buffer.data(), buffer.size(), community, messageType,
                                            requestId, errorStatus, errorIndex, bindings, last,
                                            out);
        if (series.status != codec::BuildStatus::Ok)
            return series;
        if (!buffer.contains(out.start, out.length)) {
            series.inside = false;
            return series;
        }
        series.datagrams.append(
            QByteArray(reinterpret_cast<const char*>(out.start), qsizetype(out.length)));
        series.nextIndexes.append(out.nextIndex);
        if (out.nextIndex < 0 || out.nextIndex >= last)
            return series;
        last = out.nextIndex;
    }
    return series;
}

struct DecodeResult
{
    std::shared_ptr<GuardedBuffer> ownedArea; // keeps the decoded texts alive
    codec::DecodeStatus status = codec::DecodeStatus::Dropped;
    codec::Decoded decoded;
    bool guardsIntact = true;
    bool pointersInside = true;
};

// Decodes a datagram into a guarded area and checks that every pointer handed back lies in it.
inline DecodeResult decodeGuarded(const QByteArray& datagram, GuardedBuffer& area)
{
    DecodeResult r;
    ExactBytes bytes(datagram);
    r.status = codec::decode(bytes.data(), bytes.size(), area.data(), area.size(), r.decoded);
    r.guardsIntact = area.guardsIntact();
    const auto& d = r.decoded;
    if (r.status == codec::DecodeStatus::Message || r.status == codec::DecodeStatus::Trap) {
        if (d.count > 0) {
            r.pointersInside = area.contains(d.ids, sizeof(SnmpObjectId) * size_t(d.count))
                && area.contains(d.values, sizeof(SnmpObjectValue) * size_t(d.count))
                && area.contains(d.types, sizeof(SnmpObjectType) * size_t(d.count));
            for (int i = 0; r.pointersInside && i < d.count; ++i) {
                r.pointersInside = area.contains(d.ids[i])
                    && area.contains(d.ids[i], strnlen(d.ids[i], area.remaining(d.ids[i])) + 1);
                const auto t = d.types[i];
                if (r.pointersInside
                    && (t == SNMP_TYPE_OCTETS || t == SNMP_TYPE_OPAQUE || t == SNMP_TYPE_OID
                        || t == SNMP_TYPE_IPADDRESS)) {
                    auto* rec = reinterpret_cast<const uint8_t*>(d.values[i]);
                    r.pointersInside = area.contains(rec, 2)
                        && area.contains(rec, (size_t(rec[0]) | size_t(rec[1]) << 8) + 3);
                }
            }
        }
    }
    return r;
}

inline DecodeResult decodeGuarded(const QByteArray& datagram, size_t areaSize = 65535)
{
    auto area = std::make_shared<GuardedBuffer>(areaSize);
    DecodeResult r = decodeGuarded(datagram, *area);
    r.ownedArea = area;
    return r;
}

// Fixture builders for received datagrams: BER with minimal definite lengths.
inline QByteArray berLength(size_t n)
{
    QByteArray out;
    if (n < 128) {
        out.append(char(n));
        return out;
    }
    QByteArray digits;
    for (; n; n >>= 8)
        digits.prepend(char(n & 0xFF));
    out.append(char(0x80 | digits.size()));
    return out + digits;
}

inline QByteArray tlv(uint8_t tag, const QByteArray& content)
{
    return QByteArray(1, char(tag)) + berLength(size_t(content.size())) + content;
}

inline QByteArray binding(const QByteArray& nameTlv, const QByteArray& valueTlv)
{
    return tlv(0x30, nameTlv + valueTlv);
}

inline const QByteArray kRequestFields = hex("02 01 07 02 01 00 02 01 00");
inline const QByteArray kTrapFields = hex("06 07 2B 06 01 04 01 A1 12" // 1.3.6.1.4.1.4242
                                          "40 04 0A 01 02 03" // 10.1.2.3
                                          "02 01 06 02 01 03 43 02 04 D2"); // 6, 3, 1234

inline QByteArray datagram(uint8_t pduTag, const QByteArray& fields, const QByteArray& bindings,
                           const QByteArray& community = "public",
                           const QByteArray& version = hex("02 01 00"))
{
    return tlv(0x30, version + tlv(0x04, community) + tlv(pduTag, fields + tlv(0x30, bindings)));
}

inline QByteArray response(const QByteArray& bindings, const QByteArray& community = "public")
{
    return datagram(0xA2, kRequestFields, bindings, community);
}

inline QByteArray trap(const QByteArray& bindings, const QByteArray& fields = kTrapFields)
{
    return datagram(0xA4, fields, bindings);
}

// A CountedValue record as the decoder lays it out: length, octets, NUL.
inline QByteArray decodedRecord(const QByteArray& octets)
{
    QByteArray r;
    r.append(char(octets.size() & 0xFF));
    r.append(char(octets.size() >> 8));
    return r + octets + QByteArray(1, '\0');
}

// One line per decoded message, comparable across decodes: header fields, then every binding as
// name, type and value (numbers for integer types, record octets in hex for pointer types).
inline QString summary(codec::DecodeStatus status, const codec::Decoded& d)
{
    using S = codec::DecodeStatus;
    if (status == S::Dropped)
        return QStringLiteral("dropped");
    if (status == S::VersionRefused)
        return QStringLiteral("version refused");
    QString s = QStringLiteral("community=%1").arg(QString::fromLatin1(d.community));
    if (status == S::Trap)
        s += QStringLiteral(" trap ent=%1 agent=%2 generic=%3 specific=%4 time=%5")
                 .arg(QString::fromLatin1(d.enterprise), QString::fromLatin1(d.agentAddress))
                 .arg(d.genericTrap)
                 .arg(d.specificTrap)
                 .arg(d.timeStamp);
    else
        s += QStringLiteral(" type=%1 id=%2 status=%3 index=%4")
                 .arg(d.messageType)
                 .arg(d.requestId)
                 .arg(d.errorStatus)
                 .arg(d.errorIndex);
    s += QStringLiteral(" n=%1").arg(d.count);
    for (int i = 0; i < d.count; ++i) {
        const auto t = d.types[i];
        s += QStringLiteral(" | %1 t=%2 ").arg(QString::fromLatin1(d.ids[i])).arg(t);
        switch (t) {
        case SNMP_TYPE_OCTETS:
        case SNMP_TYPE_OPAQUE:
        case SNMP_TYPE_OID:
        case SNMP_TYPE_IPADDRESS:
            s += toHex(recordOctets(d.values[i]));
            break;
        case SNMP_TYPE_INTEGER:
            s += QString::number(int32_t(d.values[i]));
            break;
        case SNMP_TYPE_NULL:
        case SNMP_TYPE_COUNTER:
        case SNMP_TYPE_GAUGE:
        case SNMP_TYPE_TIMETICKS:
        case SNMP_TYPE_UINTEGER32:
            s += QString::number(uint32_t(d.values[i]));
            break;
        default:
            s += QStringLiteral("skipped");
        }
    }
    return s;
}

inline QString summary(const DecodeResult& r)
{
    return summary(r.status, r.decoded);
}

} // namespace codectest
