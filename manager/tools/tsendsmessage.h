#pragma once

#include <QDialog>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

class FirmwareHandOff;
namespace Ui {
class TSendsMessage;
}

// "Send Message": lists the send list and hands the selected units ("Send") or all of them
// ("Send All") to the firmware-upgrade program through the hand-off. Made once with the main
// window and shown modally; it closes once the notification has gone out. While a hand-off is
// under way its buttons are disabled and closing waits for it.
class TSendsMessage : public QDialog {
    Q_OBJECT

public:
    explicit TSendsMessage(FirmwareHandOff& handOff, QWidget* parent = nullptr);
    ~TSendsMessage() override;

    // The lines the list shows.
    QStringList lines() const;
    bool sending() const { return m_sending; }

    void b_sendaddrClick();
    void b_sendallClick();
    void b_cancelClick();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void send(const QStringList& lines);
    [[nodiscard]] QCoro::Task<> sendAndClose(QStringList lines);

    std::unique_ptr<Ui::TSendsMessage> ui;
    FirmwareHandOff& m_handOff;
    bool m_sending = false;
};
