// The simulator's own dictionary of the objects a Veyra unit answers, as data.
#pragma once

#include "simvalue.h"

#include <QList>
#include <span>

namespace vtxsim {

// Which units have an object.
enum class Kind : quint8 { All, AccessPoint, Station };
enum class FwRule : quint8 { Any, Major5, NotMajor5, Above5_0_200, Above5_1 };
// ReadWriteOnAP: writable on access points, read-only on stations.
enum class Access : quint8 { ReadOnly, ReadWrite, WriteOnly, ReadWriteOnAP };

// Checks a written value beyond its type and range.
enum class Check : quint8 { None, RegDomain, Contention, AssocAge, Pattern, WepKey, One };

// Objects whose value the unit computes or acts on; everything else is plain stored data.
enum class Role : quint8 {
    Stored,
    SysObjectId,
    Reset,
    FactoryDefaults,
    ResetCounters,
    PartialDefaults,
    RunNonActive,
    CurrentRights,
    RightsUser,
    RightsInstaller,
    RightsTechnician,
    InstallerPassword,
    ReadCommunity,
    WriteCommunity,
    Firmware,
    NonActiveVersion,
    NonActiveState,
    EventLog,
    ActiveIp,
    ActiveMask,
    ActiveGateway,
    SignalRaw,
    LinkQuality,
    SignalDbm,
    AssociatedCount,
    TrafficCounter,
    SetIpRecord,
    StationColumn,   // a column of the associated-station table (access points)
    NeighbourColumn, // a column of the neighbouring-AP table (stations)
};

struct ObjectDef {
    const char* oid;  // dotted; table columns without the row index
    const char* name; // the MIB name, or a descriptive name for unnamed objects
    int type;         // ValueType
    Kind kind;
    FwRule fw;
    Access access;
    Role role;
    int writeLevel; // access level needed to write (units with firmware 5)
    qint64 lo, hi;  // integer range, or octet length range; for counters lo is the growth per
                    // second at load 1.0 (negative: a percentage derived from other counters)
    Check check;
    const char* factory; // factory value in formatValue() form; nullptr: from the unit's identity
    bool keepOnPartial;  // survives partial defaults
    int column;          // table column number for StationColumn / NeighbourColumn
};

// Every object, sorted by OID. Indexes into this span are stable for a run.
std::span<const ObjectDef> objectTable();
const Oid& objectOid(int index);
int findObject(QByteArrayView nameOrOid); // -1 when unknown; names and dotted OIDs, columns too
int findObjectByOid(const Oid& oid);      // exact scalar OID, -1 when none

// The six-octet set-IP record: MAC, address, mask, gateway.
inline constexpr int kSetIpRecordSize = 18;

// SNMPv1 error status values.
enum ErrorStatus : int {
    NoError = 0,
    TooBig = 1,
    NoSuchName = 2,
    BadValue = 3,
    ReadOnly = 4,
    GenErr = 5
};

// Access levels reported by sysCurrentRights.
enum Level : int { User = 0, Installer = 1, Technician = 2 };

// Unit types by sysObjectID 1.3.6.1.4.1.4242.4.<type>.
enum UnitType : int { TypeAP = 1, TypeWB = 2, TypeST1 = 3, TypeST4 = 4 };

} // namespace vtxsim
