/*
 * Tests on the firmware text of a unit: the first digit gives the major version, and versions are
 * compared as upper-cased text, not as numbers, so "Version: 5.0.31" is above "Version: 5.0.200"
 * because '3' > '2'. Version texts are cut out after a marker, and the old-firmware test combines
 * these steps.
 */
#include "firmware.h"

namespace mib {

namespace {

QString cutAtBlank(QStringView text) {
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // A text without a blank is returned whole.
    return (blank < 0 ? text : text.first(blank)).toString();
}

// Removes the marker and the given number of characters after its start.
QStringView afterMarker(QStringView text, QLatin1String marker, qsizetype charsAfterStart) {
    const qsizetype start = text.indexOf(marker);
    if (start < 0)
        return text;
    // The count is taken from the start of the marker; qMin keeps the offset inside the text, so a
    // short text gives an empty result. For "Version: 5.1.3 b" and 8: start 0, mid(9) is "5.1.3
    // b".
    return text.mid(qMin(text.size(), start + charsAfterStart + 1));
}

} // namespace

QChar firmwareMajorDigit(QStringView firmware) {
    for (QChar c : firmware) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return c;
    }
    return QLatin1Char('0');
}

int compareFirmwareText(QStringView a, QStringView b) {
    const qsizetype common = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t ca = a[i].toUpper().unicode();
        const char16_t cb = b[i].toUpper().unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool firmwareAbove(QStringView firmware, std::string_view reference) {
    const QString ref = QString::fromLatin1(reference.data(), qsizetype(reference.size()));
    return compareFirmwareText(firmware, ref) > 0;
}

QString activeVersionText(QStringView firmware) {
    return cutAtBlank(afterMarker(firmware, QLatin1String("Version"), 8));
}

QString nonActiveVersionText(QStringView value) {
    return afterMarker(value, QLatin1String("NonActive"), 23).toString();
}

bool isOldFirmware(QStringView firmware) {
    if (firmwareMajorDigit(firmware) != QLatin1Char('5'))
        return false;
    // For "Version: 5.0.120" the active text is "5.0.120", dropping 4 characters leaves "120", 120
    // < 134, and '0' < '1' puts the text below "Version: 5.1", so the firmware is old.
    const QString build = activeVersionText(firmware).mid(4).trimmed();
    bool whole = false;
    const int number = build.toInt(&whole);
    return whole && number < 134 && compareFirmwareText(firmware, u"Version: 5.1") < 0;
}

} // namespace mib
