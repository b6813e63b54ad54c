#pragma once

#include "manager/session/operationgate.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class LocateUnit;
class QWidget;
class SetIpByMac;
class TSetIpDlg;
class TSnmpPlus;
class WindowState;
namespace Ui {
class TMainSnmpManagerForm;
}
namespace vtx {
class Dialogs;
class SequenceWaits;
}

// The main window's tools that work on unit addresses: Set IP by MAC (speed button `b_SetIP`,
// "Tools" menu item `SetIP1`) and Locate Device (speed button `b_Locate`, "Tools" menu item
// `LocateDevice1`). Made with the main window; everything in the context must outlive it.
class AddressTools {
public:
    struct Context {
        vtx::Dialogs& dialogs;
        OperationGate& gate;
        const WindowState& windowState;
        // The main window: the tools' windows are its children.
        QWidget& window;
        const Ui::TMainSnmpManagerForm& main;
        // The window's discovery component, with the running request identifier.
        TSnmpPlus& SnmpPlus1;
        std::function<int()> nextRequestId;
        // Local discovery inside the running operation; false when its waits were ended.
        std::function<QCoro::Task<bool>(vtx::SequenceWaits&)> discover;
        // What Locate Device uses of the unit list (see LocateUnit::Context).
        std::function<bool(const QString&)> isListed;
        std::function<void(const QString&)> selectListed;
        std::function<void(const QString&)> identify;
    };

    explicit AddressTools(Context context);
    ~AddressTools();

    TSetIpDlg& setIpDialog() { return *m_setIpDialog; }
    SetIpByMac& setIp() { return *m_setIp; }
    LocateUnit& locate() { return *m_locate; }

private:
    Context m_context;
    std::unique_ptr<TSetIpDlg> m_setIpDialog;
    std::unique_ptr<SetIpByMac> m_setIp;
    std::unique_ptr<LocateUnit> m_locate;
};
