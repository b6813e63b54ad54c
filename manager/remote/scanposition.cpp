/*
 * Turns the shared (high, low) walk position into one probe address per seed and steps the
 * position forward. probeAddresses only reads the position and advance only moves it, so a tick
 * reads its addresses before it advances.
 */
#include "manager/remote/scanposition.h"

QString ScanPosition::probeAddress(const Seed& seed, int high, int low) {
    const QStringList parts = seed.seed.split(QLatin1Char('.'));
    const bool lastOctetOnly = seed.mask == QLatin1String("255.255.255.0");
    const int kept = lastOctetOnly ? 3 : 2;
    if (parts.size() < kept)
        return {};
    QStringList address = parts.mid(0, kept);
    if (!lastOctetOnly)
        address << QString::number(high);
    address << QString::number(low);
    return address.join(QLatin1Char('.'));
}

QStringList ScanPosition::probeAddresses(std::span<const Seed> seeds) const {
    QStringList addresses;
    for (const Seed& seed : seeds) {
        if (seed.seed.isEmpty())
            continue;
        const QString address = probeAddress(seed, m_high, m_low);
        if (!address.isEmpty())
            addresses << address;
    }
    return addresses;
}

void ScanPosition::advance() {
    if (++m_low > kLast) {
        m_low = 0;
        if (++m_high > kLast)
            m_high = 0;
    }
    // Only a wrap back to (0, 0) sets PassComplete; a position constructed at (0, 0) stays
    // Walking, because the first advance goes to (0, 1).
    if (m_high == 0 && m_low == 0)
        m_phase = Phase::PassComplete;
}
