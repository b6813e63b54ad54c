// How a unit's firmware text decides which objects it has.
#pragma once

#include <QByteArray>

namespace vtxsim {

// The first decimal digit of the text, or '0' when it has none.
char firmwareMajor(const QByteArray& firmware);

// Character-wise comparison after folding letters to upper case; a proper prefix is smaller.
int compareFirmwareText(const QByteArray& a, const QByteArray& b);

struct FirmwareTraits {
    bool major5 = false;       // major digit 5
    bool above5_0_200 = false; // text greater than "Version: 5.0.200"
    bool above5_1 = false;     // text greater than "Version: 5.1"

    static FirmwareTraits of(const QByteArray& firmware);
};

} // namespace vtxsim
