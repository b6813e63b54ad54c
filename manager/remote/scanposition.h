#pragma once

#include <QString>
#include <QStringList>

#include <span>

// Where the remote scan's walk stands. Every seed shares one position (high, low), each 0..254:
// a tick probes at most one address per seed and then advances the position; after (254, 254)
// it wraps to (0, 0) and the pass is complete, and the next tick only repeats the local
// broadcast (when the settings ask for it). The position survives stopping and starting.
class ScanPosition {
public:
    enum class Phase { Walking, PassComplete };
    static constexpr int kLast = 254;

    struct Seed {
        QString seed; // the texts as the settings hold them
        QString mask;
    };

    ScanPosition() = default;
    // Walking at (high, low).
    ScanPosition(int high, int low) : m_high(high), m_low(low) {}

    Phase phase() const { return m_phase; }
    int high() const { return m_high; }
    int low() const { return m_low; }

    // The addresses this tick probes, in seed order, skipping empty seeds: with the mask text
    // exactly "255.255.255.0" the seed's first three dotted parts and low, with any other the
    // first two parts, high and low.
    QStringList probeAddresses(std::span<const Seed> seeds) const;
    // low + 1; at 255 low becomes 0 and high + 1; at 255 high becomes 0; (0, 0) completes the
    // pass.
    void advance();
    // The tick after a complete pass starts the next one.
    void startNextPass() { m_phase = Phase::Walking; }

    // The probe address of one seed at (high, low); empty when the seed has too few parts.
    static QString probeAddress(const Seed& seed, int high, int low);

private:
    Phase m_phase = Phase::Walking;
    int m_high = 0;
    int m_low = 0;
};
