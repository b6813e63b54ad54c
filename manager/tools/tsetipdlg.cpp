/*
 * Collects a unit's MAC address and the address, mask and gateway it is to take, in eighteen short
 * edits. When a field is full, typing moves the focus on to the next one. Each show greys the mask
 * and gateway edits and presets three address octets from the workstation; any click on those
 * edits lifts the grey. OK turns the fields into a record through SetIpRecord::fromFields and then
 * either keeps the record and accepts, or shows the error and leaves the window open.
 */
#include "manager/tools/tsetipdlg.h"

#include "manager/mib/unitmacprefix.h"
#include "manager/platform/dialogs.h"
#include "ui_tsetipdlg.h"

#include <QEvent>
#include <QLineEdit>

TSetIpDlg::TSetIpDlg(vtx::Dialogs& dialogs, std::function<QString()> workstationAddress,
                     QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TSetIpDlg>()), m_dialogs(dialogs),
      m_workstationAddress(std::move(workstationAddress)) {
    ui->setupUi(this);
    const std::array<QLineEdit*, 6> mac{ui->EditMac1, ui->EditMac2, ui->EditMac3,
                                        ui->EditMac4, ui->EditMac5, ui->EditMac6};
    for (size_t i = 0; i < mac.size(); ++i) {
        // The first kUnitMacPrefix.size() edits show the prefix bytes as two upper-case hex
        // digits, and the rest show "00". For example, a byte of 10 reads "0A".
        mac[i]->setText(i < kUnitMacPrefix.size()
                            ? QStringLiteral("%1").arg(kUnitMacPrefix[i], 2, 16, QLatin1Char('0')).toUpper()
                            : QStringLiteral("00"));
        // The lambda captures its own edit, so one handler serves all six fields and knows which
        // field was typed in.
        connect(mac[i], &QLineEdit::textEdited, this, [this, edit = mac[i]] { EditMac1Change(edit); });
    }
    // These are the four address, four mask and four gateway octet edits, which share the
    // three-character advance.
    for (QLineEdit* edit : {ui->EditIp1, ui->EditIp2, ui->EditIp3, ui->EditIp4, ui->EditSub1,
                            ui->EditSub2, ui->EditSub3, ui->EditSub4, ui->EditRouter1,
                            ui->EditRouter2, ui->EditRouter3, ui->EditRouter4})
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { EditIp1Change(edit); });
    // Only the mask and gateway edits are watched, so a press on any of them lifts the grey on all
    // eight.
    for (QLineEdit* edit : {ui->EditSub1, ui->EditSub2, ui->EditSub3, ui->EditSub4,
                            ui->EditRouter1, ui->EditRouter2, ui->EditRouter3, ui->EditRouter4})
        edit->installEventFilter(this);
    connect(ui->OKBtn, &QPushButton::clicked, this, &TSetIpDlg::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TSetIpDlg::~TSetIpDlg() = default;

SetIpFields TSetIpDlg::fields() const {
    // The field groups are MAC, address, mask and gateway, each listed left to right as the edits
    // are laid out.
    return SetIpFields{
        {ui->EditMac1->text(), ui->EditMac2->text(), ui->EditMac3->text(), ui->EditMac4->text(),
         ui->EditMac5->text(), ui->EditMac6->text()},
        {ui->EditIp1->text(), ui->EditIp2->text(), ui->EditIp3->text(), ui->EditIp4->text()},
        {ui->EditSub1->text(), ui->EditSub2->text(), ui->EditSub3->text(), ui->EditSub4->text()},
        {ui->EditRouter1->text(), ui->EditRouter2->text(), ui->EditRouter3->text(),
         ui->EditRouter4->text()}};
}

bool TSetIpDlg::maskAndGatewayGrey() const {
    // Only EditSub1 is tested. setMaskAndGatewayBase always colours all eight edits together, so
    // one of them tells the state of all.
    return ui->EditSub1->palette().color(QPalette::Base) == palette().color(QPalette::Button);
}

void TSetIpDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Unlike a filter on spontaneous shows, this runs on every show, including a restore from
    // minimized. Each show therefore re-greys the edits and rewrites the first three octets.
    FormShow();
}

bool TSetIpDlg::eventFilter(QObject* watched, QEvent* event) {
    // The press is seen before the edit handles it. The base result is returned, so the press
    // still reaches the edit and places the cursor.
    if (event->type() == QEvent::MouseButtonPress)
        EditSub1Click();
    return QDialog::eventFilter(watched, event);
}

void TSetIpDlg::setMaskAndGatewayBase(const QColor& color) {
    for (QLineEdit* edit : {ui->EditSub1, ui->EditSub2, ui->EditSub3, ui->EditSub4,
                            ui->EditRouter1, ui->EditRouter2, ui->EditRouter3, ui->EditRouter4}) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, color);
        edit->setPalette(palette);
    }
}

void TSetIpDlg::FormShow() {
    // Grey is only a cue that mask and gateway usually stay as they are; they are sent anyway.
    setMaskAndGatewayBase(palette().color(QPalette::Button));
    const QStringList octets = m_workstationAddress().split(QLatin1Char('.'));
    if (octets.size() == 4) {
        ui->EditIp1->setText(octets[0]);
        ui->EditIp2->setText(octets[1]);
        ui->EditIp3->setText(octets[2]);
    }
    ui->OKBtn->setFocus();
}

void TSetIpDlg::EditSub1Click() {
    setMaskAndGatewayBase(palette().color(QPalette::Base));
}

void TSetIpDlg::EditMac1Change(QLineEdit* edit) {
    // The advance fires after two characters, which is a full hex byte.
    if (edit->hasFocus() && edit->text().size() > 1)
        focusNextChild();
}

// Both follow typing only (textEdited): the presets written when the window shows move nothing.
void TSetIpDlg::EditIp1Change(QLineEdit* edit) {
    // The advance fires after three characters, for example "192". Shorter octets such as "10"
    // need a manual move to the next field.
    if (edit->text().size() > 2)
        focusNextChild();
}

void TSetIpDlg::OKBtnClick() {
    // fromFields returns either an error text or the record bytes.
    const auto record = SetIpRecord::fromFields(fields());
    if (const QString* message = std::get_if<QString>(&record)) {
        m_dialogs.error(*message);
        return;
    }
    // The record is replaced only on success, so a rejected OK leaves the record from the previous
    // OK in place.
    m_record = std::get<QByteArray>(record);
    accept();
}
