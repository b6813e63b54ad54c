#pragma once

#include "manager/main/applying/unitwritecontext.h"
#include "manager/main/commands/commandtable.h"
#include "manager/session/operationgate.h"

#include <QObject>

#include <qcoro/qcorotask.h>

// The unit command buttons: in unit configuration the command goes to the current unit,
// followed by its wait and a new read; in multiple configuration it is handed to the
// multiple-configuration window for every selected unit.
class UnitCommands : public QObject {
    Q_OBJECT

public:
    // Every reference of `context` must outlive this object.
    explicit UnitCommands(UnitWriteContext context, QObject* parent = nullptr);

    void ButtonDefaultClick() { runTask(UnitCommand::Id::FullDefaults); }
    void ButtonPartialDefClick() { runTask(UnitCommand::Id::PartialDefaults); }
    void ButtonResetClick() { runTask(UnitCommand::Id::Reset); }
    void ButtonResetCountersClick() { runTask(UnitCommand::Id::ResetCounters); }
    void ButtonRunClick() { runTask(UnitCommand::Id::RunNonActive); }

    [[nodiscard]] QCoro::Task<> run(UnitCommand::Id id);

private:
    void runTask(UnitCommand::Id id) { m_c.gate.start(run(id)); }
    [[nodiscard]] QCoro::Task<> toUnit(OperationGate::Run& run, const UnitCommand& command);
    [[nodiscard]] QCoro::Task<> handOff(OperationGate::Run& run, const UnitCommand& command);

    UnitWriteContext m_c;
};
