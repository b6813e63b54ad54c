#pragma once

#include "manager/session/operationgate.h"
#include "manager/tools/firmwarehandoff.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QWidget;
class SetIpByMac;
class TCreatelf;
class TSendsMessage;
class TSetIpDlg;
class TSnmpPlus;
class WindowState;
namespace Ui {
class TMainSnmpManagerForm;
}

// The installer's tools of the main window in one place: the firmware hand-off ("Mode" menu
// item `firmware`), the Send Message window (speed button `rx_sendIP`), Create File List
// ("File" menu item `CreateFileList`) and Set IP by MAC (speed button `b_SetIP`, "Tools" menu
// item `SetIP1`). Made with the main window; the forms must outlive it.
class InstallerTools {
public:
    struct Context {
        vtx::Dialogs& dialogs;
        // The main window: the tools' windows are its children.
        QWidget& window;
        const Ui::TMainSnmpManagerForm& main;
        // Whether the window is in the multiple configuration mode.
        std::function<bool()> multipleMode;
        // What Set IP by MAC uses of the window: the gate, the mode, the discovery component
        // with the running request identifier, and local discovery inside an operation.
        OperationGate& gate;
        const WindowState& windowState;
        TSnmpPlus& SnmpPlus1;
        std::function<int()> nextRequestId;
        std::function<QCoro::Task<bool>(vtx::SequenceWaits&)> discover;
    };

    explicit InstallerTools(Context context, FirmwareHandOff::Names names = {});
    ~InstallerTools();

    FirmwareHandOff& handOff() { return *m_handOff; }
    TSendsMessage& sendsMessage() { return *m_sendsMessage; }
    TCreatelf& createFileList() { return *m_createFileList; }
    TSetIpDlg& setIpDialog() { return *m_setIpDialog; }
    SetIpByMac& setIp() { return *m_setIp; }

    // The send list as the window shows it now.
    QStringList sendList() const;

    void rx_sendIPClick();
    void CreateFileListClick();

private:
    Context m_context;
    // The windows go before the hand-off, whose waits they may await.
    std::unique_ptr<FirmwareHandOff> m_handOff;
    std::unique_ptr<TSendsMessage> m_sendsMessage;
    std::unique_ptr<TCreatelf> m_createFileList;
    std::unique_ptr<TSetIpDlg> m_setIpDialog;
    std::unique_ptr<SetIpByMac> m_setIp;
};
