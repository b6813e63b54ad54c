#pragma once

#include "manager/mib/unitidentity.h"
#include "manager/session/multipleserving.h"
#include "manager/session/operationgate.h"
#include "manager/session/readsequence.h"
#include "manager/session/unitbackupread.h"

#include <QObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>

class UnitChannel;
class WindowState;
namespace vtx {
class Dialogs;
}

// File -> "Back up unit configuration…" and "Restore unit configuration…": the current unit
// in unit configuration, the selected units in multiple configuration. Each unit is read
// afresh; a backup goes to its own file (one chosen file for the current unit; "<address>.vtxbak"
// in the chosen file's folder for several), a restore reads that file, plans it for the unit
// as read now and sends it as Apply does, with the reset. The outcome of every unit is one
// line of the result log, shown when the run ends.
class UnitBackups : public QObject {
    Q_OBJECT

public:
    struct Unit {
        QString address;
        mib::UnitKind kind = mib::UnitKind::AccessPoint;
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
    };

    static QString backupCaption();
    static QString restoreCaption();
    static QString noUnitText();

    explicit UnitBackups(Context context, QObject* parent = nullptr);

    void BackupClick();
    void RestoreClick();

    // The lines of the last run's result log.
    const QStringList& resultLog() const { return m_log; }

    // The steps, as operations of their own; `path` is the chosen file.
    [[nodiscard]] QCoro::Task<> backUp(OperationGate::Run& run, QList<Unit> units, QString path);
    [[nodiscard]] QCoro::Task<> restore(OperationGate::Run& run, QList<Unit> units, QString path);

private:
    [[nodiscard]] QCoro::Task<> backupTask();
    [[nodiscard]] QCoro::Task<> restoreTask();
    // The file of `unit` in a run over `units` when `path` was chosen.
    static QString fileFor(const QList<Unit>& units, const Unit& unit, const QString& path);
    [[nodiscard]] QCoro::Task<> showLog(vtx::SequenceWaits& waits, const QString& caption);
    void log(const QString& line) { m_log << line; }

    Context m_c;
    backup::UnitReader m_reader;
    MultipleServing m_serving;
    QStringList m_log;
};
