/*
 * Parses seed and mask texts into numeric octet ranges and answers membership and count questions
 * over them. rebuild replaces every range, so contains and size reflect only the seeds passed
 * last. Seed and mask both go through the same octets helper, which refuses any text that
 * isDottedAddress refuses.
 */
#include "manager/remote/seedaddressset.h"

#include "manager/snmp/dottedaddress.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int kLast = 254;

// The four parts are indexed once isDottedAddress accepts the text, so that check must admit only
// four-part texts.
std::optional<std::array<int, 4>> octets(const QString& text) {
    if (!isDottedAddress(text))
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char('.'));
    std::array<int, 4> numbers{};
    for (int i = 0; i < 4; ++i)
        numbers[size_t(i)] = parts[i].toInt();
    return numbers;
}

} // namespace

void SeedAddressSet::rebuild(std::span<const ScanPosition::Seed> seeds) {
    m_ranges.clear();
    for (const ScanPosition::Seed& seed : seeds) {
        const auto s = octets(seed.seed);
        const auto m = octets(seed.mask);
        if (!s || !m || (*m)[1] != 255)
            continue;
        Range range;
        range.first = (*s)[0];
        range.second = (*s)[1];
        if ((*m)[2] == 255) {
            range.third = (*s)[2];
            range.lastFrom = (*m)[3] + 1;
        } else {
            range.thirdFrom = (*m)[2] == 0 ? 0 : (*m)[2] + 1;
            range.lastFrom = 1;
        }
        m_ranges.push_back(range);
    }
}

bool SeedAddressSet::contains(const QString& address) const {
    if (m_ranges.empty())
        return false;
    // Only the text a unit's row holds counts: canonical dotted decimal.
    const auto a = octets(address);
    // Rebuilding the text rejects any accepted form whose numbers match but whose text does not,
    // such as a part with a leading zero.
    if (!a || QStringLiteral("%1.%2.%3.%4").arg((*a)[0]).arg((*a)[1]).arg((*a)[2]).arg((*a)[3]) !=
                  address)
        return false;
    for (const Range& r : m_ranges) {
        if ((*a)[0] != r.first || (*a)[1] != r.second || (*a)[3] < r.lastFrom || (*a)[3] > kLast)
            continue;
        const bool third = r.third >= 0 ? (*a)[2] == r.third
                                        : (*a)[2] >= r.thirdFrom && (*a)[2] <= kLast;
        if (third)
            return true;
    }
    return false;
}

qint64 SeedAddressSet::size() const {
    qint64 total = 0;
    for (const Range& r : m_ranges) {
        // Example: lastFrom 1 and thirdFrom 0 give 254 × 255 = 64,770. A mask ending in 255 makes
        // lastFrom 256, and std::max turns its -1 into 0.
        const qint64 lasts = std::max(0, kLast - r.lastFrom + 1);
        const qint64 thirds = r.third >= 0 ? 1 : std::max(0, kLast - r.thirdFrom + 1);
        total += lasts * thirds;
    }
    return total;
}
