/*
 * Runs one Apply press as an operation of the gate. It refuses when multiple configuration has no
 * devices selected, or when no unit is loaded otherwise. It then checks the community and
 * preferred-AP edits and collects the marked changes. Finally it either writes them to the current
 * unit or passes them, with the selected devices, to the multiple-configuration window. After each
 * awaited dialog or wait the run may have been ended by another operation or the closing, so the
 * code checks run->ended() and touches nothing more. Change marks and sent categories are cleared
 * only at the end of a completed single-unit write.
 */
#include "manager/main/applying/unitapply.h"

#include "manager/mib/mib.h"
#include "manager/platform/dialogs.h"
#include "manager/session/parametertext.h"
#include "manager/session/unitsession.h"
#include "manager/session/unitsets.h"
#include "manager/tools/tf_multiple.h"
#include "manager/views/mainview.h"

#include <QDialog>
#include <QLineEdit>
#include <QListView>

using vtx::MessageKind;

QString UnitApply::selectDevicesText() {
    return QStringLiteral("Please select the required devices");
}
QString UnitApply::sameCommunityText() {
    return parametertext::sameCommunityText();
}
QString UnitApply::preferredApText() {
    return parametertext::preferredApText();
}
QString UnitApply::snmpErrorText() {
    return QStringLiteral("An SNMP error was reported by target device");
}
QString UnitApply::noAcknowledgmentText() {
    return QStringLiteral("SNMP: Did not receive acknowledgment.\n\rThis often occurs when "
                          "configuring parameters of a device over the WLAN.");
}
QString UnitApply::tryingToResetText() {
    return QStringLiteral("Trying to reset unit");
}
QString UnitApply::resettingText() {
    return QStringLiteral("Resetting unit to activate recent changes");
}

UnitApply::UnitApply(UnitWriteContext context, QObject* parent)
    : QObject(parent), m_c(std::move(context)), m_collector(m_c.controls) {}

void UnitApply::setApplyEnabled(bool on) {
    m_c.view.main.ButtonApply->setEnabled(on);
}

QCoro::Task<> UnitApply::ButtonApplyClickTask() {
    // An empty run means the gate did not admit this Apply; the press then does nothing at all.
    std::optional<OperationGate::Run> run = m_c.gate.begin(OperationGate::Operation::Apply);
    if (!run)
        co_return;
    vtx::SequenceWaits& waits = run->waits();
    const bool multiple = m_c.multipleMode();
    // LastFirst: with rows 1 and 3 selected the list holds row 3's line, then row 1's.
    const QStringList devices =
        selectedDeviceLines(*m_c.view.units.lbHosts, DeviceOrder::LastFirst);
    const QString& address = m_c.unit.address();
    const bool noUnit = address.isEmpty() || address == QLatin1String("None");
    // In multiple mode only the device selection decides; in single mode only whether an address
    // is loaded, where an empty one and the text "None" both count as none.
    if (multiple ? devices.isEmpty() : noUnit) {
        m_c.dialogs.beep(vtx::BeepKind::Error);
        if (multiple)
            co_await m_c.dialogs.tell(waits, MessageKind::Information, selectDevicesText());
        // The message is awaited only in multiple mode, so in single mode the run is still alive
        // here.
        if (!run->ended())
            m_c.reevaluateCountersTimer();
        co_return;
    }

    m_c.stopCountersTimer();
    setApplyEnabled(false);
    // The sent and reply counts start again at zero for this Apply.
    m_c.sets.clearCounters();
    // A refused input leaves Apply off and the counters stopped until the next change.
    const QString refused = refusedInput();
    if (!refused.isEmpty()) {
        co_await m_c.dialogs.tell(waits, MessageKind::Warning, refused);
        co_return;
    }

    // The collection carries the bindings in the apply table's order, the summary, any stop with
    // its message and whether the IP-stack question must be asked.
    const ApplyChanges collected = m_collector.collect(m_c.marked, multiple);
    if (collected.asksIpStack) {
        // The IP-stack question comes before the stop check, so a collection that both asks and
        // stops is asked about first.
        const bool agreed = co_await m_c.dialogs.confirmIn(waits, ApplyChanges::ipStackQuestion());
        if (run->ended())
            co_return;
        if (!agreed) {
            // Every edit is discarded: the unit is read again.
            if (!multiple)
                co_await m_c.rereadInFront(*run);
            co_return;
        }
    }
    if (collected.stop != ApplyChanges::Stop::None) {
        co_await m_c.dialogs.tell(waits, MessageKind::Error, collected.message);
        co_return;
    }
    // Nothing to write: the counters timer is re-evaluated, but Apply stays disabled.
    if (collected.bindings.isEmpty()) {
        m_c.reevaluateCountersTimer();
        co_return;
    }
    if (multiple)
        co_await handOff(*run, devices, collected);
    else
        co_await applyToUnit(*run, collected.bindings);
}

QString UnitApply::refusedInput() const {
    const QString read = m_c.view.snmp.EditReadCommunity->text();
    const QString write = m_c.view.snmp.EditWriteCommunity->text();
    QList<ChangedControl> changed;
    if (m_c.marked("EditReadCommunity"))
        changed << ChangedControl{"EditReadCommunity", ControlValue::ofText(read)};
    if (m_c.marked("EditWriteCommunity"))
        changed << ChangedControl{"EditWriteCommunity", ControlValue::ofText(write)};
    if (m_c.marked("EditPreferred"))
        changed << ChangedControl{"EditPreferred",
                                  ControlValue::ofText(m_c.view.wlan.EditPreferred->text())};
    return parametertext::refusedInput(changed, read, write, m_c.unit.community());
}

// With no answer from configure the Apply ends silently, with Apply disabled and the counters
// timer stopped.
QCoro::Task<> UnitApply::applyToUnit(OperationGate::Run& run, QList<SetBinding> bindings) {
    vtx::SequenceWaits& waits = run.waits();
    const std::optional<UnitSets::Answer> answer = co_await m_c.sets.configure(waits, bindings);
    if (!answer)
        co_return;
    // The outcome of this set comes from its own reply.
    if (answer->snmpError != 0) {
        // An SNMP error is reported but does not end the sequence: the acknowledgment check and
        // the reset still follow.
        co_await m_c.dialogs.tell(waits, MessageKind::Error, snmpErrorText());
        if (run.ended())
            co_return;
    }
    if (m_c.sets.unacknowledged()) {
        // The marks stay: Apply again repeats the same set.
        co_await m_c.dialogs.tell(waits, MessageKind::Information, noAcknowledgmentText());
        if (run.ended())
            co_return;
        // Apply is enabled again so the same marked changes can be sent once more.
        setApplyEnabled(true);
        m_c.reevaluateCountersTimer();
        co_return;
    }

    m_c.dialogs.beep();
    // The reset goes out whether or not the progress box is checked; the box only chooses between
    // a timed wait window with a reread and a single message.
    m_c.sets.resetUnit();
    if (m_c.view.main.Resetprogressbar1->isChecked()) {
        {
            // The wait window lives only in this inner block, so it is destroyed before the reread
            // starts, and also on the early return.
            const std::unique_ptr<QDialog> window =
                m_c.dialogs.openWait(resettingText(), kResetTickMs);
            // False when the run was ended during the wait.
            const bool waited = co_await waits.sleep(vtx::waitWindowSpanMs(kResetTickMs));
            if (!waited)
                co_return;
        }
        const bool reread = co_await m_c.rereadInFront(run);
        if (!reread)
            co_return;
    } else {
        co_await m_c.dialogs.tell(waits, MessageKind::Information, tryingToResetText());
        if (run.ended())
            co_return;
    }
    // Clearing marks and categories together leaves nothing unacknowledged for the next Apply.
    m_c.clearChangeMarks();
    m_c.sets.clearCategories();
    m_c.reevaluateCountersTimer();
}

QCoro::Task<> UnitApply::handOff(OperationGate::Run& run, QStringList devices,
                                 ApplyChanges collected) {
    // The change marks stay after the hand-off; only the counters timer is re-evaluated once the
    // window is done.
    MultipleJob job;
    job.summary = collected.summary;
    job.devices = devices;
    job.variables = collected.bindings;
    co_await m_c.multiple.run(run.waits(), std::move(job));
    if (run.ended())
        co_return;
    m_c.reevaluateCountersTimer();
}
