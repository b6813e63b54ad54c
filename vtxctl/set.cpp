// vtxctl set: parameters typed as `name=value`, taken through Apply's checks and encodings,
// written to each unit in one SetRequest and followed by the unit's reset.
#include "vtxctl/commands.h"

#include "manager/session/parametertext.h"
#include "manager/snmp/requestbindings.h"
#include "vtxctl/options.h"
#include "vtxctl/output.h"
#include "vtxctl/unitlink.h"
#include "vtxctl/unitrunner.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// What the write of one unit came to; empty when it went through.
QString refusal(const unitlink::WriteOutcome& written, const QString& community) {
    // Checked in order: a local error, then no answer, then the SNMP status. Status 0 means the
    // write went through and gives an empty refusal.
    if (!written.error.isEmpty())
        return written.error;
    if (!written.answered)
        return QStringLiteral("no answer (a wrong community gets none)");
    if (written.snmpError == 0)
        return {};
    // Any other status is named in the text; status 4 also gets the advice about the write
    // community.
    const QString status = QStringLiteral("the unit refused the write (%1)")
                               .arg(unitlink::snmpErrorName(written.snmpError));
    // readOnly is what a unit answers to its read community.
    if (written.snmpError == 4)
        return status + QStringLiteral(": \"%1\" may not write here; set needs the unit's "
                                       "write community (--community), and an access level "
                                       "that allows these parameters")
                            .arg(community);
    return status;
}

} // namespace

QCoro::Task<int> runSet(const Options& options) {
    QStringList unitWords;
    QList<parametertext::Typed> typed;
    for (const QString& word : options.words) {
        const qsizetype eq = word.indexOf(u'=');
        if (eq > 0)
            typed << parametertext::Typed{word.left(eq).trimmed(), word.mid(eq + 1)};
        else
            unitWords << word;
    }
    QString why;
    // Unit words go through the same parsing as in the other commands, ranges and site files
    // included.
    const std::optional<QStringList> units = unitAddresses(unitWords, &why);
    if (!units) {
        output::error(why);
        co_return kBadUsage;
    }
    // Both a unit and a value are required; a site file without unit lines counts as no unit.
    if (units->isEmpty() || typed.isEmpty()) {
        output::error(QStringLiteral("set needs a unit and a name=value"));
        co_return kBadUsage;
    }
    const std::optional<QList<ChangedControl>> changed =
        parametertext::changedControls(typed, &why);
    if (!changed) {
        output::error(why);
        co_return kBadUsage;
    }
    // The read community the unit would get, when it is set here.
    std::optional<QString> readCommunity;
    QString writeCommunity;
    // The communities typed here feed the input check. The read community stays unknown when it is
    // not typed; the write community is then empty.
    for (const ChangedControl& c : *changed) {
        if (c.control == "EditReadCommunity")
            readCommunity = c.value.text;
        if (c.control == "EditWriteCommunity")
            writeCommunity = c.value.text;
    }
    // Refused input is reported before any unit is contacted, so a refused command writes to no
    // unit.
    const QString refused =
        parametertext::refusedInput(*changed, readCommunity, writeCommunity, options.community);
    if (!refused.isEmpty()) {
        output::error(refused);
        co_return kBadUsage;
    }
    // Encoded once for all units. Any stop ends the command, with its message put on one line by
    // replacing each "\n\r" pair with a space.
    const ApplyChanges encoded = encodeChanges(*changed, false);
    if (encoded.stop != ApplyChanges::Stop::None) {
        output::error(
            QString(encoded.message).replace(QStringLiteral("\n\r"), QStringLiteral(" ")));
        co_return kBadUsage;
    }
    // Changes that encode to no binding leave nothing to send.
    if (encoded.bindings.isEmpty()) {
        output::error(QStringLiteral("nothing to write"));
        co_return kBadUsage;
    }

    RequestBindings bindings;
    // One flag per unit, each written only at its unit's index and read after the runner is done.
    QList<bool> resetSent(units->size(), false);
    UnitRunner runner(*units, options.parallel, QStringLiteral("set"));
    co_await runner.run([&](int index, const QString& address) -> QCoro::Task<UnitOutcome> {
        const unitlink::WriteOutcome written = co_await unitlink::write(
            bindings, address, options.community, encoded.bindings, !options.noReset);
        // Taken from the write's outcome rather than from --no-reset, so the result shows what the
        // write reported.
        resetSent[index] = written.reset;
        const QString why = refusal(written, options.community);
        co_return UnitOutcome{why.isEmpty(), why};
    });

    const QList<UnitOutcome>& outcomes = runner.outcomes();
    // A failed unit's text is its error; an ok one's text tells whether the reset was sent.
    auto result = [&](qsizetype i) {
        if (!outcomes[i].ok)
            return outcomes[i].error;
        return resetSent[i] ? QStringLiteral("written, restarting")
                            : QStringLiteral("written, not reset");
    };
    if (options.json) {
        QJsonArray all;
        for (qsizetype i = 0; i < units->size(); ++i) {
            QJsonObject unit{
                {QStringLiteral("address"), units->at(i)},
                {QStringLiteral("ok"), outcomes[i].ok},
                {outcomes[i].ok ? QStringLiteral("result") : QStringLiteral("error"), result(i)}};
            all.append(unit);
        }
        output::json(all);
    } else {
        for (qsizetype i = 0; i < units->size(); ++i) {
            // Plain text lists only the units that were written.
            if (outcomes[i].ok)
                output::line(units->at(i) + QStringLiteral(": ") + result(i));
        }
    }
    co_return runner.finish();
}
