// net-snmp's command-line tools (written by nobody here) against a small agent and a trap
// listener built on the exported interface, on 127.0.0.1.
#include "peer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <map>

namespace {

// Dotted OIDs compared numerically, the order GetNext walks.
struct OidLess {
    bool operator()(const QString& a, const QString& b) const {
        const auto pa = a.split('.'), pb = b.split('.');
        for (int i = 0; i < std::min(pa.size(), pb.size()); ++i) {
            const qulonglong x = pa[i].toULongLong(), y = pb[i].toULongLong();
            if (x != y)
                return x < y;
        }
        return pa.size() < pb.size();
    }
};

// number is used for INTEGER and COUNTER objects; octets holds every other type's value, IP
// addresses and OIDs included, as text.
struct Value {
    int32_t type;
    qint64 number = 0;
    QByteArray octets;
};

// Answers Get, GetNext and Set from a map; "public" reads, "private" also writes.
class MiniAgent {
public:
    // Kept ordered by OidLess, so upper_bound gives the next object for GetNext and a walk below
    // 1.3.6.1.4.1.4242 sees the last three.
    std::map<QString, Value, OidLess> objects{
        {"1.3.6.1.2.1.1.2.0", {SNMP_TYPE_OID, 0, "1.3.6.1.4.1.4242.4.1"}},
        {"1.3.6.1.2.1.1.6.0", {SNMP_TYPE_OCTETS, 0, "Tower 7"}},
        {"1.3.6.1.4.1.4242.3.2.1.1.4.0", {SNMP_TYPE_INTEGER, 1, {}}},
        {"1.3.6.1.4.1.4242.3.2.1.2.16.0", {SNMP_TYPE_IPADDRESS, 0, "10.20.30.40"}},
        {"1.3.6.1.4.1.4242.3.2.2.1.0", {SNMP_TYPE_COUNTER, 4000000000LL, {}}},
    };
    Peer peer;

    // Routes every datagram the peer delivers to answer.
    MiniAgent() {
        peer.onResponse = [this](Peer& p, const Received& r) { answer(p, r); };
    }

private:
    // An unknown community gets no reply at all, so the tool only times out. Bindings are handled
    // in order until the first failure; on failure every name is echoed back with a NULL value.
    // For example, GetNext past the last object finds no next object and gives status 2, index 1.
    void answer(Peer& p, const Received& r) {
        if (r.community != "public" && r.community != "private")
            return;
        OutBindings out;
        int32_t status = 0, index = 0;
        for (size_t i = 0; i < r.bindings.size() && status == 0; ++i) {
            const ReceivedBinding& b = r.bindings[i];
            auto it = objects.find(b.oid);
            // GetNext ignores the exact match and takes the first object strictly greater than the
            // requested name.
            if (r.messageType == SNMP_MSG_GETNEXT)
                it = objects.upper_bound(b.oid);
            // A Set to an unknown name creates nothing: it reaches the end branch below and fails
            // with status 2.
            if (r.messageType == SNMP_MSG_SET && it != objects.end()) {
                if (r.community != "private") {
                    status = 2; // noSuchName, as SNMPv1 agents answer a read-only community
                } else {
                    // The stored type comes from the request, so a Set can change an object's
                    // type.
                    it->second = Value{b.type, b.number, b.octets};
                }
            }
            if (it == objects.end()) {
                status = 2;
            } else if (status == 0) {
                const QByteArray oid = it->first.toLatin1();
                if (it->second.type == SNMP_TYPE_INTEGER || it->second.type == SNMP_TYPE_COUNTER)
                    out.integer(oid.constData(), it->second.type, it->second.number);
                else
                    out.octets(oid.constData(), it->second.type, it->second.octets);
            }
            // The index counts from 1, so a failure on the second binding gives index 2.
            if (status)
                index = int32_t(i + 1);
        }
        if (status) {
            out = OutBindings();
            for (const ReceivedBinding& b : r.bindings)
                out.null(b.oid.toLatin1().constData());
        }
        // The reply goes to the sender's address and port, with the request's community and id.
        SendGetResponseSnmp(p.handle, r.sender.toLatin1().constData(), r.senderPort,
                            r.community.toLatin1().constData(), r.requestId, status, index,
                            out.count(), out.ids(), out.values(), out.types());
    }
};

// Runs a net-snmp tool while our event loop keeps serving; returns its standard output.
QString runTool(const QString& tool, const QStringList& args, int* exitCode = nullptr) {
    // Pumps the event loop while the tool runs, so the agent or listener in this process can serve
    // it. Standard error is appended so that messages such as noSuchName can be searched. If the
    // tool does not start within 5 s, the result is empty and exitCode is left unchanged.
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MIBS", ""); // numeric OIDs only: no MIB files are read
    proc.setProcessEnvironment(env);
    proc.start(tool, QStringList{"-m", "", "-On"} + args);
    if (!proc.waitForStarted(5000))
        return {};
    (void)QTest::qWaitFor([&] { return proc.state() == QProcess::NotRunning; }, 15000);
    if (exitCode)
        *exitCode = proc.exitCode();
    return QString::fromLatin1(proc.readAllStandardOutput()) +
           QString::fromLatin1(proc.readAllStandardError());
}

} // namespace

class TestNetSnmpPeers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void snmpgetReadsValues();
    void snmpgetnextAndWalk();
    void snmpsetWrites();
    void snmpsetWithReadCommunityFails();
    void snmptrapIsReceived();

private:
    QString agentAddress(MiniAgent& a) { return QStringLiteral("127.0.0.1:%1").arg(a.peer.localPort); }
};

// Skips every test when snmpget cannot be found on the path.
void TestNetSnmpPeers::initTestCase() {
    if (QStandardPaths::findExecutable("snmpget").isEmpty())
        QSKIP("net-snmp tools are not installed (scripts/install-deps.sh installs them)");
}

void TestNetSnmpPeers::snmpgetReadsValues() {
    MiniAgent agent;
    QVERIFY(agent.peer.waitConnected());
    // -r0 and -t2 mean no retries and a 2 s timeout, so a missing answer fails quickly.
    const QString out = runTool("snmpget", {"-v1", "-c", "public", "-r0", "-t2",
                                            agentAddress(agent), "1.3.6.1.2.1.1.2.0",
                                            "1.3.6.1.2.1.1.6.0", "1.3.6.1.4.1.4242.3.2.1.2.16.0",
                                            "1.3.6.1.4.1.4242.3.2.2.1.0"});
    QVERIFY2(out.contains(".1.3.6.1.2.1.1.2.0 = OID: .1.3.6.1.4.1.4242.4.1"), qPrintable(out));
    QVERIFY2(out.contains(".1.3.6.1.2.1.1.6.0 = STRING: \"Tower 7\""), qPrintable(out));
    QVERIFY2(out.contains("IpAddress: 10.20.30.40"), qPrintable(out));
    QVERIFY2(out.contains("Counter32: 4000000000"), qPrintable(out));
}

void TestNetSnmpPeers::snmpgetnextAndWalk() {
    MiniAgent agent;
    QVERIFY(agent.peer.waitConnected());
    const QString next = runTool("snmpgetnext", {"-v1", "-c", "public", "-r0", "-t2",
                                                 agentAddress(agent), "1.3.6.1.2.1.1.2.0"});
    QVERIFY2(next.contains(".1.3.6.1.2.1.1.6.0 = STRING: \"Tower 7\""), qPrintable(next));

    const QString walk = runTool("snmpwalk", {"-v1", "-c", "public", "-r0", "-t2",
                                              agentAddress(agent), "1.3.6.1.4.1.4242"});
    // Values only: the tool may also say where the MIB ended.
    const QStringList lines = walk.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^\\."));
    // Exactly the three objects under the 4242 subtree; the two system objects sort before it.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(".1.3.6.1.4.1.4242.3.2.1.1.4.0 = INTEGER: 1"));
    QVERIFY(lines[1].startsWith(".1.3.6.1.4.1.4242.3.2.1.2.16.0 = IpAddress: 10.20.30.40"));
    QVERIFY(lines[2].startsWith(".1.3.6.1.4.1.4242.3.2.2.1.0 = Counter32: 4000000000"));
}

// The type letters s, i and a send a string, an integer and an IP address; each value must then be
// stored in the agent's map.
void TestNetSnmpPeers::snmpsetWrites() {
    MiniAgent agent;
    QVERIFY(agent.peer.waitConnected());
    int code = -1;
    const QString out = runTool("snmpset",
                                {"-v1", "-c", "private", "-r0", "-t2", agentAddress(agent),
                                 "1.3.6.1.2.1.1.6.0", "s", "Hill 12",
                                 "1.3.6.1.4.1.4242.3.2.1.1.4.0", "i", "-2",
                                 "1.3.6.1.4.1.4242.3.2.1.2.16.0", "a", "192.0.2.9"},
                                &code);
    QCOMPARE(code, 0);
    QCOMPARE(agent.objects["1.3.6.1.2.1.1.6.0"].octets, QByteArray("Hill 12"));
    QCOMPARE(agent.objects["1.3.6.1.4.1.4242.3.2.1.1.4.0"].number, -2);
    QCOMPARE(agent.objects["1.3.6.1.4.1.4242.3.2.1.2.16.0"].octets, QByteArray("192.0.2.9"));
    QVERIFY2(out.contains("STRING: \"Hill 12\""), qPrintable(out));
}

// The agent answers a Set with "public" with status 2, so the tool reports noSuchName and exits
// non-zero, and the stored value stays unchanged.
void TestNetSnmpPeers::snmpsetWithReadCommunityFails() {
    MiniAgent agent;
    QVERIFY(agent.peer.waitConnected());
    int code = 0;
    const QString out = runTool("snmpset",
                                {"-v1", "-c", "public", "-r0", "-t2", agentAddress(agent),
                                 "1.3.6.1.2.1.1.6.0", "s", "nope"},
                                &code);
    QVERIFY(code != 0);
    QVERIFY2(out.contains("noSuchName"), qPrintable(out));
    QCOMPARE(agent.objects["1.3.6.1.2.1.1.6.0"].octets, QByteArray("Tower 7"));
}

// A v1 trap with generic 6, specific 3 and time stamp 1234, carrying two bindings, must arrive
// with every field as given.
void TestNetSnmpPeers::snmptrapIsReceived() {
    Peer listener;
    QVERIFY(listener.waitConnected());
    int code = -1;
    runTool("snmptrap",
            {"-v1", "-c", "traps", QStringLiteral("127.0.0.1:%1").arg(listener.localPort),
             "1.3.6.1.4.1.4242", "10.1.2.3", "6", "3", "1234", "1.3.6.1.2.1.1.6.0", "s",
             "Tower 7", "1.3.6.1.4.1.4242.3.2.1.1.4.0", "i", "2"},
            &code);
    QCOMPARE(code, 0);
    QVERIFY(listener.waitTraps(1));
    const Received& t = listener.traps[0];
    QCOMPARE(t.community, QStringLiteral("traps"));
    QCOMPARE(t.enterprise, QStringLiteral("1.3.6.1.4.1.4242"));
    QCOMPARE(t.agent, QStringLiteral("10.1.2.3"));
    QCOMPARE(t.generic, 6);
    QCOMPARE(t.specific, 3);
    QCOMPARE(t.timeStamp, 1234u);
    QCOMPARE(t.bindings.size(), size_t(2));
    QCOMPARE(t.bindings[0].oid, QStringLiteral("1.3.6.1.2.1.1.6.0"));
    QCOMPARE(t.bindings[0].octets, QByteArray("Tower 7"));
    QCOMPARE(t.bindings[1].number, 2);
}

QTEST_GUILESS_MAIN(TestNetSnmpPeers)
#include "tst_netsnmp_peers.moc"
