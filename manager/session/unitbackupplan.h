#pragma once
// Comparing backups and planning a restore.

#include "manager/session/unitbackup.h"
#include "manager/snmp/setbindings.h"

#include <QList>
#include <QString>

#include <optional>

namespace backup {

// A parameter whose values differ; a side that does not hold it is empty.
struct Difference {
    QString name;
    std::optional<Value> left;
    std::optional<Value> right;
};

// Exactly the parameters whose type or value differ, or that only one side holds, in the
// order of readableParameters(). A live read compares as the backup made from it.
QList<Difference> differences(const UnitBackup& left, const UnitBackup& right);
// "name: left -> right", with "(none)" for a side without the parameter.
QString differenceLine(const Difference& difference);

// The unit a backup is restored to, as its read showed it.
struct RestoreTarget {
    mib::UnitKind kind = mib::UnitKind::AccessPoint;
    QString firmware;
    QString mac;       // empty when not known
    QString community; // the community the restore is sent with
    // The level the unit grants that community; a unit of firmware 5 takes no write at User.
    mib::AccessLevel level = mib::AccessLevel::Installer;
};

// What a restore sends: the values in Apply's order, each of the type and value read, in
// SetRequests as Apply sends them (one, unless the values outnumber the request arrays of 55
// entries), followed by the unit's reset; and what it leaves out, with why.
struct RestorePlan {
    struct Left {
        QString name;
        QString reason;
    };

    QList<SetBinding> bindings;
    QList<Left> left;
    // Not in the backup at all: the unit never gave them away.
    QStringList notReadable;

    // The bindings as they go out: consecutive pieces of at most 55.
    QList<QList<SetBinding>> requests() const;

    // One line per parameter left out and one for the unreadable ones.
    QStringList report() const;
};

RestorePlan planRestore(const UnitBackup& backup, const RestoreTarget& target);

} // namespace backup
