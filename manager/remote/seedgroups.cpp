/*
 * Stores a text prefix for each seed, taken from the seed and mask texts, and tests unit addresses
 * against those prefixes. setSeeds must run before belongs or membership, which compare only the
 * leading dotted parts, as text.
 */
#include "manager/remote/seedgroups.h"

namespace {

// The text up to (not including) the `parts`-th dot; the whole text when it has fewer dots.
QStringView leadingParts(QStringView address, int parts) {
    qsizetype at = -1;
    for (int i = 0; i < parts; ++i) {
        at = address.indexOf(u'.', at + 1);
        if (at < 0)
            return address;
    }
    return address.left(at);
}

} // namespace

void SeedGroups::setSeeds(std::span<const ScanPosition::Seed> seeds) {
    for (int i = 0; i < kSeeds; ++i) {
        const size_t n = static_cast<size_t>(i);
        m_prefix[n].clear();
        m_parts[n] = 0;
        if (n >= seeds.size() || seeds[n].mask.isEmpty())
            continue;
        m_parts[n] = seeds[n].mask >= QStringLiteral("255.255.255.0") ? 3 : 2;
        m_prefix[n] = leadingParts(seeds[n].seed, m_parts[n]).toString();
    }
}

bool SeedGroups::hasPrefix(int seed) const {
    return seed >= 1 && seed <= kSeeds && m_parts[static_cast<size_t>(seed - 1)] > 0;
}

bool SeedGroups::belongs(int seed, const QString& address) const {
    if (!hasPrefix(seed))
        return false;
    const size_t n = static_cast<size_t>(seed - 1);
    return leadingParts(address, m_parts[n]) == m_prefix[n];
}

unsigned SeedGroups::membership(const QString& address) const {
    unsigned bits = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        if (belongs(seed, address))
            bits |= 1u << (seed - 1);
    }
    return bits;
}

bool SeedGroups::onSegmentOf(const QString& address, const QString& workstation) {
    return !workstation.isEmpty() && leadingParts(address, 3) == leadingParts(workstation, 3);
}
