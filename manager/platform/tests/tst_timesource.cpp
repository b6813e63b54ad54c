/*
 * Tests the time source. It checks that the scale factor is read from VTX_TIME_SCALE once, that
 * invalid factors are ignored, and that intervals are rounded and clamped. It also checks that
 * PumpedWait lasts at least the scaled time, runs events meanwhile, sleeps instead of spinning,
 * and returns false once the application quits. Slot order matters: initTestCase must set the
 * variable before anything reads the factor, and readsEnvironmentOnce must be the first to read
 * it, because later slots overwrite the factor with setTimeScale.
 */
#include "manager/platform/timesource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <ctime>

using namespace vtx;

class TestTimeSource : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Set before the first use: the factor is read from the environment once.
        qputenv("VTX_TIME_SCALE", "0.25");
    }

    // The first read fixes 0.25. Changing the variable afterwards has no effect.
    void readsEnvironmentOnce() {
        QCOMPARE(timeScale(), 0.25);
        qputenv("VTX_TIME_SCALE", "3");
        QCOMPARE(timeScale(), 0.25);
    }

    // Each row first sets a valid 0.5, so an unchanged 0.5 afterwards proves the invalid factor
    // was dropped.
    void rejectsInvalidFactors_data() {
        QTest::addColumn<double>("factor");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -1.0;
        QTest::newRow("nan") << std::nan("");
        QTest::newRow("infinite") << HUGE_VAL;
    }
    void rejectsInvalidFactors() {
        QFETCH(double, factor);
        setTimeScale(0.5);
        setTimeScale(factor);
        QCOMPARE(timeScale(), 0.5);
    }

    // Worked rows: 13000 × 0.05 = 650; 650 × 0.05 = 32.5, rounded to 33; 10 × 0.001 = 0.01,
    // rounded to 0 and raised to 1. The same value must reach a QTimer through setScaledInterval.
    void scaledInterval_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("expected");
        QTest::newRow("real time") << 1.0 << 650 << 650;
        QTest::newRow("twenty times faster") << 0.05 << 13000 << 650;
        QTest::newRow("rounded") << 0.05 << 650 << 33;
        QTest::newRow("never below 1 ms") << 0.001 << 10 << 1;
        QTest::newRow("zero stays zero") << 0.05 << 0 << 0;
        QTest::newRow("negative is zero") << 1.0 << -5 << 0;
        QTest::newRow("slower") << 2.0 << 100 << 200;
    }
    void scaledInterval() {
        QFETCH(double, scale);
        QFETCH(int, ms);
        QFETCH(int, expected);
        setTimeScale(scale);
        QCOMPARE(vtx::scaledInterval(ms), expected);
        QTimer timer;
        setScaledInterval(timer, ms);
        QCOMPARE(timer.interval(), expected);
    }

    void pumpedWaitLastsAtLeastTheScaledTime_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("ms");
        QTest::newRow("scaled") << 0.1 << 1000;
        QTest::newRow("real time") << 1.0 << 150;
    }
    // At scale 0.1 a 1000 ms wait must take at least 100 ms of wall time.
    void pumpedWaitLastsAtLeastTheScaledTime() {
        QFETCH(double, scale);
        QFETCH(int, ms);
        setTimeScale(scale);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(PumpedWait(ms));
        QVERIFY2(clock.elapsed() >= vtx::scaledInterval(ms),
                 qPrintable(QString::number(clock.elapsed())));
    }

    // Both a 10 ms timer and a queued call must run inside the 100 ms wait, so the wait dispatches
    // timers and posted events alike.
    void pumpedWaitHandlesEvents() {
        setTimeScale(1.0);
        int fired = 0;
        QTimer::singleShot(10, this, [&] { ++fired; });
        QMetaObject::invokeMethod(
            this, [&] { ++fired; }, Qt::QueuedConnection);
        QVERIFY(PumpedWait(100));
        QCOMPARE(fired, 2);
    }

    // std::clock measures process CPU time, which stays well below the 400 ms of wall time only if
    // the wait sleeps.
    void pumpedWaitSleepsBetweenEvents() {
        setTimeScale(1.0);
        const std::clock_t cpuBefore = std::clock();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(PumpedWait(400));
        const double cpuMs = double(std::clock() - cpuBefore) * 1000.0 / CLOCKS_PER_SEC;
        // A busy loop would use about as much CPU time as wall time.
        QVERIFY2(cpuMs < clock.elapsed() / 2.0, qPrintable(QString::number(cpuMs)));
    }

    // The first wait is running when quit fires at 50 ms. The second starts after the quit
    // request. Both must return false, and done shows the lambda finished instead of hanging for
    // ten minutes.
    void pumpedWaitEndsWhenTheApplicationQuits() {
        setTimeScale(1.0);
        bool first = true;
        bool second = true;
        bool done = false;
        QTimer::singleShot(0, this, [&] {
            first = PumpedWait(600000);
            // Asked to quit already: a further wait ends at once.
            second = PumpedWait(600000);
            done = true;
        });
        QTimer::singleShot(50, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        QVERIFY(done);
        QVERIFY(!first);
        QVERIFY(!second);
    }
};

// The helpers need only a core application and its event loop.
QTEST_GUILESS_MAIN(TestTimeSource)
#include "tst_timesource.moc"
