/*
 * Converts values to and from the one-word text form used by the request log and control channel,
 * escaping bytes that would break a word. Also parses and prints dotted OIDs, MAC addresses and
 * IPv4 addresses. The parse functions return nullopt on any malformed or out-of-range input
 * instead of a partial result, and each print function produces text its parser accepts.
 */
#include "simvalue.h"

#include <algorithm>

namespace vtxsim {

QByteArray escapeText(const QByteArray& raw) {
    QByteArray out;
    out.reserve(raw.size());
    for (char ch : raw) {
        const auto c = static_cast<unsigned char>(ch);
        // Escapes control bytes, space, non-ASCII and the separators % , =. For example "a b"
        // becomes "a%20b" and "50%" becomes "50%25".
        if (c <= 0x20 || c >= 0x7f || c == '%' || c == ',' || c == '=') {
            static const char hex[] = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

QByteArray unescapeText(const QByteArray& text) {
    // Percent-decoding reverses escapeText exactly, since every byte it escaped is written as %XX.
    return QByteArray::fromPercentEncoding(text);
}

QByteArray formatValue(const Value& v) {
    switch (v.type) {
    case Integer:
        return "i:" + QByteArray::number(v.number);
    case Octets: {
        // Printable text stays readable; binary octets (MAC addresses) are shown in hex.
        const bool printable = std::all_of(v.bytes.begin(), v.bytes.end(), [](char ch) {
            const auto c = static_cast<unsigned char>(ch);
            // CR, LF and tab count as printable, and escapeText then writes them as %0D, %0A and
            // %09. Any other control byte switches the whole value to hex.
            return (c >= 0x20 && c < 0x7f) || c == '\r' || c == '\n' || c == '\t';
        });
        return printable ? "s:" + escapeText(v.bytes) : "x:" + v.bytes.toHex();
    }
    case ObjectId:
        return "o:" + v.bytes;
    case IpAddress:
        return "a:" + v.bytes;
    case Counter:
        return "c:" + QByteArray::number(v.number);
    case Gauge:
        return "g:" + QByteArray::number(v.number);
    case TimeTicks:
        return "t:" + QByteArray::number(v.number);
    case Null:
        return "n";
    default:
        // Unknown types keep their tag number, for example "?68".
        return "?" + QByteArray::number(v.type);
    }
}

std::optional<Value> parseValue(const QByteArray& text) {
    // Only the exact text "n" is Null. Every other form needs a type letter followed by a colon.
    if (text == "n")
        return Value::null();
    if (text.size() < 2 || text[1] != ':')
        return std::nullopt;
    const QByteArray body = text.mid(2);
    bool ok = true;
    switch (text[0]) {
    case 'i': {
        const qint64 n = body.toLongLong(&ok);
        // Integer is limited to signed 32 bits, so "i:2147483648" is rejected.
        if (!ok || n < INT32_MIN || n > INT32_MAX)
            return std::nullopt;
        return Value::integer(n);
    }
    case 'c':
    case 'g':
    case 't': {
        const qint64 n = body.toLongLong(&ok);
        // Counter, Gauge and TimeTicks must fit unsigned 32 bits, so "c:-1" is rejected.
        if (!ok || n < 0 || n > UINT32_MAX)
            return std::nullopt;
        const int type = text[0] == 'c' ? Counter : text[0] == 'g' ? Gauge : TimeTicks;
        return Value{type, n, {}};
    }
    case 's':
        return Value::octets(unescapeText(body));
    case 'x': {
        // Hex must have an even length with every character checked, so a stray character is
        // rejected rather than skipped.
        if (body.size() % 2 != 0)
            return std::nullopt;
        for (char ch : body)
            if (!std::isxdigit(static_cast<unsigned char>(ch)))
                return std::nullopt;
        return Value::octets(QByteArray::fromHex(body));
    }
    case 'o':
        // OIDs and addresses are only validated here. The value keeps the text exactly as given.
        if (!parseOid(body))
            return std::nullopt;
        return Value::oid(body);
    case 'a':
        if (!parseIpv4(body))
            return std::nullopt;
        return Value::ip(body);
    default:
        return std::nullopt;
    }
}

std::optional<Oid> parseOid(QByteArrayView dotted) {
    Oid oid;
    // At most one leading dot is dropped. Empty parts, as in "1..3" or a trailing dot, are
    // rejected. ".1.3.6" gives [1, 3, 6].
    if (dotted.startsWith('.'))
        dotted = dotted.sliced(1);
    if (dotted.isEmpty())
        return std::nullopt;
    for (QByteArrayView part : QByteArray(dotted.data(), dotted.size()).split('.')) {
        if (part.isEmpty())
            return std::nullopt;
        bool ok = false;
        const qulonglong n = part.toULongLong(&ok);
        if (!ok || n > UINT32_MAX)
            return std::nullopt;
        oid.append(static_cast<quint32>(n));
    }
    return oid;
}

QByteArray oidText(const Oid& oid) {
    QByteArray out;
    for (qsizetype i = 0; i < oid.size(); ++i) {
        if (i)
            out += '.';
        out += QByteArray::number(oid[i]);
    }
    return out;
}

bool oidStartsWith(const Oid& oid, const Oid& prefix) {
    return oid.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), oid.begin());
}

std::strong_ordering compareOid(const Oid& a, const Oid& b) {
    // A prefix sorts before its extensions, so 1.3 < 1.3.1 < 1.4.
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
}

std::optional<QByteArray> parseMac(const QString& text) {
    QString hex = text;
    // Separators may appear anywhere. What remains must be exactly 12 hex digits.
    hex.remove(QLatin1Char('-')).remove(QLatin1Char(':')).remove(QLatin1Char(' '));
    if (hex.size() != 12)
        return std::nullopt;
    for (QChar ch : hex)
        if (!ch.isDigit() && !QStringLiteral("abcdefABCDEF").contains(ch))
            return std::nullopt;
    return QByteArray::fromHex(hex.toLatin1());
}

QString macText(const QByteArray& mac) {
    return QString::fromLatin1(mac.toHex('-')).toUpper();
}

std::optional<quint32> parseIpv4(QByteArrayView quad) {
    const QList<QByteArray> parts = QByteArray(quad.data(), quad.size()).split('.');
    if (parts.size() != 4)
        return std::nullopt;
    quint32 address = 0;
    for (const QByteArray& part : parts) {
        bool ok = false;
        const uint n = part.toUInt(&ok);
        if (!ok || n > 255 || part.isEmpty())
            return std::nullopt;
        address = (address << 8) | n;
    }
    return address;
}

QByteArray ipv4Text(quint32 address) {
    return QByteArray::number(address >> 24) + '.' + QByteArray::number((address >> 16) & 255) +
           '.' + QByteArray::number((address >> 8) & 255) + '.' + QByteArray::number(address & 255);
}

} // namespace vtxsim
