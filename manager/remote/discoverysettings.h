#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The remote-discovery and keep-alive settings as RNAD.CFG holds them (section "RNAD"). The two
// intervals in milliseconds are not stored but computed from count x unit x 1000 whenever the
// file is read or the window is applied. Where the file lives: DiscoverySettingsFile.
struct DiscoverySettings {
    static constexpr char kFileName[] = "RNAD.CFG";
    static constexpr char kSection[] = "RNAD";
    static constexpr int kSeeds = 5;

    std::array<QString, kSeeds> seed;
    std::array<QString, kSeeds> mask;
    int responseTimeoutMs = 1500; // WaitTimeout
    int queryCount = 0;           // QueryInterval
    int queryUnit = 5;            // QueryInterval_s, seconds per count
    bool Broadcast = true;        // repeat the local broadcast at start-up and after a scan pass
    bool Enable = false;          // remote scanning
    bool KeepEnable = false;      // keep-alive checks
    int keepCount = 0;            // KeepInterval_h
    int keepUnit = 5;             // KeepInterval_s, seconds per count
    int keepTimeoutMs = 1500;     // KeepTimeout

    // Computed; 64 bits because a file may hold counts whose product does not fit in an int.
    qint64 queryIntervalMs = 0;
    qint64 keepIntervalMs = 0;

    void computeIntervals();

    // The defaults with their intervals computed.
    static DiscoverySettings defaults();
    // The file's text. Section and key names compare without regard to case, as INI readers
    // do; a missing key, or an integer key that does not hold a decimal number, gets its
    // default; a boolean is on only when its key holds the number 1.
    static DiscoverySettings fromIni(const QByteArray& text);
    // The file's text: section "RNAD", every key in the order above, integers in decimal,
    // booleans as 1 or 0, texts as they are (UTF-8) but for line breaks and other control
    // characters, which would end the line and add keys of their own; CR LF line ends.
    QByteArray toIni() const;

    // The unit selectors' choices "Seconds", "Minutes", "Hours": index -> seconds per count
    // (any other index 0), and a stored multiplier -> the index shown (60 and 3600 select
    // "Minutes" and "Hours", every other multiplier "Seconds").
    static int unitSeconds(int index);
    static int unitIndex(int seconds);
};
