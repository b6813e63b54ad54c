/*
 * Strict parsing of typed text into an int, decimal with an optional sign or hexadecimal without
 * one, rejecting blanks, prefixes and any non-ASCII digit, plus the message shown when a text
 * fails.
 */
#include "manager/platform/integertext.h"

#include <limits>

std::optional<int> decimalInteger(QStringView text) {
    qsizetype i = 0;
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        i = 1;
    // An empty text or a lone "+" or "-" has no digits and is rejected.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Accumulating in 64 bits and stopping just past INT_MAX + 1 keeps a long digit run from
        // overflowing qint64 and still lets "-2147483648" through.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    // After the sign, "2147483648" is rejected here while its negative fits.
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

std::optional<int> hexInteger(QStringView text) {
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        // isDigit() alone accepts non-ASCII digits; the < 128 test keeps ASCII only.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0'
                          : c >= u'a' && c <= u'f'         ? c.unicode() - u'a' + 10
                          : c >= u'A' && c <= u'F'         ? c.unicode() - u'A' + 10
                                                           : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(value);
}

QString invalidIntegerMessage(QStringView text) {
    return QLatin1Char('\'') + text.toString() + QStringLiteral("' is not a valid integer value");
}
