#pragma once

#include "manager/mib/mibvalues.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class Tf_access;
}

// "Access rights": picks the access level to switch the unit to, with its password, and
// changes the installer password. The caller passes the unit's level in chosenLevel and reads
// chosenLevel and password back after the dialog closed with OK.
class Tf_access : public QDialog {
    Q_OBJECT

public:
    // Sends the new installer password to the unit (the caller's single set).
    using InstallerPasswordSender = std::function<void(const QString& password)>;

    explicit Tf_access(InstallerPasswordSender sendInstallerPassword, QWidget* parent = nullptr);
    ~Tf_access() override;

    static QString emptyPasswordText();

    int chosenLevel = int(mib::AccessLevel::User);
    QString password;

    // Set by the caller: how "Empty string is not allowed" is shown.
    std::function<void(const QString&)> showInformation;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void r_userClick();
    void r_installerClick();
    void r_techClick();
    void Button1Click();
    void Button3Click();

    std::unique_ptr<Ui::Tf_access> ui;
    InstallerPasswordSender m_sendInstallerPassword;
};
