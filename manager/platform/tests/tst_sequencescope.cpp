// The scope that keeps the sequences nobody awaits and ends them before their owner goes.
#include "manager/platform/sequencescope.h"

#include <QTest>

#include <memory>

using vtx::SequenceScope;
using vtx::SequenceWaits;
using vtx::Wakeup;

namespace {

// What a sequence saw when it came back from its wait.
struct Seen {
    bool returned = false;
    bool waited = false;
    int ownerData = 0;
};

// An owner as the window's classes are: its data first, the scope declared last.
struct Owner {
    std::unique_ptr<int> data = std::make_unique<int>(3);
    SequenceScope scope;
};

QCoro::Task<> waitThenRead(SequenceWaits& waits, Wakeup* wakeup, const Owner* owner, Seen& seen) {
    bool waited = false;
    if (wakeup)
        waited = co_await waits.sleep(60'000, *wakeup);
    else
        waited = co_await waits.sleep(60'000);
    seen.waited = waited;
    // Reading the owner here is safe only while it is whole.
    if (owner)
        seen.ownerData = *owner->data;
    seen.returned = true;
}

QtMessageHandler previousHandler = nullptr;
QStringList criticals;
void recordCriticals(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg)
        criticals << text;
    else
        previousHandler(type, context, text);
}

} // namespace

class TestSequenceScope : public QObject {
    Q_OBJECT

private slots:
    void keepsTheSequenceUntilItReturns() {
        SequenceScope scope;
        Wakeup wakeup;
        Seen seen;
        scope.start(waitThenRead(scope.waits(), &wakeup, nullptr, seen));
        QCOMPARE(scope.running(), 1);
        QVERIFY(!seen.returned);

        wakeup.wake();
        QTRY_VERIFY(seen.returned);
        QVERIFY(seen.waited);
        QCOMPARE(scope.running(), 0);
    }

    void theOwnerGoingEndsTheSequenceWhileTheOwnerIsWhole() {
        Seen seen;
        auto owner = std::make_unique<Owner>();
        owner->scope.start(waitThenRead(owner->scope.waits(), nullptr, owner.get(), seen));
        owner.reset();
        // Returned inside the owner's destruction, reading its data before it went.
        QVERIFY(seen.returned);
        QVERIFY(!seen.waited);
        QCOMPARE(seen.ownerData, 3);
    }

    void endingEndsTheWaitsOthersHandedOut() {
        // As the operation gate does with its runs' waits.
        SequenceWaits runWaits;
        Seen seen;
        {
            SequenceScope scope;
            connect(&scope, &SequenceScope::ending, &runWaits, &SequenceWaits::end);
            scope.start(waitThenRead(runWaits, nullptr, nullptr, seen));
            QVERIFY(!seen.returned);
        }
        QVERIFY(seen.returned);
        QVERIFY(!seen.waited);
    }

    void aSequenceStartedAfterTheEndReturnsAtOnce() {
        SequenceScope scope;
        scope.end();
        Seen seen;
        scope.start(waitThenRead(scope.waits(), nullptr, nullptr, seen));
        QVERIFY(seen.returned);
        QVERIFY(!seen.waited);
        QCOMPARE(scope.running(), 0);
    }

    void aSequenceTheScopeCannotEndIsReported() {
        SequenceWaits stray; // not the scope's, not handed out through `ending`
        Seen seen;
        criticals.clear();
        previousHandler = qInstallMessageHandler(recordCriticals);
        {
            SequenceScope scope;
            scope.start(waitThenRead(stray, nullptr, nullptr, seen));
        }
        qInstallMessageHandler(previousHandler);
        QCOMPARE(criticals.size(), 1);
        QVERIFY2(criticals.first().contains(QLatin1String("still running")),
                 qPrintable(criticals.first()));
        // The stray wait still ends the sequence; nothing is touched after the scope went.
        stray.end();
        QVERIFY(seen.returned);
    }
};

QTEST_GUILESS_MAIN(TestSequenceScope)
#include "tst_sequencescope.moc"
