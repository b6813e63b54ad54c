#pragma once

// The one time source of the manager. Every wait and every timer interval goes through it so
// that tests can run the long waits of the program faster.
//
// The scale factor comes from the environment variable VTX_TIME_SCALE (read once, on first
// use; default 1.0, real time). A factor of 0.05 makes every wait and interval 20 times
// shorter. Tests may also set it with setTimeScale().

class QTimer;

namespace vtx {

double timeScale();
// Factors that are not positive numbers are ignored.
void setTimeScale(double factor);

// The scaled length of `ms` milliseconds: 0 for 0 or less, at least 1 for a positive length.
int scaledInterval(int ms);
// Sets the timer's interval to the scaled length of `ms`.
void setScaledInterval(QTimer& timer, int ms);

// Keeps the calling thread's events flowing until `ms` (scaled) milliseconds have passed on a
// monotonic clock. Ends early, returning false, when the application quits (or has already
// been asked to); returns true after a full wait. Sleeps in the event loop between events.
bool PumpedWait(int ms);

} // namespace vtx
