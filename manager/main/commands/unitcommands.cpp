#include "manager/main/commands/unitcommands.h"

#include "manager/main/applying/unitapply.h"
#include "manager/main/applying/unitsets.h"
#include "manager/views/mainview.h"
#include "manager/mib/mib.h"
#include "manager/platform/dialogs.h"
#include "manager/tools/tf_multiple.h"

#include <QCheckBox>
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
    std::optional<OperationGate::Run> run = m_c.gate.begin(OperationGate::Operation::Command);
    if (!run)
        co_return;
    if (!command.confirmation.empty() &&
        m_c.dialogs.message(command.confirmationKind, {}, text(command.confirmation),
                            vtx::MessageButtons::OkCancel) != vtx::Answer::Ok)
        co_return;
    if (run->ended())
        co_return;
    if (m_c.multipleMode())
        handOff(*run, command);
    else
        co_await toUnit(*run, command);
}

QCoro::Task<> UnitCommands::toUnit(OperationGate::Run& run, const UnitCommand& command) {
    m_c.sets.SendSingleSet(UnitSets::kCommandCategory, mib::oidOf(command.object), qint64(1));
    if (!command.secondObject.empty()) {
        const bool going = co_await run.waits().sleep(commands::kBetweenWritesMs);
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
            const std::unique_ptr<QDialog> window =
                m_c.dialogs.openWait(text(command.waitText), command.waitTickMs);
            const bool going =
                co_await run.waits().sleep(vtx::waitWindowSpanMs(command.waitTickMs));
            if (!going)
                co_return;
        } else {
            m_c.dialogs.information(UnitApply::tryingToResetText());
            const bool going = co_await run.waits().sleep(commands::kAfterResetNoticeMs);
            if (!going)
                co_return;
        }
        break;
    case UnitCommand::Wait::ShadowCode: {
        const std::unique_ptr<QDialog> window =
            m_c.dialogs.openWait(text(command.waitText), command.waitTickMs);
        const bool going = co_await run.waits().sleep(vtx::waitWindowSpanMs(command.waitTickMs));
        if (!going)
            co_return;
        break;
    }
    }
    co_await m_c.rereadInFront(run);
}

void UnitCommands::handOff(OperationGate::Run& run, const UnitCommand& command) {
    const QStringList devices =
        selectedDeviceLines(*m_c.view.units.lbHosts, DeviceOrder::LastFirst);
    if (devices.isEmpty()) {
        m_c.dialogs.information(UnitApply::selectDevicesText());
        return;
    }
    Tf_multiple& window = m_c.multiple;
    window.setVariables(command.resetOnly ? QList<SetBinding>{}
                                          : QList<SetBinding>{SetBinding::integerValue(
                                                mib::oidOf(command.object), 1)});
    window.clearSummary();
    window.addSummary(text(command.title));
    window.clearDevices();
    for (const QString& line : devices)
        window.addDevice(line);
    window.setResetOnly(command.resetOnly);
    window.resetBox().setChecked(command.resetBoxChecked);
    window.resetBox().setEnabled(false);
    window.run(run.waits());
    window.resetBox().setEnabled(true);
}
