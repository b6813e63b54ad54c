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
    // The Apply of "Change Installer password" with the new password as typed (empty too): the
    // caller refuses an empty one or sends it to the unit.
    using InstallerPasswordSender = std::function<void(const QString& password)>;

    explicit Tf_access(InstallerPasswordSender applyInstallerPassword, QWidget* parent = nullptr);
    ~Tf_access() override;

    static QString emptyPasswordText();

    int chosenLevel = int(mib::AccessLevel::User);
    QString password;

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
    InstallerPasswordSender m_applyInstallerPassword;
};
