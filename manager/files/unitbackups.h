#pragma once

#include "manager/mib/unitidentity.h"
#include "manager/session/multiplejob.h"
#include "manager/session/multipleserving.h"
#include "manager/session/operationgate.h"
#include "manager/session/readsequence.h"
#include "manager/session/unitbackupread.h"

#include <QObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class UnitChannel;
class WindowState;
namespace vtx {
class Dialogs;
struct FileDialogRequest;
} // namespace vtx

// File -> "Back up unit configuration…" and "Restore unit configuration…": the current unit
// in unit configuration, the selected units in multiple configuration. Each unit is read
// afresh; a backup goes to its own file (one chosen file for the current unit; "<address>.vtxbak"
// in the chosen file's folder for several), a restore reads that file, plans it for the unit
// as read now and sends it as Apply does, with the reset. The current unit's outcome is shown
// in a message when it is done; the selected units run in the multiple-configuration window,
// a line of its log per unit.
class UnitBackups : public QObject {
    Q_OBJECT

public:
    struct Unit {
        QString address;
        mib::UnitKind kind = mib::UnitKind::AccessPoint;
        QString line; // its line of the unit list (multiple configuration)
    };
    // What the window lends. Every reference must outlive this object.
    struct Context {
        vtx::Dialogs& dialogs;
        OperationGate& gate;
        const WindowState& window;
        ReadChannels channels; // the window's read channels
        quint32& requestCounter;
        UnitChannel& setChannel; // the window's write channel
        // The current unit (mode 0) or the selected units (mode 1); none selected: empty.
        std::function<QList<Unit>()> units;
        std::function<QString()> community; // the community in use
        // After a restore of the current unit was taken and the unit reset: what Apply does
        // then (the wait window, a new read). False when the operation ended meanwhile.
        std::function<QCoro::Task<bool>(OperationGate::Run&)> afterReset;
        // Runs a job in the multiple-configuration window until the window closes.
        std::function<QCoro::Task<int>(vtx::SequenceWaits&, MultipleJob)> multiple;
    };

    static QString backupCaption();
    static QString restoreCaption();
    static QString noUnitText();

    explicit UnitBackups(Context context, QObject* parent = nullptr);

    void BackupClick();
    void RestoreClick();

    // The lines of the current unit's last result message.
    const QStringList& resultLog() const { return m_log; }

private:
    [[nodiscard]] QCoro::Task<> backupTask();
    [[nodiscard]] QCoro::Task<> restoreTask();
    // The current unit, with the message of its outcome; `path` is the chosen file.
    [[nodiscard]] QCoro::Task<> backUp(OperationGate::Run& run, Unit unit, QString path);
    [[nodiscard]] QCoro::Task<> restore(OperationGate::Run& run, Unit unit, QString path);
    // The selected units as a job of the multiple-configuration window.
    MultipleJob backupJob(const QList<Unit>& units, const QString& path);
    MultipleJob restoreJob(const QList<Unit>& units, const QString& path);
    // Serves one unit with its file, as backUpUnit and restoreUnit do.
    using ServeFile = std::function<QCoro::Task<std::optional<bool>>(
        vtx::SequenceWaits&, Unit unit, QString file, MultipleJob::LogLine log)>;
    // The job of `units` whose every unit `serve` gets with its file (for `path`).
    static MultipleJob jobFor(const QList<Unit>& units, const QString& path, ServeFile serve);
    // One unit and its lines in `log`: none when the waits ended, else whether the unit is to
    // be reset. A restore with `sameUnitOnly` refuses the backup of another MAC; `reset`
    // resets the unit once it took the values.
    [[nodiscard]] QCoro::Task<std::optional<bool>> backUpUnit(vtx::SequenceWaits& waits, Unit unit,
                                                              QString file, QString community,
                                                              MultipleJob::LogLine log);
    [[nodiscard]] QCoro::Task<std::optional<bool>> restoreUnit(vtx::SequenceWaits& waits, Unit unit,
                                                               QString file, QString community,
                                                               bool sameUnitOnly, bool reset,
                                                               MultipleJob::LogLine log);
    // The backup file `request` asks the user for, with the backups' filter and suffix; empty
    // when cancelled or the run ended. With no unit it says so and asks nothing.
    [[nodiscard]] QCoro::Task<QString> chooseFile(OperationGate::Run& run, const QList<Unit>& units,
                                                  vtx::FileDialogRequest request);
    // The file of `unit` when `path` was chosen for one unit or for several.
    static QString fileFor(bool oneUnit, const Unit& unit, const QString& path);
    [[nodiscard]] QCoro::Task<> showLog(vtx::SequenceWaits& waits, const QString& caption);
    MultipleJob::LogLine resultLogLine() {
        return [this](const QString& line) { m_log << line; };
    }

    Context m_c;
    backup::UnitReader m_reader;
    MultipleServing m_serving;
    QStringList m_log;
};
