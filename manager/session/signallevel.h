#pragma once

#include <QString>

#include <optional>

// A station's own signal as its unit reports it: a raw level (every firmware) and, from
// firmware 5 on, a text in dBm.
struct SignalLevel {
    int raw = 0;
    // Firmware 5: the level of the unit's dBm text (0 when the text cannot be read).
    std::optional<int> dbm;

    // dBm of a raw level (firmware other than 5); -99 outside the units' table.
    static int dbmOfRaw(int raw);
    // The level of a firmware 5 signal text such as "-64.2dBm"; 0 when it cannot be read.
    static int dbmOfText(const QString& text);
};
