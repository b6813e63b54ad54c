/*
 * Turns a UnitBackup into JSON text of a fixed layout with CR LF line ends, and parses such text
 * back with strict checks that stop at the first problem and report it in one line. Parsing runs
 * as a chain: size, encoding, JSON syntax, format marker and version, then Reader checks identity,
 * parameters and notReadable in that order. loadBackup and saveBackup wrap this around files.
 * saveBackup first reads any existing file and writes only over a backup with the same MAC,
 * through QSaveFile.
 */
#include "manager/session/unitbackupfile.h"

#include "manager/snmp/dottedaddress.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace backup {

namespace {

// A file is accepted only when its "format" key holds exactly this text.
constexpr char kFormatName[] = "VtxMgr unit backup";
constexpr char kEndOfLine[] = "\r\n";

struct TypeName {
    mib::SnmpType type;
    const char* name;
};
// These are the type names written to "type" and the only ones accepted on reading. Any other type
// is written as its number, which typeByName never recognises.
constexpr TypeName kTypeNames[] = {
    {mib::SnmpType::Integer, "INTEGER"},
    {mib::SnmpType::OctetString, "OCTET STRING"},
    {mib::SnmpType::IpAddress, "IpAddress"},
};

QString typeName(mib::SnmpType type) {
    for (const TypeName& t : kTypeNames) {
        if (t.type == type)
            return QString::fromLatin1(t.name);
    }
    return QString::number(int(type));
}

// Matches exactly and with case. An unknown or empty name gives nullopt.
std::optional<mib::SnmpType> typeByName(const QString& name) {
    for (const TypeName& t : kTypeNames) {
        if (name == QLatin1String(t.name))
            return t.type;
    }
    return std::nullopt;
}

// Uses the same range as the QString overload below. Writing uses this one to choose "text", and
// reading uses the other to accept "text", so text values read back as the same octets.
bool printableAscii(const QByteArray& octets) {
    return std::all_of(octets.begin(), octets.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

bool printableAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7e; });
}

// Accepts an even count of hex digits in either case. "0a1B" passes, "ABC" fails, and an empty
// text passes and gives zero octets.
bool isHexText(const QString& text) {
    static const QRegularExpression hex(QStringLiteral("\\A(?:[0-9A-Fa-f]{2})*\\z"));
    return hex.match(text).hasMatch();
}

// Accepts only uppercase digits joined by dashes. "02-00-0A-01-02-FF" passes, but lowercase or
// colon-separated text fails.
bool isMacText(const QString& text) {
    static const QRegularExpression mac(QStringLiteral("\\A[0-9A-F]{2}(?:-[0-9A-F]{2}){5}\\z"));
    return mac.match(text).hasMatch();
}

// A JSON string, quotes and escapes included.
QByteArray quoted(const QString& text) {
    // Serialising a one-element array lets QJsonDocument do the escaping. Dropping the first and
    // last byte removes the brackets, so ["Roof"] becomes "Roof" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// The key follows the type. INTEGER is written as a bare number under "value", IpAddress as a
// string under "value", and other octets under "text" or, when not all printable, as uppercase hex
// under "hex", which needs no escaping.
QByteArray parameterLine(const Value& v) {
    QByteArray line = "{\"name\": " + quoted(v.name) + ", \"type\": " + quoted(typeName(v.type));
    switch (v.type) {
    case mib::SnmpType::Integer:
        line += ", \"value\": " + QByteArray::number(v.number);
        break;
    case mib::SnmpType::IpAddress:
        line += ", \"value\": " + quoted(QString::fromLatin1(v.octets));
        break;
    default:
        if (printableAscii(v.octets))
            line += ", \"text\": " + quoted(QString::fromLatin1(v.octets));
        else
            line += ", \"hex\": \"" + v.octets.toHex().toUpper() + '"';
        break;
    }
    return line + '}';
}

// A text of the file inside a one-line message: control characters shown as their pictures
// (U+2400..), long texts cut.
QString shown(const QString& text) {
    // Only the first 40 characters are kept, and "..." marks a cut text. Controls are shown as
    // their pictures, so a tab (0x09) becomes U+2409, and DEL becomes U+2421. Other whitespace
    // becomes a plain space; tab and newline are caught by the first test before that.
    constexpr qsizetype kLongest = 40;
    QString out = text.left(kLongest);
    for (QChar& c : out) {
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7f || c.isSpace())
            c = QChar(c.unicode() == 0x7f ? 0x2421 : 0x20);
    }
    return text.size() > kLongest ? out + QStringLiteral("...") : out;
}

// Line and column (from 1) of a byte offset, for messages.
QString position(const QByteArray& content, qsizetype offset) {
    // A parser offset may lie at or past the end, so it is clamped into the content.
    offset = std::clamp<qsizetype>(offset, 0, content.size());
    const QByteArray before = content.left(offset);
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = offset - (before.lastIndexOf('\n') + 1) + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

// Holds the root object and the first error found. read() short-circuits, so each section runs
// only when the ones before it succeeded, and m_error holds the first failure.
class Reader {
public:
    explicit Reader(const QJsonObject& root) : m_root(root) {}

    Parsed read() {
        UnitBackup b;
        if (!identity(b) || !parameters(b) || !notReadable(b))
            return {std::nullopt, m_error};
        return {std::move(b), {}};
    }

private:
    // Returns false so that callers can write return fail(...) directly.
    bool fail(const QString& error) {
        m_error = error;
        return false;
    }

    // A missing key and a value that is not a string give the same message.
    bool text(const char* key, QString& out) {
        const QJsonValue v = m_root.value(QLatin1String(key));
        if (!v.isString())
            return fail(QStringLiteral("malformed: \"%1\" is missing or not a text")
                            .arg(QLatin1String(key)));
        out = v.toString();
        return true;
    }

    bool identity(UnitBackup& b) {
        QString kind, time;
        if (!text("address", b.address) || !text("mac", b.mac) || !text("kind", kind) ||
            !text("firmware", b.firmware) || !text("time", time))
            return false;
        if (!isDottedAddress(b.address))
            return fail(QStringLiteral("malformed: the address \"%1\" is not a dotted IPv4 address")
                            .arg(shown(b.address)));
        if (!isMacText(b.mac))
            return fail(QStringLiteral("malformed: the MAC \"%1\" is not six hexadecimal pairs")
                            .arg(shown(b.mac)));
        // The loop does not break, so if two device types share a label, the last one wins.
        bool known = false;
        for (const mib::DeviceType& type : mib::deviceTypes()) {
            if (kind == QLatin1String(type.label.data(), qsizetype(type.label.size()))) {
                b.kind = type.kind;
                known = true;
            }
        }
        if (!known)
            return fail(QStringLiteral("malformed: unknown unit kind \"%1\"").arg(shown(kind)));
        b.time = QDateTime::fromString(time, Qt::ISODate);
        if (!b.time.isValid())
            return fail(
                QStringLiteral("malformed: the time \"%1\" is not an ISO date").arg(shown(time)));
        // A time given with an offset is kept as the same instant in UTC. For example, 16:40 at
        // +01:00 becomes 15:40 UTC.
        b.time = b.time.toUTC();
        return true;
    }

    // Entries are numbered from 1 in messages, and a list in any order is accepted. The stable
    // sort then puts the values into readableParameters() order.
    bool parameters(UnitBackup& b) {
        const QJsonValue list = m_root.value(QLatin1String("parameters"));
        if (!list.isArray())
            return fail(QStringLiteral("malformed: \"parameters\" is missing or not a list"));
        const QJsonArray entries = list.toArray();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (!parameter(b, entries.at(i), i + 1))
                return false;
        }
        const auto order = [](const Value& v) {
            // The position in readableParameters() comes from pointer subtraction. The pointer
            // cannot be null because parameter() already refused unknown names.
            return readableParameter(v.name) - readableParameters().data();
        };
        std::stable_sort(b.values.begin(), b.values.end(),
                         [&](const Value& x, const Value& y) { return order(x) < order(y); });
        return true;
    }

    // Each entry must pass these checks in order: a name, a readable parameter, not already
    // stored, and the table's exact type. Only then is its value read.
    bool parameter(UnitBackup& b, const QJsonValue& entry, qsizetype n) {
        const QString where = QStringLiteral("parameter %1").arg(n);
        if (!entry.isObject())
            return fail(QStringLiteral("malformed: %1 is not an object").arg(where));
        const QJsonObject o = entry.toObject();
        // A missing name, or one that is not a string, converts to an empty text and is reported
        // as "has no name".
        const QString name = o.value(QLatin1String("name")).toString();
        if (name.isEmpty())
            return fail(QStringLiteral("malformed: %1 has no name").arg(where));
        const Parameter* p = readableParameter(name);
        if (!p)
            return fail(QStringLiteral("unknown parameter \"%1\" (%2)").arg(shown(name), where));
        if (b.value(name))
            return fail(QStringLiteral("malformed: parameter \"%1\" appears twice").arg(name));
        const QString typeText = o.value(QLatin1String("type")).toString();
        const std::optional<mib::SnmpType> type = typeByName(typeText);
        if (!type || *type != p->object->type)
            return fail(QStringLiteral("parameter \"%1\": type \"%2\", the unit keeps it as %3")
                            .arg(name, shown(typeText), typeName(p->object->type)));
        // Fields the type does not use stay 0 or empty. This keeps operator== comparisons with
        // other backups to the value alone.
        Value v{name, *type, 0, {}};
        if (!valueOf(o, v))
            return false;
        b.values << v;
        return true;
    }

    bool valueOf(const QJsonObject& o, Value& v) {
        const QJsonValue value = o.value(QLatin1String("value"));
        switch (v.type) {
        case mib::SnmpType::Integer: {
            // A non-number gives NaN, and NaN never equals its floor, so it fails. For example,
            // 3.5 fails the whole-number test, and 2147483648 fails the qint32 range.
            const double d = value.toDouble(std::nan(""));
            if (!value.isDouble() || d != std::floor(d) ||
                d < double(std::numeric_limits<qint32>::min()) ||
                d > double(std::numeric_limits<qint32>::max()))
                return fail(QStringLiteral("parameter \"%1\": the value is not a 32-bit whole "
                                           "number")
                                .arg(v.name));
            v.number = qint64(d);
            return true;
        }
        case mib::SnmpType::IpAddress:
            if (!value.isString() || !isDottedAddress(value.toString()))
                return fail(QStringLiteral("parameter \"%1\": the value is not a dotted IPv4 "
                                           "address")
                                .arg(v.name));
            // The dotted text is stored as its Latin-1 octets, which is how Value holds an
            // IpAddress.
            v.octets = value.toString().toLatin1();
            return true;
        default:
            break;
        }
        const QJsonValue text = o.value(QLatin1String("text"));
        const QJsonValue hex = o.value(QLatin1String("hex"));
        // Exactly one of the two must be a string. Both present, or neither, is refused.
        if (text.isString() == hex.isString())
            return fail(
                QStringLiteral("parameter \"%1\": needs either \"text\" or \"hex\"").arg(v.name));
        if (text.isString()) {
            if (!printableAscii(text.toString()))
                return fail(QStringLiteral("parameter \"%1\": \"text\" holds characters other "
                                           "than printable ASCII; use \"hex\"")
                                .arg(v.name));
            v.octets = text.toString().toLatin1();
            return true;
        }
        if (!isHexText(hex.toString()))
            return fail(QStringLiteral("parameter \"%1\": \"hex\" is not pairs of hexadecimal "
                                       "digits")
                            .arg(v.name));
        v.octets = QByteArray::fromHex(hex.toString().toLatin1());
        return true;
    }

    // The key is optional, and without it the list stays empty. Every entry must be a string
    // naming a readable or write-only parameter, and a name must not also be stored. That last
    // check depends on parameters() having run first.
    bool notReadable(UnitBackup& b) {
        const QJsonValue list = m_root.value(QLatin1String("notReadable"));
        if (list.isUndefined())
            return true;
        if (!list.isArray())
            return fail(QStringLiteral("malformed: \"notReadable\" is not a list"));
        for (const QJsonValue& entry : list.toArray()) {
            const QString name = entry.toString();
            const auto named = [&](const Parameter& p) { return p.name() == name; };
            if (!entry.isString() ||
                (!readableParameter(name) &&
                 std::none_of(writeOnlyParameters().begin(), writeOnlyParameters().end(), named)))
                return fail(QStringLiteral("unknown parameter \"%1\" (in \"notReadable\")")
                                .arg(entry.isString() ? shown(name) : QStringLiteral("?")));
            if (b.value(name))
                return fail(QStringLiteral("malformed: parameter \"%1\" is both stored and not "
                                           "readable")
                                .arg(name));
            b.notReadable << name;
        }
        return true;
    }

    QJsonObject m_root;
    QString m_error;
};

} // namespace

// Header fields each end with a comma because the parameter list always follows them. notReadable
// is always written, as [] when empty, and the time is written as UTC in ISO form.
QByteArray toFileContent(const UnitBackup& backup) {
    QByteArray out = QByteArray("{") + kEndOfLine;
    const auto field = [&](const char* key, const QByteArray& value) {
        out += QByteArray("    \"") + key + "\": " + value + ',' + kEndOfLine;
    };
    field("format", quoted(QString::fromLatin1(kFormatName)));
    field("version", QByteArray::number(UnitBackup::kFormatVersion));
    field("address", quoted(backup.address));
    field("mac", quoted(backup.mac));
    field("kind", quoted(kindLabel(backup.kind)));
    field("firmware", quoted(backup.firmware));
    field("time", quoted(backup.time.toUTC().toString(Qt::ISODate)));
    out += QByteArray("    \"parameters\": [") + kEndOfLine;
    for (qsizetype i = 0; i < backup.values.size(); ++i) {
        out += "        " + parameterLine(backup.values[i]);
        // A comma is written only when another entry follows, since JSON allows no comma after the
        // last element.
        out += (i + 1 < backup.values.size() ? "," : "");
        out += kEndOfLine;
    }
    out += QByteArray("    ],") + kEndOfLine;
    QByteArray names;
    for (const QString& name : backup.notReadable)
        names += (names.isEmpty() ? "" : ", ") + quoted(name);
    out += "    \"notReadable\": [" + names + ']' + kEndOfLine;
    out += QByteArray("}") + kEndOfLine;
    return out;
}

// The checks are ordered so that the cheapest and most basic reasons are reported first: size,
// empty or whitespace only, binary, JSON syntax, format marker, version, and only then the
// content.
Parsed fromFileContent(const QByteArray& content) {
    if (content.size() > kMaxFileSize)
        return {std::nullopt,
                QStringLiteral("too large for a unit backup (%1 bytes)").arg(content.size())};
    if (content.trimmed().isEmpty())
        return {std::nullopt, QStringLiteral("empty, not a unit backup")};
    // Decoding is done only for its error flag. NUL is valid UTF-8, so it is tested on its own.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(content);
    if (content.contains('\0') || utf8.hasError())
        return {std::nullopt, QStringLiteral("binary data, not a unit backup")};
    Q_UNUSED(decoded);

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        // The parser stops at the end of what it was given when the text breaks off.
        qsizetype end = content.size();
        while (end > 0 && QChar::isSpace(uchar(content[end - 1])))
            --end;
        if (error.offset >= end)
            return {std::nullopt, QStringLiteral("truncated: the file ends at %1")
                                      .arg(position(content, content.size()))};
        return {std::nullopt, QStringLiteral("malformed at %1: %2")
                                  .arg(position(content, error.offset), error.errorString())};
    }
    const QJsonObject root = doc.object();
    // doc.object() of a non-object document is empty, and the isObject test comes first in any
    // case.
    if (!doc.isObject() ||
        root.value(QLatin1String("format")).toString() != QLatin1String(kFormatName))
        return {std::nullopt, QStringLiteral("not a unit backup (no \"format\": \"%1\")")
                                  .arg(QLatin1String(kFormatName))};
    const QJsonValue version = root.value(QLatin1String("version"));
    // A version that is not a number, has a fraction, or is below 1 is malformed. One above
    // kFormatVersion is reported as newer: 2 gives "format version 2 ... reads up to version 1".
    const double v = version.toDouble(0);
    if (!version.isDouble() || v != std::floor(v) || v < 1)
        return {std::nullopt, QStringLiteral("malformed: \"version\" is not a format version")};
    if (v > UnitBackup::kFormatVersion)
        return {std::nullopt,
                QStringLiteral("written in format version %1 by a newer program; this one reads "
                               "up to version %2")
                    .arg(v, 0, 'f', 0)
                    .arg(UnitBackup::kFormatVersion)};
    return Reader(root).read();
}

Parsed loadBackup(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("%1: %2").arg(path, file.errorString())};
    // One byte more than allowed tells a file that is too large.
    Parsed parsed = fromFileContent(file.read(kMaxFileSize + 1));
    if (!parsed.backup)
        parsed.error = QStringLiteral("%1: %2").arg(path, parsed.error);
    return parsed;
}

// An existing file is replaced only if it parses as a backup whose MAC text equals the new one
// exactly. Otherwise it is left untouched, and an empty return means success.
QString saveBackup(const UnitBackup& backup, const QString& path) {
    if (QFileInfo::exists(path)) {
        const Parsed existing = loadBackup(path);
        if (!existing.backup)
            return QStringLiteral("%1 exists and is not a readable unit backup; not replaced")
                .arg(path);
        if (existing.backup->mac != backup.mac)
            return QStringLiteral("%1 holds the backup of another unit (%2, MAC %3); not replaced")
                .arg(path, existing.backup->address, existing.backup->mac);
    }
    // QSaveFile writes to a temporary file and puts it in place only on commit. A failed write
    // leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    const QByteArray content = toFileContent(backup);
    if (file.write(content) != content.size() || !file.commit())
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    return {};
}

QString fileNameFor(const QString& address) {
    return address + QLatin1Char('.') + QLatin1String(kFileSuffix);
}

} // namespace backup
