/*
 * Fills its list from the hand-off's send list each time the program shows the window, then hands
 * either the selected lines or every line to the hand-off as a coroutine that the hand-off keeps.
 * While that coroutine runs, the three buttons are disabled and every close request is ignored.
 * When it ends, the window re-enables its buttons and accepts, but only if the window still
 * exists.
 */
#include "manager/tools/tsendsmessage.h"

#include "manager/tools/firmwarehandoff.h"
#include "ui_tsendsmessage.h"

#include <QFontDatabase>
#include <QPointer>
#include <QShowEvent>

TSendsMessage::TSendsMessage(FirmwareHandOff& handOff, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TSendsMessage>()), m_handOff(handOff) {
    ui->setupUi(this);
    // The lines are padded into columns.
    ui->lb_sndaddr->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(ui->b_sendaddr, &QPushButton::clicked, this, &TSendsMessage::b_sendaddrClick);
    connect(ui->b_sendall, &QPushButton::clicked, this, &TSendsMessage::b_sendallClick);
    connect(ui->b_cancel, &QPushButton::clicked, this, &TSendsMessage::b_cancelClick);
}

TSendsMessage::~TSendsMessage() = default;

QStringList TSendsMessage::lines() const {
    QStringList result;
    for (int row = 0; row < ui->lb_sndaddr->count(); ++row)
        result << ui->lb_sndaddr->item(row)->text();
    return result;
}

void TSendsMessage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore from minimized.
    // Refilling only on shows made by the program keeps the user's selection in those cases.
    if (!event->spontaneous())
        FormShow();
}

void TSendsMessage::FormShow() {
    ui->b_sendaddr->setText(QStringLiteral("Send"));
    ui->b_sendall->setText(QStringLiteral("Send All"));
    ui->lb_sndaddr->clear();
    ui->lb_sndaddr->addItems(m_handOff.sendList());
    // The title counts the lines just loaded. For example, three lines give "Send 3  devices".
    setWindowTitle(QStringLiteral("Send ") + QString::number(ui->lb_sndaddr->count()) +
                   QStringLiteral("  devices"));
}

void TSendsMessage::b_sendaddrClick() {
    QStringList selected;
    for (int row = 0; row < ui->lb_sndaddr->count(); ++row) {
        if (ui->lb_sndaddr->item(row)->isSelected())
            selected << ui->lb_sndaddr->item(row)->text();
    }
    // Pressing Send with nothing selected closes the window as rejected, the same as Cancel.
    if (selected.isEmpty()) {
        done(QDialog::Rejected);
        return;
    }
    send(selected);
}

void TSendsMessage::b_sendallClick() {
    send(lines());
}

void TSendsMessage::b_cancelClick() {
    done(QDialog::Rejected);
}

void TSendsMessage::send(const QStringList& lines) {
    // A second click while a hand-off is running is dropped, so only one coroutine is ever handed
    // to the hand-off at a time.
    if (m_sending)
        return;
    if (!m_handOff.blockReady()) {
        done(QDialog::Rejected);
        return;
    }
    // Kept with the hand-off, whose waits it awaits; it closes the window only if it is there.
    m_handOff.start(sendAndClose(lines));
}

QCoro::Task<> TSendsMessage::sendAndClose(QStringList lines) {
    // The guard turns null if the window is destroyed during the await, so nothing after it
    // touches members of a deleted window.
    QPointer<TSendsMessage> self(this);
    m_sending = true;
    for (QPushButton* b : {ui->b_sendaddr, ui->b_sendall, ui->b_cancel})
        b->setEnabled(false);
    // Ended early (the program quits): the window closes all the same.
    [[maybe_unused]] const bool handedOver = co_await m_handOff.handOver(std::move(lines));
    if (!self)
        co_return;
    // The flag is cleared before done(), so the override below lets this close through.
    m_sending = false;
    for (QPushButton* b : {ui->b_sendaddr, ui->b_sendall, ui->b_cancel})
        b->setEnabled(true);
    done(QDialog::Accepted);
}

void TSendsMessage::done(int result) {
    // Esc or the title bar during a hand-off: the window closes when the notification is out.
    if (m_sending)
        return;
    QDialog::done(result);
}
