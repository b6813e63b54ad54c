#pragma once

#include "manager/main/applying/unitwritecontext.h"
#include "manager/session/operationgate.h"
#include "manager/session/unitsets.h"

#include <QObject>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class Tf_access;

// The access-rights button: switches the unit to the level picked in Tf_access with its
// password (unit configuration) or hands that write to the multiple-configuration window; the
// dialog's own button changes the installer password while the dialog stays open.
class AccessRights : public QObject {
    Q_OBJECT

public:
    static constexpr int kAfterSetMs = 300;
    // How long a switch or a password change waits for the unit's answer at most.
    static constexpr int kAnswerWaitMs = 3000;

    // What is said when the unit does not take a switch ("%1" the level chosen) or the new
    // installer password.
    static QString refusedText(); // %2: the error status
    static QString noAnswerText();
    static QString unchangedText();       // %2: the level the unit still grants
    static QString passwordRefusedText(); // %1: the error status
    static QString passwordNoAnswerText();

    // Every reference of `context` must outlive this object.
    explicit AccessRights(UnitWriteContext context, QObject* parent = nullptr);
    ~AccessRights() override;

    void b_accessClick() { m_c.gate.start(b_accessClickTask()); }
    [[nodiscard]] QCoro::Task<> b_accessClickTask();

    // Made on first use and kept; nullptr before.
    Tf_access* dialog() const { return m_dialog.get(); }
    // Frees the dialog (the main window closes).
    void freeDialog();

private:
    Tf_access& ensureDialog();
    // The dialog's "Change Installer password" Apply, while b_accessClick awaits the dialog.
    [[nodiscard]] QCoro::Task<> installerPassword(QString password);
    // The answer to the set of the configuration category just sent, once it came or
    // kAnswerWaitMs passed; nullopt when the waits ended.
    [[nodiscard]] QCoro::Task<std::optional<UnitSets::Answer>> setAnswer(vtx::SequenceWaits& waits);
    [[nodiscard]] QCoro::Task<> handOff(OperationGate::Run& run, int level, QString password);

    UnitWriteContext m_c;
    std::unique_ptr<Tf_access> m_dialog;
    // The waits of the running b_accessClick while its dialog is open.
    vtx::SequenceWaits* m_dialogWaits = nullptr;
};
