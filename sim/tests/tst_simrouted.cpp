// Units behind a router (scripts/netns-run.sh --remote, registered NETNS): from the manager's
// namespace, unicast reaches the remote units and their traps come back; the broadcast is
// answered on the manager's own segment only.
#include "simprocess.h"
#include "snmpclient.h"

#include <algorithm>

namespace {

// Arguments for one net-snmp snmpget request: -r0 and -t2 give a single try with a two-second
// timeout, and -On prints numeric OIDs, so unicastReachesRemoteUnits can compare the output line
// by line.
QStringList snmpget(const QString& unit) {
    return {QStringLiteral("-v1"),
            QStringLiteral("-c"),
            QStringLiteral("viewer"),
            QStringLiteral("-On"),
            QStringLiteral("-m"),
            QString(),
            QStringLiteral("-r0"),
            QStringLiteral("-t2"),
            unit,
            QStringLiteral("1.3.6.1.2.1.1.2.0"),
            QStringLiteral("1.3.6.1.2.1.1.6.0")};
}

// True if any line of the simulator's log so far contains part; unlike waitForLog it checks only
// once and does not wait.
bool logHas(const SimProcess& sim, const QByteArray& part) {
    const QList<QByteArray> lines = sim.logLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QByteArray& line) { return line.contains(part); });
}

} // namespace

class TestSimRouted : public QObject {
    Q_OBJECT

private slots:
    // Skips every test unless both namespace variables are set, then starts one simulator on the
    // local network and one on the remote network.
    void initTestCase() {
        if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1") ||
            !qEnvironmentVariableIsSet("VTX_REMOTE_NETNS"))
            QSKIP("needs the routed test network: run through scripts/netns-run.sh --remote");
        QVERIFY(m_local.start({QStringLiteral("--network"), QStringLiteral(VTX_DEMO_NETWORK)}));
        QVERIFY(m_remote.start({QStringLiteral("--network"), QStringLiteral(VTX_REMOTE_NETWORK)}));
    }

    // Each row pairs a remote unit's address with the last arc of its sysObjectID and its
    // sysLocation; each row is named after the subnet its address lies in.
    void unicastReachesRemoteUnits_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("location");
        QTest::newRow("10.78.1.0/24")
            << "10.78.1.10" << QByteArray("1") << QByteArray("Warehouse north");
        QTest::newRow("10.79.0.0/16")
            << "10.79.4.200" << QByteArray("4") << QByteArray("Gate office");
    }
    void unicastReachesRemoteUnits() {
        QFETCH(QString, unit);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, location);
        // An exit code of 0 and both expected lines show that the request crossed the router and
        // the answer came back.
        const ToolResult r = runTool(QStringLiteral("snmpget"), snmpget(unit));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed().split('\n'),
                 (QList<QByteArray>{".1.3.6.1.2.1.1.2.0 = OID: .1.3.6.1.4.1.4242.4." + type,
                                    ".1.3.6.1.2.1.1.6.0 = STRING: \"" + location + '"'}));
        // Routed, not translated: the unit saw the manager's own address.
        QVERIFY(
            !m_remote.waitForLog({unit.toLatin1() + " in 10.77.0.1:", " viewer get "}).isEmpty());
    }

    void broadcastStaysOnTheSegment() {
        Client client;
        // Binds to any address, with a port the system chooses.
        QVERIFY(client.open("0.0.0.0", 0));
        QVERIFY(client.get("255.255.255.255", {"1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.6.0"}));
        // The seven local units answer; an answer from behind the router would come after
        // theirs, so wait a little longer.
        QVERIFY(QTest::qWaitFor([&] { return client.replies.size() >= 7; }, 10000));
        // The extra second lets any late answer from behind the router arrive; it would then
        // appear as an eighth sender below.
        QTest::qWait(1000);
        QByteArrayList senders;
        for (const Reply& reply : client.replies)
            senders.append(reply.sender);
        // Sorting makes the comparison independent of the order in which replies arrived.
        std::sort(senders.begin(), senders.end());
        QCOMPARE(senders, (QByteArrayList{"10.77.1.1", "10.77.1.2", "10.77.1.3", "10.77.1.4",
                                          "10.77.1.5", "10.77.1.6", "10.77.1.7"}));
        QVERIFY(logHas(m_local, " bcast 10.77.0.1:"));
        // The remote simulator must have logged no broadcast at all, not merely left it
        // unanswered.
        QVERIFY(!logHas(m_remote, " bcast "));
        // The remote units do answer, by unicast, afterwards.
        QVERIFY(client.get("10.79.0.5", {"1.3.6.1.2.1.1.2.0"}));
        // Exactly eight replies (the seven broadcast answers plus this one) also shows that no
        // remote unit answered the broadcast late.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return client.replies.size() == 8 && client.replies.last().sender == "10.79.0.5";
            },
            10000));
    }

    void remoteTrapsReachTheManager() {
        Client listener;
        QVERIFY(listener.open(qgetenv("VTX_MANAGER_ADDR").constData(), 162));
        QCOMPARE(m_remote.control("trap 10.78.1.23 2").last(), QByteArray("ok"));
        QVERIFY(QTest::qWaitFor([&] { return !listener.traps.isEmpty(); }, 5000));
        QCOMPARE(listener.traps[0].agent, QByteArray("10.78.1.23"));
        QCOMPARE(listener.traps[0].sender, QByteArray("10.78.1.23"));
        QCOMPARE(listener.traps[0].generic, 2);
        QVERIFY(logHas(m_remote, "10.78.1.23 out 10.77.0.1:162 public trap 2/0 sent"));
    }

private:
    SimProcess m_local;
    // The remote simulator runs in the namespace named by VTX_REMOTE_NETNS.
    SimProcess m_remote{qEnvironmentVariable("VTX_REMOTE_NETNS")};
};

QTEST_GUILESS_MAIN(TestSimRouted)
#include "tst_simrouted.moc"
