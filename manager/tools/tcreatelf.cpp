/*
 * Gathers a start address (EditSub1 to 4) and an end address (EditRouter1 to 4) with a unit type,
 * then appends one site line for each address in the range to a chosen file. The focus moves on by
 * itself as octets are typed. OK checks the range first: different networks close the window
 * silently, any other refusal warns and keeps it open, and an accepted range asks for a file.
 */
#include "manager/tools/tcreatelf.h"

#include "manager/platform/dialogs.h"
#include "ui_tcreatelf.h"

#include <QShowEvent>

#include <algorithm>

TCreatelf::TCreatelf(vtx::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TCreatelf>()), m_dialogs(dialogs) {
    ui->setupUi(this);
    // This order is the order the focus moves in, ending at EditRouter4.
    m_edits = {ui->EditSub1,    ui->EditSub2,    ui->EditSub3,    ui->EditSub4,
               ui->EditRouter1, ui->EditRouter2, ui->EditRouter3, ui->EditRouter4};
    for (QLineEdit* edit : m_edits)
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditIp1Change(edit); });
    connect(ui->OKBtn, &QPushButton::clicked, this, &TCreatelf::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TCreatelf::~TCreatelf() = default;

void TCreatelf::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show the program makes, not a spontaneous one from the system, moves the focus to OK.
    if (!event->spontaneous())
        ui->OKBtn->setFocus();
}

void TCreatelf::EditIp1Change(QLineEdit* edit) {
    // The focus moves on only at the third character, so "10" stays put and "192" moves on.
    if (edit->text().size() <= 2)
        return;
    // Finishing the start address copies its first three octets into the end address, leaving only
    // the last octet to type. The focus is set after the copies, whose own change signals may have
    // moved it already.
    if (edit == ui->EditSub4) {
        ui->EditRouter1->setText(ui->EditSub1->text());
        ui->EditRouter2->setText(ui->EditSub2->text());
        ui->EditRouter3->setText(ui->EditSub3->text());
        ui->EditRouter4->setFocus();
        return;
    }
    // Every other edit hands the focus to the next edit in m_edits, and the last one hands it to
    // the type box.
    const auto it = std::find(m_edits.begin(), m_edits.end(), edit);
    if (it + 1 != m_edits.end())
        (*(it + 1))->setFocus();
    else
        ui->c_type->setFocus();
}

filelist::Octets TCreatelf::from() const {
    return {ui->EditSub1->text(), ui->EditSub2->text(), ui->EditSub3->text(), ui->EditSub4->text()};
}

filelist::Octets TCreatelf::to() const {
    return {ui->EditRouter1->text(), ui->EditRouter2->text(), ui->EditRouter3->text(),
            ui->EditRouter4->text()};
}

QString TCreatelf::chooseFile() const {
    vtx::FileDialogRequest request;
    request.mode = vtx::FileDialogRequest::Save;
    request.filter = QStringLiteral("Site File |*.ste");
    request.defaultSuffix = QStringLiteral("ste");
    // The lines are appended: choosing an existing file replaces nothing.
    request.overwritePrompt = false;
    return m_dialogs.fileDialog(request);
}

void TCreatelf::OKBtnClick() {
    // With no type selected, an empty type goes to the check.
    const QString type = ui->c_type->currentIndex() >= 0 ? ui->c_type->currentText() : QString();
    const filelist::Refusal refusal = filelist::check(from(), to(), type);
    // Different networks close the window with nothing written.
    if (refusal == filelist::Refusal::DifferentNetworks) {
        accept();
        return;
    }
    if (refusal != filelist::Refusal::None) {
        m_dialogs.warning(filelist::refusalText(refusal));
        return;
    }
    const QString path = chooseFile();
    // Cancelling the save dialog writes nothing, yet the window still closes.
    if (!path.isEmpty()) {
        const QString failure =
            filelist::appendLines(path, filelist::rangeLines(from(), to(), type));
        // A failed append is reported, and the window closes all the same.
        if (!failure.isEmpty())
            m_dialogs.error(QStringLiteral("Could not write ") + path + QStringLiteral(":\n") +
                            failure + QStringLiteral("\nThe file keeps what it held."));
    }
    accept();
}
