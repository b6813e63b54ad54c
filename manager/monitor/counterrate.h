#pragma once

#include <QtGlobal>

#include <optional>

// A counter display as a graph reads it: the value shown and when the poll that set it was
// answered (milliseconds on a monotonic clock; none when no poll has set it).
struct CounterReading {
    qint64 value = 0;
    std::optional<qint64> polledAtMs;
};

// By how much the counter grew from `before` to `now`, scaled to `spanMs` by the polls' own
// times. The displays are polled every 2 s and a graph samples every 3 s, so one sample covers
// one poll or two: scaled, a steady counter gives the same increase at every sample. Without
// both poll times, or with one poll for both, the plain difference. Rounded to a whole number.
qint64 increaseOver(const CounterReading& before, const CounterReading& now, qint64 spanMs);
