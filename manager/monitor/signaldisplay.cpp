/*
 * Turns a signal reading into the gauge position, the colours and the caption of the signal
 * display on the Counters page, and writes them to a label and a LedGauge. forLevel picks forDbm
 * when the reading carries a dBm value and forRaw otherwise. Both map the reading onto 0..100 and
 * colour it through colouredAt. show paints the result, and showIdle resets the label and gauge to
 * the idle state.
 */
#include "manager/monitor/signaldisplay.h"

#include "manager/session/signallevel.h"
#include "manager/views/widgets/ledgauge.h"

#include <QLabel>

#include <cmath>

namespace signaldisplay {

namespace {

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kLime(0x00, 0xFF, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// Nearest integer, halves to the even neighbour.
int nearest(double value) {
    return int(std::nearbyint(value));
}

// Clamps to 0..100 first and then colours by band: below 16 is red with white text, 16 to 40 is
// yellow, and above 40 is lime, both with navy text.
Shown colouredAt(int p) {
    Shown s;
    s.position = qBound(0, p, 100);
    if (s.position < 16) {
        s.background = kRed;
        s.text = kWhite;
    } else if (s.position <= 40) {
        s.background = kYellow;
        s.text = kNavy;
    } else {
        s.background = kLime;
        s.text = kNavy;
    }
    return s;
}

} // namespace

Shown forDbm(int dbm) {
    // Maps -85 dBm to 0 and -30 dBm to 100. For example, -63 dBm gives 22*20/11 = 40, which is
    // yellow. A result above 120 or below 0 becomes 0 instead of being clamped, so -90 dBm shows
    // an empty red gauge.
    int p = nearest((double(dbm) + 85.0) * 20.0 / 11.0);
    if (p > 120 || p < 0)
        p = 0;
    Shown s = colouredAt(p);
    s.caption = QStringLiteral("RSSI ") + QString::number(dbm) + QStringLiteral(" dBm ");
    return s;
}

Shown forRaw(int raw) {
    // Maps raw 50 to 0 and raw 119 to 100. For example, raw 84 gives 34*100/69 ≈ 49.3, rounded to
    // 49, which is lime. Results outside that range are clamped by colouredAt.
    Shown s = colouredAt(nearest((double(raw) - 50.0) * 100.0 / 69.0));
    s.caption = QStringLiteral("RSSI ") + QString::number(SignalLevel::dbmOfRaw(raw)) + QStringLiteral("dBm (") +
                QString::number(raw) + QLatin1Char(')');
    return s;
}

Shown forLevel(const SignalLevel& level) {
    return level.dbm ? forDbm(*level.dbm) : forRaw(level.raw);
}

void show(const Shown& shown, QLabel& text, LedGauge& gauge) {
    QPalette palette = text.palette();
    palette.setColor(QPalette::Window, shown.background);
    palette.setColor(QPalette::WindowText, shown.text);
    text.setPalette(palette);
    // Auto-fill is needed for the Window colour to paint the label's background. showIdle turns it
    // off again.
    text.setAutoFillBackground(true);
    text.setText(shown.caption);
    gauge.setColor(shown.background);
    gauge.setValue(shown.position);
}

void showIdle(QLabel& text, LedGauge& gauge) {
    text.setAutoFillBackground(false);
    QPalette palette = text.palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    text.setPalette(palette);
    text.setText(QStringLiteral("RSSI"));
    gauge.setValue(0);
}

} // namespace signaldisplay
