// vtxctl diff: the parameters in which two backups differ, or a backup and a unit as it is
// now (a live read compares as the backup made from it).
#include "vtxctl/commands.h"

#include "manager/session/unitbackupfile.h"
#include "manager/session/unitbackupplan.h"
#include "manager/session/unitbackupread.h"
#include "manager/snmp/requestbindings.h"
#include "vtxctl/options.h"
#include "vtxctl/output.h"
#include "vtxctl/unitlink.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// A side that lacks the parameter becomes JSON null, so it is told apart from a value whose text
// is empty.
QJsonValue sideJson(const std::optional<backup::Value>& v) {
    return v ? QJsonValue(v->text()) : QJsonValue();
}

} // namespace

QCoro::Task<int> runDiff(const Options& options) {
    // Each of the two words is either a backup file or one unit's address.
    if (options.words.size() != 2) {
        output::error(QStringLiteral("diff needs two sides: backup files or a unit's address"));
        co_return kBadUsage;
    }
    // Files first, so that a bad file stops it before anything is sent.
    std::optional<backup::UnitBackup> sides[2];
    // Words that looksLikeUnits accepts are left for the second pass. Every other word is loaded
    // as a file, and a file that fails to load ends the command with status 2.
    for (int i = 0; i < 2; ++i) {
        const QString& word = options.words[i];
        if (looksLikeUnits(word))
            continue;
        backup::Parsed parsed = backup::loadBackup(word);
        if (!parsed.backup) {
            output::error(parsed.error);
            co_return kBadUsage;
        }
        sides[i] = std::move(parsed.backup);
    }
    RequestBindings bindings;
    // The second pass fills only the sides that are still empty, that is, the unit words.
    for (int i = 0; i < 2; ++i) {
        if (sides[i])
            continue;
        QString why;
        const std::optional<QStringList> unit = unitAddresses({options.words[i]}, &why);
        if (!unit || unit->size() != 1) {
            output::error(
                unit ? QStringLiteral("%1: diff takes one unit a side").arg(options.words[i])
                     : why);
            co_return kBadUsage;
        }
        const unitlink::ReadOutcome read =
            co_await unitlink::read(bindings, unit->front(), options.community);
        // A failed read ends the command with status 1, since one side is missing and there is
        // nothing to compare.
        if (!read.error.isEmpty()) {
            output::error(QStringLiteral("%1: %2").arg(unit->front(), read.error));
            co_return kSomeFailed;
        }
        // The live read is turned into the same form as a loaded backup, so both kinds of side go
        // through one comparison.
        sides[i] = backup::liveValues(read.snapshot);
    }

    const QList<backup::Difference> found = backup::differences(*sides[0], *sides[1]);
    if (options.json) {
        QJsonArray all;
        for (const backup::Difference& d : found)
            all.append(QJsonObject{{QStringLiteral("name"), d.name},
                                   {QStringLiteral("left"), sideJson(d.left)},
                                   {QStringLiteral("right"), sideJson(d.right)}});
        output::json(all);
    } else {
        for (const backup::Difference& d : found)
            output::line(backup::differenceLine(d));
    }
    // Status 1 means the sides differ as well as a failed read. Status 0 comes only when no
    // parameter differs.
    co_return found.isEmpty() ? kAllDone : kSomeFailed;
}
