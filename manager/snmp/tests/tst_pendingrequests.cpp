/*
 * Data-driven tests of PendingRequests. Each row records the sent request identifiers for one
 * destination, then feeds replies to accept(), checks each verdict, and checks that ignored() ends
 * equal to the number of refused replies. A second test checks that clear() leaves nothing waiting
 * and that a reply to a cleared identifier is refused.
 */
#include "manager/snmp/pendingrequests.h"

#include <QTest>

// One incoming reply: its identifier, source address and port, and whether accept() is expected to
// take it.
struct Reply {
    int requestId;
    QString from;
    quint16 port;
    bool accepted;
};
Q_DECLARE_METATYPE(QList<Reply>)

class TestPendingRequests : public QObject {
    Q_OBJECT

private slots:
    void accept_data() {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QList<int>>("sentIds");
        QTest::addColumn<QList<Reply>>("replies");

        const QString unit = QStringLiteral("10.77.0.40");
        const QString other = QStringLiteral("10.77.0.41");
        QTest::newRow("the answer") << unit << QList<int>{7} << QList<Reply>{{7, unit, 161, true}};
        QTest::newRow("another unit answers")
            << unit << QList<int>{7} << QList<Reply>{{7, other, 161, false}, {7, unit, 161, true}};
        // The right unit and identifier, but from port 1161 instead of 161, is refused.
        QTest::newRow("another source port")
            << unit << QList<int>{7} << QList<Reply>{{7, unit, 1161, false}};
        QTest::newRow("an old identifier")
            << unit << QList<int>{7} << QList<Reply>{{6, unit, 161, false}, {7, unit, 161, true}};
        // A second copy of an already accepted reply is refused and counted as ignored.
        QTest::newRow("the same reply twice")
            << unit << QList<int>{7} << QList<Reply>{{7, unit, 161, true}, {7, unit, 161, false}};
        // Sent again before the answer came: whichever answer comes first counts, once.
        QTest::newRow("answers to a request and its resend")
            << unit << QList<int>{7, 8}
            << QList<Reply>{{7, unit, 161, true}, {8, unit, 161, false}};
        // With nothing sent, even identifier 0 is refused.
        QTest::newRow("nothing sent") << unit << QList<int>{} << QList<Reply>{{0, unit, 161, false}};
        // To the broadcast destination, identifier 3 is accepted once from each of the two unit
        // addresses. The answer with identifier 4 and the one from port 162 are refused.
        QTest::newRow("a broadcast is answered by every unit")
            << QString::fromLatin1(PendingRequests::kBroadcast) << QList<int>{3}
            << QList<Reply>{{3, unit, 161, true}, {3, other, 161, true}, {4, other, 161, false},
                            {3, other, 162, false}};
    }

    void accept() {
        QFETCH(QString, destination);
        QFETCH(QList<int>, sentIds);
        QFETCH(QList<Reply>, replies);

        PendingRequests pending;
        for (int id : sentIds)
            pending.sent(id, destination);
        int ignored = 0;
        for (const Reply& r : replies) {
            QCOMPARE(pending.accept(r.requestId, r.from, r.port), r.accepted);
            // Each refused reply must raise ignored() by one, so in "another unit answers" the
            // expected total is 1.
            ignored += r.accepted ? 0 : 1;
        }
        QCOMPARE(pending.ignored(), ignored);
    }

    void clearForgetsEveryRequest() {
        PendingRequests pending;
        pending.sent(1, QStringLiteral("10.0.0.1"));
        QVERIFY(pending.waiting());
        pending.clear();
        QVERIFY(!pending.waiting());
        // The identifier sent before clear() no longer matches.
        QVERIFY(!pending.accept(1, QStringLiteral("10.0.0.1"), 161));
    }
};

QTEST_APPLESS_MAIN(TestPendingRequests)
#include "tst_pendingrequests.moc"
