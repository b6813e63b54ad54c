// vtxctl restore: a backup sent back to units. Each target is read first; what it lacks or
// must not get is reported and left out, the rest goes out as Apply sends it, followed by the
// reset. --dry-run prints the plan and sends nothing.
#include "vtxctl/commands.h"

#include "manager/platform/sequencewaits.h"
#include "manager/session/multipleserving.h"
#include "manager/session/snmpreply.h"
#include "manager/session/unitbackupfile.h"
#include "manager/session/unitbackupplan.h"
#include "manager/session/unitbackupread.h"
#include "manager/session/unitchannel.h"
#include "manager/snmp/requestbindings.h"
#include "vtxctl/options.h"
#include "vtxctl/output.h"
#include "vtxctl/unitlink.h"
#include "vtxctl/unitrunner.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

// What became of one target.
struct Restored {
    // Filled from the plan's bindings before sending. Emptied when the send fails, and trimmed by
    // each line the unit refused.
    QStringList sent;   // "name = value", what went out (or would, with --dry-run)
    QStringList report; // what was left out, and why
    // Printed only when the unit's outcome is ok; otherwise the outcome's error takes its place.
    QString result;
};

QString nameOfOid(const QString& oid) {
    // Built once from the backup's readable parameters; an OID not among them is shown as the OID
    // itself.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> h;
        for (const backup::Parameter& p : backup::readableParameters())
            h.insert(p.oid(), p.name());
        return h;
    }();
    return names.value(oid, oid);
}

// When every planned value is refused, the text points at the community. When only some are
// refused, it gets the plain text.
QString failureText(const backup::SendOutcome& sent, qsizetype planned, const QString& community) {
    if (sent.outcome == MultipleServing::Outcome::NoAnswer)
        return QStringLiteral("no answer (a wrong community gets none)");
    if (sent.refused.size() == planned)
        return QStringLiteral("the unit refused every value: \"%1\" may not write here; restore "
                              "needs the unit's write community (--community)")
            .arg(community);
    return QStringLiteral("the unit refused the write");
}

} // namespace

QCoro::Task<int> runRestore(const Options& options) {
    // The first word is the backup file and the rest name units, so at least two words are needed.
    if (options.words.size() < 2) {
        output::error(QStringLiteral("restore needs a backup file and a unit"));
        co_return kBadUsage;
    }
    QString why;
    // Units are parsed before the backup is loaded, so a bad unit word is reported first.
    const std::optional<QStringList> units = unitAddresses(options.words.mid(1), &why);
    if (!units) {
        output::error(why);
        co_return kBadUsage;
    }
    const backup::Parsed parsed = backup::loadBackup(options.words.front());
    if (!parsed.backup) {
        output::error(parsed.error);
        co_return kBadUsage;
    }
    const backup::UnitBackup& saved = *parsed.backup;

    RequestBindings bindings;
    // One slot per unit, in the order of units, so each parallel task writes only the entry at its
    // own index.
    QList<Restored> restored(units->size());
    UnitRunner runner(*units, options.parallel, QStringLiteral("restore"));
    // Each unit is read first with the given community. The plan is made from the backup and from
    // what that read shows the unit can take.
    co_await runner.run([&](int index, const QString& address) -> QCoro::Task<UnitOutcome> {
        const unitlink::ReadOutcome read =
            co_await unitlink::read(bindings, address, options.community);
        if (!read.error.isEmpty())
            co_return UnitOutcome{false, read.error};
        const backup::RestorePlan plan =
            backup::planRestore(saved, backup::restoreTarget(read.snapshot, options.community));
        Restored& r = restored[index];
        r.report = plan.report();
        // Each sent line shows the backup's value under the parameter's name; a name the backup
        // lacks shows an empty value.
        for (const SetBinding& b : plan.bindings) {
            const QString name = nameOfOid(b.oid);
            const backup::Value* v = saved.value(name);
            r.sent << name + QStringLiteral(" = ") + (v ? v->text() : QString());
        }
        // An empty plan fails the unit. If every left-out item shares one reason, that reason goes
        // into the error once and the report is cleared; otherwise the report is kept.
        if (plan.bindings.isEmpty()) {
            // One reason for all (a User-level community): said once.
            const bool oneReason = std::ranges::all_of(
                plan.left, [&](const auto& l) { return l.reason == plan.left.front().reason; });
            QString why = QStringLiteral("nothing of the backup can go to it");
            if (!plan.left.isEmpty() && oneReason) {
                why += QStringLiteral(": ") + plan.left.front().reason;
                r.report.clear();
            }
            co_return UnitOutcome{false, why};
        }
        // A dry run stops after planning, so its sent lines print as "would send".
        if (options.dryRun) {
            r.result = QStringLiteral("dry run, nothing sent");
            co_return UnitOutcome{true, {}};
        }

        vtx::SequenceWaits waits;
        unitlink::Link link(bindings, 1);
        // Failing to open the link fails this unit only; the other units go on.
        const bool opened = co_await link.open(waits);
        if (!opened)
            co_return UnitOutcome{false, QStringLiteral("cannot open a socket")};
        MultipleServing serving(link.channel(0));
        // The reset goes out unawaited; its answer, briefly, before the link closes, as the
        // unit restarts right after it.
        vtx::Wakeup resetAnswered;
        bool resetAnswer = false;
        // Watches the channel only for the reset's reply from this unit, matched by its fixed
        // request id and sender, and wakes the wait below.
        QObject::connect(
            &link.channel(0), &UnitChannel::replied, &resetAnswered, [&](const SnmpReply& reply) {
                if (reply.requestId == MultipleServing::kResetRequestId && reply.from == address) {
                    resetAnswer = true;
                    resetAnswered.wake();
                }
            });
        const backup::SendOutcome sent = co_await backup::sendPlan(
            serving, waits, address, options.community, plan, !options.noReset);
        // After a successful send that included the reset, waits at most four times 250 ms for
        // that reply. It stops early once the reply has come or sleep returns false.
        if (!options.noReset && sent.outcome == MultipleServing::Outcome::Success) {
            for (int i = 0; i < 4 && !resetAnswer; ++i) {
                const bool going = co_await waits.sleep(250, resetAnswered);
                if (!going)
                    break;
            }
        }
        // A send that failed or ended discards the sent lines, so nothing is listed as sent for
        // this unit.
        if (sent.outcome != MultipleServing::Outcome::Success || sent.ended) {
            r.sent.clear();
            co_return UnitOutcome{false,
                                  failureText(sent, plan.bindings.size(), options.community)};
        }
        // Each refused line moves into the report and removes the sent line whose first word it
        // begins with, followed by a space. For example, a refused line starting "MIB_sysLocation
        // " removes "MIB_sysLocation = Roof".
        for (const QString& line : sent.refused) {
            r.report << line;
            r.sent.removeIf([&](const QString& s) {
                return line.startsWith(s.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' '));
            });
        }
        r.result = options.noReset ? QStringLiteral("restored, not reset")
                                   : QStringLiteral("restored, restarting");
        co_return UnitOutcome{true, {}};
    });

    // Outcomes follow the order of units, as restored does, so index i matches both.
    const QList<UnitOutcome>& outcomes = runner.outcomes();
    if (options.json) {
        QJsonArray all;
        for (qsizetype i = 0; i < units->size(); ++i) {
            const Restored& r = restored[i];
            QJsonObject unit{{QStringLiteral("address"), units->at(i)},
                             {QStringLiteral("ok"), outcomes[i].ok},
                             {QStringLiteral("sent"), QJsonArray::fromStringList(r.sent)},
                             {QStringLiteral("report"), QJsonArray::fromStringList(r.report)}};
            // An ok unit gets a "result" key; a failed one gets an "error" key instead.
            unit.insert(outcomes[i].ok ? QStringLiteral("result") : QStringLiteral("error"),
                        outcomes[i].ok ? r.result : outcomes[i].error);
            all.append(unit);
        }
        output::json(all);
    } else {
        for (qsizetype i = 0; i < units->size(); ++i) {
            const Restored& r = restored[i];
            // A failed unit still prints its sent and report lines, but no result line.
            const QString head = units->at(i) + QStringLiteral(": ");
            for (const QString& s : r.sent)
                output::line(
                    head +
                    (options.dryRun ? QStringLiteral("would send ") : QStringLiteral("sent ")) + s);
            for (const QString& s : r.report)
                output::line(head + s);
            if (outcomes[i].ok)
                output::line(head + r.result);
        }
    }
    // The exit status comes from the runner, after everything is printed.
    co_return runner.finish();
}
