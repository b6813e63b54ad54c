// One simulated unit: identity, stored configuration, live values and restart state.
#pragma once

#include "firmware.h"
#include "objecttable.h"
#include "simvalue.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace vtxsim {

// A station associated with an access point (a row of its associated-station table).
struct Station {
    QByteArray mac;
    int type = 1;      // 1 ST-1, 2 GX-1, 3 ST-4, 4 ST-C, 5 New TamlinNET
    int signal = 80;   // raw level
    double load = 1.0; // traffic relative to the average station
};

// An access point a station hears (a row of its neighbouring-AP table).
struct Neighbour {
    QByteArray mac;
    int signal = 70;
    int pattern = 1;
    int set = 1;
};

// Misbehaviour switched on per unit by a test.
struct Faults {
    bool silent = false; // receives, never answers
    int slowMs = 0;      // answers this many milliseconds late
    int getError = 0;    // error status put on every Get and GetNext answer
    int getErrorIndex = 1;
    int macLength = 6;      // octets reported for vtxMacAddress
    int dropPercent = 0;    // share of answers lost
    int dropNext = 0;       // the next n answers are lost
    bool malformed = false; // answers are datagrams that do not decode
    int truncate = 0;       // answers carry at most this many bindings (0: all)
    bool shifted = false;   // each value of an answer goes under the name of the binding after it

    bool any() const { return *this != Faults{}; }
    friend bool operator==(const Faults&, const Faults&) = default;
};

class Unit {
public:
    // A unit with factory settings at the given address, started `uptimeMs` before `now`.
    Unit(int type, const QByteArray& address, const QByteArray& mac, const QByteArray& firmware,
         quint32 seed, qint64 now, qint64 uptimeMs = 0);

    int type() const { return m_type; }
    bool isAccessPoint() const { return m_accessPoint; }
    // A unit of another type that runs access-point firmware (its system name says so).
    void setAccessPoint(bool ap) { m_accessPoint = ap; }
    QByteArray sysObjectId() const { return "1.3.6.1.4.1.4242.4." + QByteArray::number(m_type); }

    const QByteArray& address() const { return m_address; }
    const QByteArray& mac() const { return m_mac; }
    const QByteArray& firmware() const { return m_firmware; }
    const QByteArray& nonActiveFirmware() const { return m_nonActiveFirmware; }
    void setFirmware(const QByteArray& active, const QByteArray& nonActive);
    const FirmwareTraits& traits() const { return m_traits; }
    QByteArray readCommunity() const;
    QByteArray writeCommunity() const;

    // Whether this unit has the object, by its type and firmware.
    bool has(int object) const;
    // The value of a scalar (row 0) or of a table cell (row 1..n) as the unit reports it now.
    Value value(int object, int row, qint64 now) const;
    int rowCount(int object) const;
    // The first readable object instance after `after` in OID order.
    struct Instance {
        Oid oid;
        int object = -1;
        int row = 0;
    };
    std::optional<Instance> next(const Oid& after) const;
    // The readable instance named exactly by `oid`.
    std::optional<Instance> find(const Oid& oid) const;

    const Value& stored(int object) const { return m_values[object]; }
    void store(int object, const Value& v) { m_values[object] = v; }
    void store(const char* name, const Value& v) { m_values[findObject(name)] = v; }

    // Access rights (firmware 5) and passwords.
    int accessLevel() const { return m_accessLevel; }
    void setAccessLevel(int level) { m_accessLevel = level; }
    QByteArray installerPassword, technicianPassword;
    QByteArray factoryInstallerPassword;
    int factoryAccessLevel = Installer;

    // Radio neighbourhood.
    QList<Station> stations;
    QList<Neighbour> neighbours;
    int signalBase = 80; // raw level of a station's own link

    // Event log, newest last; reported joined by CR LF.
    void logEvent(qint64 now, const QByteArray& text);
    QByteArray eventLogText() const;

    // Counters grow with time from the moment they were last zeroed.
    void zeroCounters(qint64 now);
    double load = 1.0;

    // Restarts.
    qint64 restartMs = 3000;
    bool isDown(qint64 now) const { return m_downUntil > now; }
    qint64 downUntil() const { return m_downUntil; }
    void beginRestart(qint64 now, const QByteArray& reason);
    struct RestartResult {
        bool addressChanged = false;
        QByteArray oldAddress;
    };
    RestartResult completeRestart(qint64 now);
    bool pendingFactoryDefaults = false;
    bool pendingPartialDefaults = false;
    QByteArray factoryAddress;
    quint32 uptimeTicks(qint64 now) const { return quint32((now - m_bootTime) / 10); }

    // Moves the unit at once (the set-IP record).
    void moveTo(const QByteArray& address, const QByteArray& mask, const QByteArray& gateway);

    Faults faults;
    quint32 nextRandom(); // deterministic per unit, for dropped answers

private:
    void applyDefaults(bool partial);
    Value counterValue(const ObjectDef& def, qint64 now) const;
    Value stationCell(int column, const Station& s, int row, qint64 now) const;
    Value neighbourCell(int column, const Neighbour& n, int row, qint64 now) const;
    int signalNow(qint64 now) const;
    static QByteArray signalWord(int raw);

    int m_type;
    bool m_accessPoint;
    QByteArray m_address;
    QByteArray m_mac;
    QByteArray m_firmware, m_nonActiveFirmware;
    FirmwareTraits m_traits;
    QByteArray m_activeMask, m_activeGateway;
    QList<Value> m_values;
    QList<QByteArray> m_events;
    int m_accessLevel = Installer;
    qint64 m_bootTime = 0;
    qint64 m_countersZero = 0;
    qint64 m_downUntil = 0;
    quint32 m_seed;
    quint32 m_random;
};

} // namespace vtxsim
