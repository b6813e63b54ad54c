// Connections talking to each other over loopback through the exported interface.
#include "inspect.h"
#include "peer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Adds user and system CPU time of the whole process from getrusage, seconds plus microseconds, so
// the difference of two calls is the CPU spent in between; for example 0.15 s user and 0.02 s
// system give 0.17.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Binding names shared by several tests; kSysLocation is also compared with the name the receiver
// reports, so the two must match character for character.
const char* const kSysObjectId = "1.3.6.1.2.1.1.2.0";
const char* const kSysLocation = "1.3.6.1.2.1.1.6.0";

} // namespace

class TestConnection : public QObject {
    Q_OBJECT

private slots:
    // Must run first: only the first connection of the process waits for the local host
    // look-up, which is what keeps it Connecting for a while.
    void sendBeforeConnectedIsRefused();
    void stateOfUnknownHandle();
    void errorCallbackIsRequired();
    void portZeroIsChosenByThePlatform();
    void portInUseIsReported();
    void requestsAreAnswered_data();
    void requestsAreAnswered();
    void requestWithoutBindingsSendsNothing();
    void trapsWithAndWithoutBindings();
    void overflowingSetIsSplit();
    void twoConnectionsReceiveTheirOwnReplies();
    void emptyHostGoesToLastDestination();
    void lookupThenDottedLeaveInOrder();
    void gracefulCloseSendsEverything();
    void immediateCloseDiscards();
    void closeInsideResponseCallback();
    void connectCallbackClosingItsOwnHandle();
    void trapAfterAnErrorThatClosed_data();
    void trapAfterAnErrorThatClosed();
    void handlerWaitingInsideReceiveDoesNotSpin();
    void otherConnectionsReceiveDuringHandlerWait();
    void largeDatagramArrivesWhole();
    void versionIsRefused();
    void undecodableBindingIsRefused();
    void captureFileNumbering();
    void noCaptureWithoutFlags();
};

// A send on a handle that is still Connecting must return 0. If the first peer connected at once
// there is no Connecting window to probe, so the test skips rather than fails. Once connected, the
// state turns to CONNECTED and the buffer size is at least 512.
void TestConnection::sendBeforeConnectedIsRefused() {
    Peer p;
    QVERIFY(p.handle != 0);
    if (p.connected)
        QSKIP("local host address was already known");
    QCOMPARE(StateSnmp(p.handle), int32_t(SNMP_STATE_CONNECTING));
    char oid[] = "1.3.6.1.2.1.1.2.0";
    SnmpObjectId ids[] = {oid};
    // Port 9 only has to be some destination: the call must refuse before anything is addressed.
    QCOMPARE(SendGetRequestSnmp(p.handle, "127.0.0.1", 9, "public", 1, 1, ids), 0);
    QVERIFY(p.waitConnected());
    QCOMPARE(StateSnmp(p.handle), int32_t(SNMP_STATE_CONNECTED));
    QVERIFY(p.bufferSize >= 512);
}

// Handle 0 and a value never handed out behave alike: state 1, close returns 0, send returns 0.
// Later tests rely on state 1 to show that a handle has been closed and released.
void TestConnection::stateOfUnknownHandle() {
    QCOMPARE(StateSnmp(0), 1);
    QCOMPARE(StateSnmp(0x7FFFFFF0), 1);
    QCOMPARE(CloseSnmp(0x7FFFFFF0, 1), 0);
    char oid[] = "1.3.6.1.2.1.1.2.0";
    SnmpObjectId ids[] = {oid};
    QCOMPARE(SendGetRequestSnmp(0, "127.0.0.1", 161, "public", 1, 1, ids), 0);
}

// The last argument is the error callback; with it null no connection is made and the handle is 0.
void TestConnection::errorCallbackIsRequired() {
    QCOMPARE(ConnectSnmp(0, 0, "127.0.0.1", 0, nullptr, nullptr, nullptr, nullptr, nullptr),
             SnmpHandle(0));
}

// Port 0 lets the platform choose a free port, and the peer reads back the port and address
// actually bound.
void TestConnection::portZeroIsChosenByThePlatform() {
    Peer p;
    QVERIFY(p.waitConnected());
    QVERIFY(p.localPort != 0);
    QCOMPARE(p.localAddress, QStringLiteral("127.0.0.1"));
}

// The second bind fails while the second peer is being set up: handle 0 and exactly one error,
// code 8 with that text, are already recorded when its constructor returns.
void TestConnection::portInUseIsReported() {
    Peer first;
    QVERIFY(first.waitConnected());
    Peer second("127.0.0.1", first.localPort);
    QCOMPARE(second.handle, SnmpHandle(0));
    QCOMPARE(second.errors.size(), size_t(1));
    QCOMPARE(second.errors[0].first, 8);
    QCOMPARE(second.errors[0].second, QStringLiteral("Address Already in Use"));
}

// Each row gives the request type plus the error status and index the responder puts in its reply;
// the client must see the same two values back.
void TestConnection::requestsAreAnswered_data() {
    QTest::addColumn<int>("messageType");
    QTest::addColumn<int>("errorStatus");
    QTest::addColumn<int>("errorIndex");
    QTest::newRow("get") << int(SNMP_MSG_GET) << 0 << 0;
    QTest::newRow("getnext, noSuchName at 2") << int(SNMP_MSG_GETNEXT) << 2 << 2;
    QTest::newRow("set, badValue at 1") << int(SNMP_MSG_SET) << 3 << 1;
}

void TestConnection::requestsAreAnswered() {
    QFETCH(int, messageType);
    QFETCH(int, errorStatus);
    QFETCH(int, errorIndex);
    Responder responder;
    responder.errorStatus = errorStatus;
    responder.errorIndex = errorIndex;
    Peer client;
    QVERIFY(responder.peer.waitConnected() && client.waitConnected());

    // Two bindings for every row. For Get and GetNext only the names travel and the responder sees
    // NULL types, so the values and types given here matter only for the Set row.
    OutBindings out;
    out.octets(kSysLocation, SNMP_TYPE_OCTETS, "roof");
    out.integer("1.3.6.1.4.1.4242.3.2.1.1.4.0", SNMP_TYPE_INTEGER, -5);
    const char* host = "127.0.0.1";
    const uint16_t port = responder.peer.localPort;
    int32_t accepted = 0;
    // The Set row also uses the "private" community, which the responder's side checks below.
    if (messageType == SNMP_MSG_GET)
        accepted = SendGetRequestSnmp(client.handle, host, port, "public", 4711, 2, out.ids());
    else if (messageType == SNMP_MSG_GETNEXT)
        accepted = SendGetNextRequestSnmp(client.handle, host, port, "public", 4711, 2, out.ids());
    else
        accepted = SendSetRequestSnmp(client.handle, host, port, "private", 4711, 2, out.ids(),
                                      out.values(), out.types());
    // A return of 1 only means the request was accepted for sending; arrival is checked by waiting
    // for the reply.
    QCOMPARE(accepted, 1);
    QVERIFY(client.waitResponses(1));

    // The responder's own peer stores incoming requests in responses, so index 0 is the request as
    // it arrived.
    const Received& request = responder.peer.responses.at(0);
    QCOMPARE(request.messageType, messageType);
    QCOMPARE(request.requestId, 4711);
    QCOMPARE(request.bindings.size(), size_t(2));
    QCOMPARE(request.bindings[0].oid, QString::fromLatin1(kSysLocation));
    if (messageType == SNMP_MSG_SET) {
        QCOMPARE(request.community, QStringLiteral("private"));
        QCOMPARE(request.bindings[0].octets, QByteArray("roof"));
        QCOMPARE(request.bindings[1].number, -5);
    } else {
        QCOMPARE(request.bindings[0].type, int(SNMP_TYPE_NULL));
        QCOMPARE(request.bindings[1].type, int(SNMP_TYPE_NULL));
    }

    const Received& reply = client.responses.at(0);
    QCOMPARE(reply.messageType, int(SNMP_MSG_RESPONSE));
    QCOMPARE(reply.requestId, 4711);
    QCOMPARE(reply.errorStatus, errorStatus);
    QCOMPARE(reply.errorIndex, errorIndex);
    QCOMPARE(reply.sender, QStringLiteral("127.0.0.1"));
    // The reply must come from the port the responder is bound to, not from some other socket.
    QCOMPARE(reply.senderPort, port);
    // sent holds the request id of each datagram that left, so exactly one send took place.
    QCOMPARE(client.sent, std::vector<int32_t>{4711});
}

// With zero bindings and null arrays the call still returns 1, yet nothing leaves and no error is
// raised. The 100 ms wait gives the event loop time to send if it were going to.
void TestConnection::requestWithoutBindingsSendsNothing() {
    Peer client;
    QVERIFY(client.waitConnected());
    QCOMPARE(SendGetRequestSnmp(client.handle, "127.0.0.1", 9, "public", 1, 0, nullptr), 1);
    QTest::qWait(100);
    QVERIFY(client.sent.empty());
    QVERIFY(client.errors.empty());
}

// Unlike a request, a trap with zero bindings and null arrays does go out. For traps sent records
// the time stamp argument, 1234 and 99999 here, in sending order.
void TestConnection::trapsWithAndWithoutBindings() {
    Peer listener;
    Peer agent;
    QVERIFY(listener.waitConnected() && agent.waitConnected());
    QCOMPARE(SendTrapSnmp(agent.handle, "127.0.0.1", listener.localPort, "public",
                          "1.3.6.1.4.1.4242", "10.1.2.3", 0, 0, 1234, 0, nullptr, nullptr,
                          nullptr),
             1);
    OutBindings out;
    out.octets(kSysLocation, SNMP_TYPE_OCTETS, "mast 3");
    out.octets("1.3.6.1.4.1.4242.3.2.1.2.16.0", SNMP_TYPE_IPADDRESS, "10.0.0.1");
    QCOMPARE(SendTrapSnmp(agent.handle, "127.0.0.1", listener.localPort, "traps",
                          "1.3.6.1.4.1.4242.1", "10.9.8.7", 6, 3, 99999, out.count(), out.ids(),
                          out.values(), out.types()),
             1);
    // Traps arrive in traps and never in responses, which the last check confirms.
    QVERIFY(listener.waitTraps(2));
    QCOMPARE(agent.sent, (std::vector<int32_t>{1234, 99999}));

    const Received& bare = listener.traps[0];
    QCOMPARE(bare.enterprise, QStringLiteral("1.3.6.1.4.1.4242"));
    QCOMPARE(bare.agent, QStringLiteral("10.1.2.3"));
    QCOMPARE(bare.timeStamp, 1234u);
    QVERIFY(bare.bindings.empty());

    const Received& full = listener.traps[1];
    QCOMPARE(full.community, QStringLiteral("traps"));
    QCOMPARE(full.generic, 6);
    QCOMPARE(full.specific, 3);
    QCOMPARE(full.bindings.size(), size_t(2));
    QCOMPARE(full.bindings[0].octets, QByteArray("mast 3"));
    QCOMPARE(full.bindings[1].type, int(SNMP_TYPE_IPADDRESS));
    QCOMPARE(full.bindings[1].octets, QByteArray("10.0.0.1"));
    QVERIFY(listener.responses.empty());
}

// Twelve values of 8000 octets come to 96000 octets, more than one UDP datagram can carry. The set
// is split into two datagrams that both carry id 77, and together they hold all twelve bindings.
void TestConnection::overflowingSetIsSplit() {
    Peer receiver;
    Peer client;
    QVERIFY(receiver.waitConnected() && client.waitConnected());
    OutBindings out;
    const QByteArray big(8000, 'x');
    for (int i = 0; i < 12; ++i)
        out.octets(QByteArray("1.3.6.1.4.1.4242.9.").append(QByteArray::number(i)).constData(),
                   SNMP_TYPE_OCTETS, big);
    QCOMPARE(SendSetRequestSnmp(client.handle, "127.0.0.1", receiver.localPort, "private", 77,
                                out.count(), out.ids(), out.values(), out.types()),
             1);
    QVERIFY(receiver.waitResponses(2));
    QCOMPARE(client.sent, (std::vector<int32_t>{77, 77}));
    const Received& first = receiver.responses[0];
    const Received& second = receiver.responses[1];
    QCOMPARE(first.requestId, 77);
    QCOMPARE(second.requestId, 77);
    QCOMPARE(first.bindings.size() + second.bindings.size(), size_t(12));
    // The first datagram carries the highest-indexed bindings.
    QCOMPARE(first.bindings.back().oid, QStringLiteral("1.3.6.1.4.1.4242.9.11"));
    QCOMPARE(second.bindings.front().oid, QStringLiteral("1.3.6.1.4.1.4242.9.0"));
    QCOMPARE(first.bindings.front().octets, big);
}

// Two clients ask the same responder with ids 1 and 2. The extra 50 ms catches a reply that
// reached the wrong connection or came twice.
void TestConnection::twoConnectionsReceiveTheirOwnReplies() {
    Responder responder;
    Peer a;
    Peer b;
    QVERIFY(responder.peer.waitConnected() && a.waitConnected() && b.waitConnected());
    char oid[] = "1.3.6.1.2.1.1.2.0";
    SnmpObjectId ids[] = {oid};
    SendGetRequestSnmp(a.handle, "127.0.0.1", responder.peer.localPort, "public", 1, 1, ids);
    SendGetRequestSnmp(b.handle, "127.0.0.1", responder.peer.localPort, "public", 2, 1, ids);
    QVERIFY(a.waitResponses(1) && b.waitResponses(1));
    QTest::qWait(50);
    QCOMPARE(a.responses.size(), size_t(1));
    QCOMPARE(b.responses.size(), size_t(1));
    QCOMPARE(a.responses[0].requestId, 1);
    QCOMPARE(b.responses[0].requestId, 2);
}

// An empty or null host reuses the destination of the previous send, so all three requests reach
// the receiver and the third arrives with id 3.
void TestConnection::emptyHostGoesToLastDestination() {
    Peer receiver;
    Peer client;
    QVERIFY(receiver.waitConnected() && client.waitConnected());
    char oid[] = "1.3.6.1.2.1.1.2.0";
    SnmpObjectId ids[] = {oid};
    SendGetRequestSnmp(client.handle, "127.0.0.1", receiver.localPort, "public", 1, 1, ids);
    SendGetRequestSnmp(client.handle, "", receiver.localPort, "public", 2, 1, ids);
    SendGetRequestSnmp(client.handle, nullptr, receiver.localPort, "public", 3, 1, ids);
    QVERIFY(receiver.waitResponses(3));
    QCOMPARE(receiver.responses[2].requestId, 3);
}

void TestConnection::lookupThenDottedLeaveInOrder() {
    Peer receiver;
    Peer client;
    QVERIFY(receiver.waitConnected() && client.waitConnected());
    char oid[] = "1.3.6.1.2.1.1.2.0";
    SnmpObjectId ids[] = {oid};
    SendGetRequestSnmp(client.handle, "localhost", receiver.localPort, "public", 1, 1, ids);
    SendGetRequestSnmp(client.handle, "127.0.0.1", receiver.localPort, "public", 2, 1, ids);
    SendGetRequestSnmp(client.handle, "localhost", receiver.localPort, "public", 3, 1, ids);
    QVERIFY(receiver.waitResponses(3));
    QCOMPARE(receiver.responses[0].requestId, 1);
    QCOMPARE(receiver.responses[1].requestId, 2);
    QCOMPARE(receiver.responses[2].requestId, 3);
    QCOMPARE(client.sent, (std::vector<int32_t>{1, 2, 3}));
}

// Close mode 0 lets queued sends finish first: all three leave and are received. Only afterwards
// does the handle reach state 1, which is why the state is polled, and from then on sends return
// 0.
void TestConnection::gracefulCloseSendsEverything() {
    Peer receiver;
    auto client = std::make_unique<Peer>();
    QVERIFY(receiver.waitConnected() && client->waitConnected());
    char oid[] = "1.3.6.1.2.1.1.2.0";
    SnmpObjectId ids[] = {oid};
    for (int i = 1; i <= 3; ++i)
        SendGetRequestSnmp(client->handle, "127.0.0.1", receiver.localPort, "public", i, 1, ids);
    QCOMPARE(CloseSnmp(client->handle, 0), 1);
    QVERIFY(receiver.waitResponses(3));
    QCOMPARE(client->sent, (std::vector<int32_t>{1, 2, 3}));
    QVERIFY(QTest::qWaitFor([&] { return StateSnmp(client->handle) == 1; }, 2000));
    QCOMPARE(SendGetRequestSnmp(client->handle, "127.0.0.1", receiver.localPort, "public", 4, 1,
                                ids),
             0);
}

// Close mode 1 drops the three queued requests: none leave and the receiver gets nothing. The
// handle is released at once, so a second close returns 0 and the state is already 1.
void TestConnection::immediateCloseDiscards() {
    Peer receiver;
    Peer client;
    QVERIFY(receiver.waitConnected() && client.waitConnected());
    char oid[] = "1.3.6.1.2.1.1.2.0";
    SnmpObjectId ids[] = {oid};
    for (int i = 1; i <= 3; ++i)
        SendGetRequestSnmp(client.handle, "127.0.0.1", receiver.localPort, "public", i, 1, ids);
    QCOMPARE(CloseSnmp(client.handle, 1), 1);
    QCOMPARE(CloseSnmp(client.handle, 1), 0);
    QTest::qWait(200);
    QVERIFY(client.sent.empty());
    QVERIFY(receiver.responses.empty());
    QCOMPARE(StateSnmp(client.handle), 1);
}

// A close in mode 1 from inside the response callback succeeds. The second reply already waiting
// in the socket is then never delivered, although the responder did send it.
void TestConnection::closeInsideResponseCallback() {
    Responder responder;
    responder.answers = 2; // both replies wait in the client's socket before it reads
    Peer client;
    QVERIFY(responder.peer.waitConnected() && client.waitConnected());
    int32_t closeResult = -1;
    // closeResult stays -1 if the callback never runs, which the check after the wait would catch.
    client.onResponse = [&](Peer& p, const Received&) { closeResult = CloseSnmp(p.handle, 1); };
    char oid[] = "1.3.6.1.2.1.1.2.0";
    SnmpObjectId ids[] = {oid};
    SendGetRequestSnmp(client.handle, "127.0.0.1", responder.peer.localPort, "public", 5, 1, ids);
    QVERIFY(client.waitResponses(1));
    QCOMPARE(closeResult, 1);
    QCOMPARE(StateSnmp(client.handle), 1);
    QCOMPARE(CloseSnmp(client.handle, 1), 0);
    // The second reply left too, and goes nowhere.
    QVERIFY(responder.peer.waitSent(2));
    QCOMPARE(responder.peer.sent, (std::vector<int32_t>{5, 5}));
    QTest::qWait(100);
    QCOMPARE(client.responses.size(), size_t(1));
}

namespace {

// The connect callback gets this object back through the intptr_t user value and closes the handle
// it was given. The error callback does nothing; it exists because ConnectSnmp refuses a null one.
struct SelfCloser {
    SnmpHandle seen = 0;
    int32_t closeResult = -1;
    static void connected(SnmpHandle handle, intptr_t user, const char*, uint32_t, const char*,
                          uint32_t) {
        auto* self = reinterpret_cast<SelfCloser*>(user);
        self->seen = handle;
        self->closeResult = CloseSnmp(handle, 1);
    }
    static void error(SnmpHandle, intptr_t, int32_t, const char*) {}
};

} // namespace

// With the address already known, the connect callback runs before ConnectSnmp returns. Because it
// closes the handle there, ConnectSnmp returns 0, while the handle the callback saw is already in
// state 1 and cannot be closed again.
void TestConnection::connectCallbackClosingItsOwnHandle() {
    Peer first; // the local host address is known from now on: the next open connects at once
    QVERIFY(first.waitConnected());
    SelfCloser closer;
    const SnmpHandle handle =
        ConnectSnmp(reinterpret_cast<intptr_t>(&closer), 0, "127.0.0.1", 0, &SelfCloser::connected,
                    nullptr, nullptr, nullptr, &SelfCloser::error);
    QVERIFY(closer.seen != 0);
    QCOMPARE(closer.closeResult, 1);
    QCOMPARE(handle, SnmpHandle(0));
    QCOMPARE(StateSnmp(closer.seen), 1);
    QCOMPARE(CloseSnmp(closer.seen, 1), 0);
}

// Rows: whether the error callback closes the connection, and how many traps must then arrive.
void TestConnection::trapAfterAnErrorThatClosed_data() {
    QTest::addColumn<bool>("closeOnError");
    QTest::addColumn<size_t>("traps");
    QTest::newRow("error callback closes") << true << size_t(0);
    QTest::newRow("error callback returns") << false << size_t(1);
}

// After error 7 the trap is dropped if the error callback closed the handle, which then reads
// state 1. If the callback only returned, the trap still arrives without bindings and the
// connection stays in state 4.
void TestConnection::trapAfterAnErrorThatClosed() {
    QFETCH(bool, closeOnError);
    QFETCH(size_t, traps);
    Peer listener;
    QVERIFY(listener.waitConnected());
    if (closeOnError)
        listener.onError = [](Peer& p, int32_t) { CloseSnmp(p.handle, 1); };
    // 10000 bindings of six octets each (name 0.0, NULL) fit one datagram but not the decoded
    // arrays: the binding area overflows, code 7, and the trap comes without bindings.
    QByteArray bindings;
    // 10000 times six octets is 60000 octets of bindings.
    for (int i = 0; i < 10000; ++i)
        bindings += QByteArray::fromHex("300406000500");
    RawSocket raw;
    raw.sendTo(listener.localPort, rawTrap(bindings));
    QVERIFY(QTest::qWaitFor([&] { return !listener.errors.empty(); }, 3000));
    QCOMPARE(listener.errors[0].first, 7);
    QCOMPARE(listener.errors[0].second,
             QStringLiteral("Could not allocate memory to decode received packet"));
    // Gives a trap that follows the error time to arrive before traps are counted.
    QTest::qWait(100);
    QCOMPARE(listener.traps.size(), traps);
    if (traps)
        QVERIFY(listener.traps[0].bindings.empty());
    QCOMPARE(StateSnmp(listener.handle), closeOnError ? 1 : 4);
}

// While the handler for request 1 waits 400 ms with events pumping, request 2 reaches the same
// socket. It must not be delivered inside that wait: seenDuringWait stays 1. The wait must also
// use less than 0.2 s of CPU, half its length.
void TestConnection::handlerWaitingInsideReceiveDoesNotSpin() {
    Peer receiver;
    Peer client;
    QVERIFY(receiver.waitConnected() && client.waitConnected());
    char oid[] = "1.3.6.1.2.1.1.2.0";
    SnmpObjectId ids[] = {oid};
    double cpuDuringWait = -1;
    int seenDuringWait = -1;
    receiver.onResponse = [&](Peer& p, const Received& r) {
        // The handler also runs for request 2; returning at once keeps it from sending and waiting
        // again.
        if (r.requestId != 1)
            return;
        // The second datagram arrives while this handler waits with events pumping: it must
        // wait on the socket, neither overwrite our bindings nor keep the thread busy.
        SendGetRequestSnmp(client.handle, "127.0.0.1", p.localPort, "public", 2, 1, ids);
        const double before = cpuSeconds();
        QTest::qWait(400);
        cpuDuringWait = cpuSeconds() - before;
        seenDuringWait = int(p.responses.size());
    };
    SendGetRequestSnmp(client.handle, "127.0.0.1", receiver.localPort, "public", 1, 1, ids);
    QVERIFY(receiver.waitResponses(2));
    QCOMPARE(seenDuringWait, 1);
    QCOMPARE(receiver.responses[1].requestId, 2);
    QVERIFY2(cpuDuringWait < 0.2, qPrintable(QString::number(cpuDuringWait)));
}

// In contrast to the previous test, a reply on another connection must be delivered while the
// first connection's handler waits: secondDuringWait is 1 only if it arrived inside the wait.
void TestConnection::otherConnectionsReceiveDuringHandlerWait() {
    Responder responder;
    Peer first;
    Peer second;
    QVERIFY(responder.peer.waitConnected() && first.waitConnected() && second.waitConnected());
    char oid[] = "1.3.6.1.2.1.1.2.0";
    SnmpObjectId ids[] = {oid};
    size_t secondDuringWait = 0;
    first.onResponse = [&](Peer&, const Received&) {
        // As a reader does: the handler of one reply sends the next request on another
        // connection and waits, with events pumping, for its answer.
        SendGetRequestSnmp(second.handle, "127.0.0.1", responder.peer.localPort, "public", 2, 1,
                           ids);
        (void)QTest::qWaitFor([&] { return !second.responses.empty(); }, 2000);
        secondDuringWait = second.responses.size();
    };
    SendGetRequestSnmp(first.handle, "127.0.0.1", responder.peer.localPort, "public", 1, 1, ids);
    QVERIFY(first.waitResponses(1));
    QCOMPARE(secondDuringWait, size_t(1));
}

// A 1950-octet value is followed by a 250-octet one. Exact comparison of both shows each arrived
// whole, and that nothing left over from the first ended up in the second.
void TestConnection::largeDatagramArrivesWhole() {
    Peer receiver;
    Peer client;
    QVERIFY(receiver.waitConnected() && client.waitConnected());
    OutBindings big;
    big.octets(kSysLocation, SNMP_TYPE_OCTETS, QByteArray(1950, 'a'));
    OutBindings small;
    small.octets(kSysLocation, SNMP_TYPE_OCTETS, QByteArray(250, 'b'));
    SendSetRequestSnmp(client.handle, "127.0.0.1", receiver.localPort, "private", 1, 1,
                       big.ids(), big.values(), big.types());
    SendSetRequestSnmp(client.handle, "127.0.0.1", receiver.localPort, "private", 2, 1,
                       small.ids(), small.values(), small.types());
    QVERIFY(receiver.waitResponses(2));
    QCOMPARE(receiver.responses[0].bindings[0].octets, QByteArray(1950, 'a'));
    QCOMPARE(receiver.responses[1].bindings[0].octets, QByteArray(250, 'b'));
}

// The raw socket bypasses the library's encoder. The receiver reports error 2 and delivers
// nothing.
void TestConnection::versionIsRefused() {
    Peer receiver;
    QVERIFY(receiver.waitConnected());
    RawSocket raw;
    // An SNMPv2c (version 1) GetRequest for sysObjectID.
    raw.sendTo(receiver.localPort,
               QByteArray::fromHex("302602010104067075626c6963a019020101020100020100300e300c"
                                   "06082b06010201010200" "0500"));
    QVERIFY(QTest::qWaitFor([&] { return !receiver.errors.empty(); }, 3000));
    QCOMPARE(receiver.errors[0].first, 2);
    QCOMPARE(receiver.errors[0].second,
             QStringLiteral("SNMP packet received: Version not supported."));
    QVERIFY(receiver.responses.empty());
}

// Type 99 cannot be encoded. The send still returns 1, but error 12 is already recorded when it
// returns, as it is checked before any wait, and nothing leaves.
void TestConnection::undecodableBindingIsRefused() {
    Peer receiver;
    Peer client;
    QVERIFY(receiver.waitConnected() && client.waitConnected());
    OutBindings out;
    out.integer(kSysObjectId, 99, 1); // no such type to encode
    QCOMPARE(SendSetRequestSnmp(client.handle, "127.0.0.1", receiver.localPort, "private", 1, 1,
                                out.ids(), out.values(), out.types()),
             1);
    QCOMPARE(client.errors.size(), size_t(1));
    QCOMPARE(client.errors[0].first, 12);
    QTest::qWait(100);
    QVERIFY(client.sent.empty());
}

// With LXNK0 to LXNK4 already in the working directory, a traced connection picks LXNK5, the first
// unused number. Files are named relative to the working directory, so it is switched to a
// temporary one.
void TestConnection::captureFileNumbering() {
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    for (int i = 0; i < 5; ++i) {
        QFile f(QStringLiteral("LXNK%1.DBG").arg(i));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Peer receiver;
    {
        // The inner block ends the traced connection before its capture file is read.
        Peer traced("127.0.0.1", 0, SNMP_FLAG_CAPTURE_AND_TRACE);
        QVERIFY(traced.waitConnected() && receiver.waitConnected());
        QCOMPARE(QString::fromStdString(snmplink::capturePath(traced.handle)),
                 dir.filePath(QStringLiteral("LXNK5.DBG")));
        char oid[] = "1.3.6.1.2.1.1.2.0";
        SnmpObjectId ids[] = {oid};
        SendGetRequestSnmp(traced.handle, "127.0.0.1", receiver.localPort, "public", 9, 1, ids);
        QVERIFY(traced.waitSent(1));
        const auto lines = snmplink::traceLines(traced.handle);
        QVERIFY(std::find(lines.begin(), lines.end(), "Debug flag SET!") != lines.end());
    }
    // Restores the working directory before the temporary one is removed at the end of the test.
    QDir::setCurrent(old);
    QFile capture(dir.filePath(QStringLiteral("LXNK5.DBG")));
    QVERIFY(capture.open(QIODevice::ReadOnly));
    const QByteArray content = capture.readAll();
    QVERIFY(content.startsWith("\r\n---> 0"));
}

// Without flags a connection keeps no trace lines and creates no file in the working directory.
void TestConnection::noCaptureWithoutFlags() {
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        Peer plain;
        QVERIFY(plain.waitConnected());
        QVERIFY(snmplink::traceLines(plain.handle).empty());
    }
    QDir::setCurrent(old);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
