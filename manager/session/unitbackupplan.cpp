/*
 * Compares two backups parameter by parameter, and turns a backup and a description of the target
 * unit into a RestorePlan. The plan holds SetBindings for the values the target can take, the
 * reasons for each value it leaves out, and the bindings cut into pieces the size of one request.
 * Both functions walk readableParameters(), so lists and bindings keep Apply's order.
 */
#include "manager/session/unitbackupplan.h"

#include "manager/snmp/requestbindings.h"

#include <set>
#include <utility>

namespace backup {

namespace {

using mib::ReadBatch;

// These are the same four batches the catalogue uses to decide that a parameter is readable.
constexpr ReadBatch kConfigurationBatches[] = {ReadBatch::First, ReadBatch::Second,
                                               ReadBatch::Third, ReadBatch::TrapCommunity};

// The parameters a read of a unit like `unit` brings back, with the rights a restore needs.
std::set<std::pair<const mib::MibObject*, int>> parametersOf(mib::UnitKind kind,
                                                             const QString& firmware) {
    // The context is built at Installer level whatever the target's level is. The set therefore
    // holds every object and index a configuration read of this kind and firmware returns; level
    // is handled by planRestore.
    const mib::UnitContext unit(kind, firmware, mib::AccessLevel::Installer);
    std::set<std::pair<const mib::MibObject*, int>> has;
    for (ReadBatch batch : kConfigurationBatches) {
        for (const mib::BatchItem& item : mib::batch(batch, unit))
            has.insert({item.object, item.index});
    }
    return has;
}

// The binding is chosen by the object's applyType, not the stored type. An integer sends the
// number, an IP address sends the octets as dotted text, and anything else sends the octets as
// they are.
SetBinding bindingOf(const Parameter& p, const Value& v) {
    switch (p.object->applyType) {
    case SNMP_TYPE_INTEGER:
        return SetBinding::integerValue(p.oid(), v.number);
    case SNMP_TYPE_IPADDRESS:
        return SetBinding::ipAddress(p.oid(), QString::fromLatin1(v.octets));
    default:
        return SetBinding::octetString(p.oid(), v.octets);
    }
}

QString sideText(const std::optional<Value>& v) {
    return v ? v->text() : QStringLiteral("(none)");
}

} // namespace

// A parameter is skipped when neither side holds it or the two values compare equal in name, type,
// number and octets. A value held on one side only is listed with the other side empty.
QList<Difference> differences(const UnitBackup& left, const UnitBackup& right) {
    QList<Difference> list;
    for (const Parameter& p : readableParameters()) {
        const QString name = p.name();
        const Value* a = left.value(name);
        const Value* b = right.value(name);
        if ((!a && !b) || (a && b && *a == *b))
            continue;
        Difference d{name, {}, {}};
        if (a)
            d.left = *a;
        if (b)
            d.right = *b;
        list << d;
    }
    return list;
}

QString differenceLine(const Difference& difference) {
    return QStringLiteral("%1: %2 -> %3")
        .arg(difference.name, sideText(difference.left), sideText(difference.right));
}

// The lines for left-out parameters come first, and then one line lists all the names that are not
// readable.
QStringList RestorePlan::report() const {
    QStringList lines;
    for (const Left& l : left)
        lines << QStringLiteral("%1 not restored: %2").arg(l.name, l.reason);
    if (!notReadable.isEmpty())
        lines << QStringLiteral("Not in the backup (the unit does not give them away): %1")
                     .arg(notReadable.join(QLatin1String(", ")));
    return lines;
}

// For example, 120 bindings with 55 entries a request give pieces of 55, 55 and 10. No bindings
// give an empty list.
QList<QList<SetBinding>> RestorePlan::requests() const {
    QList<QList<SetBinding>> list;
    for (qsizetype i = 0; i < bindings.size(); i += RequestBindings::kEntries)
        list << bindings.mid(i, RequestBindings::kEntries);
    return list;
}

// Values missing from the backup are skipped without a reason. For the rest, the first condition
// that matches decides the reason, and only a value that passes every condition becomes a binding.
RestorePlan planRestore(const UnitBackup& backup, const RestoreTarget& target) {
    RestorePlan plan;
    plan.notReadable = backup.notReadable;
    const auto has = parametersOf(target.kind, target.firmware);
    // An empty target MAC never counts as the same unit, so parameters limited to one unit are
    // left out when the MAC is unknown.
    const bool sameUnit = !target.mac.isEmpty() && target.mac == backup.mac;
    const QString targetText =
        QStringLiteral("%1, %2").arg(kindLabel(target.kind), target.firmware.trimmed());
    // At User level on firmware 5, every stored value is left out with the same reason, and the
    // plan has no bindings.
    const bool readOnly = target.level == mib::AccessLevel::User &&
                          mib::firmwareMajorDigit(target.firmware) == QLatin1Char('5');

    for (const Parameter& p : readableParameters()) {
        const QString name = p.name();
        const Value* v = backup.value(name);
        if (!v)
            continue;
        const auto leave = [&](const QString& reason) {
            plan.left << RestorePlan::Left{name, reason};
        };
        if (readOnly) {
            leave(QStringLiteral("the unit gives the community of the restore User access only"));
        } else if (!has.contains({p.object, p.index})) {
            leave(QStringLiteral("the target unit (%1) does not have it").arg(targetText));
        } else if (p.object->applyLimit == mib::ApplyLimit::AccessPointsOnly &&
                   !mib::isAccessPoint(target.kind)) {
            leave(QStringLiteral("written to access points only"));
        } else if (p.object->applyLimit == mib::ApplyLimit::NotInMultiple && !sameUnit) {
            // Another unit's address would put two units on one address.
            leave(QStringLiteral("the unit's own address goes back only to the unit it was "
                                 "read from (MAC %1)")
                      .arg(backup.mac));
        } else if (p.object->name == "readCommunity" &&
                   QString::fromLatin1(v->octets) == target.community) {
            leave(QStringLiteral("equal to the community the restore is sent with; the read "
                                 "community must differ from the write community"));
        } else {
            // Bindings are appended in readableParameters() order, which is Apply's order.
            plan.bindings << bindingOf(p, *v);
        }
    }
    return plan;
}

} // namespace backup
