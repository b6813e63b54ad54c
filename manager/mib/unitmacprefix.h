#pragma once

#include <array>

// The company prefix of the units' MAC addresses: their first three octets. The Set IP window
// starts with it; the simulator gives its units MAC addresses under it.
inline constexpr std::array<unsigned char, 3> kUnitMacPrefix{0x00, 0x20, 0xA6};
