#include "manager/files/unitbackups.h"

#include "manager/platform/dialogs.h"
#include "manager/session/unitbackupfile.h"
#include "manager/session/windowstate.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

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

UnitBackups::UnitBackups(Context context, QObject* parent)
    : QObject(parent), m_c(std::move(context)), m_reader(m_c.channels, m_c.requestCounter),
      m_serving(m_c.setChannel) {}

void UnitBackups::BackupClick() {
    m_c.gate.start(backupTask());
}

void UnitBackups::RestoreClick() {
    m_c.gate.start(restoreTask());
}

QString UnitBackups::fileFor(const QList<Unit>& units, const Unit& unit, const QString& path) {
    if (units.size() == 1)
        return path;
    return QFileInfo(path).dir().filePath(backup::fileNameFor(unit.address));
}

QCoro::Task<> UnitBackups::backupTask() {
    const QList<Unit> units = m_c.units();
    std::optional<OperationGate::Run> run = m_c.gate.begin(OperationGate::Operation::Read);
    if (!run)
        co_return;
    if (units.isEmpty()) {
        m_c.dialogs.beep(vtx::BeepKind::Error);
        co_await m_c.dialogs.tell(run->waits(), vtx::MessageKind::Information, noUnitText());
        co_return;
    }
    vtx::FileDialogRequest request;
    request.mode = vtx::FileDialogRequest::Save;
    request.filter = filter();
    request.defaultSuffix = QLatin1String(backup::kFileSuffix);
    if (units.size() == 1) {
        request.title = backupCaption();
    } else {
        // One file name stands for its folder: every unit gets its own file there.
        request.title = backupCaption() + QStringLiteral(": any file name in the folder for "
                                                         "the backups (each unit goes to its "
                                                         "address.vtxbak)");
        request.overwritePrompt = false;
    }
    const QString path = co_await m_c.dialogs.chooseFile(run->waits(), request);
    if (path.isEmpty() || run->ended())
        co_return;
    co_await backUp(*run, units, path);
}

QCoro::Task<> UnitBackups::backUp(OperationGate::Run& run, QList<Unit> units, QString path) {
    m_log.clear();
    const QString community = m_c.community();
    for (const Unit& unit : std::as_const(units)) {
        const backup::ReadOutcome read =
            co_await m_reader.read(run.waits(), unit.address, community, unit.kind);
        if (read.ended)
            co_return;
        if (!read.backup) {
            log(read.error);
            continue;
        }
        const QString file = fileFor(units, unit, path);
        const QString error = backup::saveBackup(*read.backup, file);
        log(error.isEmpty() ? QStringLiteral("%1 - Saved to %2").arg(unit.address, file)
                            : QStringLiteral("%1 - %2").arg(unit.address, error));
    }
    co_await showLog(run.waits(), backupCaption());
}

QCoro::Task<> UnitBackups::restoreTask() {
    const QList<Unit> units = m_c.units();
    const OperationGate::Operation operation = m_c.window.multipleConfiguration()
                                                   ? OperationGate::Operation::MultipleConfiguration
                                                   : OperationGate::Operation::Apply;
    std::optional<OperationGate::Run> run = m_c.gate.begin(operation);
    if (!run)
        co_return;
    if (units.isEmpty()) {
        m_c.dialogs.beep(vtx::BeepKind::Error);
        co_await m_c.dialogs.tell(run->waits(), vtx::MessageKind::Information, noUnitText());
        co_return;
    }
    vtx::FileDialogRequest request;
    request.mode = vtx::FileDialogRequest::Open;
    request.filter = filter();
    request.defaultSuffix = QLatin1String(backup::kFileSuffix);
    request.mustExist = true;
    request.title = units.size() == 1
                        ? restoreCaption()
                        : restoreCaption() + QStringLiteral(": any backup in the folder of the "
                                                            "backups (each unit from its "
                                                            "address.vtxbak)");
    const QString path = co_await m_c.dialogs.chooseFile(run->waits(), request);
    if (path.isEmpty() || run->ended())
        co_return;
    const QString question =
        units.size() == 1
            ? QStringLiteral("Restore the configuration of %1 from %2? The unit restarts "
                             "afterwards.")
                  .arg(units.first().address, path)
            : QStringLiteral("Restore the configuration of %1 units from their backups in %2? "
                             "The units restart afterwards.")
                  .arg(units.size())
                  .arg(QFileInfo(path).absolutePath());
    const bool confirmed = co_await m_c.dialogs.confirmIn(run->waits(), question);
    if (!confirmed || run->ended())
        co_return;
    co_await restore(*run, units, path);
}

QCoro::Task<> UnitBackups::restore(OperationGate::Run& run, QList<Unit> units, QString path) {
    m_log.clear();
    const QString community = m_c.community();
    bool reset = false;
    for (const Unit& unit : std::as_const(units)) {
        const QString file = fileFor(units, unit, path);
        const backup::Parsed loaded = backup::loadBackup(file);
        if (!loaded.backup) {
            log(QStringLiteral("%1 - %2").arg(unit.address, loaded.error));
            continue;
        }
        const backup::ReadOutcome read =
            co_await m_reader.read(run.waits(), unit.address, community, unit.kind);
        if (read.ended)
            co_return;
        if (!read.backup) {
            log(read.error);
            continue;
        }
        const backup::RestoreTarget target = m_reader.target(community);
        // A folder of backups is matched by address: the unit there now must be the one saved.
        if (units.size() > 1 && target.mac != loaded.backup->mac) {
            log(QStringLiteral("%1 - %2 is the backup of another unit (MAC %3, the unit has %4); "
                               "not restored")
                    .arg(unit.address, file, loaded.backup->mac, target.mac));
            continue;
        }
        const backup::RestorePlan plan = backup::planRestore(*loaded.backup, target);
        for (const QString& line : plan.report())
            log(QStringLiteral("%1 - %2").arg(unit.address, line));
        const backup::SendOutcome sent =
            co_await backup::sendPlan(m_serving, run.waits(), unit.address, community, plan);
        if (sent.ended)
            co_return;
        for (const QString& line : sent.refused)
            log(QStringLiteral("%1 - %2").arg(unit.address, line));
        log(MultipleServing::resultLine(unit.address, sent.outcome, false));
        if (sent.outcome == MultipleServing::Outcome::Success) {
            log(MultipleServing::resettingLine(unit.address));
            reset = true;
        }
    }
    co_await showLog(run.waits(), restoreCaption());
    if (reset && !run.ended() && m_c.window.unitConfiguration() && m_c.afterReset) {
        const bool going = co_await m_c.afterReset(run);
        Q_UNUSED(going);
    }
}

QCoro::Task<> UnitBackups::showLog(vtx::SequenceWaits& waits, const QString& caption) {
    co_await m_c.dialogs.ask(waits, vtx::MessageKind::Information, caption,
                             m_log.join(QLatin1Char('\n')), vtx::MessageButtons::Ok);
}
