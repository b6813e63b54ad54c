/*
 * Converts between raw MIB values and the texts, combo positions and bytes that the windows show
 * or write, driven by the constant tables declared in mibvalues.h. The lookups scan those tables
 * linearly. A miss falls back to a fixed result: kNoSelection, code 0, "N/A", or item 0 with
 * status "Unknown" and 14 sequences. One hex-digit helper serves both WEP key cells and typed MAC
 * addresses.
 */
#include "mibvalues.h"

namespace mib {

namespace {

// Uses the view's explicit size, so the table strings need no terminating NUL.
QString text(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Accepts ASCII hex digits in either case and returns -1 for every other character, including
// non-ASCII ones.
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QString accessLevelText(int level) {
    if (level < 0 || level >= int(kAccessLevelTexts.size()))
        return text(kNoAccessLevelText);
    return text(kAccessLevelTexts[std::size_t(level)]);
}

RegDomainView regDomainForCode(qint64 code) {
    for (std::size_t i = 0; i < kRegDomains.size(); ++i) {
        if (kRegDomains[i].code == code)
            return {int(i), text(kRegDomains[i].status), kRegDomains[i].sequences};
    }
    return {0, QStringLiteral("Unknown"), 14};
}

int regDomainItemOfCode(qint64 code) {
    for (std::size_t i = 0; i < kRegDomains.size(); ++i) {
        if (kRegDomains[i].code == code)
            return int(i);
    }
    return kNoSelection;
}

int regDomainCodeForItem(int item) {
    if (item < 0 || item >= int(kRegDomains.size()))
        return 0;
    return kRegDomains[std::size_t(item)].code;
}

QStringList regDomainItems() {
    QStringList items;
    for (const RegDomain& domain : kRegDomains)
        items.append(text(domain.item));
    return items;
}

QStringList hoppingSequenceItems(qint64 domainCode) {
    QStringList items;
    // Codes not in the table get 14 sequences, so code 16 gives "1".."26" and code 99 gives
    // "1".."14".
    const int sequences = regDomainForCode(domainCode).sequences;
    for (int i = 1; i <= sequences; ++i)
        items.append(QString::number(i));
    return items;
}

int contentionWindowPosition(qint64 value) {
    for (int position = 0; position < kContentionWindowPositions; ++position) {
        // Position p matches 2^(p+3)-1. For example, value 31 gives position 2 (32-1), and 255
        // gives position 5 even though the combo has only four items.
        if (value == (qint64(1) << (position + 3)) - 1)
            return position;
    }
    return kNoSelection;
}

std::optional<int> contentionWindowValue(int item) {
    if (item < 0 || item >= int(kContentionWindowItems.size()))
        return std::nullopt;
    // For example, item 3 gives 64-1 = 63, the last value the combo offers.
    return (1 << (item + 3)) - 1;
}

int correctedAgingPeriod(int value) {
    if (value >= 1 && value <= 29)
        return 30;
    // Zero and negative values pass through unchanged, and 200 becomes 180.
    return value > 180 ? 180 : value;
}

quint8 wepKeyCellByte(QStringView cell) {
    // Compares against the first two characters of kHiddenKeyCell.
    if (cell.isEmpty() || cell == QLatin1String(kHiddenKeyCell.data(), 2))
        return 0;
    unsigned byte = 0;
    // Shifting in each digit and masking keeps the last two digits, so "FF1" gives 0xF1.
    for (QChar c : cell) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return 0;
        // Only the low 8 bits count, so long cells cannot overflow.
        byte = ((byte << 4) | unsigned(digit)) & 0xFFu;
    }
    return quint8(byte);
}

QString wepKeyText(std::span<const QString, kWepKeyBytes> cells) {
    QString key;
    for (const QString& cell : cells)
        key += QString::asprintf("%.2X", unsigned(wepKeyCellByte(cell)));
    return key;
}

TypedMac parseTypedMac(QStringView text) {
    TypedMac result;
    // Only '-' and ' ' are dropped. Other separators such as ':' stay in digits, and with them the
    // length check fails.
    for (QChar c : text) {
        if (c != QLatin1Char('-') && c != QLatin1Char(' '))
            result.digits.append(c);
    }
    if (result.digits.size() != 12) {
        result.error = TypedMac::Error::WrongLength;
        return result;
    }
    for (qsizetype i = 0; i < 12; i += 2) {
        const int high = hexDigit(result.digits[i]);
        const int low = hexDigit(result.digits[i + 1]);
        if (high < 0 || low < 0) {
            result.error = TypedMac::Error::NotHex;
            // Clears the octets so a NotHex result carries no partial bytes, while digits still
            // holds the stripped text.
            result.octets.clear();
            return result;
        }
        // For example, the pair "1b" gives 1*16+11 = 27.
        result.octets.append(char(high * 16 + low));
    }
    return result;
}

} // namespace mib
