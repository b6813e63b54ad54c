// The simulated units against net-snmp's command-line tools and its trap daemon, inside the
// private test network (registered NETNS).
#include "simprocess.h"
#include "unitfile.h"

#include <QRegularExpression>

using namespace vtxsim;

namespace {

const QString kDemo = QStringLiteral(VTX_DEMO_NETWORK);

// Builds the shared net-snmp arguments: SNMPv1 with the given community, numeric OID output (-On),
// an empty -m module list, no retries (-r0) and a one-second timeout (-t1), so a unit that stays
// silent fails within about a second. The unit address comes last, so callers append OIDs (and,
// for snmpset, type and value) with operator<<.
QStringList snmpArgs(const QString& community, const QString& unit) {
    return {QStringLiteral("-v1"), QStringLiteral("-c"),  community,
            QStringLiteral("-On"), QStringLiteral("-m"),  QString(),
            QStringLiteral("-r0"), QStringLiteral("-t1"), unit};
}

} // namespace

class TestSimNetSnmp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void getPerType_data();
    void getPerType();
    void walkIsInOrder_data();
    void walkIsInOrder();
    void set_data();
    void set();
    void wrongCommunityGetsNoAnswer();
    void coldStartTrapAfterReset();

private:
    SimProcess m_sim;
    QProcess m_trapd;
    // Holds the generated snmptrapd.conf; the directory and the file are removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;
};

// Runs only inside the private test network (VTX_NETNS=1); elsewhere every test in the class is
// skipped.
void TestSimNetSnmp::initTestCase() {
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    // net-snmp's trap daemon listens where the demo units send their traps.
    const QString conf = m_dir.filePath(QStringLiteral("snmptrapd.conf"));
    QFile f(conf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Without this directive snmptrapd would need access rules before it logs traps, so traps from
    // the units would go unreported.
    f.write("disableAuthorization yes\n");
    f.close();
    // -f keeps snmptrapd in the foreground so QProcess owns it, -Lo logs to stdout, and -C with -c
    // reads only our config. The -F format prints "TRAP <agent address> <generic> <specific>";
    // coldStartTrapAfterReset matches that line. It listens on port 162 of VTX_MANAGER_ADDR.
    m_trapd.start(QStringLiteral("snmptrapd"),
                  {QStringLiteral("-f"), QStringLiteral("-Lo"), QStringLiteral("-C"),
                   QStringLiteral("-c"), conf, QStringLiteral("-m"), QString(),
                   QStringLiteral("-F"), QStringLiteral("TRAP %a %w %q\\n"),
                   QStringLiteral("udp:") + qEnvironmentVariable("VTX_MANAGER_ADDR") +
                       QStringLiteral(":162")});
    QVERIFY(m_trapd.waitForStarted());

    QVERIFY(m_sim.startNetwork(kDemo, 0.05)); // restarts take 0.3 s
}

// Stops the simulator first, then asks snmptrapd to quit, killing it if it is still running after
// 3 s.
void TestSimNetSnmp::cleanupTestCase() {
    m_sim.stop();
    if (m_trapd.state() != QProcess::NotRunning) {
        m_trapd.terminate();
        if (!m_trapd.waitForFinished(3000))
            m_trapd.kill();
        m_trapd.waitForFinished();
    }
}

// Each row gives a demo unit's address, the last arc it reports under .4242.4 in sysObjectID, and
// its sysLocation; these must match the demo network file.
void TestSimNetSnmp::getPerType_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("location");
    QTest::newRow("AP") << "10.77.1.1"
                        << "1"
                        << "Main hall";
    QTest::newRow("WB") << "10.77.1.5"
                        << "2"
                        << "Gatehouse bridge";
    QTest::newRow("ST-1") << "10.77.1.3"
                          << "3"
                          << "Forklift 3";
    QTest::newRow("ST-4") << "10.77.1.4"
                          << "4"
                          << "Office annex";
}

void TestSimNetSnmp::getPerType() {
    QFETCH(QString, unit);
    QFETCH(QString, type);
    QFETCH(QString, location);
    // One request carries both sysObjectID (1.2.0) and sysLocation (1.6.0), so both values come
    // back in a single response.
    const ToolResult r =
        runTool(QStringLiteral("snmpget"), snmpArgs(QStringLiteral("viewer"), unit)
                                               << QStringLiteral("1.3.6.1.2.1.1.2.0")
                                               << QStringLiteral("1.3.6.1.2.1.1.6.0"));
    QCOMPARE(r.exitCode, 0);
    // The output is trimmed first so the final newline does not add an empty third entry; each
    // binding prints on its own line.
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], ".1.3.6.1.2.1.1.2.0 = OID: .1.3.6.1.4.1.4242.4." + type.toLatin1());
    QCOMPARE(lines[1], ".1.3.6.1.2.1.1.6.0 = STRING: \"" + location.toLatin1() + '"');
    // The simulator must also have logged this request: inbound at this address, community viewer,
    // a get, answered ok with both OIDs in order.
    QVERIFY(!m_sim
                 .waitForLog({unit.toLatin1() + " in ", " viewer get ",
                              " ok 1.3.6.1.2.1.1.2.0 1.3.6.1.2.1.1.6.0"})
                 .isEmpty());
}

// One row per unit in the demo file, named by its address, so each unit is walked separately.
void TestSimNetSnmp::walkIsInOrder_data() {
    QTest::addColumn<int>("index");
    const LoadResult demo = loadNetworkFile(kDemo, 0);
    for (int i = 0; i < int(demo.units.size()); ++i)
        QTest::addRow("%s", demo.units[size_t(i)]->address().constData()) << i;
}

void TestSimNetSnmp::walkIsInOrder() {
    QFETCH(int, index);
    // What the unit holds, from the same file: the walk must list exactly these, in order.
    const LoadResult demo = loadNetworkFile(kDemo, 0);
    const Unit& unit = *demo.units.at(size_t(index));
    const Oid subtree = *parseOid("1.3.6.1.4.1.4242.3.2");
    QList<QByteArray> expected;
    // Builds the expected walk from the unit itself: next() is called repeatedly from the subtree
    // root and stops at the first OID outside it. A leading '.' is added to match how -On prints
    // names.
    for (auto at = unit.next(subtree); at && oidStartsWith(at->oid, subtree);
         at = unit.next(at->oid))
        expected.append('.' + oidText(at->oid));
    // Keeps the comparison from passing trivially on a nearly empty subtree.
    QVERIFY(expected.size() > 60);

    const ToolResult r =
        runTool(QStringLiteral("snmpwalk"),
                snmpArgs(QStringLiteral("viewer"), QString::fromLatin1(unit.address()))
                    << QStringLiteral("1.3.6.1.4.1.4242.3.2"));
    QCOMPARE(r.exitCode, 0);
    // snmpwalk reports "not increasing" when the agent returns an OID that does not sort after the
    // previous one.
    QVERIFY2(!r.err.contains("not increasing"), r.err.constData());
    QList<QByteArray> walked;
    // Only binding lines start with '.'; the name is the part before " = ", so values never enter
    // the comparison.
    for (const QByteArray& line : r.out.split('\n'))
        if (line.startsWith('.'))
            walked.append(line.left(line.indexOf(" = ")));
    QCOMPARE(walked, expected);
}

void TestSimNetSnmp::set_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("community");
    QTest::addColumn<QString>("oid");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error"); // empty: the write succeeds

    // sysLocation is writable with the write community. The row names call rts a technician
    // object; it is refused at installer level and accepted at technician level or on firmware 4.
    const QString location = QStringLiteral("1.3.6.1.2.1.1.6.0"),
                  rts = QStringLiteral("1.3.6.1.4.1.4242.3.2.6.2.1.3.0");
    QTest::newRow("write community") << "10.77.1.1"
                                     << "writers" << location << "s"
                                     << "Tower 7"
                                     << "";
    QTest::newRow("read community") << "10.77.1.1"
                                    << "viewer" << location << "s"
                                    << "Tower 8"
                                    << "readOnly";
    QTest::newRow("user level") << "10.77.1.4"
                                << "writers" << location << "s"
                                << "Tower 9"
                                << "readOnly";
    QTest::newRow("technician object, installer") << "10.77.1.1"
                                                  << "writers" << rts << "i"
                                                  << "700"
                                                  << "readOnly";
    QTest::newRow("technician object, technician") << "10.77.1.7"
                                                   << "writers" << rts << "i"
                                                   << "700"
                                                   << "";
    QTest::newRow("firmware 4 has no levels") << "10.77.1.6"
                                              << "writers" << rts << "i"
                                              << "800"
                                              << "";
    QTest::newRow("out of range") << "10.77.1.1"
                                  << "writers"
                                  << "1.3.6.1.4.1.4242.3.2.3.1.1.0"
                                  << "i"
                                  << "9"
                                  << "badValue";
    QTest::newRow("read-only object") << "10.77.1.1"
                                      << "writers"
                                      << "1.3.6.1.4.1.4242.3.2.6.3.8.2.5.0"
                                      << "s"
                                      << "Version: 9"
                                      << "readOnly";
    QTest::newRow("missing object") << "10.77.1.3"
                                    << "writers"
                                    << "1.3.6.1.4.1.4242.3.2.1.2.2.0"
                                    << "i"
                                    << "1"
                                    << "noSuchName";
}

void TestSimNetSnmp::set() {
    QFETCH(QString, unit);
    QFETCH(QString, community);
    QFETCH(QString, oid);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, error);
    // Reads always use the viewer community, so the value can be checked even when the set used a
    // community that is refused.
    auto read = [&] {
        return runTool(QStringLiteral("snmpget"), snmpArgs(QStringLiteral("viewer"), unit) << oid)
            .out;
    };
    // Taken before the set, so a refused write can be shown to have left the value unchanged.
    const QByteArray before = read();
    const ToolResult r =
        runTool(QStringLiteral("snmpset"), snmpArgs(community, unit) << oid << type << value);
    if (error.isEmpty()) {
        QCOMPARE(r.exitCode, 0);
        // The second read() only supplies the failure message.
        QVERIFY2(read().contains(value.toLatin1()), read().constData());
    } else {
        QVERIFY(r.exitCode != 0);
        // net-snmp puts the SNMP error status in parentheses, for example "(readOnly)"; both
        // streams are searched because the text may appear on either one.
        QVERIFY2(r.err.contains("(" + error.toLatin1() + ")") ||
                     r.out.contains("(" + error.toLatin1() + ")"),
                 r.err.constData());
        QCOMPARE(read(), before);
    }
}

// A request with an unknown community gets no response at all, so the tool must end with a timeout
// rather than an error status. The simulator log records the reason as none:community.
void TestSimNetSnmp::wrongCommunityGetsNoAnswer() {
    const ToolResult r = runTool(QStringLiteral("snmpget"),
                                 snmpArgs(QStringLiteral("nobody"), QStringLiteral("10.77.1.1"))
                                     << QStringLiteral("1.3.6.1.2.1.1.2.0"));
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains("Timeout"), r.err.constData());
    QVERIFY(!m_sim.waitForLog({"10.77.1.1 in ", " nobody get ", " none:community "}).isEmpty());
}

void TestSimNetSnmp::coldStartTrapAfterReset() {
    const ToolResult r = runTool(QStringLiteral("snmpset"),
                                 snmpArgs(QStringLiteral("writers"), QStringLiteral("10.77.1.2"))
                                     << QStringLiteral("1.3.6.1.4.1.4242.3.2.1.1.1.0")
                                     << QStringLiteral("i") << QStringLiteral("1"));
    QCOMPARE(r.exitCode, 0);
    QByteArray seen;
    // readAllStandardOutput consumes what it returns, so output is accumulated across retries
    // until the trap line appears or 15 s pass.
    QTRY_VERIFY_WITH_TIMEOUT(
        (seen += m_trapd.readAllStandardOutput()).contains("TRAP 10.77.1.2 0 0"), 15000);
    // The simulator side must show the trap leaving for port 162 with community public.
    QVERIFY(!m_sim.waitForLog({"10.77.1.2 out ", ":162 public trap 0/0 sent"}).isEmpty());
    // Back after the restart.
    QCOMPARE(runTool(QStringLiteral("snmpget"),
                     snmpArgs(QStringLiteral("viewer"), QStringLiteral("10.77.1.2"))
                         << QStringLiteral("1.3.6.1.2.1.1.2.0"))
                 .exitCode,
             0);
}

QTEST_GUILESS_MAIN(TestSimNetSnmp)
#include "tst_simnetsnmp.moc"
