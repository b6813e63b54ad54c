#pragma once

#include "manager/session/operationgate.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>

class TMainSnmpManagerForm;
class Tf_multiple;
class UnitApply;
class UnitCommands;
class AccessRights;
class ComponentChannel;
class UnitSets;
namespace vtx {
class Dialogs;
}

// The main window's writes to units, assembled: Apply, the unit commands, the access rights
// and the multiple-configuration window, with the set component's bookkeeping. Wires the
// buttons of these concerns. Made after the window's other classes, which it uses; every
// sequence runs as an operation of the window's gate.
class UnitWrites : public QObject {
    Q_OBJECT

public:
    UnitWrites(TMainSnmpManagerForm& window, vtx::Dialogs& dialogs);
    ~UnitWrites() override;

    UnitApply& apply() { return *m_apply; }
    UnitCommands& commands() { return *m_commands; }
    AccessRights& accessRights() { return *m_access; }
    UnitSets& sets() { return *m_sets; }
    Tf_multiple& multiple() { return *m_multiple; }
    // The channel of SnmpPlusSet, for other writes to units (restoring backups).
    ComponentChannel& setChannel() { return *m_setChannel; }
    OperationGate& gate();
    // Reads the unit of the unit grid's current row again, as a step of `run`.
    [[nodiscard]] QCoro::Task<bool> rereadInFront(OperationGate::Run& run);

private:
    void wireButtons();

    TMainSnmpManagerForm& m_window;
    std::unique_ptr<ComponentChannel> m_setChannel;
    std::unique_ptr<UnitSets> m_sets;
    std::unique_ptr<Tf_multiple> m_multiple;
    std::unique_ptr<UnitApply> m_apply;
    std::unique_ptr<UnitCommands> m_commands;
    std::unique_ptr<AccessRights> m_access;
};
