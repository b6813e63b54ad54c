/*
 * Backs up and restores unit configurations through files. A click starts a coroutine under the
 * operation gate, which asks for a file and then serves either the current unit directly or the
 * selected units as a job of the multiple-configuration window. Each unit is read afresh through
 * m_reader; a backup saves what was read, while a restore loads the file, checks it against the
 * read unit, then plans it and sends it through m_serving. For one unit the chosen path is the
 * file; for several it only names the folder where each unit has its address-named file.
 * Single-unit runs gather their lines in m_log and show them in one message at the end, while jobs
 * hand each line to the window's log.
 */
#include "manager/files/unitbackups.h"

#include "manager/platform/dialogs.h"
#include "manager/session/unitbackupfile.h"
#include "manager/session/windowstate.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <utility>

namespace {

// The caption, a bar, then the pattern built from backup::kFileSuffix, so the filter agrees with
// the default suffix chooseFile sets.
QString filter() {
    return QStringLiteral("Unit backup|*.") + QLatin1String(backup::kFileSuffix);
}

} // namespace

QString UnitBackups::backupCaption() {
    return QStringLiteral("Back up unit configuration");
}

QString UnitBackups::restoreCaption() {
    return QStringLiteral("Restore unit configuration");
}

QString UnitBackups::noUnitText() {
    return QStringLiteral("Please select the required devices");
}

// m_reader and m_serving are built from the moved-in m_c, not from the moved-from context. This
// works because m_c is declared before them.
UnitBackups::UnitBackups(Context context, QObject* parent)
    : QObject(parent), m_c(std::move(context)), m_reader(m_c.channels, m_c.requestCounter),
      m_serving(m_c.setChannel) {}

void UnitBackups::BackupClick() {
    m_c.gate.start(backupTask());
}

void UnitBackups::RestoreClick() {
    m_c.gate.start(restoreTask());
}

QString UnitBackups::fileFor(bool oneUnit, const Unit& unit, const QString& path) {
    if (oneUnit)
        return path;
    return QFileInfo(path).dir().filePath(backup::fileNameFor(unit.address));
}

QCoro::Task<> UnitBackups::backupTask() {
    // The unit list is copied once at the start, so a selection changed during the dialogs does
    // not alter this run.
    const QList<Unit> units = m_c.units();
    const bool multiple = m_c.window.multipleConfiguration();
    // In multiple configuration the run takes the gate as that operation; otherwise a backup
    // counts as a read. When begin gives no run, the task ends without any dialog.
    std::optional<OperationGate::Run> run =
        m_c.gate.begin(multiple ? OperationGate::Operation::MultipleConfiguration
                                : OperationGate::Operation::Read);
    if (!run)
        co_return;
    vtx::FileDialogRequest request;
    request.mode = vtx::FileDialogRequest::Save;
    if (units.size() == 1) {
        request.title = backupCaption();
    } else {
        // One file name stands for its folder: every unit gets its own file there.
        request.title = backupCaption() + QStringLiteral(": any file name in the folder for "
                                                         "the backups (each unit goes to its "
                                                         "address.vtxbak)");
        // The chosen name itself is never written, so an overwrite prompt on it would mean
        // nothing.
        request.overwritePrompt = false;
    }
    const QString path = co_await chooseFile(*run, units, request);
    // An empty path means the dialog was cancelled, no unit was selected, or the run ended while
    // the dialog was open.
    if (path.isEmpty())
        co_return;
    if (multiple) {
        const int closed = co_await m_c.multiple(run->waits(), backupJob(units, path));
        Q_UNUSED(closed);
        co_return;
    }
    // units is not empty here, because chooseFile returns an empty path for an empty list.
    co_await backUp(*run, units.first(), path);
}

QCoro::Task<> UnitBackups::backUp(OperationGate::Run& run, Unit unit, QString path) {
    // m_log is shared by every single-unit run, so it is cleared before this unit's lines are
    // gathered.
    m_log.clear();
    const std::optional<bool> done =
        co_await backUpUnit(run.waits(), unit, path, m_c.community(), resultLogLine());
    // nullopt means the waits ended, and an abandoned run shows no message.
    if (!done)
        co_return;
    co_await showLog(run.waits(), backupCaption());
}

MultipleJob UnitBackups::backupJob(const QList<Unit>& units, const QString& path) {
    MultipleJob job = jobFor(
        units, path,
        [this, community = m_c.community()](vtx::SequenceWaits& waits, Unit unit, QString file,
                                            MultipleJob::LogLine log) {
            return backUpUnit(waits, std::move(unit), std::move(file), community, std::move(log));
        });
    job.summary << (units.size() == 1 ? QStringLiteral("%1 to %2").arg(backupCaption(), path)
                                      : QStringLiteral("%1 to %2 (each unit to its address.vtxbak)")
                                            .arg(backupCaption(), QFileInfo(path).absolutePath()));
    // A backup only reads the units, so this job resets none of them.
    job.resetUnits = false;
    return job;
}

QCoro::Task<std::optional<bool>> UnitBackups::backUpUnit(vtx::SequenceWaits& waits, Unit unit,
                                                         QString file, QString community,
                                                         MultipleJob::LogLine log) {
    const backup::ReadOutcome read =
        co_await m_reader.read(waits, unit.address, community, unit.kind);
    // read.ended means the run stopped during the read; nullopt tells the caller to stay silent.
    if (read.ended)
        co_return std::nullopt;
    // When nothing was read, the reader's error is the unit's only line.
    if (!read.backup) {
        log(read.error);
        co_return false;
    }
    const QString error = backup::saveBackup(*read.backup, file);
    log(error.isEmpty() ? QStringLiteral("%1 - Saved to %2").arg(unit.address, file)
                        : QStringLiteral("%1 - %2").arg(unit.address, error));
    // A backup never asks for a reset, so false is returned whether the save worked or not; only
    // the log line differs.
    co_return false;
}

QCoro::Task<> UnitBackups::restoreTask() {
    const QList<Unit> units = m_c.units();
    const bool multiple = m_c.window.multipleConfiguration();
    std::optional<OperationGate::Run> run =
        m_c.gate.begin(multiple ? OperationGate::Operation::MultipleConfiguration
                                : OperationGate::Operation::Apply);
    if (!run)
        co_return;
    vtx::FileDialogRequest request;
    request.mode = vtx::FileDialogRequest::Open;
    // A restore reads the file, so only an existing file can be chosen, even when it stands for a
    // folder of backups.
    request.mustExist = true;
    request.title = units.size() == 1
                        ? restoreCaption()
                        : restoreCaption() + QStringLiteral(": any backup in the folder of the "
                                                            "backups (each unit from its "
                                                            "address.vtxbak)");
    const QString path = co_await chooseFile(*run, units, request);
    if (path.isEmpty())
        co_return;
    // In multiple configuration the window's Apply is the go-ahead, as for any change there.
    if (multiple) {
        const int closed = co_await m_c.multiple(run->waits(), restoreJob(units, path));
        Q_UNUSED(closed);
        co_return;
    }
    // A single unit is restored only after a confirmation that names the address and the file,
    // since the unit restarts afterwards.
    const bool confirmed = co_await m_c.dialogs.confirmIn(
        run->waits(), QStringLiteral("Restore the configuration of %1 from %2? The unit "
                                     "restarts afterwards.")
                          .arg(units.first().address, path));
    // A confirmation answered after the run ended is ignored.
    if (!confirmed || run->ended())
        co_return;
    co_await restore(*run, units.first(), path);
}

QCoro::Task<> UnitBackups::restore(OperationGate::Run& run, Unit unit, QString path) {
    m_log.clear();
    const std::optional<bool> restored = co_await restoreUnit(
        run.waits(), unit, path, m_c.community(), false, true, resultLogLine());
    if (!restored)
        co_return;
    // Only a restore that succeeded adds the resetting line, after the unit's own lines.
    if (*restored)
        m_log << MultipleServing::resettingLine(unit.address);
    co_await showLog(run.waits(), restoreCaption());
    // afterReset runs only for a successful restore while the run lasts, the window is still in
    // unit configuration and a handler is set.
    if (*restored && !run.ended() && m_c.window.unitConfiguration() && m_c.afterReset) {
        const bool going = co_await m_c.afterReset(run);
        Q_UNUSED(going);
    }
}

MultipleJob UnitBackups::restoreJob(const QList<Unit>& units, const QString& path) {
    // A folder of backups is matched by address: the unit there now must be the one saved.
    const bool sameUnitOnly = units.size() > 1;
    MultipleJob job =
        jobFor(units, path,
               [this, community = m_c.community(), sameUnitOnly](
                   vtx::SequenceWaits& waits, Unit unit, QString file, MultipleJob::LogLine log) {
                   // Here reset is false: the job's resetUnits flag carries the restart instead.
                   return restoreUnit(waits, std::move(unit), std::move(file), community,
                                      sameUnitOnly, false, std::move(log));
               });
    job.summary << (units.size() == 1
                        ? QStringLiteral("%1 from %2").arg(restoreCaption(), path)
                        : QStringLiteral("%1 from the backups in %2 (each unit from its "
                                         "address.vtxbak)")
                              .arg(restoreCaption(), QFileInfo(path).absolutePath()));
    // The restored units restart to take their values; the others are left alone.
    job.resetUnits = true;
    return job;
}

MultipleJob UnitBackups::jobFor(const QList<Unit>& units, const QString& path, ServeFile serve) {
    MultipleJob job;
    // Units are looked up by address when the job serves them. For a duplicate address, insert
    // keeps the last unit.
    QHash<QString, Unit> byAddress;
    for (const Unit& unit : units) {
        job.devices << unit.line;
        byAddress.insert(unit.address, unit);
    }
    const bool oneUnit = units.size() == 1;
    // The lambda holds its own copies of the map, path and serve, so it stays usable after this
    // call returns.
    job.serveUnit = [byAddress, path, oneUnit, serve = std::move(serve)](
                        vtx::SequenceWaits& waits, QString address, MultipleJob::LogLine log) {
        const Unit unit = byAddress.value(address); // every device line is one of `units`
        return serve(waits, unit, fileFor(oneUnit, unit, path), std::move(log));
    };
    return job;
}

QCoro::Task<std::optional<bool>> UnitBackups::restoreUnit(vtx::SequenceWaits& waits, Unit unit,
                                                          QString file, QString community,
                                                          bool sameUnitOnly, bool reset,
                                                          MultipleJob::LogLine log) {
    // The file is loaded before the unit is read, so a bad file costs no network traffic.
    const backup::Parsed loaded = backup::loadBackup(file);
    if (!loaded.backup) {
        log(QStringLiteral("%1 - %2").arg(unit.address, loaded.error));
        co_return false;
    }
    const backup::ReadOutcome read =
        co_await m_reader.read(waits, unit.address, community, unit.kind);
    if (read.ended)
        co_return std::nullopt;
    if (!read.backup) {
        log(read.error);
        co_return false;
    }
    // The target comes from the read just made; its MAC is checked against the backup's MAC.
    const backup::RestoreTarget target = m_reader.target(community);
    if (sameUnitOnly && target.mac != loaded.backup->mac) {
        log(QStringLiteral("%1 - %2 is the backup of another unit (MAC %3, the unit has %4); "
                           "not restored")
                .arg(unit.address, file, loaded.backup->mac, target.mac));
        co_return false;
    }
    const backup::RestorePlan plan = backup::planRestore(*loaded.backup, target);
    // Every line of the plan is logged with the unit's address before anything is sent.
    for (const QString& line : plan.report())
        log(QStringLiteral("%1 - %2").arg(unit.address, line));
    const backup::SendOutcome sent =
        co_await backup::sendPlan(m_serving, waits, unit.address, community, plan, reset);
    if (sent.ended)
        co_return std::nullopt;
    // Example: 12 bindings with 12 refused give the single community line instead of 12 refusal
    // lines, while 11 refused are listed one by one. An empty plan is excluded, because 0 refused
    // of 0 would match.
    if (!plan.bindings.isEmpty() && sent.refused.size() == plan.bindings.size()) {
        // Not one value taken: the community, not the values, is what the unit refuses.
        log(QStringLiteral("%1 - The unit refused every value: \"%2\" may not write here; a "
                           "restore needs the unit's write community")
                .arg(unit.address, community));
    } else {
        for (const QString& line : sent.refused)
            log(QStringLiteral("%1 - %2").arg(unit.address, line));
    }
    log(MultipleServing::resultLine(unit.address, sent.outcome, false));
    // Only Success returns true, which is what makes restore add the resetting line and run
    // afterReset.
    co_return sent.outcome == MultipleServing::Outcome::Success;
}

QCoro::Task<QString> UnitBackups::chooseFile(OperationGate::Run& run, const QList<Unit>& units,
                                             vtx::FileDialogRequest request) {
    // With no unit selected, the user hears an error beep and sees an information message, and the
    // empty path makes the caller stop.
    if (units.isEmpty()) {
        m_c.dialogs.beep(vtx::BeepKind::Error);
        co_await m_c.dialogs.tell(run.waits(), vtx::MessageKind::Information, noUnitText());
        co_return QString();
    }
    request.filter = filter();
    request.defaultSuffix = QLatin1String(backup::kFileSuffix);
    const QString path = co_await m_c.dialogs.chooseFile(run.waits(), request);
    // A path chosen after the run ended is dropped, as if the dialog had been cancelled.
    co_return run.ended() ? QString() : path;
}

QCoro::Task<> UnitBackups::showLog(vtx::SequenceWaits& waits, const QString& caption) {
    // All gathered lines are shown in one message with only an OK button, one line each.
    co_await m_c.dialogs.ask(waits, vtx::MessageKind::Information, caption,
                             m_log.join(QLatin1Char('\n')), vtx::MessageButtons::Ok);
}
