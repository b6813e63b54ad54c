/*
 * Keeps one process-wide scale factor and derives every scaled interval from it. The factor is
 * loaded from the environment on first use and can be replaced with setTimeScale. PumpedWait uses
 * a scaled interval to wait while running the calling thread's events, or sleeps plainly when
 * there is no application object.
 */
#include "manager/platform/timesource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace vtx {
namespace {

// Anything that does not parse, is not finite or is not above zero gives 1.0, real time.
double scaleFromEnvironment() {
    const QByteArray text = qgetenv("VTX_TIME_SCALE");
    bool ok = false;
    const double factor = text.toDouble(&ok);
    return ok && std::isfinite(factor) && factor > 0 ? factor : 1.0;
}

// The function-local static is initialised once, on the first call, so the environment is read
// only then. Being atomic, the factor can be read and set from any thread.
std::atomic<double>& scaleStore() {
    static std::atomic<double> scale{scaleFromEnvironment()};
    return scale;
}

} // namespace

double timeScale() {
    return scaleStore().load();
}

void setTimeScale(double factor) {
    if (std::isfinite(factor) && factor > 0)
        scaleStore().store(factor);
}

int scaledInterval(int ms) {
    if (ms <= 0)
        return 0;
    // Example: 650 ms at 0.05 is 32.5, rounded to 33.
    const double scaled = std::round(ms * timeScale());
    if (scaled < 1)
        return 1;
    // Products above 2e9 are capped so the conversion to int cannot overflow.
    return scaled > 2e9 ? 2000000000 : int(scaled);
}

void setScaledInterval(QTimer& timer, int ms) {
    timer.setInterval(scaledInterval(ms));
}

bool PumpedWait(int ms) {
    const qint64 total = scaledInterval(ms);
    if (!QCoreApplication::instance()) {
        // Nothing to pump: a plain sleep keeps the duration.
        std::this_thread::sleep_for(std::chrono::milliseconds(total));
        return true;
    }
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // The single-shot timer can fire before the monotonic clock shows the full time, so what is
    // left is measured again and waited for. A loop that ends without the timeout was ended by the
    // application quitting.
    for (;;) {
        const qint64 remaining = total - clock.elapsed();
        if (remaining <= 0)
            return true;
        timedOut = false;
        timer.start(int(remaining));
        // Returns at once when the application has been asked to quit, and leaves when it is.
        loop.exec(QEventLoop::AllEvents);
        if (!timedOut)
            return false;
    }
}

} // namespace vtx
