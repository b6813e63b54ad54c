/*
 * Derives a unit's firmware traits from its version text: the first digit stands for the major
 * version, and the text is compared, ignoring case, against two fixed versions.
 */
#include "firmware.h"

#include <QChar>

namespace vtxsim {

char firmwareMajor(const QByteArray& firmware) {
    for (char ch : firmware)
        if (ch >= '0' && ch <= '9')
            return ch;
    return '0';
}

int compareFirmwareText(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char x = QChar::toUpper(static_cast<uchar>(a[i]));
        const char y = QChar::toUpper(static_cast<uchar>(b[i]));
        if (x != y)
            return static_cast<uchar>(x) < static_cast<uchar>(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

FirmwareTraits FirmwareTraits::of(const QByteArray& firmware) {
    FirmwareTraits t;
    t.major5 = firmwareMajor(firmware) == '5';
    // The comparison goes by character, not by number: "Version: 5.0.300" is above, while
    // "Version: 5.0.200" itself is not.
    t.above5_0_200 = compareFirmwareText(firmware, "Version: 5.0.200") > 0;
    t.above5_1 = compareFirmwareText(firmware, "Version: 5.1") > 0;
    return t;
}

} // namespace vtxsim
