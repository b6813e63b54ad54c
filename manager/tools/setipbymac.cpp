/*
 * Runs Set IP by MAC as a SetIp operation of the gate, and only in unit configuration. After the
 * dialog is accepted, one SetRequest goes to the broadcast address. A wait window stays up for its
 * span, and then local discovery runs inside the same run.
 */
#include "manager/tools/setipbymac.h"

#include "manager/platform/dialogs.h"
#include "manager/session/windowstate.h"
#include "manager/snmp/requestbindings.h"
#include "manager/snmp/tsnmpplus.h"
#include "manager/tools/tsetipdlg.h"

#include <memory>

namespace {
const QString kBroadcast = QStringLiteral("255.255.255.255");
}

SetIpByMac::SetIpByMac(Context context, TSetIpDlg& dialog, QObject* parent)
    : QObject(parent), m_c(std::move(context)), m_dialog(dialog) {}

void SetIpByMac::SpeedButton8Click() {
    m_c.gate.start(run());
}

QCoro::Task<> SetIpByMac::run() {
    if (!m_c.windowState.unitConfiguration())
        co_return;
    std::optional<OperationGate::Run> run = m_c.gate.begin(OperationGate::Operation::SetIp);
    if (!run)
        co_return;
    const int result = co_await m_c.dialogs.openModal(run->waits(), m_dialog);
    // A cancel, or a run ended while the dialog was open, sends nothing.
    if (result != QDialog::Accepted || run->ended())
        co_return;
    sendRecord();
    // The wait window is held until the coroutine returns, so it stays up through the sleep and
    // the discovery.
    const std::unique_ptr<QDialog> wait = m_c.dialogs.openWait(QString(), 0);
    const bool going = co_await run->waits().sleep(vtx::waitWindowSpanMs(0));
    if (!going)
        co_return;
    const bool discovered = co_await m_c.discover(run->waits());
    Q_UNUSED(discovered);
}

void SetIpByMac::sendRecord() {
    RequestBindings bindings;
    // The whole record goes as one octet-string binding, at index 0.
    bindings.SetRequestOid(QString::fromLatin1(SetIpRecord::kOid), 0);
    bindings.SetOctets(0, SNMP_TYPE_OCTETS, m_dialog.record());
    // Each send takes a new identifier, because nextRequestId increments the window's counter.
    m_c.SnmpPlus1.SetRequest(kBroadcast, kAgentPort, QString::fromLatin1(SetIpRecord::kCommunity),
                             m_c.nextRequestId(), 1, bindings.ObjectID(), bindings.ObjectValue(),
                             bindings.ObjectType());
}
