/*
 * Builds simulated units either from a JSON network description or from a numbered generator.
 * loadNetwork parses the document and passes each entry of "units", together with the file-wide
 * "defaults" object, to unitFromJson. unitFromJson validates keys and fields in a fixed order and
 * returns the first problem as text prefixed with the unit's 1-based position. One set of
 * addresses already seen is shared by all entries, so a duplicate anywhere in the file is
 * rejected. Any error clears the units already built, so a LoadResult carries either units or an
 * error text, never both.
 */
#include "unitfile.h"

#include "manager/mib/unitmacprefix.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace vtxsim {
namespace {

// One hour in simulated milliseconds; default uptimes are whole multiples of it.
constexpr qint64 kHour = 3600 * 1000;

// Numbers from 1 to 4 pass through unchanged and all others give 0. Text is upper-cased first, so
// "st-1" and "(ST-1)" both give TypeST1. 0 means unrecognised, and the caller reports it.
int typeFromJson(const QJsonValue& v) {
    if (v.isDouble())
        return v.toInt() >= 1 && v.toInt() <= 4 ? v.toInt() : 0;
    const QString t = v.toString().toUpper();
    if (t == u"AP" || t == u"(AP)")
        return TypeAP;
    if (t == u"WB" || t == u"(WB)")
        return TypeWB;
    if (t == u"ST-1" || t == u"(ST-1)")
        return TypeST1;
    if (t == u"ST-4" || t == u"(ST-4)")
        return TypeST4;
    return 0;
}

// A JSON value turned into the object's own type; nullopt when it does not fit.
std::optional<Value> valueFromJson(const ObjectDef& def, const QJsonValue& v) {
    // A string whose second character is ':' is first tried in parseValue's tagged form. That
    // result is kept only when its type matches the object's, otherwise the plain conversion below
    // still gets its turn.
    if (v.isString() && v.toString().size() > 1 && v.toString()[1] == u':') {
        if (auto raw = parseValue(v.toString().toUtf8()); raw && raw->type == def.type)
            return raw;
    }
    switch (def.type) {
    case Integer:
        // Only whole numbers fit: for 3.5, qint64 gives 3, and 3.0 differs from 3.5, so nullopt is
        // returned.
        if (!v.isDouble() || v.toDouble() != double(qint64(v.toDouble())))
            return std::nullopt;
        return Value::integer(qint64(v.toDouble()));
    case Octets:
        if (!v.isString())
            return std::nullopt;
        // An octet object whose length bounds are both 6 reads its text as a MAC address, storing
        // six raw octets rather than the typed characters.
        if (def.lo == 6 && def.hi == 6) {
            const auto mac = parseMac(v.toString());
            return mac ? std::optional(Value::octets(*mac)) : std::nullopt;
        }
        return Value::octets(v.toString().toUtf8());
    case IpAddress:
        // The address is checked as dotted IPv4 but is stored as its text.
        if (!v.isString() || !parseIpv4(v.toString().toLatin1()))
            return std::nullopt;
        return Value::ip(v.toString().toLatin1());
    default:
        return std::nullopt;
    }
}

// Sets each recognised key on `f` and returns an error text at the first unknown key; fields set
// before that key keep their new values. Numbers come through toInt and flags through toBool, so a
// value of the wrong JSON kind reads as 0 or false. dropNext is not among the accepted keys.
QString applyFaults(Faults& f, const QJsonObject& o) {
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString k = it.key();
        const int n = it->toInt();
        if (k == u"silent")
            f.silent = it->toBool();
        else if (k == u"slowMs")
            f.slowMs = n;
        else if (k == u"getError")
            f.getError = n;
        else if (k == u"getErrorIndex")
            f.getErrorIndex = n;
        else if (k == u"macLength")
            f.macLength = n;
        else if (k == u"dropPercent")
            f.dropPercent = n;
        else if (k == u"malformed")
            f.malformed = it->toBool();
        else if (k == u"truncate")
            f.truncate = n;
        else if (k == u"shifted")
            f.shifted = it->toBool();
        else
            return QStringLiteral("unknown fault \"%1\"").arg(k);
    }
    // An empty text means every key was recognised.
    return {};
}

// Appends the unit to `out` only when every check passes; the checks run in order and stop at the
// first failure.
QString unitFromJson(const QJsonObject& o, const QJsonObject& defaults, qint64 now, int position,
                     QSet<QByteArray>& addresses, UnitList& out) {
    // The unit's own key wins, otherwise the file-wide default is used, so any key, even "address"
    // or "mac", can come from defaults.
    auto field = [&](const char* key) {
        const QString k = QLatin1String(key);
        return o.contains(k) ? o.value(k) : defaults.value(k);
    };
    // Positions are 0-based and messages 1-based: position 2 gives "unit 3: ".
    const QString where = QStringLiteral("unit %1: ").arg(position + 1);
    static const QSet<QString> kKeys = {u"address"_s,
                                        u"type"_s,
                                        u"firmware"_s,
                                        u"nonActiveFirmware"_s,
                                        u"mac"_s,
                                        u"location"_s,
                                        u"systemName"_s,
                                        u"readCommunity"_s,
                                        u"writeCommunity"_s,
                                        u"essid"_s,
                                        u"accessPoint"_s,
                                        u"installerPassword"_s,
                                        u"technicianPassword"_s,
                                        u"accessLevel"_s,
                                        u"restartMs"_s,
                                        u"factoryAddress"_s,
                                        u"signal"_s,
                                        u"trapDestinations"_s,
                                        u"trapCommunities"_s,
                                        u"stations"_s,
                                        u"neighbours"_s,
                                        u"values"_s,
                                        u"events"_s,
                                        u"faults"_s,
                                        u"uptimeMs"_s,
                                        u"comment"_s};
    // The keys in defaults are checked for every unit, so an unknown key there is reported against
    // unit 1 and stops the load.
    for (const QString& key : o.keys() + defaults.keys())
        if (!kKeys.contains(key))
            return where + QStringLiteral("unknown key \"%1\"").arg(key);
    const QByteArray address = field("address").toString().toLatin1();
    if (!parseIpv4(address))
        return where + QStringLiteral("\"address\" must be a dotted IPv4 address");
    // An address taken only from defaults is therefore rejected at the second unit as used twice.
    if (addresses.contains(address))
        return where + QStringLiteral("address %1 is used twice").arg(QString::fromLatin1(address));
    addresses.insert(address);
    const int type = typeFromJson(field("type"));
    if (!type)
        return where + QStringLiteral("\"type\" must be AP, WB, ST-1 or ST-4");
    const QByteArray firmware = field("firmware").toString().toUtf8();
    if (!firmware.startsWith("Version: "))
        return where + QStringLiteral("\"firmware\" must begin with \"Version: \"");
    const auto mac = parseMac(field("mac").toString());
    if (!mac)
        return where + QStringLiteral("\"mac\" must be six hexadecimal octets");

    // The seed comes from the MAC. When uptimeMs is absent it also sets the uptime: seed % 11 lies
    // in 0..10, giving 1 to 11 hours, so a remainder of 4 gives 5 hours.
    const quint32 seed = quint32(qHash(*mac));
    const qint64 uptime = field("uptimeMs").isDouble() ? qint64(field("uptimeMs").toDouble())
                                                       : kHour + qint64(seed % 11) * kHour;
    auto unit = std::make_unique<Unit>(type, address, *mac, firmware, seed, now, uptime);
    const QByteArray nonActive = field("nonActiveFirmware").toString().toUtf8();
    // Without a non-active firmware, both firmware slots hold the same text.
    unit->setFirmware(firmware, nonActive.isEmpty() ? firmware : nonActive);

    // An absent key keeps the factory value, and a non-text value is an error; otherwise the text
    // is stored under the object named in the second argument.
    auto text = [&](const char* key, const char* object) -> QString {
        const QJsonValue v = field(key);
        if (v.isUndefined())
            return {};
        if (!v.isString())
            return where + QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key));
        unit->store(object, Value::octets(v.toString().toUtf8()));
        return {};
    };
    // Each row pairs a JSON key with the object it fills; the row order decides which of several
    // bad texts is reported.
    static const char* const kTexts[][2] = {{"location", "sysLocation"},
                                            {"systemName", "vtxSystemName"},
                                            {"readCommunity", "readCommunity"},
                                            {"writeCommunity", "writeCommunity"},
                                            {"essid", "vtxWlanNetID"}};
    for (const auto& t : kTexts)
        if (QString e = text(t[0], t[1]); !e.isEmpty())
            return e;
    // Read from the unit's own object only, so an "accessPoint" in defaults passes the key check
    // but has no effect.
    if (o.contains(u"accessPoint"))
        unit->setAccessPoint(o.value(u"accessPoint").toBool());
    // The same text becomes the factory installer password too.
    if (field("installerPassword").isString())
        unit->installerPassword = unit->factoryInstallerPassword =
            field("installerPassword").toString().toUtf8();
    if (field("technicianPassword").isString())
        unit->technicianPassword = field("technicianPassword").toString().toUtf8();
    if (field("accessLevel").isDouble()) {
        const int level = field("accessLevel").toInt(-1);
        // The accepted range runs from User to Technician, which the message gives as 0 to 2.
        if (level < User || level > Technician)
            return where + QStringLiteral("\"accessLevel\" must be 0, 1 or 2");
        unit->setAccessLevel(level);
    }
    // A negative restart time is clamped to 0.
    if (field("restartMs").isDouble())
        unit->restartMs = qMax<qint64>(0, qint64(field("restartMs").toDouble()));
    if (field("factoryAddress").isString()) {
        unit->factoryAddress = field("factoryAddress").toString().toLatin1();
        if (!parseIpv4(unit->factoryAddress))
            return where + QStringLiteral("\"factoryAddress\" must be a dotted IPv4 address");
    }
    if (field("signal").isDouble())
        unit->signalBase = field("signal").toInt();

    // A missing or non-array value reads as empty. At most three of each are allowed, and entry n
    // goes to instance n+1, so the second destination fills "trapIPaddress.2".
    const QJsonArray traps = field("trapDestinations").toArray();
    const QJsonArray trapCommunities = field("trapCommunities").toArray();
    if (traps.size() > 3 || trapCommunities.size() > 3)
        return where + QStringLiteral("a unit has three trap destinations");
    for (int n = 0; n < traps.size(); ++n) {
        const QByteArray a = traps[n].toString().toLatin1();
        if (!parseIpv4(a))
            return where + QStringLiteral("trap destination %1 is not an IPv4 address").arg(n + 1);
        unit->store(("trapIPaddress." + QByteArray::number(n + 1)).constData(), Value::ip(a));
    }
    // Communities are not validated; a non-text entry is stored as empty octets.
    for (int n = 0; n < trapCommunities.size(); ++n)
        unit->store(("trapCommunity." + QByteArray::number(n + 1)).constData(),
                    Value::octets(trapCommunities[n].toString().toUtf8()));

    // Every station needs a parsable MAC. Absent fields default to type 1, signal 85 (not the
    // struct's 80) and load 1.0.
    for (const QJsonValue& s : field("stations").toArray()) {
        const auto smac = parseMac(s[u"mac"].toString());
        if (!smac)
            return where + QStringLiteral("a station needs a \"mac\"");
        unit->stations.append(
            {*smac, s[u"type"].toInt(1), s[u"signal"].toInt(85), s[u"load"].toDouble(1.0)});
    }
    for (const QJsonValue& n : field("neighbours").toArray()) {
        const auto nmac = parseMac(n[u"mac"].toString());
        if (!nmac)
            return where + QStringLiteral("a neighbour needs a \"mac\"");
        unit->neighbours.append(
            {*nmac, n[u"signal"].toInt(70), n[u"pattern"].toInt(1), n[u"set"].toInt(1)});
    }
    // When there are neighbours, the first one's MAC becomes the BSS address unless the unit's own
    // values set it. The values loop runs afterwards, so an explicit value from either source
    // still replaces it.
    if (!unit->neighbours.isEmpty() &&
        o.value(u"values").toObject().value(u"vtxBssAddress").isUndefined())
        unit->store("vtxBssAddress", Value::octets(unit->neighbours[0].mac));

    // The values object comes whole from the unit or whole from defaults, never merged key by key.
    const QJsonObject values = field("values").toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int object = findObject(it.key().toLatin1());
        if (object < 0)
            return where + QStringLiteral("unknown object \"%1\"").arg(it.key());
        const auto v = valueFromJson(objectTable()[object], *it);
        if (!v)
            return where + QStringLiteral("value of \"%1\" does not fit its type").arg(it.key());
        unit->store(object, *v);
    }
    // Every listed event is logged with the load time `now`, in file order.
    for (const QJsonValue& e : field("events").toArray())
        unit->logEvent(now, e.toString().toUtf8());
    // Faults are applied last, so a bad fault key rejects a unit that passed every other check.
    if (QString e = applyFaults(unit->faults, field("faults").toObject()); !e.isEmpty())
        return where + e;
    out.push_back(std::move(unit));
    return {};
}

} // namespace

// A top-level array parses, but doc.object() is then empty, so it is reported as listing no units.
LoadResult loadNetwork(const QByteArray& json, qint64 now) {
    LoadResult result;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (doc.isNull()) {
        result.error = QStringLiteral("not valid JSON: %1 at offset %2")
                           .arg(parseError.errorString())
                           .arg(parseError.offset);
        return result;
    }
    const QJsonObject root = doc.object();
    const QJsonArray units = root.value(u"units").toArray();
    if (units.isEmpty()) {
        result.error = QStringLiteral("the file lists no \"units\"");
        return result;
    }
    QSet<QByteArray> addresses;
    for (int i = 0; i < units.size(); ++i) {
        // A missing "defaults" reads as an empty object, so only the unit's own keys count.
        const QString e = unitFromJson(units[i].toObject(), root.value(u"defaults").toObject(), now,
                                       i, addresses, result.units);
        if (!e.isEmpty()) {
            // Units built before the failing entry are discarded.
            result.units.clear();
            result.error = e;
            return result;
        }
    }
    return result;
}

// A file that cannot be opened yields an error naming its path; otherwise its whole content is
// parsed.
LoadResult loadNetworkFile(const QString& path, qint64 now) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LoadResult result;
        result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    return loadNetwork(file.readAll(), now);
}

// The generator indexes this list, so reordering it changes which firmware each generated unit
// gets.
QList<QByteArray> generatorFirmwares() {
    return {"Version: 4.2.7", "Version: 5.0.120", "Version: 5.0.200", "Version: 5.1",
            "Version: 5.1.3"};
}

LoadResult generateNetwork(int count, const QByteArray& firstAddress,
                           const QByteArray& trapDestination, qint64 now) {
    LoadResult result;
    auto address = parseIpv4(firstAddress);
    if (!address || count < 1) {
        result.error = QStringLiteral("the generator needs a count and a first IPv4 address");
        return result;
    }
    const QList<QByteArray> firmwares = generatorFirmwares();
    // Types repeat every five units, with ST-1 appearing twice in each cycle.
    const int types[] = {TypeAP, TypeST1, TypeST4, TypeWB, TypeST1};
    // Generated units have MAC addresses under the units' company prefix, as real ones do.
    const QByteArray prefix(reinterpret_cast<const char*>(kUnitMacPrefix.data()),
                            qsizetype(kUnitMacPrefix.size()));
    // The low byte holds the last octet of the address.
    quint32 a = *address;
    for (int i = 0; i < count; ++i) {
        while ((a & 255) == 0 || (a & 255) == 255)
            ++a;
        // The last three octets are the index, most significant first, so i = 300 gives 00 01 2C.
        const QByteArray mac = prefix +
                               QByteArray(1, char((i >> 16) & 255)) +
                               QByteArray(1, char((i >> 8) & 255)) + QByteArray(1, char(i & 255));
        const int type = types[i % 5];
        // Adding i/5 shifts the firmware on each pass of the type cycle, so units 0 and 5, both
        // APs, get entries 0 and 1. The non-active firmware is the next entry: for i = 7, (1 + 7)
        // % 5 = 3, so the non-active one is entry 4.
        const QByteArray firmware = firmwares[(i / 5 + i) % firmwares.size()];
        // For i = 1 the seed is 7936, and 7936 % 11 = 5, giving an uptime of 6 hours.
        const quint32 seed = quint32(i) * 7919u + 17u;
        auto unit = std::make_unique<Unit>(type, ipv4Text(a), mac, firmware, seed, now,
                                           kHour + qint64(seed % 11) * kHour);
        unit->setFirmware(firmware, firmwares[(i / 5 + i + 1) % firmwares.size()]);
        // Locations group units by fifty: i = 49 is "Site 1 unit 50" and i = 50 is "Site 2 unit
        // 51".
        unit->store("sysLocation", Value::octets("Site " + QByteArray::number(i / 50 + 1) +
                                                 " unit " + QByteArray::number(i + 1)));
        if (!trapDestination.isEmpty())
            unit->store("trapIPaddress.1", Value::ip(trapDestination));
        if (type == TypeAP) {
            // An access point gets 1 to 4 stations. Station s has type 1 + s % 5, signal 70 + 7s
            // and load 0.5 + 0.3s, and its MAC uses only the low byte of the unit index.
            for (int s = 0; s < 1 + i % 4; ++s)
                unit->stations.append({prefix + char(0xF0) +
                                           QByteArray(1, char(i & 255)) + QByteArray(1, char(s)),
                                       1 + s % 5, 70 + s * 7, 0.5 + s * 0.3});
        } else {
            // Other units get a link level from 60 to 104, since seed % 45 lies in 0..44. They
            // also hear 1 to 3 neighbours with signal 60 + 9n and pattern 1 + n.
            unit->signalBase = 60 + int(seed % 45);
            for (int n = 0; n < 1 + i % 3; ++n)
                unit->neighbours.append({prefix + char(0xE0) +
                                             QByteArray(1, char(i & 255)) + QByteArray(1, char(n)),
                                         60 + n * 9, 1 + n, 1});
        }
        result.units.push_back(std::move(unit));
        ++a;
    }
    return result;
}

} // namespace vtxsim
