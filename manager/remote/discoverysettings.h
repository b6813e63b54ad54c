#pragma once

#include <QString>

#include <array>

// The remote-discovery and keep-alive settings as stored in RNAD.CFG (section "RNAD") in the
// program's directory. Reading only; the two intervals in milliseconds are not stored but
// computed from count x unit x 1000 whenever the file is read.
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

    // RNAD.CFG in `directory` (with or without a trailing "/"); a missing or unreadable file
    // gives the defaults.
    static DiscoverySettings load(const QString& directory);
    // The file's text. Section and key names compare without regard to case, as INI readers
    // do; a missing key, or an integer key that does not hold a decimal number, gets its
    // default; a boolean is on only when its key holds the number 1.
    static DiscoverySettings fromIni(const QByteArray& text);
};
