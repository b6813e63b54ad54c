/*
 * Converts real elapsed time to simulated time and back using one scale factor fixed at
 * construction. A non-positive scale becomes 1.0.
 */
#include "simclock.h"

#include <QString>
#include <QtGlobal>
#include <cmath>

namespace vtxsim {

SimClock::SimClock(double scale) : m_scale(scale > 0 ? scale : 1.0) {
    m_timer.start();
}

qint64 SimClock::now() const {
    // Dividing by the scale speeds simulated time up: with scale 0.05, 100 real ms read as 2000
    // simulated ms.
    return qint64(std::llround(double(m_timer.elapsed()) / m_scale));
}

qint64 SimClock::realMs(qint64 simulatedMs) const {
    // Rounds up and clamps at zero, so a span already over waits 0 ms.
    return qMax<qint64>(0, qint64(std::ceil(double(simulatedMs) * m_scale)));
}

double SimClock::scaleFromEnvironment() {
    bool ok = false;
    const double scale = qEnvironmentVariable("VTX_TIME_SCALE").toDouble(&ok);
    return ok && scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

} // namespace vtxsim
