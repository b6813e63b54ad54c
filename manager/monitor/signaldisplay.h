#pragma once

#include <QColor>
#include <QString>

class QLabel;
class LedGauge;

// The signal bar and its text at the foot of the "Counters" page.
namespace signaldisplay {

struct Shown {
    int position = 0; // what the gauge shows, 0..100
    QColor background;
    QColor text;
    QString caption;
};

// dBm of a raw signal level (firmware other than 5).
int dbmOfRaw(int raw);
// The level of a firmware 5 signal text such as "-64.2dBm"; 0 when it cannot be read.
int dbmOfText(const QString& text);

Shown forDbm(int dbm);
Shown forRaw(int raw);

void show(const Shown& shown, QLabel& text, LedGauge& gauge);
// "RSSI" on a transparent background, the gauge at 0.
void showIdle(QLabel& text, LedGauge& gauge);

} // namespace signaldisplay
