/*
 * Checks which operation OperationGate lets start while another one runs, and what happens to a
 * sequence that holds a run. `begin` returns a Run when the request may start and nothing when it
 * is refused. The table in `meanwhile` pairs a running operation with a requested one. A coroutine
 * that holds a run sleeps far longer than any test lasts, so its `returned` flag shows whether the
 * gate ended its wait early. A Run going out of scope frees the gate, and destroying the gate ends
 * any sequence still waiting.
 */
#include "manager/session/operationgate.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using Operation = OperationGate::Operation;
// Registers the enum so it can be a column of QTest data.
Q_DECLARE_METATYPE(Operation)

namespace {

// A sequence that holds its run and waits until it is ended.
QCoro::Task<> holdUntilEnded(OperationGate::Run run, bool& returned) {
    // The flag is checked right after `begin`, or right after the gate goes. So it is the gate
    // ending this wait, not the 60-second sleep running out, that lets the next line run.
    co_await run.waits().sleep(60'000);
    returned = true;
}

} // namespace

class TestOperationGate : public QObject {
    Q_OBJECT

private slots:
    void meanwhile_data() {
        QTest::addColumn<Operation>("running");
        QTest::addColumn<Operation>("requested");
        QTest::addColumn<bool>("started");

        QTest::newRow("idle window") << Operation::None << Operation::Read << true;
        QTest::newRow("click during a read") << Operation::Read << Operation::Read << false;
        QTest::newRow("click during apply") << Operation::Apply << Operation::Read << false;
        QTest::newRow("click during discovery") << Operation::Discovery << Operation::Read
                                                << false;
        // A discovery may take over a read but not an apply. Closing takes over every operation in
        // the table, and nothing starts once closing runs.
        QTest::newRow("discovery during a read") << Operation::Read << Operation::Discovery
                                                 << true;
        QTest::newRow("discovery during apply") << Operation::Apply << Operation::Discovery
                                                << false;
        QTest::newRow("command during multiple configuration")
            << Operation::MultipleConfiguration << Operation::Command << false;
        QTest::newRow("closing during apply") << Operation::Apply << Operation::Closing << true;
        QTest::newRow("closing during multiple configuration")
            << Operation::MultipleConfiguration << Operation::Closing << true;
        QTest::newRow("read while closing") << Operation::Closing << Operation::Read << false;
    }

    void meanwhile() {
        QFETCH(Operation, running);
        QFETCH(Operation, requested);
        QFETCH(bool, started);

        // Declared before the gate: the gate ends a waiting sequence when it goes.
        bool firstReturned = false;
        OperationGate gate;
        if (running != Operation::None) {
            std::optional<OperationGate::Run> first = gate.begin(running);
            QVERIFY(first);
            // The returned task is discarded. The coroutine runs up to its sleep at once and keeps
            // the moved Run.
            holdUntilEnded(std::move(*first), firstReturned);
        }
        QCOMPARE(gate.running(), running);

        std::optional<OperationGate::Run> second = gate.begin(requested);
        // The Run is engaged exactly when the table says the request starts.
        QCOMPARE(bool(second), started);
        // Taking over ends the running sequence before the new one starts; an ignored request
        // leaves it waiting.
        QCOMPARE(firstReturned, started && running != Operation::None);
        QCOMPARE(gate.running(), started ? requested : running);
    }

    // While a Run is alive, other requests are refused. Once it is destroyed, the gate is idle and
    // the next begin succeeds.
    void theWindowIsFreeWhenTheSequenceReturns() {
        OperationGate gate;
        {
            std::optional<OperationGate::Run> run = gate.begin(Operation::Apply);
            QVERIFY(run);
            // An apply in progress refuses a command.
            QVERIFY(!gate.begin(Operation::Command));
        }
        QVERIFY(gate.idle());
        QVERIFY(gate.begin(Operation::Command));
    }

    // The window goes while a sequence waits: the sequence returns while the gate is there.
    void destroyingTheGateEndsTheSequence() {
        bool returned = false;
        {
            OperationGate gate;
            std::optional<OperationGate::Run> run = gate.begin(Operation::Read);
            holdUntilEnded(std::move(*run), returned);
            QVERIFY(!returned);
        }
        // The gate was destroyed at the end of the block, and that ended the sleeping sequence, so
        // its flag is now set.
        QVERIFY(returned);
    }
};

QTEST_GUILESS_MAIN(TestOperationGate)
#include "tst_operationgate.moc"
