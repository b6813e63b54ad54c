// The simulator's clock. VTX_TIME_SCALE multiplies every simulated duration, as it does the
// manager's waits: 0.05 makes restarts 20 times shorter and counters grow 20 times faster.
#pragma once

#include <QElapsedTimer>

namespace vtxsim {

class SimClock {
public:
    explicit SimClock(double scale = scaleFromEnvironment());
    double scale() const { return m_scale; }
    qint64 now() const;                      // simulated milliseconds since start
    qint64 realMs(qint64 simulatedMs) const; // how long a simulated span takes in real time

    // VTX_TIME_SCALE as a positive factor; 1.0 when unset or unusable.
    static double scaleFromEnvironment();

private:
    double m_scale;
    QElapsedTimer m_timer;
};

} // namespace vtxsim
