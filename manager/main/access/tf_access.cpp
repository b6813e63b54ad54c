/*
 * Runs the access-rights dialog. On each programmatic show, it clears both password fields and
 * preselects the radio button matching chosenLevel. The password-change group is shown only for
 * the installer and technician levels. The radio buttons are kept mutually exclusive by their
 * click handlers. OK (Button1) stores the typed password and the checked level and accepts,
 * Button2 rejects, and Button3 passes the new installer password to the callback given at
 * construction without closing the dialog.
 */
#include "manager/main/access/tf_access.h"

#include "ui_tf_access.h"

#include <QShowEvent>

Tf_access::Tf_access(InstallerPasswordSender applyInstallerPassword, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Tf_access>()),
      m_applyInstallerPassword(std::move(applyInstallerPassword)) {
    ui->setupUi(this);
    connect(ui->r_user, &QAbstractButton::clicked, this, &Tf_access::r_userClick);
    connect(ui->r_installer, &QAbstractButton::clicked, this, &Tf_access::r_installerClick);
    connect(ui->r_tech, &QAbstractButton::clicked, this, &Tf_access::r_techClick);
    connect(ui->Button1, &QAbstractButton::clicked, this, &Tf_access::Button1Click);
    connect(ui->Button2, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(ui->Button3, &QAbstractButton::clicked, this, &Tf_access::Button3Click);
}

Tf_access::~Tf_access() = default;

QString Tf_access::emptyPasswordText() {
    return QStringLiteral("Empty string is not allowed");
}

void Tf_access::showEvent(QShowEvent* event) {
    // Only shows caused by the program reset the form, such as show() or exec(). A show from the
    // window system, for example restoring a minimized dialog, keeps what the user typed.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void Tf_access::FormShow() {
    // An exclusive radio button cannot be unchecked on its own.
    for (QAbstractButton* r : {ui->r_user, ui->r_installer, ui->r_tech}) {
        // Turning exclusivity off for a moment is what lets setChecked(false) clear the button.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    password.clear();
    ui->e_psw->clear();
    ui->e_newpsw->clear();
    // A chosenLevel outside the three known levels leaves every radio button unchecked, and the
    // label and change group keep their previous state.
    switch (chosenLevel) {
    case int(mib::AccessLevel::User):
        ui->StaticTextAccess->setText(QStringLiteral("User"));
        ui->r_user->setChecked(true);
        // The fixed-size layout shortens the dialog, so the hidden group leaves no gap.
        ui->g_change->setVisible(false);
        break;
    case int(mib::AccessLevel::Installer):
        ui->StaticTextAccess->setText(QStringLiteral("Installer"));
        ui->r_installer->setChecked(true);
        ui->g_change->setVisible(true);
        break;
    case int(mib::AccessLevel::Technician):
        ui->StaticTextAccess->setText(QStringLiteral("Technician"));
        ui->r_tech->setChecked(true);
        ui->g_change->setVisible(true);
        break;
    default:
        break;
    }
}

void Tf_access::r_userClick() {
    // The other two buttons are set to the opposite of the clicked one. Clicking an auto-exclusive
    // button leaves it checked, so both others end unchecked.
    ui->r_installer->setChecked(!ui->r_user->isChecked());
    ui->r_tech->setChecked(!ui->r_user->isChecked());
}

void Tf_access::r_installerClick() {
    ui->r_user->setChecked(!ui->r_installer->isChecked());
    ui->r_tech->setChecked(!ui->r_installer->isChecked());
}

void Tf_access::r_techClick() {
    ui->r_user->setChecked(!ui->r_tech->isChecked());
    ui->r_installer->setChecked(!ui->r_tech->isChecked());
}

void Tf_access::Button1Click() {
    password = ui->e_psw->text();
    // If no button is checked, chosenLevel keeps the value the caller passed in before the show.
    if (ui->r_user->isChecked())
        chosenLevel = int(mib::AccessLevel::User);
    else if (ui->r_installer->isChecked())
        chosenLevel = int(mib::AccessLevel::Installer);
    else if (ui->r_tech->isChecked())
        chosenLevel = int(mib::AccessLevel::Technician);
    accept();
}

void Tf_access::Button3Click() {
    // With no callback set, the installer Apply does nothing. The dialog stays open in both cases.
    if (m_applyInstallerPassword)
        m_applyInstallerPassword(ui->e_newpsw->text());
}
