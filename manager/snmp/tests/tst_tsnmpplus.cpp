// The client component against a responder built on the exported interface, on loopback.
#include "requestbindings.h"
#include "tsnmpplus.h"

#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Answers every request with sysObjectID as an OBJECT IDENTIFIER value for each binding.
struct Responder {
    // The responder's own connection, bound to loopback on port 0.
    SnmpHandle handle = 0;
    // Stays 0 until connected() reports the port the library bound; tests wait for a nonzero value
    // before sending to it.
    uint16_t port = 0;
    // Counts every message answered, that is, every one that is not a response.
    int requests = 0;

    Responder() {
        // The object's address is the user value, so the static callbacks find this Responder
        // again; two of the callbacks are passed as null.
        handle = ConnectSnmp(reinterpret_cast<intptr_t>(this), 0, "127.0.0.1", 0, &connected,
                             &request, nullptr, nullptr, &error);
    }
    // Second argument 1: an immediate close.
    ~Responder() { CloseSnmp(handle, 1); }

    static void connected(SnmpHandle, intptr_t user, const char*, uint32_t p, const char*,
                          uint32_t) {
        reinterpret_cast<Responder*>(user)->port = uint16_t(p);
    }
    static void error(SnmpHandle, intptr_t, int32_t, const char*) {}
    static void request(SnmpHandle h, intptr_t user, const char* community, int32_t id, int32_t,
                        int32_t, int32_t type, int32_t n, SnmpObjectId* ids, SnmpObjectValue*,
                        SnmpObjectType*, const char* sender, uint32_t senderPort) {
        // A response reaching the responder is not answered back.
        if (type == SNMP_MSG_RESPONSE)
            return;
        ++reinterpret_cast<Responder*>(user)->requests;
        // The value record is built as the library reads it: byte 0 holds the text length (20
        // here, sizeof minus the terminator), byte 1 stays 0 from the vector's zero fill, and the
        // NUL-terminated text starts at byte 2.
        static const char kText[] = "1.3.6.1.4.1.4242.4.2";
        std::vector<uint8_t> record(2 + sizeof kText);
        record[0] = uint8_t(sizeof kText - 1);
        std::memcpy(record.data() + 2, kText, sizeof kText);
        // Every binding's value points at the same record, which lives until this callback
        // returns, after the send below.
        std::vector<SnmpObjectValue> values(size_t(n),
                                            reinterpret_cast<SnmpObjectValue>(record.data()));
        std::vector<SnmpObjectType> types(size_t(n), SNMP_TYPE_OID);
        // Answers the sender's address and port, echoing its community, identifier and OIDs, with
        // error status and error index 0.
        SendGetResponseSnmp(h, sender, senderPort, community, id, 0, 0, n, ids, values.data(),
                            types.data());
    }
};

// Collects what each TSnmpPlus event delivered, so the tests can compare it after waiting.
struct Seen {
    int connects = 0;
    quint16 port = 0;
    quint16 maxBytes = 0;
    std::vector<int> recvIds;
    std::vector<QString> firstValues;
    std::vector<int> sendIds;
    std::vector<std::pair<int, QString>> exceptions;

    void watch(TSnmpPlus& s) {
        s.OnConnect = [this](TSnmpPlus*, const QString&, quint16 p, quint16 max) {
            ++connects;
            port = p;
            maxBytes = max;
        };
        s.OnRecv = [this](TSnmpPlus*, const QString&, int id, int, int, int, int n,
                          SnmpObjectId*, SnmpObjectValue* values, SnmpObjectType* types,
                          const QString&, quint16) {
            recvIds.push_back(id);
            // An OID value is read as text two bytes into its record, the layout the Responder
            // builds. The copy is made inside the handler because the arrays exist only while it
            // runs.
            if (n > 0 && types[0] == SNMP_TYPE_OID)
                firstValues.push_back(
                    QString::fromLatin1(reinterpret_cast<const char*>(values[0]) + 2));
        };
        s.OnSend = [this](TSnmpPlus*, int id) { sendIds.push_back(id); };
        s.OnException = [this](TSnmpPlus*, int code, const QString& text) {
            exceptions.emplace_back(code, text);
        };
    }
};

} // namespace

class TestTSnmpPlus : public QObject {
    Q_OBJECT

private slots:
    void requestIsAnsweredAsEvents();
    void oidValueIsTextTwoBytesIn();
    void twoInstancesReceiveTheirOwnReplies();
    void splitRequestGivesTwoSendEvents();
    void disconnectNeverConnected();
    void destroyingConnectedInstanceFiresNothing();
    void destroyedDuringGracefulCloseHearsNothing();
    void portInUseRaisesException();
    void receiveBufferOfTheConnection();
    void requestBindingsBounds();
};

void TestTSnmpPlus::requestIsAnsweredAsEvents() {
    Responder r;
    TSnmpPlus snmp;
    Seen seen;
    seen.watch(snmp);
    QVERIFY(snmp.Connect(0, QString(), 0));
    // The client's OnConnect and the responder's connected() both arrive asynchronously, so the
    // test waits for both before sending.
    QVERIFY(QTest::qWaitFor([&] { return seen.connects == 1 && r.port != 0; }, 5000));
    QVERIFY(seen.port != 0);
    // 65507, the largest UDP payload over IPv4, is what OnConnect reports as the maximum byte
    // count.
    QCOMPARE(seen.maxBytes, quint16(65507));
    RequestBindings rb;
    rb.SetRequestOid("1.3.6.1.2.1.1.2.0", 0);
    // Returns 1 when the request is taken. The OID strings are freed right after the call, before
    // any answer comes back.
    QCOMPARE(snmp.GetRequest("127.0.0.1", r.port, "public", 42, 1, rb.ObjectID()), 1);
    rb.FreeRequestOids(1);
    QVERIFY(QTest::qWaitFor([&] { return !seen.recvIds.empty(); }, 5000));
    QCOMPARE(seen.recvIds, std::vector<int>{42});
    // OnSend reports the identifier given to GetRequest, here 42.
    QCOMPARE(seen.sendIds, std::vector<int>{42});
}

void TestTSnmpPlus::oidValueIsTextTwoBytesIn() {
    Responder r;
    TSnmpPlus snmp;
    Seen seen;
    seen.watch(snmp);
    QVERIFY(snmp.Connect(0, QString(), 0));
    QVERIFY(QTest::qWaitFor([&] { return seen.connects == 1 && r.port != 0; }, 5000));
    RequestBindings rb;
    rb.SetRequestOid("1.3.6.1.2.1.1.2.0", 0);
    snmp.GetNextRequest("127.0.0.1", r.port, "public", 7, 1, rb.ObjectID());
    QVERIFY(QTest::qWaitFor([&] { return !seen.firstValues.empty(); }, 5000));
    // The text after the two-byte header is the one the Responder wrote.
    QCOMPARE(seen.firstValues[0], QStringLiteral("1.3.6.1.4.1.4242.4.2"));
}

void TestTSnmpPlus::twoInstancesReceiveTheirOwnReplies() {
    Responder r;
    TSnmpPlus a, b;
    Seen seenA, seenB;
    seenA.watch(a);
    seenB.watch(b);
    QVERIFY(a.Connect(0, QString(), 0) && b.Connect(0, QString(), 0));
    // Both clients share one responder; each must hear only the reply to its own request.
    QVERIFY(QTest::qWaitFor([&] { return seenA.connects && seenB.connects && r.port; }, 5000));
    RequestBindings rb;
    rb.SetRequestOid("1.3.6.1.2.1.1.2.0", 0);
    a.GetRequest("127.0.0.1", r.port, "public", 1, 1, rb.ObjectID());
    b.GetRequest("127.0.0.1", r.port, "public", 2, 1, rb.ObjectID());
    QVERIFY(QTest::qWaitFor([&] { return seenA.recvIds.size() + seenB.recvIds.size() == 2; },
                            5000));
    // The short extra wait gives a misrouted duplicate time to show up before the lists are
    // compared.
    QTest::qWait(50);
    QCOMPARE(seenA.recvIds, std::vector<int>{1});
    QCOMPARE(seenB.recvIds, std::vector<int>{2});
}

void TestTSnmpPlus::splitRequestGivesTwoSendEvents() {
    Responder r;
    TSnmpPlus snmp;
    Seen seen;
    seen.watch(snmp);
    QVERIFY(snmp.Connect(0, QString(), 0));
    QVERIFY(QTest::qWaitFor([&] { return seen.connects == 1 && r.port != 0; }, 5000));
    RequestBindings rb;
    // Ten 8000-byte octet strings, about 80,000 bytes, exceed the 65507-byte maximum. The test
    // expects two datagrams, two OnSend events with the same identifier, and two requests at the
    // responder.
    for (int i = 0; i < 10; ++i) {
        rb.SetRequestOid(QStringLiteral("1.3.6.1.4.1.4242.9.%1").arg(i), i);
        rb.SetOctets(i, SNMP_TYPE_OCTETS, QByteArray(8000, 'v'));
    }
    QCOMPARE(snmp.SetRequest("127.0.0.1", r.port, "private", 6, 10, rb.ObjectID(),
                             rb.ObjectValue(), rb.ObjectType()),
             1);
    rb.FreeRequestOids(10);
    QVERIFY(QTest::qWaitFor([&] { return seen.sendIds.size() == 2; }, 5000));
    QCOMPARE(seen.sendIds, (std::vector<int>{6, 6}));
    QVERIFY(QTest::qWaitFor([&] { return r.requests == 2; }, 5000));
}

void TestTSnmpPlus::disconnectNeverConnected() {
    TSnmpPlus snmp;
    // Without a connection, Disconnect returns 0 without calling the library, and the handle stays
    // 0.
    QCOMPARE(snmp.Disconnect(-1), 0);
    QCOMPARE(snmp.handle(), SnmpHandle(0));
    RequestBindings rb;
    rb.SetRequestOid("1.3.6.1.2.1.1.2.0", 0);
    // GetRequest passes handle 0 straight to the library, which is expected to return 0.
    QCOMPARE(snmp.GetRequest("127.0.0.1", 161, "public", 1, 1, rb.ObjectID()), 0);
}

void TestTSnmpPlus::destroyingConnectedInstanceFiresNothing() {
    Responder r;
    Seen seen;
    // The count is taken relative to whatever other instances are alive.
    const int before = TSnmpPlus::liveInstances();
    {
        auto snmp = std::make_unique<TSnmpPlus>();
        seen.watch(*snmp);
        QVERIFY(snmp->Connect(0, QString(), 0));
        QVERIFY(QTest::qWaitFor([&] { return seen.connects == 1 && r.port != 0; }, 5000));
        RequestBindings rb;
        rb.SetRequestOid("1.3.6.1.2.1.1.2.0", 0);
        snmp->GetRequest("127.0.0.1", r.port, "public", 3, 1, rb.ObjectID());
        // The live map holds this instance while it exists.
        QCOMPARE(TSnmpPlus::liveInstances(), before + 1);
    }
    QCOMPARE(TSnmpPlus::liveInstances(), before);
    // The wait gives any late notice of the closed connection time to arrive; none may reach the
    // handlers.
    QTest::qWait(200);
    QVERIFY(seen.sendIds.empty());
    QVERIFY(seen.recvIds.empty());
    // The immediate close in the destructor discards the queued request before it leaves.
    QCOMPARE(r.requests, 0);
}

void TestTSnmpPlus::destroyedDuringGracefulCloseHearsNothing() {
    Responder r;
    Seen seen;
    {
        auto snmp = std::make_unique<TSnmpPlus>();
        seen.watch(*snmp);
        QVERIFY(snmp->Connect(0, QString(), 0));
        QVERIFY(QTest::qWaitFor([&] { return seen.connects == 1 && r.port != 0; }, 5000));
        RequestBindings rb;
        rb.SetRequestOid("1.3.6.1.2.1.1.2.0", 0);
        for (int id = 1; id <= 3; ++id)
            QCOMPARE(snmp->GetRequest("127.0.0.1", r.port, "public", id, 1, rb.ObjectID()), 1);
        rb.FreeRequestOids(1);
        // A graceful close returns 1 and still sends what is queued.
        QCOMPARE(snmp->Disconnect(0), 1);
    } // gone while its requests still wait to leave: their sent notices come later
    // All three requests still reach the responder after the instance is gone.
    QVERIFY(QTest::qWaitFor([&] { return r.requests == 3; }, 5000));
    QTest::qWait(100);
    // Their sent notices find no instance under the old id and are dropped.
    QVERIFY(seen.sendIds.empty());
    QVERIFY(seen.recvIds.empty());
}

void TestTSnmpPlus::portInUseRaisesException() {
    TSnmpPlus first, second;
    Seen seenFirst, seenSecond;
    seenFirst.watch(first);
    seenSecond.watch(second);
    QVERIFY(first.Connect(0, "127.0.0.1", 0));
    QVERIFY(QTest::qWaitFor([&] { return seenFirst.connects == 1; }, 5000));
    // Binding the port the first instance holds fails inside Connect. The exception event has
    // already fired when Connect returns, with code 8 and the library's text, and the handle stays
    // 0.
    QVERIFY(!second.Connect(0, "127.0.0.1", seenFirst.port));
    QCOMPARE(seenSecond.exceptions.size(), size_t(1));
    QCOMPARE(seenSecond.exceptions[0].first, 8);
    QCOMPARE(seenSecond.exceptions[0].second, QStringLiteral("Address Already in Use"));
    QCOMPARE(second.handle(), SnmpHandle(0));
}

void TestTSnmpPlus::receiveBufferOfTheConnection() {
    Responder r;
    TSnmpPlus snmp;
    Seen seen;
    seen.watch(snmp);
    // Returns 0 without a connection rather than calling the library.
    QCOMPARE(snmp.SetReceiveBuffer(), 0); // not connected
    QCOMPARE(snmp.droppedDatagrams(), 0u);
    QVERIFY(snmp.Connect(0, "127.0.0.1", 0));
    QVERIFY(QTest::qWaitFor([&] { return seen.connects == 1 && r.port != 0; }, 5000));
    QVERIFY(snmp.SetReceiveBuffer() > 0);
    // Asking for 1 byte returns the nonzero size the kernel actually granted.
    const int small = snmp.SetReceiveBuffer(1);
    QVERIFY(small > 0);
    QCOMPARE(snmp.SetReceiveBuffer(0), small); // reads the size back

    // 500 answers leave in one go, more than the smallest buffer holds.
    char oid[] = "1.3.6.1.2.1.1.2.0";
    SnmpObjectId ids[] = {oid};
    // An INTEGER value is given as the number itself, not as a pointer to a record.
    SnmpObjectValue values[] = {5};
    SnmpObjectType types[] = {SNMP_TYPE_INTEGER};
    const auto answer = [&](int id) {
        // Sent from the responder's connection straight to the client's port, with no request
        // before it.
        SendGetResponseSnmp(r.handle, "127.0.0.1", seen.port, "public", id, 0, 0, 1, ids, values,
                            types);
    };
    for (int id = 1; id <= 500; ++id)
        answer(id);
    QVERIFY(QTest::qWaitFor([&] { return !seen.recvIds.empty(); }, 5000));
    QTest::qWait(50);
    // Answers that arrived so far; the rest of the 500 are expected to have been dropped by the
    // kernel.
    const size_t arrived = seen.recvIds.size();
    answer(1000); // carries the count of the drops before it
    QVERIFY(QTest::qWaitFor([&] { return seen.recvIds.back() == 1000; }, 5000));
    // Each of the 500 answers either arrived or is counted in droppedDatagrams().
    QCOMPARE(size_t(snmp.droppedDatagrams()), 500 - arrived);
    QVERIFY(snmp.droppedDatagrams() > 0);
}

void TestTSnmpPlus::requestBindingsBounds() {
    RequestBindings rb;
    // Index 54 is the last entry accepted; 55 and -1 are refused below.
    QVERIFY(rb.SetRequestOid("1.3.6.1.2.1.1.5.0", 54));
    QCOMPARE(QByteArray(rb.ObjectID()[54]), QByteArray("1.3.6.1.2.1.1.5.0"));
    // OidLength counts the 17 characters of the OID text.
    QCOMPARE(rb.OidLength(54), 17);
    QVERIFY(!rb.SetRequestOid("1.3", 55));
    QVERIFY(!rb.SetRequestOid("1.3", -1));
    QVERIFY(rb.SetOctets(0, SNMP_TYPE_OCTETS, "abc"));
    const auto* record = reinterpret_cast<const uint8_t*>(rb.ObjectValue()[0]);
    // An octet record: byte 0 holds the length 3, and the text starts at byte 2.
    QCOMPARE(int(record[0]), 3);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(record) + 2), QByteArray("abc"));
    // Freeing 55 entries sets each OID pointer back to null.
    rb.FreeRequestOids(55);
    QCOMPARE(rb.ObjectID()[54], nullptr);
}

QTEST_GUILESS_MAIN(TestTSnmpPlus)
#include "tst_tsnmpplus.moc"
