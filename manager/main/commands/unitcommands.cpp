/*
 * Carries out a unit command button. One run holds the operation gate as a Command and asks the
 * row's confirmation. It then either writes to the current unit, waits and rereads it, or builds a
 * multiple-configuration job for the selected units. The table row drives every step. Nothing is
 * sent if the gate refuses, if the answer is not OK, or if the run has ended meanwhile.
 */
#include "manager/main/commands/unitcommands.h"

#include "manager/main/applying/unitapply.h"
#include "manager/mib/mib.h"
#include "manager/platform/dialogs.h"
#include "manager/session/unitsets.h"
#include "manager/tools/tf_multiple.h"
#include "manager/views/mainview.h"

#include <QDialog>

namespace {

QString text(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

} // namespace

UnitCommands::UnitCommands(UnitWriteContext context, QObject* parent)
    : QObject(parent), m_c(std::move(context)) {}

QCoro::Task<> UnitCommands::run(UnitCommand::Id id) {
    const UnitCommand& command = commands::command(id);
    // An empty optional means the gate refuses a command now, for example during a read. The click
    // is then dropped without any dialog.
    std::optional<OperationGate::Run> run = m_c.gate.begin(OperationGate::Operation::Command);
    if (!run)
        co_return;
    if (!command.confirmation.empty()) {
        const vtx::Answer answer =
            co_await m_c.dialogs.ask(run->waits(), command.confirmationKind, {},
                                     text(command.confirmation), vtx::MessageButtons::OkCancel);
        if (answer != vtx::Answer::Ok)
            co_return;
    }
    // The run may have been ended while the dialog was open, so this is checked before anything is
    // written.
    if (run->ended())
        co_return;
    if (m_c.multipleMode())
        co_await handOff(*run, command);
    else
        co_await toUnit(*run, command);
}

QCoro::Task<> UnitCommands::toUnit(OperationGate::Run& run, const UnitCommand& command) {
    vtx::SequenceWaits& waits = run.waits();
    // The writes are not awaited here. Each later sleep returns false once the run has ended, and
    // the command stops at that point.
    m_c.sets.SendSingleSet(UnitSets::kCommandCategory, mib::oidOf(command.object), qint64(1));
    if (!command.secondObject.empty()) {
        // Only the defaults rows have a second object, written kBetweenWritesMs (500 ms) after the
        // first.
        const bool going = co_await waits.sleep(commands::kBetweenWritesMs);
        if (!going)
            co_return;
        m_c.sets.SendSingleSet(UnitSets::kCommandCategory, mib::oidOf(command.secondObject),
                               qint64(1));
    }

    switch (command.wait) {
    case UnitCommand::Wait::None:
        co_return;
    case UnitCommand::Wait::Reset:
        if (m_c.view.main.Resetprogressbar1->isChecked()) {
            // The window lives only as long as this scope, so it closes when the sleep finishes or
            // the run ends.
            const std::unique_ptr<QDialog> window =
                m_c.dialogs.openWait(text(command.waitText), command.waitTickMs);
            const bool going = co_await waits.sleep(vtx::waitWindowSpanMs(command.waitTickMs));
            if (!going)
                co_return;
        } else {
            co_await m_c.dialogs.tell(waits, vtx::MessageKind::Information,
                                      UnitApply::tryingToResetText());
            const bool going = co_await waits.sleep(commands::kAfterResetNoticeMs);
            if (!going)
                co_return;
        }
        break;
    case UnitCommand::Wait::ShadowCode: {
        const std::unique_ptr<QDialog> window =
            m_c.dialogs.openWait(text(command.waitText), command.waitTickMs);
        const bool going = co_await waits.sleep(vtx::waitWindowSpanMs(command.waitTickMs));
        if (!going)
            co_return;
        break;
    }
    }
    // Reached only after a completed wait, so the new read starts once the unit has had time to
    // act.
    co_await m_c.rereadInFront(run);
}

QCoro::Task<> UnitCommands::handOff(OperationGate::Run& run, const UnitCommand& command) {
    // LastFirst puts the last selected line first; the test expects C before A.
    const QStringList devices =
        selectedDeviceLines(*m_c.view.units.lbHosts, DeviceOrder::LastFirst);
    if (devices.isEmpty()) {
        co_await m_c.dialogs.tell(run.waits(), vtx::MessageKind::Information,
                                  UnitApply::selectDevicesText());
        co_return;
    }
    MultipleJob job;
    job.summary = {text(command.title)};
    job.devices = devices;
    // A resetOnly command writes no variable, so the job only resets the units.
    if (!command.resetOnly)
        job.variables = {SetBinding::integerValue(mib::oidOf(command.object), 1)};
    job.resetOnly = command.resetOnly;
    // Sets whether the job's reset box starts checked; this comes from the row.
    job.resetUnits = command.resetBoxChecked;
    co_await m_c.multiple.run(run.waits(), std::move(job));
}
