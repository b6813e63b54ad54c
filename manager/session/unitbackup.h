#pragma once
// A unit's configuration kept in a file: who the unit was (address, MAC, kind, firmware),
// when it was read, and every parameter that Apply writes and a read brings back, each with
// its SNMP type and the value exactly as the unit gave it, so that a restore sends what was
// read. Parameters a unit never gives away (the write community, WEP keys, passwords) are
// named as not readable and never stored.
//
// The pieces, each usable by a shell tool:
//   unitbackup.h       the backup as a value and the parameters it holds (this file)
//   unitbackupfile.h   the file: write, read with one-line errors, save without overwriting
//                      another unit's file
//   unitbackupplan.h   the differences of two backups; what a restore sends to a target
//   unitbackupread.h   reading a unit into a backup; sending a restore plan

#include "manager/mib/mib.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

namespace backup {

// One parameter of a backup: an object of the MIB table and, for the trap table and the WEP
// keys, its row or key. Its name is the object's name, with ".row" for table objects
// ("trapIPaddress.2").
struct Parameter {
    const mib::MibObject* object = nullptr;
    int index = 0;

    QString name() const;
    QString oid() const { return object->oidText(index); }
};

// Every parameter Apply writes that a read of some unit brings back, in the order Apply writes
// them.
std::span<const Parameter> readableParameters();
// What Apply or the access-rights dialog writes that no unit ever reads back: the write
// community, the WEP keys, the passwords.
std::span<const Parameter> writeOnlyParameters();
// A readable parameter by its name; null when the name is none of them.
const Parameter* readableParameter(QStringView name);

// A stored value: INTEGER as its number, OCTET STRING as its octets, IpAddress as its dotted
// text (how the units' replies and our requests carry it).
struct Value {
    QString name;
    mib::SnmpType type = mib::SnmpType::Integer;
    qint64 number = 0;
    QByteArray octets;

    // The value for people: a number, a dotted address, a printable text in double quotes, or
    // other octets as "0x" and hexadecimal digits.
    QString text() const;
    friend bool operator==(const Value&, const Value&) = default;
};

struct UnitBackup {
    // The format this program writes; it reads this and every older one.
    static constexpr int kFormatVersion = 1;

    QString address;
    QString mac; // "02-00-0A-01-02-FF"
    mib::UnitKind kind = mib::UnitKind::AccessPoint;
    QString firmware; // vtxFirmwareVersion as read
    QDateTime time;   // when it was read, UTC
    // In readableParameters() order.
    QList<Value> values;
    // Names of the parameters the backup does not hold although the unit has them: the
    // write-only ones and those the read could not reach (trap communities at User level).
    QStringList notReadable;

    const Value* value(QStringView name) const;
    friend bool operator==(const UnitBackup&, const UnitBackup&) = default;
};

// The type label of a unit kind as the unit list shows it ("(AP)"); how files name the kind.
QString kindLabel(mib::UnitKind kind);

} // namespace backup
