#pragma once

#include "manager/remote/scanposition.h"

#include <QString>

#include <array>
#include <span>

// Which seed's group a listed unit falls in, by the first dotted parts of its address.
//
// A seed with a mask has a prefix: the seed text's first three dotted parts when the mask text
// sorts at or after "255.255.255.0" character by character, otherwise its first two. A seed
// without a mask has no prefix and no units. A unit belongs to a seed when as many dotted parts
// of its address as the prefix has equal the prefix, as text.
class SeedGroups {
public:
    static constexpr int kSeeds = 5;

    void setSeeds(std::span<const ScanPosition::Seed> seeds);

    // Seeds are numbered 1..5.
    bool hasPrefix(int seed) const;
    const QString& prefix(int seed) const { return m_prefix.at(static_cast<size_t>(seed - 1)); }
    bool belongs(int seed, const QString& address) const;
    // Bit n-1 set for each seed n the address belongs to.
    unsigned membership(const QString& address) const;

    // The live rule for the local segment: the address's first three dotted parts are the
    // workstation's first three octets.
    static bool onSegmentOf(const QString& address, const QString& workstation);

private:
    std::array<QString, kSeeds> m_prefix; // empty: no mask
    std::array<int, kSeeds> m_parts{};    // 2 or 3
};
