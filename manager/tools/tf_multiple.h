#pragma once

#include "manager/platform/sequencescope.h"
#include "manager/snmp/pendingrequests.h"
#include "manager/snmp/setbindings.h"
#include "manager/snmp/tsnmpplus.h"

#include <QDialog>

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QCheckBox;
namespace Ui {
class Tf_multiple;
}
namespace vtx {
class Dialogs;
}

// "Multiple configuration": writes one set of variables (or only a reset) to every unit of its
// device list, one unit after the other, logs a result line per unit and then optionally
// resets them all. The callers fill it (summary, devices, variables, reset box) and run it
// modally; it owns its SNMP component, open while it is shown.
class Tf_multiple : public QDialog {
    Q_OBJECT

public:
    static constexpr int kAnswerWaitMs = 10000;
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

    // Filled by the callers before the window is shown.
    void clearSummary();
    void addSummary(const QString& line);
    void clearDevices();
    void addDevice(const QString& line);
    void setVariables(const QList<SetBinding>& variables) { m_variables = variables; }
    void setResetOnly(bool on) { m_resetOnly = on; }
    bool resetOnly() const { return m_resetOnly; }
    QCheckBox& resetBox() const;

    // Runs the window modally through `dialogs`; when `outer` ends (the main window closes)
    // the window closes and its sequence stops.
    int run(vtx::SequenceWaits& outer);
    // Whether the apply sequence is under way.
    bool applying() const { return m_applying; }

    QStringList summary() const;
    QStringList devices() const;
    QStringList resultLog() const;

    // The unit address of a device line: the text before its first blank or tab.
    static QString unitAddress(const QString& line);

    TSnmpPlus SnmpSet;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QCoro::Task<> B_ApplyClick();
    // Writes, waits, resets; false when the window was closed meanwhile.
    [[nodiscard]] QCoro::Task<bool> applyPhases(vtx::SequenceWaits& waits);
    [[nodiscard]] QCoro::Task<bool> writePhase(vtx::SequenceWaits& waits);
    [[nodiscard]] QCoro::Task<bool> resetPhase(vtx::SequenceWaits& waits);
    void b_cancelClick();
    void SnmpSetRecv(int RequestID, int SnmpError, const QString& from, quint16 port);
    void log(const QString& line);
    void send(const QString& address, int requestId, const QList<SetBinding>& list);

    std::unique_ptr<Ui::Tf_multiple> ui;
    RequestBindings& m_bindings;
    vtx::Dialogs& m_dialogs;
    Context m_context;
    QList<SetBinding> m_variables;
    bool m_resetOnly = false;
    bool m_applying = false;

    // The unit being served: its reply is accepted from its address only.
    PendingRequests m_pending;
    bool m_answeredWithoutError = false;
    bool m_answeredWithError = false;
    vtx::Wakeup m_replyArrived;
    // The waits of the apply sequence; ended when the window closes.
    std::unique_ptr<vtx::SequenceWaits> m_waits;
    QMetaObject::Connection m_outerEnded;
    // Keeps the apply sequence; ending it ends m_waits.
    vtx::SequenceScope m_sequences;
};
