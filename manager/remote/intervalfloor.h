#pragma once

// The interval rule OK applies to the query and the keep-alive interval before anything else:
// an interval under 5 seconds becomes a count of 5 (with a warning), and an interval shorter
// than the response timeout becomes timeout / 1000 + 2 (silently). The unit is left as chosen.
struct IntervalFloor {
    static constexpr int kMinimumMs = 5000;

    int count = 0;
    bool raisedToFloor = false; // the warning is due
};
IntervalFloor applyIntervalFloor(int count, int unitSeconds, int timeoutMs);
