#pragma once

#include <QDialog>
#include <QTimer>

#include <memory>

namespace Ui {
class TFormDelay;
}

// The modal "Please wait" window shown while a unit restarts. The caller sets the text and the
// tick interval, then runs it modally; every tick advances the bar by 5 and the window closes
// itself when the bar is full, so it stays open for 20 ticks (13 s with a 650 ms tick). The
// user cannot close it earlier. The interval goes through the time source.
class TFormDelay : public QDialog {
    Q_OBJECT

public:
    static constexpr int defaultTickMs = 100;
    static constexpr int step = 5;

    explicit TFormDelay(QWidget* parent = nullptr);
    ~TFormDelay() override;

    // An empty text keeps the default "Please Wait".
    void setText(const QString& text);
    QString text() const;
    // 0 or less keeps the default of 100 ms.
    void setTickInterval(int ms);
    int tickInterval() const { return m_tickMs; }

    int ticks() const { return m_ticks; }
    int progress() const;
    bool isTicking() const { return m_timer.isActive(); }

public slots:
    void done(int result) override;
    // Escape does not close the window; it closes itself.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Timer1Timer();

    std::unique_ptr<Ui::TFormDelay> ui;
    QTimer m_timer;
    int m_tickMs = defaultTickMs;
    int m_ticks = 0;
};
