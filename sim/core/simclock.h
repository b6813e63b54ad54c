// The simulator's clock: real time multiplied by VTX_TIME_SCALE, so tests can speed up restarts
// and counter growth.
#pragma once

#include <QElapsedTimer>

namespace vtxsim {

class SimClock {
public:
    explicit SimClock(double scale = scaleFromEnvironment());
    double scale() const { return m_scale; }
    qint64 now() const;                        // simulated milliseconds since start
    qint64 realMs(qint64 simulatedMs) const;  // how long a simulated span takes in real time

    // VTX_TIME_SCALE as a positive factor; 1.0 when unset or unusable.
    static double scaleFromEnvironment();

private:
    double m_scale;
    QElapsedTimer m_timer;
};

}  // namespace vtxsim
