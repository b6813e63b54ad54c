#pragma once

#include "manager/session/operationgate.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

class TSetIpDlg;
class TSnmpPlus;
class WindowState;
namespace vtx {
class Dialogs;
class SequenceWaits;
}

// Set IP by MAC: the user types a unit's MAC address and the address, mask and gateway it is to
// take (TSetIpDlg); one SetRequest carrying them goes to the broadcast address with the write
// community "writers", and after the wait window's two seconds a local discovery lists the unit
// at its new address. No answer is awaited: the unit with that MAC takes the record, every other
// unit ignores it.
class SetIpByMac : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 kAgentPort = 161;

    struct Context {
        vtx::Dialogs& dialogs;
        OperationGate& gate;
        const WindowState& windowState;
        // The main window's component, shared with discovery (its answers go there).
        TSnmpPlus& SnmpPlus1;
        // The main window's running request identifier, incremented by each call.
        std::function<int()> nextRequestId;
        // Local discovery inside the running operation; false when its waits were ended.
        std::function<QCoro::Task<bool>(vtx::SequenceWaits&)> discover;
    };

    // Every reference must outlive this object.
    SetIpByMac(Context context, TSetIpDlg& dialog, QObject* parent = nullptr);

    // b_SetIP and the menu item (when b_SetIP is enabled): only in unit configuration.
    void SpeedButton8Click();
    [[nodiscard]] QCoro::Task<> run();

private:
    void sendRecord();

    Context m_c;
    TSetIpDlg& m_dialog;
};
