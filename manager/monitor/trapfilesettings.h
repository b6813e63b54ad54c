#pragma once

#include <QtGlobal>

class QSettings;

// How the daily trap files are kept. The program's settings file holds them under
// [TrapFiles]: Enabled (true), KeepDays (30), MaxMiBPerDay (64).
struct TrapFileSettings {
    static constexpr char kEnabledKey[] = "TrapFiles/Enabled";
    static constexpr char kKeepDaysKey[] = "TrapFiles/KeepDays";
    static constexpr char kMaxMiBKey[] = "TrapFiles/MaxMiBPerDay";
    static constexpr qint64 kMiB = 1024 * 1024;

    // Traps are written to files at all.
    bool enabled = true;
    // The files of days more than this many days before today are removed at start-up;
    // 0 keeps every file.
    int keepDays = 30;
    // One day's file stops growing at this size; 0: no limit.
    qint64 maxBytesPerDay = 64 * kMiB;

    // What `settings` hold; a value that is missing, not a number or negative keeps its default.
    static TrapFileSettings read(const QSettings& settings);
    static void saveEnabled(QSettings& settings, bool enabled);
};
