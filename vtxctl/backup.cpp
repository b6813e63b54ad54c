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

#include <mutex>

namespace {

// Files written at the same time: a sync each, which the disk serves together.
constexpr int kSavers = 16;

// What a save on a worker thread hands back. The worker fills it and posts the wake-up while
// it holds the lock, so the unit's sequence, which looks under the lock, finds either nothing
// or all of it, and the worker touches nothing of the sequence's after that.
struct SaveOutcome {
    std::mutex lock;
    bool saved = false;
    QString refused;

    bool done() {
        const std::lock_guard<std::mutex> hold(lock);
        return saved;
    }
};

} // namespace

QCoro::Task<int> runBackup(const Options& options) {
    QString why;
    const std::optional<QStringList> units =
        someUnits(options.words, QStringLiteral("backup"), &why);
    if (!units) {
        output::error(why);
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
        SaveOutcome saving;
        vtx::SequenceWaits waits;
        vtx::Wakeup savedWakeup;
        savers.start([&saving, &savedWakeup, b = *made.backup, path] {
            QString why = backup::saveBackup(b, path);
            const std::lock_guard<std::mutex> hold(saving.lock);
            saving.refused = std::move(why);
            saving.saved = true;
            QMetaObject::invokeMethod(
                &savedWakeup, [&savedWakeup] { savedWakeup.wake(); }, Qt::QueuedConnection);
        });
        while (!saving.done())
            (void)co_await waits.sleep(1000, savedWakeup);
        if (!saving.refused.isEmpty())
            co_return UnitOutcome{false, saving.refused};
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
