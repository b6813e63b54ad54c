#pragma once

#include "manager/remote/scanposition.h"

#include <QString>

#include <span>
#include <vector>

// Every host address that the configured seeds and their masks cover, as local discovery asks
// it: a unit neither in this set nor in the open site is dropped from the unit list after a
// local discovery. Kept as ranges, not as texts: a class B seed covers 64,770 addresses.
//
// From the numeric seed and mask: the seed's first octet always, its second when the mask's
// second octet is 255, its third when the mask's third is 255.
//  - mask 255.255.255.x: the seed's first three octets, a last octet from x+1 to 254;
//  - mask 255.255.y.z, y below 255: the seed's first two octets, a third octet from 0 (y = 0)
//    or y+1 to 254, each with a last octet from 1 to 254;
//  - a mask whose second octet is not 255, or a seed or mask that is no dotted address, adds
//    nothing.
class SeedAddressSet {
public:
    void rebuild(std::span<const ScanPosition::Seed> seeds);
    void clear() { m_ranges.clear(); }

    // Whether `address` (dotted decimal text, exactly as a unit's row holds it) is covered.
    bool contains(const QString& address) const;
    // How many addresses the set covers (a seed counted once per configuration line).
    qint64 size() const;
    bool isEmpty() const { return m_ranges.empty(); }

private:
    struct Range {
        int first = 0;
        int second = 0;
        int third = -1; // fixed third octet; -1: the third runs thirdFrom..254
        int thirdFrom = 0;
        int lastFrom = 1;
    };
    std::vector<Range> m_ranges;
};
