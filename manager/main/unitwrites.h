#pragma once

#include "manager/main/core/currentunit.h"
#include "manager/main/core/mainview.h"
#include "manager/main/core/operationgate.h"

#include <QObject>

#include <memory>

class TMainSnmpManagerForm;
class Tf_multiple;
class UnitApply;
class UnitCommands;
class AccessRights;
class UnitSets;
namespace vtx {
class Dialogs;
}

// The main window's writes to units, assembled: Apply, the unit commands, the access rights
// and the multiple-configuration window, with the set component's bookkeeping. Wires the
// buttons and menu items of these concerns.
//
// Until the window owns the operation gate and the current unit itself, this object keeps
// both: the current unit is copied from the window's state when an operation starts, and the
// running operation ends when the window closes.
class UnitWrites : public QObject {
    Q_OBJECT

public:
    UnitWrites(TMainSnmpManagerForm& window, Ui::TMainSnmpManagerForm& form, vtx::Dialogs& dialogs);
    ~UnitWrites() override;

    UnitApply& apply() { return *m_apply; }
    UnitCommands& commands() { return *m_commands; }
    AccessRights& accessRights() { return *m_access; }
    UnitSets& sets() { return *m_sets; }
    Tf_multiple& multiple() { return *m_multiple; }
    OperationGate& gate() { return m_gate; }

private:
    void refreshUnit();
    void reevaluateCountersTimer();
    void wireButtons();

    TMainSnmpManagerForm& m_window;
    MainView m_view;
    OperationGate m_gate;
    CurrentUnit m_unit;
    std::unique_ptr<UnitSets> m_sets;
    std::unique_ptr<Tf_multiple> m_multiple;
    std::unique_ptr<UnitApply> m_apply;
    std::unique_ptr<UnitCommands> m_commands;
    std::unique_ptr<AccessRights> m_access;
};
