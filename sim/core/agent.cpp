/*
 * Answers one SNMPv1 request for a simulated unit. handleRequest first decides whether the unit
 * stays silent: it is restarting, the community is unknown, a set-IP record carries another MAC,
 * or the silent fault is on. It then hands the request to the get, get-next or set handler, and
 * last applies the truncate and shifted faults to the answer. Set validates every binding with
 * checkWrite before applying any of them. Applied bindings may store values, log events, change
 * the access level, move the unit or ask for a restart, which the Outcome flags report. makeTrap
 * builds a trap and its destinations from the unit's stored trap settings.
 */
#include "agent.h"

#include <algorithm>

namespace vtxsim {
namespace {

// The only values Check::RegDomain accepts; any other number is BadValue.
constexpr int kRegDomains[] = {0, 16, 32, 48, 49, 50, 55, 56, 64, 65, 72, 73, 96, 97};

// The highest value Check::Pattern allows for each domain; any domain not listed, unknown ones
// included, allows 14.
int hoppingSequences(int domain) {
    switch (domain) {
    case 16:
    case 32:
        return 26;
    case 48:
        return 23;
    case 49:
    case 50:
        return 21;
    case 73:
        return 20;
    default:
        return 14;
    }
}

// This is true for an empty array too, so an empty key passes and is limited only by the object's
// length bounds.
bool isHex(const QByteArray& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

Outcome silent(const QByteArray& why) {
    Outcome out;
    out.answer = false;
    out.silentReason = why;
    return out;
}

// index is the 0-based binding position, and the error index counts from 1, so binding 0 gives 1.
Outcome error(const Request& request, int status, qsizetype index) {
    Outcome out;
    out.errorStatus = status;
    out.errorIndex = int(index) + 1;
    out.bindings = request.bindings; // RFC 1157: an error answer repeats the request's list
    return out;
}

// Compares the first six value bytes of any set-IP record with the unit's MAC. Bindings that don't
// parse or name no object are skipped here and left to checkWrite.
bool isSetIpForAnother(const Unit& unit, const Request& request) {
    for (const Binding& b : request.bindings) {
        const auto oid = parseOid(b.oid);
        if (!oid || findObjectByOid(*oid) < 0)
            continue;
        if (objectTable()[findObjectByOid(*oid)].role == Role::SetIpRecord &&
            b.value.bytes.left(6) != unit.mac())
            return true;
    }
    return false;
}

// Every binding must resolve to an existing instance. The first that does not ends the request
// with noSuchName at its position, and none of the values read so far are returned.
Outcome handleGet(Unit& unit, const Request& request, qint64 now) {
    Outcome out;
    for (qsizetype i = 0; i < request.bindings.size(); ++i) {
        const auto oid = parseOid(request.bindings[i].oid);
        const auto instance = oid ? unit.find(*oid) : std::nullopt;
        if (!instance)
            return error(request, NoSuchName, i);
        out.bindings.append(
            {oidText(instance->oid), unit.value(instance->object, instance->row, now)});
    }
    return out;
}

Outcome handleGetNext(Unit& unit, const Request& request, qint64 now) {
    Outcome out;
    for (qsizetype i = 0; i < request.bindings.size(); ++i) {
        const auto oid = parseOid(request.bindings[i].oid);
        const auto instance = oid ? unit.next(*oid) : std::nullopt;
        if (!instance) // past the last object: SNMPv1 says noSuchName
            return error(request, NoSuchName, i);
        out.bindings.append(
            {oidText(instance->oid), unit.value(instance->object, instance->row, now)});
    }
    return out;
}

// The error status a unit gives for writing `b`, or NoError.
int checkWrite(const Unit& unit, const Request& request, const Binding& b) {
    const auto oid = parseOid(b.oid);
    if (!oid)
        return NoSuchName;
    const int object = findObjectByOid(*oid);
    // An OID that names no scalar object but that the unit still resolves is a table cell,
    // answered readOnly rather than noSuchName.
    if (object < 0)
        return unit.find(*oid) ? ReadOnly : NoSuchName; // table cells are read-only
    if (!unit.has(object))
        return NoSuchName;
    const ObjectDef& def = objectTable()[object];
    if (def.access == Access::ReadOnly ||
        (def.access == Access::ReadWriteOnAP && !unit.isAccessPoint()))
        return ReadOnly;
    // For units with the major5 trait, a write also needs the access level the object asks for.
    if (unit.traits().major5 && unit.accessLevel() < def.writeLevel)
        return ReadOnly;
    if (b.value.type != def.type)
        return BadValue;
    const Value& v = b.value;
    switch (def.type) {
    // Bounds are inclusive. For Octets the same lo and hi bound the length: lo 0 and hi 8 accept 0
    // to 8 bytes.
    case Integer:
        if (v.number < def.lo || v.number > def.hi)
            return BadValue;
        break;
    case Octets:
        if (v.bytes.size() < def.lo || v.bytes.size() > def.hi)
            return BadValue;
        break;
    case IpAddress:
        if (!parseIpv4(v.bytes))
            return BadValue;
        break;
    default:
        break;
    }
    switch (def.check) {
    case Check::None:
        break;
    case Check::One:
        if (v.number != 1)
            return BadValue;
        break;
    case Check::RegDomain:
        if (std::find(std::begin(kRegDomains), std::end(kRegDomains), v.number) ==
            std::end(kRegDomains))
            return BadValue;
        break;
    case Check::Contention:
        if (v.number != 7 && v.number != 15 && v.number != 31 && v.number != 63 &&
            v.number != 127 && v.number != 255)
            return BadValue;
        break;
    case Check::AssocAge:
        // 0 is accepted, as is anything from 30 to 180; 29 or 181 give BadValue.
        if (v.number != 0 && (v.number < 30 || v.number > 180))
            return BadValue;
        break;
    case Check::Pattern: {
        // Judged against the domain in force after this request.
        const int domainObject = findObject("dot11CurrentRegDomain");
        // Example: a stored domain of 16 allows up to 26. If the same request also writes domain
        // 48, a value of 25 is refused, because 48 allows 23. When several bindings name the
        // domain object, the last one wins.
        qint64 domain = unit.stored(domainObject).number;
        for (const Binding& other : request.bindings)
            if (const auto o = parseOid(other.oid); o && findObjectByOid(*o) == domainObject)
                domain = other.value.number;
        if (v.number > hoppingSequences(int(domain)))
            return BadValue;
        break;
    }
    case Check::WepKey:
        if (!isHex(v.bytes))
            return BadValue;
        break;
    }
    switch (def.role) {
    case Role::RightsInstaller:
        // The written value must equal the stored password for that level; handleSet grants the
        // level only after every binding has passed.
        return v.bytes == unit.installerPassword ? NoError : BadValue;
    case Role::RightsTechnician:
        return v.bytes == unit.technicianPassword ? NoError : BadValue;
    case Role::SetIpRecord: {
        // The record starts with the unit's six-byte MAC, followed by the four-byte addresses that
        // handleSet reads at offsets 6, 10 and 14; byte 6 is the first octet of the first one.
        const QByteArray r = v.bytes;
        // No unit takes a network, loopback or multicast address.
        if (r.left(6) != unit.mac() || quint8(r[6]) == 0 || quint8(r[6]) == 127 ||
            quint8(r[6]) >= 224)
            return BadValue;
        break;
    }
    default:
        break;
    }
    return NoError;
}

// Reads four bytes as a big-endian 32-bit number and formats it with ipv4Text; bytes 10 0 0 1 give
// 0x0A000001.
QByteArray quad(const QByteArray& four) {
    return ipv4Text((quint32(quint8(four[0])) << 24) | (quint32(quint8(four[1])) << 16) |
                    (quint32(quint8(four[2])) << 8) | quint32(quint8(four[3])));
}

Outcome handleSet(Unit& unit, const Request& request, qint64 now) {
    // A set sent with the read community gets this far, because handleRequest lets either
    // community through, and is answered readOnly with error index 1.
    if (request.community != unit.writeCommunity())
        return error(request, ReadOnly, 0);
    // All bindings are checked before any is applied, so one bad binding leaves the unit unchanged
    // and the error points at the first bad one.
    for (qsizetype i = 0; i < request.bindings.size(); ++i)
        if (const int status = checkWrite(unit, request, request.bindings[i]))
            return error(request, status, i);

    Outcome out;
    out.bindings = request.bindings;
    bool configured = false;
    for (const Binding& b : request.bindings) {
        // checkWrite has already accepted every binding, so each OID parses and names a known
        // object here.
        const int object = findObjectByOid(*parseOid(b.oid));
        const ObjectDef& def = objectTable()[object];
        switch (def.role) {
        case Role::Reset:
            out.restart = true;
            break;
        case Role::FactoryDefaults:
            unit.pendingFactoryDefaults = true;
            unit.logEvent(now, "Factory defaults requested");
            break;
        case Role::PartialDefaults:
            unit.pendingPartialDefaults = true;
            unit.logEvent(now, "Partial defaults requested");
            break;
        case Role::ResetCounters:
            unit.zeroCounters(now);
            unit.logEvent(now, "Counters reset");
            break;
        case Role::RunNonActive:
            unit.setFirmware(unit.nonActiveFirmware(), unit.firmware());
            out.restart = true;
            out.answer = false; // the unit is gone before it could answer
            out.silentReason = "run-non-active";
            break;
        case Role::RightsUser:
            unit.setAccessLevel(User);
            break;
        case Role::RightsInstaller:
            unit.setAccessLevel(Installer);
            break;
        case Role::RightsTechnician:
            unit.setAccessLevel(Technician);
            break;
        case Role::InstallerPassword:
            unit.installerPassword = b.value.bytes;
            unit.logEvent(now, "Installer password changed");
            break;
        case Role::SetIpRecord: {
            const QByteArray r = b.value.bytes;
            unit.logEvent(now, "Address set by MAC to " + quad(r.mid(6, 4)));
            unit.moveTo(quad(r.mid(6, 4)), quad(r.mid(10, 4)), quad(r.mid(14, 4)));
            out.moved = true;
            break;
        }
        default:
            // Any other role is a plain stored value; several of these in one request still log a
            // single "Configuration changed" event after the loop.
            unit.store(object, b.value);
            configured = true;
            break;
        }
    }
    if (configured)
        unit.logEvent(now, "Configuration changed");
    // The restart begins only after every binding has been applied; its reason depends on whether
    // a run-non-active command cleared answer.
    if (out.restart)
        unit.beginRestart(now, out.answer ? "Reset by SNMP" : "Running non-active code");
    return out;
}

} // namespace

Outcome handleRequest(Unit& unit, const Request& request, qint64 now) {
    // The silence checks run in this order, so a restarting unit is silent whatever its community,
    // and silentReason names the first check that applies.
    if (unit.isDown(now))
        return silent("restarting");
    if (request.community != unit.readCommunity() && request.community != unit.writeCommunity())
        return silent("community");
    if (request.pdu == PduSet && isSetIpForAnother(unit, request))
        return silent("other-mac");
    if (unit.faults.silent)
        return silent("silent");

    Outcome out;
    switch (request.pdu) {
    case PduGet:
    case PduGetNext:
        out = request.pdu == PduGet ? handleGet(unit, request, now)
                                    : handleGetNext(unit, request, now);
        // The getError fault replaces only successful answers. getErrorIndex counts from 1, so the
        // -1 here and the +1 in error() leave errorIndex equal to it.
        if (unit.faults.getError && out.errorStatus == NoError)
            out = error(request, unit.faults.getError, unit.faults.getErrorIndex - 1);
        break;
    case PduSet:
        out = handleSet(unit, request, now);
        break;
    default:
        return silent("not-a-request");
    }
    // Example: truncate 2 on a three-binding answer keeps the first two, and 0 leaves the answer
    // whole; error answers are cut too.
    if (unit.faults.truncate > 0 && out.bindings.size() > unit.faults.truncate)
        out.bindings.resize(unit.faults.truncate);
    // Example: A=a, B=b, C=c becomes B=a, C=b, A=c.
    if (unit.faults.shifted && out.bindings.size() > 1) {
        // The names move one place up, the values stay: every value answers another name.
        const QByteArray first = out.bindings.front().oid;
        for (qsizetype i = 0; i + 1 < out.bindings.size(); ++i)
            out.bindings[i].oid = out.bindings[i + 1].oid;
        out.bindings.back().oid = first;
    }
    return out;
}

TrapMessage makeTrap(const Unit& unit, int generic, int specific, qint64 now) {
    TrapMessage trap;
    trap.enterprise = unit.sysObjectId();
    trap.agentAddress = unit.address();
    trap.generic = generic;
    // The specific code is kept only for enterprise-specific traps (generic 6); every other trap
    // carries 0.
    trap.specific = generic == 6 ? specific : 0;
    trap.timeStamp = unit.uptimeTicks(now);
    // Specifics 1 to 5 carry the first station's MAC, and only when the unit has a station.
    if (generic == 6 && specific >= 1 && specific <= 5 && !unit.stations.isEmpty())
        trap.bindings.append(
            {"1.3.6.1.4.1.4242.3.2.3.2.2.1.1.1.1", Value::octets(unit.stations[0].mac)});
    if (generic == 6 && specific == 6)
        trap.bindings.append(
            {"1.3.6.1.4.1.4242.3.2.3.3.1.0", unit.stored(findObject("vtxBssAddress"))});
    // The trap is built either way, but it gets destinations only while sysTrapEnable is 1.
    if (unit.stored(findObject("sysTrapEnable")).number != 1)
        return trap;
    for (int n = 1; n <= 3; ++n) {
        const QByteArray address =
            unit.stored(findObject("trapIPaddress." + QByteArray::number(n))).bytes;
        if (address.isEmpty() || address == "0.0.0.0")
            continue;
        trap.destinations.append(
            {address, unit.stored(findObject("trapCommunity." + QByteArray::number(n))).bytes});
    }
    return trap;
}

} // namespace vtxsim
