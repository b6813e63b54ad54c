#pragma once

#include "manager/platform/sequencescope.h"
#include "manager/session/multiplejob.h"
#include "manager/session/multipleserving.h"
#include "manager/session/unitchannel.h"
#include "manager/snmp/tsnmpplus.h"

#include <QDialog>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
namespace Ui {
class Tf_multiple;
}
namespace vtx {
class Dialogs;
}

// "Multiple configuration": writes one set of variables (or only a reset) to every unit of its
// device list, one unit after the other, logs a result line per unit and then optionally
// resets them all. A job may serve each unit its own way instead (a backup, a restore); its
// lines go to the same log. The window shows and collects; the session serves each unit. It owns
// its SNMP component, open while it is shown.
class Tf_multiple : public QDialog {
    Q_OBJECT

public:
    static constexpr int kAnswerWaitMs = MultipleServing::kAnswerWaitMs;
    static constexpr int kBeforeResetMs = 500;
    static constexpr int kResetTickMs = 400;
    static constexpr int kResetPauseMs = 1500;

    // What the window needs of the main window.
    struct Context {
        std::function<QString()> community;     // the community in use
        std::function<bool()> resetProgressBar; // "Reset progress bar" is checked
        std::function<void()> clearMainChanges; // clear the change marks, disable Apply
        std::function<void(bool)> setMainApply; // enable or disable the main Apply button
    };

    Tf_multiple(RequestBindings& bindings, vtx::Dialogs& dialogs, Context context,
                QWidget* parent = nullptr);
    ~Tf_multiple() override;

    // Shows the window for `job` (window-modal, awaited) and returns its result when it closes.
    // When `waits` end (the main window closes) the window closes at once and its serving
    // stops.
    [[nodiscard]] QCoro::Task<int> run(vtx::SequenceWaits& waits, MultipleJob job);
    // Whether the apply sequence is under way.
    bool applying() const { return m_applying; }
    bool resetOnly() const { return m_job.resetOnly; }
    QCheckBox& resetBox() const;

    QStringList summary() const;
    QStringList devices() const;
    QStringList resultLog() const;

    // The log's last line when the window closes during a run: "%1" the units left.
    static QString notServedLine();
    static QString notResetLine();

    // The unit address of a device line: the text before its first blank or tab.
    static QString unitAddress(const QString& line) { return MultipleServing::unitAddress(line); }

    TSnmpPlus SnmpSet;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QCoro::Task<> B_ApplyClick();
    // Serves, waits, resets; false when the window was closed meanwhile.
    [[nodiscard]] QCoro::Task<bool> applyPhases(vtx::SequenceWaits& waits, MultipleJob job);
    // Serves every unit of `job`: the device lines of the units to reset, none when the window
    // was closed meanwhile.
    [[nodiscard]] QCoro::Task<std::optional<QStringList>> servePhase(vtx::SequenceWaits& waits,
                                                                     MultipleJob job);
    // Writes the job's variables to one unit; every unit written to is reset.
    [[nodiscard]] QCoro::Task<std::optional<bool>> writeUnit(vtx::SequenceWaits& waits,
                                                             QString address,
                                                             QList<SetBinding> variables,
                                                             bool runFromShadow);
    [[nodiscard]] QCoro::Task<bool> resetPhase(vtx::SequenceWaits& waits, QStringList devices);
    void b_cancelClick();
    // The units of `devices` that the phase under way has yet to serve, and the line that
    // names them when the window closes first.
    void expect(const QStringList& devices, const QString& line);
    void log(const QString& line);
    QString community() const;

    std::unique_ptr<Ui::Tf_multiple> ui;
    vtx::Dialogs& m_dialogs;
    Context m_context;
    ComponentChannel m_channel;
    MultipleServing m_serving;
    MultipleJob m_job;
    bool m_applying = false;
    QStringList m_unserved;
    QString m_unservedLine;

    // The waits of the apply sequence; ended when the window closes.
    std::unique_ptr<vtx::SequenceWaits> m_waits;
    // Keeps the apply sequence; ending it ends m_waits.
    vtx::SequenceScope m_sequences;
};
