// What needs a private network: broadcasts and name look-ups that fail. Runs only inside the
// namespace made by scripts/netns-run.sh (VTX_NETNS=1), never on the host's network.
#include "peer.h"

#include <QTest>

class TestConnectionNetns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void broadcastIsAllowedAndDelivered();
    void failedLookupIsReportedAndQueueMovesOn();
};

void TestConnectionNetns::initTestCase() {
    if (qEnvironmentVariable("VTX_NETNS") != "1")
        QSKIP("needs the private network of scripts/netns-run.sh");
}

void TestConnectionNetns::broadcastIsAllowedAndDelivered() {
    Peer receiver(nullptr, 0); // any address: limited broadcasts arrive here
    Peer sender(qPrintable(qEnvironmentVariable("VTX_MANAGER_ADDR")), 0);
    QVERIFY(receiver.waitConnected() && sender.waitConnected());
    char oid[] = "1.3.6.1.2.1.1.2.0";
    SnmpObjectId ids[] = {oid};
    QCOMPARE(SendGetRequestSnmp(sender.handle, "255.255.255.255", receiver.localPort, "public",
                                31, 1, ids),
             1);
    QVERIFY(receiver.waitResponses(1));
    QCOMPARE(receiver.responses[0].requestId, 31);
    QCOMPARE(receiver.responses[0].sender, qEnvironmentVariable("VTX_MANAGER_ADDR"));
    QCOMPARE(sender.sent, std::vector<int32_t>{31});
    QVERIFY(sender.errors.empty());
}

void TestConnectionNetns::failedLookupIsReportedAndQueueMovesOn() {
    Peer receiver("127.0.0.1", 0);
    Peer client("127.0.0.1", 0);
    QVERIFY(receiver.waitConnected() && client.waitConnected());
    char oid[] = "1.3.6.1.2.1.1.2.0";
    SnmpObjectId ids[] = {oid};
    SendGetRequestSnmp(client.handle, "unit-that-does-not-exist", receiver.localPort, "public", 1,
                       1, ids);
    SendGetRequestSnmp(client.handle, "127.0.0.1", receiver.localPort, "public", 2, 1, ids);
    // The resolver has nobody to ask in here; it gives up after its own timeouts.
    QVERIFY(receiver.waitResponses(1, 60000));
    QCOMPARE(receiver.responses[0].requestId, 2);
    QCOMPARE(client.errors.size(), size_t(1));
    QCOMPARE(client.errors[0].first, 3);
    QCOMPARE(client.sent, std::vector<int32_t>{2});
}

QTEST_GUILESS_MAIN(TestConnectionNetns)
#include "tst_connection_netns.moc"
