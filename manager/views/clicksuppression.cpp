/*
 * Opens a short window of suppression: start() sets the flag and restarts the shared timer, and
 * the timer's first timeout calls lift(), which stops the timer and clears the flag.
 */
#include "manager/views/clicksuppression.h"

#include "manager/platform/timesource.h"

#include <QTimer>

namespace {
constexpr int kColClickInterval = 100; // ms
} // namespace

ClickSuppression::ClickSuppression(QTimer& colClickTimer, QObject* parent)
    : QObject(parent), m_timer(colClickTimer) {
    vtx::setScaledInterval(m_timer, kColClickInterval);
    connect(&m_timer, &QTimer::timeout, this, &ClickSuppression::lift);
}

void ClickSuppression::start() {
    m_suppressing = true;
    m_timer.start();
}

void ClickSuppression::lift() {
    m_timer.stop();
    m_suppressing = false;
}
