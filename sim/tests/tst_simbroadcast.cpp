// Broadcasts, the set-IP record, traps on demand and delivery faults, seen by an SNMP client
// inside the private test network (registered NETNS).
#include "simprocess.h"
#include "simvalue.h"
#include "snmpclient.h"

#include <QHostAddress>
#include <QMap>
#include <QUdpSocket>

namespace {

constexpr int kUnits = 40;

// The units as the simulator lists them: address -> sysObjectID.
QMap<QByteArray, QByteArray> listUnits(SimProcess& sim) {
    // Control lines have the form "unit <address> <sysObjectID>"; other lines, such as the final
    // "ok", are skipped.
    QMap<QByteArray, QByteArray> units;
    for (const QByteArray& line : sim.control("units"))
        if (line.startsWith("unit "))
            units.insert(line.split(' ').value(1), line.split(' ').value(2));
    return units;
}

} // namespace

// All slots share one simulator process, so each slot clears the faults it sets; otherwise later
// broadcasts would count too few units.
class TestSimBroadcast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void broadcastIsAnsweredOncePerUnit();
    void silentUnitMissesTheBroadcast();
    void trapOnDemand();
    void malformedAnswerComesFromTheUnit();
    void droppedAndSlowAnswers();
    void setIpBroadcastMovesTheMatchingUnit();

private:
    QByteArrayList broadcast(Client& client, int expected);

    SimProcess m_sim;
    QMap<QByteArray, QByteArray> m_units;
};

// The simulator generates kUnits units, and the listing must show every one of them before any
// slot runs.
void TestSimBroadcast::initTestCase() {
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    QVERIFY(m_sim.start({QStringLiteral("--generate"), QString::number(kUnits)}));
    m_units = listUnits(m_sim);
    QCOMPARE(m_units.size(), kUnits);
}

// Sends the identification query to 255.255.255.255 and returns the senders of the answers,
// waiting until `expected` arrived (and a little longer, to catch extra answers).
QByteArrayList TestSimBroadcast::broadcast(Client& client, int expected) {
    client.replies.clear();
    if (!client.get("255.255.255.255", {"1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.6.0"}))
        return {};
    (void)QTest::qWaitFor([&] { return client.replies.size() >= expected; }, 10000);
    // The extra wait catches duplicate answers, which would make the sender list longer than
    // expected.
    QTest::qWait(300);
    QByteArrayList senders;
    for (const Reply& r : client.replies) {
        // A reply from the wrong port, with an error, with the wrong number of bindings, or with a
        // sysObjectID other than the listing's makes the whole result a single message. That
        // message then fails the caller's comparison and names the sender.
        if (r.port != 161 || r.errorStatus != 0 || r.oids.size() != 2 ||
            m_units.value(r.sender) != r.texts[0])
            return {"unexpected answer from " + r.sender};
        senders.append(r.sender);
    }
    return senders;
}

void TestSimBroadcast::broadcastIsAnsweredOncePerUnit() {
    Client client;
    QVERIFY(client.open("0.0.0.0", 0));
    QByteArrayList senders = broadcast(client, kUnits);
    std::sort(senders.begin(), senders.end());
    QByteArrayList expected = m_units.keys();
    std::sort(expected.begin(), expected.end());
    QCOMPARE(senders, expected);
    // The log must record the broadcast at one unit, with the read community and request id 77
    // from Client::get.
    QVERIFY(!m_sim.waitForLog({"10.77.1.7 bcast 10.77.0.1:", " viewer get 77 ok "}).isEmpty());
}

void TestSimBroadcast::silentUnitMissesTheBroadcast() {
    QCOMPARE(m_sim.control("fault 10.77.1.3 silent on").last(), QByteArray("ok"));
    Client client;
    QVERIFY(client.open("0.0.0.0", 0));
    const QByteArrayList senders = broadcast(client, kUnits - 1);
    // The fault is cleared before the checks, so a failing check cannot leave the unit silent for
    // the later slots.
    QCOMPARE(m_sim.control("fault 10.77.1.3 clear").last(), QByteArray("ok"));
    QCOMPARE(senders.size(), kUnits - 1);
    QVERIFY(!senders.contains("10.77.1.3"));
    QVERIFY(!m_sim.waitForLog({"10.77.1.3 bcast ", " none:silent "}).isEmpty());
}

void TestSimBroadcast::trapOnDemand() {
    Client listener;
    // Listens on the manager address at port 162, where the units send their traps.
    QVERIFY(listener.open(qgetenv("VTX_MANAGER_ADDR").constData(), 162));
    QCOMPARE(m_sim.control("trap 10.77.1.1 6 2").last(), QByteArray("ok"));
    QCOMPARE(m_sim.control("trap 10.77.1.2 4").last(), QByteArray("ok"));
    QVERIFY(QTest::qWaitFor([&] { return listener.traps.size() >= 2; }, 5000));
    QCOMPARE(listener.traps[0].agent, QByteArray("10.77.1.1"));
    QCOMPARE(listener.traps[0].generic, 6);
    QCOMPARE(listener.traps[0].specific, 2);
    QCOMPARE(listener.traps[1].agent, QByteArray("10.77.1.2"));
    QCOMPARE(listener.traps[1].generic, 4);
    // The simulator refuses this generic/specific pair with an error line.
    QVERIFY(m_sim.control("trap 10.77.1.1 6 9").last().startsWith("error"));
}

void TestSimBroadcast::malformedAnswerComesFromTheUnit() {
    QCOMPARE(m_sim.control("fault 10.77.1.2 malformed on").last(), QByteArray("ok"));
    QUdpSocket socket;
    QVERIFY(socket.bind(QHostAddress::AnyIPv4, 0));
    // GetRequest, community "viewer", request 9, sysObjectID.0 (BER written out by hand).
    const QByteArray request = QByteArray::fromHex(
        "30260201000406766965776572a019020109020100020100300e300c06082b060102010102000500");
    socket.writeDatagram(request, QHostAddress(QStringLiteral("10.77.1.2")), 161);
    QVERIFY(QTest::qWaitFor([&] { return socket.hasPendingDatagrams(); }, 5000));
    QHostAddress from;
    quint16 port = 0;
    QByteArray answer(int(socket.pendingDatagramSize()), '\0');
    socket.readDatagram(answer.data(), answer.size(), &from, &port);
    // As in silentUnitMissesTheBroadcast, the fault is cleared before the checks run.
    QCOMPARE(m_sim.control("fault 10.77.1.2 clear").last(), QByteArray("ok"));
    QCOMPARE(from.toString(), QStringLiteral("10.77.1.2"));
    QCOMPARE(port, quint16(161));
    // A SEQUENCE whose declared length runs past the end of the datagram.
    QVERIFY(answer.size() > 4);
    QCOMPARE(quint8(answer[0]), quint8(0x30));
    // 0x82 is the BER long form with a two-byte length. That length is compared with the bytes
    // left after the four header bytes.
    QCOMPARE(quint8(answer[1]), quint8(0x82));
    QVERIFY((quint8(answer[2]) << 8 | quint8(answer[3])) > answer.size() - 4);
    QVERIFY(!m_sim.waitForLog({"10.77.1.2 in ", " get 9 malformed "}).isEmpty());
}

void TestSimBroadcast::droppedAndSlowAnswers() {
    Client client;
    QVERIFY(client.open("0.0.0.0", 0));
    // The next request to .8 is dropped, and .9 answers after a 1500 ms delay.
    QCOMPARE(m_sim.control("fault 10.77.1.8 dropnext 1").last(), QByteArray("ok"));
    QCOMPARE(m_sim.control("fault 10.77.1.9 slow 1500").last(), QByteArray("ok"));
    QVERIFY(client.get("10.77.1.8", {"1.3.6.1.2.1.1.2.0"}));
    QVERIFY(!m_sim.waitForLog({"10.77.1.8 in ", " none:dropped "}).isEmpty());
    QVERIFY(client.get("10.77.1.9", {"1.3.6.1.2.1.1.2.0"}));
    // The first request to .8 was dropped, so this second one is answered at once, ahead of the
    // delayed answer from .9.
    QVERIFY(client.get("10.77.1.8", {"1.3.6.1.2.1.1.2.0"}));
    // The slow unit's answer comes after the second request to the dropping unit was answered.
    QVERIFY(QTest::qWaitFor([&] { return client.replies.size() >= 2; }, 5000));
    QCOMPARE(client.replies[0].sender, QByteArray("10.77.1.8"));
    QCOMPARE(client.replies[1].sender, QByteArray("10.77.1.9"));
    QCOMPARE(m_sim.control("fault * clear").last(), QByteArray("ok"));
}

void TestSimBroadcast::setIpBroadcastMovesTheMatchingUnit() {
    // Generated unit n (from 0) has the MAC 00-20-A6 followed by n in three octets.
    const QByteArray mac = QByteArray::fromHex("0020A6000004");
    QByteArray record = mac + QByteArray::fromHex("0A4D0909") + QByteArray::fromHex("FFFF0000") +
                        QByteArray::fromHex("0A4D0001");
    // A length byte and a zero byte before the record, the layout onResponse reads by skipping two
    // bytes. The record is 18 bytes, so one length byte is enough.
    QByteArray counted = QByteArray(1, char(record.size())) + QByteArray(1, '\0') + record;
    QByteArray oid = "1.3.6.1.4.1.4242.6.1.2.6.0";
    char* ids[] = {oid.data()};
    // Points into `counted`, which must stay alive until the send returns.
    SnmpObjectValue values[] = {reinterpret_cast<SnmpObjectValue>(counted.constData())};
    SnmpObjectType types[] = {SNMP_TYPE_OCTETS};

    Client client;
    QVERIFY(client.open("0.0.0.0", 0));
    // A broadcast set with request id 12 and the write community; only the unit with the matching
    // MAC may answer.
    QVERIFY(SendSetRequestSnmp(client.handle, "255.255.255.255", 161, "writers", 12, 1, ids, values,
                               types));
    QVERIFY(QTest::qWaitFor([&] { return !client.replies.isEmpty(); }, 5000));
    QTest::qWait(300);
    QCOMPARE(client.replies.size(), 1); // only the unit with that MAC answers
    QCOMPARE(client.replies[0].sender, QByteArray("10.77.1.5"));
    QCOMPARE(client.replies[0].errorStatus, 0);

    // The listing shows the unit under its new address and no longer under its old one.
    QVERIFY(listUnits(m_sim).contains("10.77.9.9"));
    QVERIFY(!listUnits(m_sim).contains("10.77.1.5"));
    client.replies.clear();
    // A get to the new address proves that the unit answers there.
    QVERIFY(
        client.get("10.77.9.9", {"1.3.6.1.4.1.4242.3.2.2.9.0", "1.3.6.1.4.1.4242.3.2.1.2.1.0"}));
    QVERIFY(QTest::qWaitFor([&] { return !client.replies.isEmpty(); }, 5000));
    QCOMPARE(client.replies[0].sender, QByteArray("10.77.9.9"));
}

// Creates a core application without a GUI, so the socket and the waits have an event loop.
QTEST_GUILESS_MAIN(TestSimBroadcast)
#include "tst_simbroadcast.moc"
