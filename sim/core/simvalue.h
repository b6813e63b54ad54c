// Values and object identifiers as the simulated units keep them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <compare>
#include <optional>

namespace vtxsim {

// BER tags of the SNMPv1 value types a unit uses.
enum ValueType : int {
    Integer = 2,
    Octets = 4,
    Null = 5,
    ObjectId = 6,
    IpAddress = 64,
    Counter = 65,
    Gauge = 66,
    TimeTicks = 67,
};

struct Value {
    int type = Null;
    qint64 number = 0; // Integer (signed 32), Counter/Gauge/TimeTicks (unsigned 32)
    QByteArray bytes;  // Octets: raw octets; ObjectId: dotted text; IpAddress: dotted quad

    static Value integer(qint64 n) { return {Integer, n, {}}; }
    static Value octets(const QByteArray& b) { return {Octets, 0, b}; }
    static Value oid(const QByteArray& dotted) { return {ObjectId, 0, dotted}; }
    static Value ip(const QByteArray& quad) { return {IpAddress, 0, quad}; }
    static Value null() { return {}; }

    friend bool operator==(const Value&, const Value&) = default;
};

// Escaped one-word text form used by the request log and the control channel:
// "i:42", "s:text%20with%20blanks", "x:0020a6010203", "o:1.3.6", "a:10.0.0.1", "c:7", "n".
QByteArray formatValue(const Value& v);
std::optional<Value> parseValue(const QByteArray& text);
QByteArray escapeText(const QByteArray& raw);
QByteArray unescapeText(const QByteArray& text);

// An object identifier as a list of subidentifiers; ordered as SNMP orders them.
using Oid = QList<quint32>;
std::optional<Oid> parseOid(QByteArrayView dotted);
QByteArray oidText(const Oid& oid);
bool oidStartsWith(const Oid& oid, const Oid& prefix);
std::strong_ordering compareOid(const Oid& a, const Oid& b);

// Six-octet MAC addresses: "00-20-A6-01-02-03", "00:20:a6:01:02:03" or "0020a6010203".
std::optional<QByteArray> parseMac(const QString& text);
QString macText(const QByteArray& mac);

// Dotted-quad text to its 32-bit value and back.
std::optional<quint32> parseIpv4(QByteArrayView quad);
QByteArray ipv4Text(quint32 address);

} // namespace vtxsim
