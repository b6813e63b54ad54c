/*
 * Checks the floor first, then the timeout, both on the updated count. For example, 1 s × 3 = 3000
 * ms is under 5000, giving 5; with a 6000 ms timeout, 5000 < 6000 then gives 6000 / 1000 + 2 = 8.
 */
#include "manager/remote/intervalfloor.h"

#include <QtGlobal>

IntervalFloor applyIntervalFloor(int count, int unitSeconds, int timeoutMs) {
    IntervalFloor result{count, false};
    const auto ms = [&] { return qint64(unitSeconds) * result.count * 1000; };
    if (ms() < IntervalFloor::kMinimumMs) {
        result.count = 5;
        result.raisedToFloor = true;
    }
    if (ms() < timeoutMs)
        result.count = timeoutMs / 1000 + 2;
    return result;
}
