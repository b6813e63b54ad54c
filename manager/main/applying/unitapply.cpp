#include "manager/main/applying/unitapply.h"

#include "manager/main/applying/unitsets.h"
#include "manager/session/unitsession.h"
#include "manager/views/mainview.h"
#include "manager/mib/mib.h"
#include "manager/platform/dialogs.h"
#include "manager/tools/tf_multiple.h"

#include <QDialog>
#include <QLineEdit>
#include <QListView>

QString UnitApply::selectDevicesText() {
    return QStringLiteral("Please select the required devices");
}
QString UnitApply::sameCommunityText() {
    return QStringLiteral("Can not assign write community same as read community");
}
QString UnitApply::preferredApText() {
    return QStringLiteral("Invalid preferred AP MAC address");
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
    : QObject(parent), m_c(std::move(context)), m_controls(m_c.view),
      m_collector(m_controls, m_c.dialogs) {}

void UnitApply::setApplyEnabled(bool on) {
    m_c.view.main.ButtonApply->setEnabled(on);
}

QCoro::Task<> UnitApply::ButtonApplyClickTask() {
    std::optional<OperationGate::Run> run = m_c.gate.begin(OperationGate::Operation::Apply);
    if (!run)
        co_return;
    const bool multiple = m_c.multipleMode();
    const QStringList devices =
        selectedDeviceLines(*m_c.view.units.lbHosts, DeviceOrder::LastFirst);
    const QString& address = m_c.unit.address();
    const bool noUnit = address.isEmpty() || address == QLatin1String("None");
    if (multiple ? devices.isEmpty() : noUnit) {
        m_c.dialogs.beep(vtx::BeepKind::Error);
        if (multiple)
            m_c.dialogs.information(selectDevicesText());
        m_c.reevaluateCountersTimer();
        co_return;
    }

    m_c.stopCountersTimer();
    setApplyEnabled(false);
    m_c.sets.clearCounters();
    if (multiple) {
        m_c.multiple.clearDevices();
        m_c.multiple.clearSummary();
        for (const QString& line : devices)
            m_c.multiple.addDevice(line);
    }
    // A refused check leaves Apply off and the counters stopped until the next change.
    if (!checkInputs())
        co_return;

    const ApplyCollector::Result collected = m_collector.collect(m_c.marked, multiple);
    if (collected.outcome == ApplyCollector::Outcome::Cancelled) {
        // Every edit is discarded: the unit is read again.
        if (!multiple)
            co_await m_c.rereadInFront(*run);
        co_return;
    }
    if (collected.outcome != ApplyCollector::Outcome::Collected)
        co_return;
    if (collected.bindings.isEmpty()) {
        m_c.reevaluateCountersTimer();
        co_return;
    }
    if (multiple)
        handOff(*run, collected);
    else
        co_await applyToUnit(*run, collected.bindings);
}

bool UnitApply::checkInputs() {
    if (m_c.marked("EditReadCommunity") || m_c.marked("EditWriteCommunity")) {
        const QString read = m_c.view.snmp.EditReadCommunity->text();
        if (read == m_c.view.snmp.EditWriteCommunity->text() || read == m_c.unit.community()) {
            m_c.dialogs.warning(sameCommunityText());
            return false;
        }
    }
    if (m_c.marked("EditPreferred")) {
        QString digits = m_c.view.wlan.EditPreferred->text();
        digits.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
        if (digits.size() != 12) {
            m_c.dialogs.warning(preferredApText());
            return false;
        }
    }
    return true;
}

QCoro::Task<> UnitApply::applyToUnit(OperationGate::Run& run, const QList<SetBinding>& bindings) {
    m_c.sets.sendBindings(UnitSets::kConfigurationCategory, bindings);
    const bool going =
        co_await run.waits().sleep(kWaitPerBindingMs * int(bindings.size()) + kWaitBaseMs);
    if (!going)
        co_return;
    if (m_c.sets.takeLastError() != 0)
        m_c.dialogs.error(snmpErrorText());
    if (m_c.sets.unacknowledged()) {
        // The marks stay: Apply again repeats the same set.
        m_c.dialogs.information(noAcknowledgmentText());
        setApplyEnabled(true);
        m_c.reevaluateCountersTimer();
        co_return;
    }

    m_c.dialogs.beep();
    m_c.sets.SendSingleSet(UnitSets::kCommandCategory, mib::oidOf("sysReset"), qint64(1));
    const bool progressBar = m_c.view.main.Resetprogressbar1->isChecked();
    if (progressBar) {
        const std::unique_ptr<QDialog> window = m_c.dialogs.openWait(resettingText(), kResetTickMs);
        const bool waited = co_await run.waits().sleep(vtx::waitWindowSpanMs(kResetTickMs));
        if (!waited)
            co_return;
    } else {
        m_c.dialogs.information(tryingToResetText());
    }
    if (progressBar) {
        const bool reread = co_await m_c.rereadInFront(run);
        if (!reread)
            co_return;
    }
    m_c.clearChangeMarks();
    m_c.sets.clearCategories();
    m_c.reevaluateCountersTimer();
}

void UnitApply::handOff(OperationGate::Run& run, const ApplyCollector::Result& collected) {
    for (const QString& line : collected.summary)
        m_c.multiple.addSummary(line);
    m_c.multiple.setVariables(collected.bindings);
    m_c.multiple.run(run.waits());
    if (run.ended())
        return;
    m_c.reevaluateCountersTimer();
}
