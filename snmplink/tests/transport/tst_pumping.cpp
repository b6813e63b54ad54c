// Callbacks and events that pump the event loop while the library is in the middle of its own
// work: the yield before a read, and the notices of a send batch.
#include "codec.h"
#include "peer.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <map>

namespace {

char g_oid[] = "1.3.6.1.2.1.1.2.0";
SnmpObjectId g_ids[] = {g_oid};

// The request IDs of every datagram that reached `sink` until it stays quiet for 200 ms.
std::map<int32_t, int> requestIdsArriving(RawSocket& sink) {
    std::map<int32_t, int> seen;
    for (QByteArray d = sink.receive(200); !d.isEmpty(); d = sink.receive(200)) {
        std::vector<uint8_t> area(4096);
        snmplink::codec::Decoded decoded;
        snmplink::codec::decode(reinterpret_cast<const uint8_t*>(d.constData()), size_t(d.size()),
                                area.data(), area.size(), decoded);
        ++seen[decoded.requestId];
    }
    return seen;
}

// Lets the yield before the next read happen (one per 10 ms and thread) and the timers
// started before fall due, while nothing is dispatched.
void letTimeAdvance() {
    QThread::msleep(20);
}

} // namespace

class TestPumping : public QObject {
    Q_OBJECT

private slots:
    void sequenceStartedInsideAYieldSendsAndReceives();
    void libraryEventsWaitOutTheYieldAtItsOwnLevel();
    void sentNoticeThatPumpsSendsEachDatagramOnce();
};

// A timer that the yield before A's read dispatches starts a sequence on B: it sends and waits
// for the answer in a nested event loop. The library's events of that nested loop run.
void TestPumping::sequenceStartedInsideAYieldSendsAndReceives() {
    Responder responder;
    Peer a;
    Peer b;
    RawSocket raw;
    QVERIFY(responder.peer.waitConnected() && a.waitConnected() && b.waitConnected());

    bool timerRan = false;
    size_t aWhileTimerRan = 99;
    size_t bWhileTimerRan = 0;
    QTimer::singleShot(1, [&] {
        timerRan = true;
        aWhileTimerRan = a.responses.size();
        QEventLoop wait;
        QTimer::singleShot(3000, &wait, &QEventLoop::quit);
        b.onResponse = [&](Peer&, const Received&) { wait.quit(); };
        SendGetRequestSnmp(b.handle, "127.0.0.1", responder.peer.localPort, "public", 2, 1, g_ids);
        wait.exec();
        bWhileTimerRan = b.responses.size();
    });
    raw.sendTo(a.localPort, rawMessage(0xA0, 1, rawTextBinding("x")));
    letTimeAdvance();
    QVERIFY(a.waitResponses(1));
    QVERIFY(timerRan);
    // A's datagram was waiting all along: the timer ran inside A's read, before the hand-up.
    QCOMPARE(aWhileTimerRan, size_t(0));
    QCOMPARE(bWhileTimerRan, size_t(1));
    QCOMPARE(b.sent, std::vector<int32_t>{2});
}

// A plain socket handler that runs just before A's read sends on D. D's send is the library's
// own event, pending when A yields: the yield's own dispatching leaves it for after the read.
void TestPumping::libraryEventsWaitOutTheYieldAtItsOwnLevel() {
    RawSocket appSocket; // its notifier is registered before A's, so it is served first
    QSocketNotifier appNotifier(appSocket.fd(), QSocketNotifier::Read);
    Peer a;
    Peer d;
    RawSocket sink;
    RawSocket raw;
    QVERIFY(a.waitConnected() && d.waitConnected());

    connect(&appNotifier, &QSocketNotifier::activated, this, [&] {
        (void)appSocket.receive(0);
        SendGetRequestSnmp(d.handle, "127.0.0.1", sink.port(), "public", 4, 1, g_ids);
    });
    size_t aWhileTimerRan = 99;
    size_t dSentWhileTimerRan = 99;
    QTimer::singleShot(1, [&] {
        aWhileTimerRan = a.responses.size();
        dSentWhileTimerRan = d.sent.size();
    });
    size_t dSentWhenAReceived = 99;
    a.onResponse = [&](Peer&, const Received&) { dSentWhenAReceived = d.sent.size(); };
    raw.sendTo(appSocket.port(), "wake");
    raw.sendTo(a.localPort, rawMessage(0xA0, 1, rawTextBinding("x")));
    letTimeAdvance();
    QVERIFY(a.waitResponses(1));
    QVERIFY(d.waitSent(1));
    QCOMPARE(aWhileTimerRan, size_t(0)); // the timer ran inside A's yield
    QCOMPARE(dSentWhileTimerRan, size_t(0));
    QCOMPARE(dSentWhenAReceived, size_t(0));
    QCOMPARE(requestIdsArriving(sink), (std::map<int32_t, int>{{4, 1}}));
}

// The first sent notice pumps events, and a request queued meanwhile on the same connection is
// sent from inside it. The datagrams of the batch already sent must not leave again.
void TestPumping::sentNoticeThatPumpsSendsEachDatagramOnce() {
    RawSocket sink;
    Peer client;
    QVERIFY(client.waitConnected());
    bool pumped = false;
    client.onSent = [&](Peer& p, int32_t) {
        if (pumped)
            return;
        pumped = true;
        QTimer::singleShot(0, [&p, &sink] {
            SendGetRequestSnmp(p.handle, "127.0.0.1", sink.port(), "public", 99, 1, g_ids);
        });
        QTest::qWait(50);
    };
    for (int32_t id = 1; id <= 5; ++id)
        QCOMPARE(
            SendGetRequestSnmp(client.handle, "127.0.0.1", sink.port(), "public", id, 1, g_ids), 1);
    QVERIFY(client.waitSent(6));
    QCOMPARE(requestIdsArriving(sink),
             (std::map<int32_t, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {99, 1}}));
    std::vector<int32_t> notices = client.sent;
    std::sort(notices.begin(), notices.end());
    QCOMPARE(notices, (std::vector<int32_t>{1, 2, 3, 4, 5, 99}));
}

QTEST_GUILESS_MAIN(TestPumping)
#include "tst_pumping.moc"
