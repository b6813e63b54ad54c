#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Decimal integers typed into a window or found in a dotted seed or mask: an optional sign and
// ASCII digits, nothing else, within the range of an int.
std::optional<int> decimalInteger(QStringView text);
// Hexadecimal integers typed into a window (a MAC address's octets): ASCII hexadecimal digits of
// either case, nothing else, within the range of an int.
std::optional<int> hexInteger(QStringView text);

// The error shown when such a text is not a number: "'abc' is not a valid integer value".
QString invalidIntegerMessage(QStringView text);
