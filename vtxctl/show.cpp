// vtxctl show: each unit read as the window reads it when it is selected, and every parameter
// the window shows, as `name = value` with the window's texts.
#include "vtxctl/commands.h"

#include "manager/session/parametertext.h"
#include "manager/snmp/requestbindings.h"
#include "vtxctl/options.h"
#include "vtxctl/output.h"
#include "vtxctl/unitlink.h"
#include "vtxctl/unitrunner.h"

#include <QJsonArray>
#include <QJsonObject>

QCoro::Task<int> runShow(const Options& options) {
    QString why;
    // Every word must name units, and at least one unit is needed.
    const std::optional<QStringList> units = someUnits(options.words, QStringLiteral("show"), &why);
    if (!units) {
        output::error(why);
        co_return kBadUsage;
    }
    RequestBindings bindings;
    // One list per unit, filled by that unit's task at its own index.
    QList<QList<parametertext::Shown>> shown(units->size());
    UnitRunner runner(*units, options.parallel, QStringLiteral("show"));
    co_await runner.run([&](int index, const QString& address) -> QCoro::Task<UnitOutcome> {
        const unitlink::ReadOutcome read =
            co_await unitlink::read(bindings, address, options.community);
        if (!read.error.isEmpty())
            co_return UnitOutcome{false, read.error};
        // The read snapshot becomes name and text pairs, as the window would show them.
        shown[index] = parametertext::shownParameters(read.snapshot);
        co_return UnitOutcome{true, {}};
    });

    const QList<UnitOutcome>& outcomes = runner.outcomes();
    if (options.json) {
        QJsonArray all;
        for (qsizetype i = 0; i < units->size(); ++i) {
            QJsonObject unit{{QStringLiteral("address"), units->at(i)},
                             {QStringLiteral("ok"), outcomes[i].ok}};
            if (outcomes[i].ok) {
                QJsonArray parameters;
                // Each parameter carries its name, its shown text and its control name; the
                // control name is built from Latin-1 bytes of the given length.
                for (const parametertext::Shown& p : shown[i])
                    parameters.append(QJsonObject{
                        {QStringLiteral("name"), p.name},
                        {QStringLiteral("value"), p.text},
                        {QStringLiteral("control"),
                         QString::fromLatin1(p.control.data(), qsizetype(p.control.size()))}});
                unit.insert(QStringLiteral("parameters"), parameters);
            } else {
                // A failed unit carries an error instead of parameters.
                unit.insert(QStringLiteral("error"), outcomes[i].error);
            }
            all.append(unit);
        }
        output::json(all);
    } else {
        // With more than one unit, each unit's lines get an `[address]` header and a blank line
        // between units. A single unit prints only its lines.
        const bool headed = units->size() > 1;
        for (qsizetype i = 0; i < units->size(); ++i) {
            // Failed units print nothing here.
            if (!outcomes[i].ok)
                continue;
            if (headed)
                output::line(QStringLiteral("[%1]").arg(units->at(i)));
            for (const parametertext::Shown& p : shown[i])
                output::line(p.name + QStringLiteral(" = ") + p.text);
            // The blank line depends only on the position, not on whether the later units were
            // read.
            if (headed && i + 1 < units->size())
                output::line({});
        }
    }
    co_return runner.finish();
}
