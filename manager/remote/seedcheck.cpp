/*
 * Converts dotted seed and mask texts into 32-bit numbers and checks a seed with its mask in a
 * fixed order, returning the first message that fails. dottedNumber feeds seedCheckError, and the
 * helpers read octets by index, with index 0 the most significant.
 */
#include "manager/remote/seedcheck.h"

#include "manager/platform/integertext.h"

#include <QStringList>

namespace {

quint32 octet(quint32 value, int index) {
    // Example: index 1 of 0x0A010000 shifts right by 16 and masks to 1.
    return (value >> (24 - 8 * index)) & 0xff;
}

bool maskShapeValid(quint32 mask) {
    if (mask & 1)
        return false;
    bool seenOne = false;
    for (int bit = 0; bit <= 30; ++bit) {
        const bool one = (mask >> bit) & 1;
        if (seenOne && !one)
            return false;
        seenOne = seenOne || one;
    }
    return seenOne;
}

bool seedAddressValid(quint32 seed) {
    const quint32 first = octet(seed, 0);
    return first != 0 && octet(seed, 3) == 0 && first != 127 && (first < 224 || first > 239);
}

} // namespace

DottedNumber dottedNumber(const QString& text) {
    DottedNumber result;
    if (text.isEmpty())
        return result;
    const QStringList parts = text.split(QLatin1Char('.'));
    for (int i = 0; i < int(parts.size()); ++i) {
        const std::optional<int> part = decimalInteger(parts[i]);
        // The i > 3 test runs after the conversion. A bad fifth part is therefore named on its
        // own, while a good fifth part names the whole text.
        if (!part || i > 3) {
            // A fifth part has no octet to go to: the whole text is not a number.
            result.error = invalidIntegerMessage(part ? text : parts[i]);
            return result;
        }
        // A text with fewer than four parts leaves the lower octets at 0, so "10.1" reads as
        // 10.1.0.0.
        result.value |= (quint32(*part) & 0xff) << (24 - 8 * i);
    }
    return result;
}

std::optional<QString> seedCheckError(const QString& seedText, const QString& maskText) {
    const DottedNumber seed = dottedNumber(seedText);
    if (!seed.error.isEmpty())
        return seed.error;
    const DottedNumber mask = dottedNumber(maskText);
    if (!mask.error.isEmpty())
        return mask.error;

    if (!maskShapeValid(mask.value))
        return QStringLiteral("Subnet Mask : ") + maskText + QStringLiteral(" is invalid");
    if (!seedAddressValid(seed.value))
        return QStringLiteral("Network seed: ") + seedText + QStringLiteral(" is invalid");
    if (octet(mask.value, 1) == 0 && octet(mask.value, 2) == 0 && octet(mask.value, 3) == 0)
        return QStringLiteral("Subnet mask: ") + maskText +
               QStringLiteral(" represents an A class network, which is unsupported by this "
                              "software");
    for (int i = 0; i < 4; ++i) {
        if (octet(mask.value, i) < 255 && octet(seed.value, i) != 0)
            return QStringLiteral("Seed & Mask correlation error");
    }
    return std::nullopt;
}
