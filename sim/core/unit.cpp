/*
 * Holds one simulated unit's state, with stored object values indexed like the object table. Live
 * values such as signal, traffic counters and station or neighbour rows are computed on each read
 * from the simulated time, the unit's seed and its load. has() filters objects by unit kind and
 * firmware traits, and find() and next() build on it to resolve exact and following OIDs. A
 * restart is split in two: beginRestart marks the unit down until a time, and completeRestart
 * later applies pending defaults and any configured address.
 */
#include "unit.h"

#include <QtMath>
#include <cmath>

namespace vtxsim {
namespace {

// The event log keeps only the newest 32 lines.
constexpr int kMaxEvents = 32;

QByteArray defaultSystemName(int type, const QByteArray& mac) {
    // The name ends in the last three MAC bytes in upper-case hex, so a MAC ending 01:02:03 gives
    // "010203". Types other than the first three get the last name.
    const QByteArray tail = mac.right(3).toHex().toUpper();
    switch (type) {
    case TypeAP:
        return "TamlinNET AP " + tail;
    case TypeWB:
        return "TamlinNET WB " + tail;
    case TypeST1:
        return "TamlinNET ST-1 " + tail;
    default:
        return "TamlinNET ST-4 " + tail;
    }
}

bool isColumn(Role r) {
    return r == Role::StationColumn || r == Role::NeighbourColumn;
}

} // namespace

Unit::Unit(int type, const QByteArray& address, const QByteArray& mac, const QByteArray& firmware,
           quint32 seed, qint64 now, qint64 uptimeMs)
    : m_type(type), m_accessPoint(type == TypeAP), m_address(address), m_mac(mac), m_seed(seed),
      m_random((seed * 2654435761u) | 1u) {
    factoryAddress = address;
    installerPassword = factoryInstallerPassword = "installer";
    technicianPassword = "technician";
    // m_values must be sized before applyDefaults and store index into it.
    m_values.resize(objectTable().size());
    applyDefaults(false);
    // These stores come after applyDefaults, so they override the factory values for address,
    // mask, MAC and name.
    store("ipAddr", Value::ip(address));
    store("maskIP", Value::ip("255.255.0.0"));
    m_activeMask = "255.255.0.0";
    m_activeGateway = "0.0.0.0";
    store("vtxMacAddress", Value::octets(mac));
    store("vtxBssAddress", Value::octets(mac));
    store("vtxSystemName", Value::octets(defaultSystemName(type, mac)));
    setFirmware(firmware, firmware);
    // seed % 151 is 0..150, so load ranges from 0.5 to 2.0.
    load = 0.5 + double(seed % 151) / 100.0;
    // Back-dating the boot time makes the unit appear to have been up for uptimeMs already.
    m_bootTime = now - uptimeMs;
    m_countersZero = m_bootTime;
    logEvent(m_bootTime, "Cold start");
}

void Unit::setFirmware(const QByteArray& active, const QByteArray& nonActive) {
    m_firmware = active;
    m_nonActiveFirmware = nonActive;
    // The traits come from the active image only and decide which objects has() reports.
    m_traits = FirmwareTraits::of(active);
}

QByteArray Unit::readCommunity() const {
    return stored(findObject("readCommunity")).bytes;
}

QByteArray Unit::writeCommunity() const {
    return stored(findObject("writeCommunity")).bytes;
}

bool Unit::has(int object) const {
    const ObjectDef& def = objectTable()[object];
    // Kind is checked first, then the firmware rule. A rule not listed gives false.
    if (def.kind == Kind::AccessPoint && !m_accessPoint)
        return false;
    if (def.kind == Kind::Station && m_accessPoint)
        return false;
    switch (def.fw) {
    case FwRule::Any:
        return true;
    case FwRule::Major5:
        return m_traits.major5;
    case FwRule::NotMajor5:
        return !m_traits.major5;
    case FwRule::Above5_0_200:
        return m_traits.above5_0_200;
    case FwRule::Above5_1:
        return m_traits.above5_1;
    }
    return false;
}

int Unit::rowCount(int object) const {
    switch (objectTable()[object].role) {
    case Role::StationColumn:
        return int(stations.size());
    case Role::NeighbourColumn:
        return int(neighbours.size());
    default:
        return 0;
    }
}

std::optional<Unit::Instance> Unit::find(const Oid& oid) const {
    const int scalar = findObjectByOid(oid);
    if (scalar >= 0) {
        // Write-only scalars exist but are hidden from reads and walks.
        if (has(scalar) && objectTable()[scalar].access != Access::WriteOnly)
            return Instance{oid, scalar, 0};
        return std::nullopt;
    }
    if (oid.isEmpty())
        return std::nullopt;
    const Oid column = oid.first(oid.size() - 1);
    const int object = findObject(oidText(column));
    if (object < 0 || !isColumn(objectTable()[object].role) || !has(object))
        return std::nullopt;
    // The last subidentifier is the row and must be 1..rowCount. With two stations, row 3 or row 0
    // is not found.
    const quint32 row = oid.last();
    if (row < 1 || row > quint32(rowCount(object)))
        return std::nullopt;
    return Instance{oid, object, int(row)};
}

std::optional<Unit::Instance> Unit::next(const Oid& after) const {
    // The table is sorted by OID and no scalar lies inside a column, so the first instance
    // greater than `after` in table order is the answer.
    const auto table = objectTable();
    for (int i = 0; i < int(table.size()); ++i) {
        if (!has(i) || table[i].access == Access::WriteOnly)
            continue;
        const Oid& base = objectOid(i);
        if (!isColumn(table[i].role)) {
            // Scalar instances use the object's base OID itself, with nothing appended.
            if (compareOid(base, after) > 0)
                return Instance{base, i, 0};
            continue;
        }
        // A column with no rows contributes nothing, and the walk moves on to the next object.
        for (int row = 1; row <= rowCount(i); ++row) {
            Oid oid = base;
            oid.append(quint32(row));
            if (compareOid(oid, after) > 0)
                return Instance{oid, i, row};
        }
    }
    return std::nullopt;
}

Value Unit::value(int object, int row, qint64 now) const {
    const ObjectDef& def = objectTable()[object];
    switch (def.role) {
    case Role::SysObjectId:
        return Value::oid(sysObjectId());
    case Role::Firmware:
        return Value::octets(m_firmware);
    case Role::NonActiveVersion:
        return Value::octets("NonActive Code " + m_nonActiveFirmware);
    case Role::NonActiveState:
        return Value::octets(m_nonActiveFirmware.isEmpty() ? "Empty" : "Valid");
    case Role::CurrentRights:
        return Value::integer(m_accessLevel);
    case Role::EventLog:
        return Value::octets(eventLogText());
    case Role::ActiveIp:
        return Value::ip(m_address);
    case Role::ActiveMask:
        return Value::ip(m_activeMask);
    case Role::ActiveGateway:
        return Value::ip(m_activeGateway);
    case Role::SignalRaw:
        return Value::integer(signalNow(now));
    case Role::LinkQuality: {
        if (m_accessPoint)
            return Value::integer(4);
        const int s = signalNow(now);
        // Access points always report 4. A station with signal 80 reports 3, and one below 60
        // reports 1.
        return Value::integer(s >= 90 ? 4 : s >= 75 ? 3 : s >= 60 ? 2 : 1);
    }
    case Role::SignalDbm: {
        // Signal 50 reads "-85.0dBm" and 70 reads "-70.2dBm".
        const double dbm = -85.0 + (signalNow(now) - 50) * 0.74;
        return Value::octets(QByteArray::number(dbm, 'f', 1) + "dBm");
    }
    case Role::AssociatedCount:
        return Value::integer(stations.size());
    case Role::TrafficCounter:
        return counterValue(def, now);
    case Role::StationColumn:
        return stationCell(def.column, stations.at(row - 1), row, now);
    case Role::NeighbourColumn:
        return neighbourCell(def.column, neighbours.at(row - 1), row, now);
    case Role::Stored:
    case Role::ReadCommunity:
        // The MAC-length fault cuts the MAC to macLength bytes or pads it with zeros. Length 4
        // keeps the first four bytes, 8 adds two zero bytes, and a negative length gives empty
        // octets.
        if (object == findObject("vtxMacAddress") && faults.macLength != 6) {
            QByteArray mac = m_mac;
            mac.resize(qMax(0, faults.macLength), '\0');
            return Value::octets(mac);
        }
        return m_values[object];
    default:
        return m_values[object];
    }
}

int Unit::signalNow(qint64 now) const {
    // A slow swing of a few levels around the unit's base, different per unit.
    const double phase = double(now) / 9000.0 + double(m_seed % 628) / 100.0;
    return signalBase + int(std::lround(4.0 * std::sin(phase)));
}

QByteArray Unit::signalWord(int raw) {
    // 85 and above is Good, 65 to 84 is Fair, and below 65 is Poor.
    return raw >= 85 ? "Good" : raw >= 65 ? "Fair" : "Poor";
}

Value Unit::counterValue(const ObjectDef& def, qint64 now) const {
    // Counters grow from m_countersZero, so zeroCounters and restarts reset them all at once.
    const double seconds = double(now - m_countersZero) / 1000.0;
    auto grown = [&](double perSecond) {
        // The count is wrapped to 32 bits, then reported as a signed Integer.
        return quint32(quint64(std::llround(perSecond * load * qMax(0.0, seconds))) & 0xffffffffu);
    };
    if (def.lo < 0) {
        // Retransmissions in percent of all WLAN transmissions.
        const double tx = 30.0, retries = 3.0;
        // A negative lo marks the retransmission percentage: 3 × 100 / 33 gives 9 once any time
        // has passed, and 0 before.
        return Value::integer(seconds > 0 ? qint64(retries * 100.0 / (tx + retries)) : 0);
    }
    return Value::integer(qint32(grown(double(def.lo))));
}

Value Unit::stationCell(int column, const Station& s, int row, qint64 now) const {
    const double seconds = qMax(0.0, double(now - m_countersZero) / 1000.0);
    auto packets = [&](double perSecond) {
        // Packet counts grow at a column-specific rate times the station's own load.
        return Value::integer(qint32(quint32(quint64(std::llround(perSecond * s.load * seconds)))));
    };
    // Adding the row to the phase keeps stations from swinging together. The signal moves up to 3
    // levels around the station's base.
    const int signal = s.signal + int(std::lround(3.0 * std::sin(double(now) / 7000.0 + row)));
    switch (column) {
    case 1:
        return Value::octets(s.mac);
    case 7:
        return Value::integer(3); // associated and authenticated
    case 10:
        return packets(0.4);
    case 11:
        return packets(1.1);
    case 12:
        return packets(4.2);
    case 13:
        return packets(0.3);
    case 16:
        return Value::integer(signal);
    case 18:
        return Value::integer(s.type);
    case 23:
        return Value::octets(signalWord(signal));
    default:
        return Value::null();
    }
}

Value Unit::neighbourCell(int column, const Neighbour& n, int row, qint64 now) const {
    const int signal = n.signal + int(std::lround(3.0 * std::sin(double(now) / 8000.0 + row)));
    switch (column) {
    case 1:
        return Value::integer(row);
    case 2:
        return Value::octets(n.mac);
    case 3:
        return Value::integer(signal);
    case 4:
        return Value::integer(n.pattern);
    case 5:
        return Value::integer(n.set);
    case 9:
        return Value::octets(signalWord(signal));
    default:
        return Value::null();
    }
}

void Unit::logEvent(qint64 now, const QByteArray& text) {
    // The stamp counts time since boot as days and hh:mm:ss, so 90061 s gives "1d 01:01:01". Times
    // before boot clamp to zero.
    const qint64 s = qMax<qint64>(0, (now - m_bootTime) / 1000);
    const QByteArray stamp = QByteArray::number(s / 86400) + "d " +
                             QByteArray::number(s / 3600 % 24).rightJustified(2, '0') + ':' +
                             QByteArray::number(s / 60 % 60).rightJustified(2, '0') + ':' +
                             QByteArray::number(s % 60).rightJustified(2, '0');
    m_events.append(stamp + ' ' + text);
    if (m_events.size() > kMaxEvents)
        m_events.removeFirst();
}

QByteArray Unit::eventLogText() const {
    return m_events.join("\r\n");
}

void Unit::zeroCounters(qint64 now) {
    m_countersZero = now;
}

void Unit::beginRestart(qint64 now, const QByteArray& reason) {
    logEvent(now, reason);
    // While m_downUntil is set, the server's restart timer waits for it, and completeRestart
    // clears it.
    m_downUntil = now + restartMs;
}

Unit::RestartResult Unit::completeRestart(qint64 now) {
    RestartResult result;
    result.oldAddress = m_address;
    // Factory defaults take precedence over partial ones. They also restore the factory address,
    // passwords and access level, which partial defaults leave alone.
    if (pendingFactoryDefaults) {
        applyDefaults(false);
        store("ipAddr", Value::ip(factoryAddress));
        store("maskIP", Value::ip("255.255.0.0"));
        store("vtxMacAddress", Value::octets(m_mac));
        store("vtxBssAddress", Value::octets(m_mac));
        installerPassword = factoryInstallerPassword;
        m_accessLevel = factoryAccessLevel;
    } else if (pendingPartialDefaults) {
        applyDefaults(true);
    }
    // Both flags are cleared so the next restart does not apply defaults again.
    pendingFactoryDefaults = pendingPartialDefaults = false;
    // Address settings written since the last start take effect now.
    const QByteArray configured = stored(findObject("ipAddr")).bytes;
    if (!configured.isEmpty() && configured != m_address) {
        m_address = configured;
        result.addressChanged = true;
    }
    // The mask and gateway become active at every restart, even when the address stays the same.
    m_activeMask = stored(findObject("maskIP")).bytes;
    m_activeGateway = stored(findObject("gatewayIPaddr")).bytes;
    m_bootTime = now;
    m_countersZero = now;
    m_downUntil = 0;
    logEvent(now, "Cold start");
    return result;
}

// Unlike a restart, a move takes effect at once, in both the stored and the active settings.
void Unit::moveTo(const QByteArray& address, const QByteArray& mask, const QByteArray& gateway) {
    store("ipAddr", Value::ip(address));
    store("maskIP", Value::ip(mask));
    store("gatewayIPaddr", Value::ip(gateway));
    m_address = address;
    m_activeMask = mask;
    m_activeGateway = gateway;
}

void Unit::applyDefaults(bool partial) {
    const auto table = objectTable();
    for (int i = 0; i < int(table.size()); ++i) {
        const ObjectDef& def = table[i];
        // Objects without factory text keep their value, and a partial reset also keeps objects
        // marked keepOnPartial.
        if (!def.factory || (partial && def.keepOnPartial))
            continue;
        m_values[i] = *parseValue(def.factory);
    }
}

quint32 Unit::nextRandom() {
    // xorshift32: reproducible per unit, so a dropped-answer test sees the same pattern.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return m_random;
}

} // namespace vtxsim
