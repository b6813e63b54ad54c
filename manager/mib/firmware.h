#pragma once
// Firmware tests on the text a unit reports in vtxFirmwareVersion ("Version: 5.1.3 ...").
// Which objects are read from a unit depends on them.

#include <QChar>
#include <QString>
#include <QStringView>

#include <string_view>

namespace mib {

inline constexpr std::string_view kVersion5_0_200 = "Version: 5.0.200";
inline constexpr std::string_view kVersion5_1 = "Version: 5.1";

// First decimal digit of the text, leading non-digits skipped; '0' when there is none.
QChar firmwareMajorDigit(QStringView firmware);

// Compares character by character with letters folded to upper case; a proper prefix is
// smaller. Negative, zero or positive like strcmp.
int compareFirmwareText(QStringView a, QStringView b);

// True when the firmware text compares greater than the reference ("Version: 5.1.0" is above
// "Version: 5.1", "Version: 5.0.31" is above "Version: 5.0.200").
bool firmwareAbove(QStringView firmware, std::string_view reference);

// The active version shown beside the firmware text: what follows "Version: ", cut at the
// first blank. A text without "Version" is taken whole (up to its first blank).
QString activeVersionText(QStringView firmware);

// vtxNonActiveCodeVersion as shown: the text with everything up to and including the 23
// characters after the start of "NonActive" removed; a text without "NonActive" is shown
// whole.
QString nonActiveVersionText(QStringView value);

// Firmware 5 older than the units' current release: the build number (active version without
// its first 4 characters) is a whole number below 134 and the text is below "Version: 5.1".
// The reader then shows the old-firmware notice (unless the user asked to skip it).
bool isOldFirmware(QStringView firmware);

} // namespace mib
