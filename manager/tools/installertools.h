#pragma once

#include "manager/tools/firmwarehandoff.h"

#include <memory>

class QWidget;
class TCreatelf;
class TSendsMessage;
class WindowState;
namespace Ui {
class TMainSnmpManagerForm;
}

// The installer's tools of the main window in one place: the firmware hand-off ("Mode" menu
// item `firmware`), the Send Message window (speed button `rx_sendIP`) and Create File List
// ("File" menu item `CreateFileList`). Made with the main window; the forms must outlive it.
class InstallerTools {
public:
    struct Context {
        vtx::Dialogs& dialogs;
        // The main window: the tools' windows are its children.
        QWidget& window;
        const Ui::TMainSnmpManagerForm& main;
        // The window's mode decides the send list.
        const WindowState& windowState;
    };

    explicit InstallerTools(Context context, FirmwareHandOff::Names names = {});
    ~InstallerTools();

    FirmwareHandOff& handOff() { return *m_handOff; }
    TSendsMessage& sendsMessage() { return *m_sendsMessage; }
    TCreatelf& createFileList() { return *m_createFileList; }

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
};
