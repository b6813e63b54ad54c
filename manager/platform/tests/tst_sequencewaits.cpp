#include "manager/platform/sequencewaits.h"
#include "manager/platform/timesource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <memory>

using vtx::SequenceWaits;
using vtx::Wakeup;

namespace {

// A sequence of one wait that records how it ended.
struct Probe {
    bool done = false;
    bool result = false;
};

QCoro::Task<> waitOnce(SequenceWaits& waits, int ms, Wakeup* wakeup, Probe& probe) {
    if (wakeup) {
        const bool woken = co_await waits.sleep(ms, *wakeup);
        probe.result = woken;
    } else {
        const bool waited = co_await waits.sleep(ms);
        probe.result = waited;
    }
    probe.done = true;
}

} // namespace

class TestSequenceWaits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { vtx::setTimeScale(1.0); }

    void fullWaitGivesTrue() {
        SequenceWaits waits;
        Probe probe;
        QElapsedTimer clock;
        clock.start();
        waitOnce(waits, 60, nullptr, probe);
        QVERIFY(!probe.done);
        QTRY_VERIFY(probe.done);
        QVERIFY(probe.result);
        QVERIFY(clock.elapsed() >= 55);
    }

    // A reply handler wakes the sequence: the wait ends early, but only from the event loop,
    // never inside the handler that woke it.
    void wakeEndsTheWaitFromTheEventLoop() {
        SequenceWaits waits;
        Wakeup reply;
        Probe probe;
        waitOnce(waits, 10'000, &reply, probe);
        reply.wake();
        QVERIFY(!probe.done);
        QTRY_VERIFY_WITH_TIMEOUT(probe.done, 2000);
        QVERIFY(probe.result);
    }

    // A wake-up before the wait starts belongs to no wait.
    void wakeBeforeTheWaitIsNotKept() {
        SequenceWaits waits;
        Wakeup reply;
        reply.wake();
        QCoreApplication::processEvents();
        Probe probe;
        waitOnce(waits, 150, &reply, probe);
        QTest::qWait(50);
        QVERIFY(!probe.done);
        QTRY_VERIFY(probe.done);
    }

    void endResumesTheSequenceBeforeItReturns() {
        SequenceWaits waits;
        Probe probe;
        waitOnce(waits, 10'000, nullptr, probe);
        waits.end();
        QVERIFY(probe.done);
        QVERIFY(!probe.result);
        // Every later wait of an ended run returns false at once.
        Probe later;
        waitOnce(waits, 10'000, nullptr, later);
        QVERIFY(later.done);
        QVERIFY(!later.result);
    }

    void destroyingTheWaitsEndsTheWait() {
        auto waits = std::make_unique<SequenceWaits>();
        Probe probe;
        waitOnce(*waits, 10'000, nullptr, probe);
        waits.reset();
        QVERIFY(probe.done);
        QVERIFY(!probe.result);
    }

    void waitsAreScaled() {
        vtx::setTimeScale(0.01);
        SequenceWaits waits;
        Probe probe;
        QElapsedTimer clock;
        clock.start();
        waitOnce(waits, 5000, nullptr, probe);
        QTRY_VERIFY_WITH_TIMEOUT(probe.done, 2000);
        QVERIFY(clock.elapsed() < 1000);
        vtx::setTimeScale(1.0);
    }
};

QTEST_GUILESS_MAIN(TestSequenceWaits)
#include "tst_sequencewaits.moc"
