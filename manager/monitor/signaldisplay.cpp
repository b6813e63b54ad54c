#include "manager/monitor/signaldisplay.h"

#include "manager/views/widgets/ledgauge.h"

#include <QLabel>

#include <cmath>

namespace signaldisplay {

namespace {

struct RawBand {
    int from, to, dbm;
};

// Raw level to dBm. Level 53 is not in the units' table; it lies between -84 and -82.
constexpr RawBand kRawBands[] = {
    {50, 51, -85},   {52, 52, -84},    {53, 53, -83},   {54, 54, -82},   {55, 56, -81},
    {57, 58, -80},   {59, 60, -78},    {61, 62, -77},   {63, 63, -76},   {64, 65, -75},
    {66, 67, -74},   {68, 69, -73},    {70, 72, -72},   {73, 73, -70},   {74, 74, -69},
    {75, 76, -68},   {77, 78, -67},    {79, 80, -66},   {81, 81, -65},   {82, 84, -64},
    {85, 87, -63},   {88, 90, -60},    {91, 95, -58},   {96, 97, -53},   {98, 98, -50},
    {99, 100, -48},  {101, 101, -45},  {102, 103, -43}, {104, 106, -40}, {107, 110, -38},
    {111, 118, -35}, {119, 1000, -30},
};
constexpr int kUnknownDbm = -99;

const QColor kRed(0xFF, 0x00, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kLime(0x00, 0xFF, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// Nearest integer, halves to the even neighbour.
int nearest(double value) {
    return int(std::nearbyint(value));
}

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

int dbmOfRaw(int raw) {
    for (const RawBand& band : kRawBands)
        if (raw >= band.from && raw <= band.to)
            return band.dbm;
    return kUnknownDbm;
}

int dbmOfText(const QString& text) {
    QString rest = text.trimmed();
    rest.chop(3); // the unit "dBm"
    if (rest == QLatin1String("- 0.0"))
        rest = QStringLiteral("0.0");
    if (rest == QLatin1String("-"))
        return 0;
    bool ok = false;
    const double value = rest.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e6)
        return 0;
    return nearest(value);
}

Shown forDbm(int dbm) {
    int p = nearest((double(dbm) + 85.0) * 20.0 / 11.0);
    if (p > 120 || p < 0)
        p = 0;
    Shown s = colouredAt(p);
    s.caption = QStringLiteral("RSSI ") + QString::number(dbm) + QStringLiteral(" dBm ");
    return s;
}

Shown forRaw(int raw) {
    Shown s = colouredAt(nearest((double(raw) - 50.0) * 100.0 / 69.0));
    s.caption = QStringLiteral("RSSI ") + QString::number(dbmOfRaw(raw)) + QStringLiteral("dBm (") +
                QString::number(raw) + QLatin1Char(')');
    return s;
}

void show(const Shown& shown, QLabel& text, LedGauge& gauge) {
    QPalette palette = text.palette();
    palette.setColor(QPalette::Window, shown.background);
    palette.setColor(QPalette::WindowText, shown.text);
    text.setPalette(palette);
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
