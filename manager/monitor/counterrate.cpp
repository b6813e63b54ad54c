/*
 * Turns two readings of one counter into its growth, scaled to a fixed time span.
 */
#include "manager/monitor/counterrate.h"

#include <cmath>

qint64 increaseOver(const CounterReading& before, const CounterReading& now, qint64 spanMs) {
    const qint64 difference = now.value - before.value;
    if (!before.polledAtMs || !now.polledAtMs || *now.polledAtMs <= *before.polledAtMs)
        return difference;
    const double elapsed = double(*now.polledAtMs - *before.polledAtMs);
    // Example: 100 at 0 ms and 160 at 4000 ms over a 3000 ms span give 60 × 3000 / 4000 = 45.
    return std::llround(double(difference) * double(spanMs) / elapsed);
}
