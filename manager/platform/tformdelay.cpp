/*
 * Implements the wait dialog as a precise timer driving a progress bar. Showing the dialog resets
 * the count and starts the timer, and each timeout adds step to the bar until reaching 100 accepts
 * it. done stops the timer before closing, and closeEvent refuses to close while the timer runs,
 * so the window ends only through its own final tick.
 */
#include "manager/platform/tformdelay.h"

#include "manager/platform/timesource.h"
#include "ui_tformdelay.h"

#include <QCloseEvent>

// The form is held by unique_ptr so the header needs only a forward declaration. setupUi must run
// before anything touches Label1 or ProgressBar1.
TFormDelay::TFormDelay(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFormDelay>()) {
    ui->setupUi(this);
    // No border icons: a title bar only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // A precise timer keeps each tick close to the scaled interval, so twenty ticks last close to
    // the nominal total.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TFormDelay::Timer1Timer);
}

TFormDelay::~TFormDelay() = default;

void TFormDelay::setText(const QString& text) {
    if (!text.isEmpty())
        ui->Label1->setText(text);
}

QString TFormDelay::text() const {
    return ui->Label1->text();
}

void TFormDelay::setTickInterval(int ms) {
    m_tickMs = ms > 0 ? ms : defaultTickMs;
}

int TFormDelay::progress() const {
    return ui->ProgressBar1->value();
}

// Resetting on show makes every exec start from zero. Scaling here rather than in setTickInterval
// means a scale set after construction still applies.
void TFormDelay::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_ticks = 0;
    ui->ProgressBar1->setValue(0);
    vtx::setScaledInterval(m_timer, m_tickMs);
    m_timer.start();
}

void TFormDelay::Timer1Timer() {
    ++m_ticks;
    // With step 5 the bar reaches 100 on tick 20, and accept runs on that tick.
    ui->ProgressBar1->setValue(std::min(ui->ProgressBar1->value() + step, 100));
    if (ui->ProgressBar1->value() >= 100)
        accept();
}

// The timer is stopped before the base class ends the dialog, so no further tick advances a dialog
// that has already finished.
void TFormDelay::done(int result) {
    m_timer.stop();
    QDialog::done(result);
}

// Close requests arriving while ticks are still due are ignored.
void TFormDelay::closeEvent(QCloseEvent* event) {
    if (m_timer.isActive())
        event->ignore();
    else
        QDialog::closeEvent(event);
}
