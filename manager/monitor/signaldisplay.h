#pragma once

#include <QColor>
#include <QString>

class QLabel;
class LedGauge;
struct SignalLevel;

// The signal bar and its text at the foot of the "Counters" page.
namespace signaldisplay {

struct Shown {
    int position = 0; // what the gauge shows, 0..100
    QColor background;
    QColor text;
    QString caption;
};

Shown forDbm(int dbm);
Shown forRaw(int raw);
// Firmware 5 shows the dBm level, other firmware the raw level.
Shown forLevel(const SignalLevel& level);

void show(const Shown& shown, QLabel& text, LedGauge& gauge);
// "RSSI" on a transparent background, the gauge at 0.
void showIdle(QLabel& text, LedGauge& gauge);

} // namespace signaldisplay
