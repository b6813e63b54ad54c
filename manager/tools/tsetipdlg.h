#pragma once

#include "manager/tools/core/setiprecord.h"

#include <QByteArray>
#include <QDialog>

#include <functional>
#include <memory>

class QLineEdit;
namespace vtx {
class Dialogs;
}
namespace Ui {
class TSetIpDlg;
}

// "Set IP ": the MAC address of a unit and the address, mask and gateway it is to take. Made
// once with the main window: every field keeps what was typed until it is typed again.
class TSetIpDlg : public QDialog {
    Q_OBJECT

public:
    // `workstationAddress` gives the workstation's own address (dotted) each time the window
    // shows; its first three octets preset the address.
    TSetIpDlg(vtx::Dialogs& dialogs, std::function<QString()> workstationAddress,
              QWidget* parent = nullptr);
    ~TSetIpDlg() override;

    SetIpFields fields() const;
    // The record of the last OK.
    const QByteArray& record() const { return m_record; }
    // Whether the mask and gateway edits show their grey cue.
    bool maskAndGatewayGrey() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void EditSub1Click();
    void EditMac1Change(QLineEdit* edit);
    void EditIp1Change(QLineEdit* edit);
    void OKBtnClick();
    void setMaskAndGatewayBase(const QColor& color);

    std::unique_ptr<Ui::TSetIpDlg> ui;
    vtx::Dialogs& m_dialogs;
    std::function<QString()> m_workstationAddress;
    QByteArray m_record;
};
