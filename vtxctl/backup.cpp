// vtxctl backup: each unit read as the window reads it and kept in a backup file of its own,
// "<address>.vtxbak" in the folder given, never over another unit's file.
#include "vtxctl/commands.h"

#include "manager/session/unitbackupfile.h"
#include "manager/session/unitbackupread.h"
#include "manager/snmp/requestbindings.h"
#include "vtxctl/options.h"
#include "vtxctl/output.h"
#include "vtxctl/unitlink.h"
#include "vtxctl/unitrunner.h"

#include "manager/platform/sequencewaits.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QThreadPool>

namespace {

// Files written at the same time: a sync each, which the disk serves together.
constexpr int kSavers = 16;

} // namespace

QCoro::Task<int> runBackup(const Options& options) {
    QString why;
    const std::optional<QStringList> units = unitAddresses(options.words, &why);
    if (!units) {
        output::error(why);
        co_return kBadUsage;
    }
    if (units->isEmpty()) {
        output::error(QStringLiteral("backup needs a unit"));
        co_return kBadUsage;
    }
    const QDir dir(options.dir);
    if (!dir.exists()) {
        output::error(QStringLiteral("%1: no such folder").arg(options.dir));
        co_return kBadUsage;
    }
    RequestBindings bindings;
    QThreadPool savers;
    savers.setMaxThreadCount(kSavers);
    QStringList files(units->size());
    UnitRunner runner(*units, options.parallel, QStringLiteral("backup"));
    co_await runner.run([&](int index, const QString& address) -> QCoro::Task<UnitOutcome> {
        const unitlink::ReadOutcome read =
            co_await unitlink::read(bindings, address, options.community);
        if (!read.error.isEmpty())
            co_return UnitOutcome{false, read.error};
        const backup::ReadOutcome made =
            backup::fromSnapshot(read.snapshot, QDateTime::currentDateTimeUtc());
        if (!made.backup)
            co_return UnitOutcome{false, made.error};
        const QString path = dir.filePath(backup::fileNameFor(address));
        // The save waits for the disk (the file is synced before it replaces the old one):
        // on a worker thread, so that the other units' reads go on meanwhile.
        QString refused;
        bool saved = false;
        vtx::SequenceWaits waits;
        vtx::Wakeup savedWakeup;
        savers.start([&savedWakeup, &refused, &saved, b = *made.backup, path] {
            QString why = backup::saveBackup(b, path);
            QMetaObject::invokeMethod(
                &savedWakeup,
                [&savedWakeup, &refused, &saved, why = std::move(why)] {
                    refused = why;
                    saved = true;
                    savedWakeup.wake();
                },
                Qt::QueuedConnection);
        });
        while (!saved)
            (void)co_await waits.sleep(1000, savedWakeup);
        if (!refused.isEmpty())
            co_return UnitOutcome{false, refused};
        files[index] = path;
        co_return UnitOutcome{true, {}};
    });

    const QList<UnitOutcome>& outcomes = runner.outcomes();
    if (options.json) {
        QJsonArray all;
        for (qsizetype i = 0; i < units->size(); ++i) {
            all.append(
                QJsonObject{{QStringLiteral("address"), units->at(i)},
                            {QStringLiteral("ok"), outcomes[i].ok},
                            {outcomes[i].ok ? QStringLiteral("file") : QStringLiteral("error"),
                             outcomes[i].ok ? files[i] : outcomes[i].error}});
        }
        output::json(all);
    } else {
        for (qsizetype i = 0; i < units->size(); ++i) {
            if (outcomes[i].ok)
                output::line(units->at(i) + QStringLiteral(": ") + files[i]);
        }
    }
    co_return runner.finish();
}
