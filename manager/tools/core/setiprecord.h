#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <variant>

// The fields of the Set IP window as typed: six MAC octets in hexadecimal, then address, mask
// and gateway, four decimal octets each.
struct SetIpFields {
    std::array<QString, 6> mac;
    std::array<QString, 4> address;
    std::array<QString, 4> mask;
    std::array<QString, 4> gateway;
};

// The record the unit with that MAC address takes its address from (object vtxSetIpByMac):
// 18 octets, the MAC octets in the order typed, then address, mask and gateway, most significant
// octet first. Each octet is the low 8 bits of the number typed (300 gives 0x2C).
struct SetIpRecord {
    static constexpr char kOid[] = "1.3.6.1.4.1.4242.6.1.2.6.0";
    static constexpr int kSize = 18;
    static constexpr char kCommunity[] = "writers";

    // The record, or the invalid-integer message of the first field that is no number.
    static std::variant<QByteArray, QString> fromFields(const SetIpFields& fields);
};
