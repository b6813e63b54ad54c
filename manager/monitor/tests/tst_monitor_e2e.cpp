// Watching simulated units end to end (inside the private test network): what the units
// received, from their request log, and what the window shows.
#include "manager/monitor/eventlogimport.h"
#include "manager/monitor/monitoring.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/session/maincomponents.h"
#include "manager/session/unitsession.h"
#include "manager/snmp/requestbindings.h"
#include "manager/views/widgets/stringaligngrid.h"
#include "sim/tests/simprocess.h"
#include "windowfixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>

namespace {

// One factor given both to the application's clock and to the simulator, so that their timers
// agree. Intervals below are converted with vtx::scaledInterval.
constexpr double kTimeScale = 0.1;
// Upper bound, in milliseconds, for every QTRY wait.
constexpr int kWaitMs = 10000;

// Puts the common OID prefix before each tail, so the tables below name objects by their tail
// only.
QStringList oids(std::initializer_list<const char*> tails) {
    QStringList list;
    for (const char* tail : tails)
        list << QStringLiteral("1.3.6.1.4.1.4242.3.2.") + QLatin1String(tail);
    return list;
}

// The thirteen counter OIDs shared by every counters request under firmware 4 and 5. Each case
// adds a three-OID head, and firmware 5 also adds OIDs after the shared list.
const QStringList kCountersTail =
    oids({"4.1.4.0", "4.2.1.1.0", "4.2.1.2.0", "4.2.1.3.0", "4.2.1.4.0", "4.2.1.5.0", "4.2.1.6.0",
          "4.2.2.1.0", "4.2.2.2.0", "4.2.2.3.0", "4.2.2.4.0", "4.2.2.5.0", "4.3.1.0"});

// One request as the simulator logged it: the PDU type, the OIDs and the request identifier text.
struct Logged {
    QString pdu;
    QStringList oids;
    QString id;
};

// The requests `unit` received from log line `from` on: pdu and OIDs.
QList<Logged> requestsTo(const SimProcess& sim, const QString& unit, qsizetype from = 0) {
    QList<Logged> found;
    const QList<QByteArray> lines = sim.logLines();
    for (qsizetype i = from; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].trimmed().split(' ');
        // Log fields are split on spaces: field 1 is the unit, field 2 the direction, field 5 the
        // PDU, field 6 the id, and fields 8 onward the OIDs. Lines with fewer than nine fields, or
        // not incoming to the unit, are skipped.
        if (f.size() < 9 || f[1] != unit.toLatin1() || f[2] != "in")
            continue;
        Logged r{QString::fromLatin1(f[5]), {}, QString::fromLatin1(f[6])};
        for (qsizetype k = 8; k < f.size(); ++k)
            r.oids << QString::fromLatin1(f[k]);
        found << r;
    }
    return found;
}

// Index of the current last line. Passed as `from`, it includes that line in later scans.
qsizetype logMark(const SimProcess& sim) {
    return sim.logLines().size() - 1;
}

// Counts requests of one PDU type whose first OID starts with firstOid. A request without OIDs is
// never counted.
int countWith(const QList<Logged>& requests, const QString& pdu, const QString& firstOid) {
    int n = 0;
    for (const Logged& r : requests)
        n += r.pdu == pdu && !r.oids.isEmpty() && r.oids.first().startsWith(firstOid);
    return n;
}

// One main window with its monitoring, built on components the fixture connects itself. monitoring
// is declared last so that every reference it takes, and the temporary trap-history path, exist
// first.
struct Fixture : WindowFixture {
    vtx::RecordingDialogs dialogs;
    MainComponents components;
    RequestBindings bindings;
    QTimer TimerForCounters;
    UnitSession unit;
    QTemporaryDir history;
    Monitoring monitoring{view,          unit, dialogs, components, bindings, TimerForCounters,
                          history.path()};

    Fixture() {
        // Each sending component is connected with port 0. The trap receiver takes 162, the port
        // the traps below are sent to and the one the second fixture in portInUseIsSaid finds
        // taken.
        for (TSnmpPlus* c : {&components.SnmpPlusCounters, &components.SnmpPlusQuality,
                             &components.SnmpEventLog, &components.SnmpPlusTrap})
            c->Connect(0, QString(), 0);
        components.SnmpPlusRxTrap.Connect(0, QString(), 162);
        // Shown so that page changes and visibility checks act on a visible window.
        window.show();
    }
    ~Fixture() { window.hide(); }

    // As a read leaves it: the unit's session, the caption with its address, the page.
    void select(const QString& address, mib::UnitKind kind, const QString& firmware,
                QWidget* page) {
        unit.beginSelection(address, QStringLiteral("writers"), kind);
        unit.setFirmwareText(firmware);
        showUnitPage(page);
        window.setWindowTitle(QStringLiteral("TamlinCONFIG Veyra , Unit: ") + address);
        // Arms the counters poll only after the session, the firmware and the page are set.
        monitoring.counters.arm();
    }
    QStringList traps() const {
        // One entry per non-empty line of the trap memo.
        return view.traps.MemoTrapList->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace

class TestMonitorE2e : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void countersRequestPerFirmwareAndKind_data();
    void countersRequestPerFirmwareAndKind();
    void pollingStopsOnAnotherPageAndResumes();
    void stationSignal_data();
    void stationSignal();
    void neighbourWalkStoresEightRows();
    void lostNeighbourReplyDoesNotStopTheWatch();
    void accessPointStations();
    void accessPointWithoutStationsEmptiesBothGrids();
    void trapsFromTheSimulatorAndNetSnmp();
    void portInUseIsSaid();
    void eventLogFile();
    void eventLogPressedTwiceSavesEachReply();
    void eventLogThatCannotBeSavedIsSaidAndKept();
    void counterRepliesAcceptedAndShown_data();
    void counterRepliesAcceptedAndShown();

private:
    // One simulated network shared by all tests. Each test marks the log before it acts and reads
    // only the lines from that mark on.
    SimProcess m_sim;
};

void TestMonitorE2e::initTestCase() {
    // The simulated units are reached only inside that network, so everything else here is skipped
    // outside it.
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    vtx::setTimeScale(kTimeScale);
    QVERIFY(m_sim.startNetwork(QStringLiteral(VTX_MONITOR_NETWORK), kTimeScale));
}

void TestMonitorE2e::cleanupTestCase() {
    m_sim.stop();
}

void TestMonitorE2e::countersRequestPerFirmwareAndKind_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QStringList>("request");
    // Firmware 5 requests open with these three OIDs, and firmware 4 with a different three.
    const QStringList fw5Head = oids({"4.1.8.0", "4.1.6.0", "4.1.7.0"});
    // 3 + 13 + 1 = 17 OIDs. The firmware 5 station adds three more, for 20.
    QTest::newRow("AP fw5: 17") << "10.77.5.1" << int(mib::UnitKind::AccessPoint)
                                << "Version: 5.1.3"
                                << fw5Head + kCountersTail + oids({"4.2.1.7.0"});
    QTest::newRow("station fw5: 20")
        << "10.77.5.6" << int(mib::UnitKind::MultiStation) << "Version: 5.0.200"
        << fw5Head + kCountersTail + oids({"4.2.1.7.0", "3.3.6.0", "3.3.7.0", "3.3.8.0"});
    QTest::newRow("station fw4: 16")
        << "10.77.5.4" << int(mib::UnitKind::SingleStation) << "Version: 4.2.7"
        << oids({"4.1.1.0", "4.1.4.0", "4.1.3.0"}) + kCountersTail;
    QTest::newRow("AP fw4: 16") << "10.77.5.5" << int(mib::UnitKind::AccessPoint)
                                << "Version: 4.2.7"
                                << oids({"4.1.1.0", "4.1.4.0", "4.1.3.0"}) + kCountersTail;
}

void TestMonitorE2e::countersRequestPerFirmwareAndKind() {
    QFETCH(QString, address);
    QFETCH(int, kind);
    QFETCH(QString, firmware);
    QFETCH(QStringList, request);
    Fixture f;
    const qsizetype mark = logMark(m_sim);
    f.select(address, mib::UnitKind(kind), firmware, f.form.TabSheet4);
    // At least two matching gets show that the poll repeats rather than asking once.
    QTRY_VERIFY_WITH_TIMEOUT(
        countWith(requestsTo(m_sim, address, mark), "get", request.first()) >= 2, kWaitMs);
    // Every counters get, recognised by its first OID under .3.2.4.1., must carry exactly the
    // expected list in order. Other gets are skipped.
    for (const Logged& r : requestsTo(m_sim, address, mark))
        if (r.pdu == u"get" && r.oids.first().contains(QLatin1String(".3.2.4.1.")))
            QCOMPARE(r.oids, request);
    // The replies are shown: at least four digits, the Rx packets counter grows.
    const QRegularExpression digits(QStringLiteral("^\\d{4,}$"));
    // A non-zero Rx packets display means a reply was shown.
    QTRY_VERIFY_WITH_TIMEOUT(f.view.counters.lbCounter11->text().toUInt() > 0, kWaitMs);
    for (QLabel* label : {f.view.counters.lbCounter1, f.view.counters.lbCounter4,
                          f.view.counters.lbCounter5, f.view.counters.lbCounter11})
        QVERIFY2(digits.match(label->text()).hasMatch(), qPrintable(label->text()));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{2}$"))
                .match(f.view.counters.lbCounter14->text())
                .hasMatch());
    // lbCounter2 is hidden exactly when the firmware is version 4.
    QCOMPARE(f.view.counters.lbCounter2->isHidden(), firmware.startsWith(u"Version: 4"));
}

void TestMonitorE2e::pollingStopsOnAnotherPageAndResumes() {
    Fixture f;
    const QString address = QStringLiteral("10.77.5.1");
    const QString counter = oids({"4.1.8.0"}).first();
    qsizetype mark = logMark(m_sim);
    f.select(address, mib::UnitKind::AccessPoint, QStringLiteral("Version: 5.1.3"),
             f.form.TabSheet6);
    QTRY_VERIFY_WITH_TIMEOUT(countWith(requestsTo(m_sim, address, mark), "get", counter) >= 2,
                             kWaitMs);
    // Moving to TabSheet5 stops the poll timer at once, before any event is processed.
    f.form.PageControl1->setCurrentWidget(f.form.TabSheet5);
    QVERIFY(!f.TimerForCounters.isActive());
    QTest::qWait(100); // a request in flight is logged
    // The mark is taken after the wait, so a request already sent before the switch is not
    // counted.
    mark = logMark(m_sim);
    // Four scaled 2000 ms spans pass, and no request to the unit may appear in them.
    QTest::qWait(vtx::scaledInterval(2000) * 4);
    QCOMPARE(requestsTo(m_sim, address, mark).size(), 0);
    // Returning to the counters page restarts the timer, and requests resume.
    f.form.PageControl1->setCurrentWidget(f.form.TabSheet4);
    QVERIFY(f.TimerForCounters.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(countWith(requestsTo(m_sim, address, mark), "get", counter) >= 1,
                             kWaitMs);
    // Multiple configuration mode stops it too.
    f.form.Cell->setChecked(true);
    f.form.PageControl1->setCurrentWidget(f.form.TabSheet6);
    QVERIFY(!f.TimerForCounters.isActive());
}

void TestMonitorE2e::stationSignal_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("signalRequest");
    // The firmware 5 caption ends in " dBm " as forDbm builds it. The firmware 4 caption ends in
    // dBm followed by the raw level in brackets, which must lie between 78 and 86.
    QTest::newRow("fw5: dBm text")
        << "10.77.5.3"
        << "Version: 5.1.3"
        << "^RSSI -\\d+ dBm $" << oids({"3.1.3.0", "3.1.6.0", "3.1.11.0"});
    QTest::newRow("fw4: raw level")
        << "10.77.5.4"
        << "Version: 4.2.7"
        << "^RSSI -\\d+dBm \\((7[89]|8[0-6])\\)$" << oids({"3.1.3.0", "3.1.6.0"});
}

void TestMonitorE2e::stationSignal() {
    QFETCH(QString, address);
    QFETCH(QString, firmware);
    QFETCH(QString, caption);
    QFETCH(QStringList, signalRequest);
    Fixture f;
    const qsizetype mark = logMark(m_sim);
    f.select(address, mib::UnitKind::SingleStation, firmware, f.form.TabSheet4);
    const QRegularExpression pattern(caption);
    // The caption is the last thing written by show, so matching it means a reply was displayed.
    QTRY_VERIFY_WITH_TIMEOUT(pattern.match(f.view.counters.LabelRSSIText->text()).hasMatch(),
                             kWaitMs);
    // A gauge above 0 shows that the reading mapped into range rather than to the idle state or an
    // out-of-range 0.
    QVERIFY(f.view.counters.MMLEDGaugeRSSI->value() > 0);
    // Each signal get must ask for exactly this list: three OIDs under firmware 5, two under
    // firmware 4.
    for (const Logged& r : requestsTo(m_sim, address, mark))
        if (r.pdu == u"get" && r.oids.first().endsWith(QLatin1String("3.1.3.0")))
            QCOMPARE(r.oids, signalRequest);
}

void TestMonitorE2e::neighbourWalkStoresEightRows() {
    Fixture f;
    const QString address = QStringLiteral("10.77.5.3");
    const qsizetype mark = logMark(m_sim);
    f.select(address, mib::UnitKind::SingleStation, QStringLiteral("Version: 5.1.3"),
             f.form.TabSheet6);
    StringAlignGrid& grid = *f.view.stationStatus.StringGridNbrs;
    // cell takes the column and then the row. Column 1 of row 8 holds the eighth neighbour's MAC,
    // and row 9 stays empty.
    QTRY_COMPARE_WITH_TIMEOUT(grid.cell(1, 8), QStringLiteral("00-20-A6-E0-00-08"), kWaitMs);
    QCOMPARE(f.monitoring.qualityWatch.neighbours().size(), 8);
    QCOMPARE(grid.cell(0, 9), QString());
    QCOMPARE(grid.colCount(), 3);
    QVERIFY(!grid.cell(2, 1).isEmpty());
    // The walk's requests: the columns, then one request per row up to the ninth reply.
    const QString column1 = oids({"3.1.7.1.1"}).first();
    const QList<Logged> requests = requestsTo(m_sim, address, mark);
    qsizetype start = -1;
    // Finds the first getnext that starts at the bare first column, which is the opening of a
    // walk.
    for (qsizetype i = 0; i < requests.size() && start < 0; ++i)
        if (requests[i].pdu == u"getnext" && requests[i].oids.first() == column1)
            start = i;
    QVERIFY(start >= 0);
    // The opening request asks for the six columns of the neighbour table.
    QCOMPARE(requests[start].oids,
             oids({"3.1.7.1.1", "3.1.7.1.2", "3.1.7.1.3", "3.1.7.1.4", "3.1.7.1.5", "3.1.7.1.9"}));
    // Up to the next walk, which starts at the bare columns again.
    int walkRequests = 1;
    // Starts at 1 for the opening request. Each of the eight rows' replies leads to one more
    // getnext, 9 in all, and the loop stops at the next walk's bare-column request.
    for (qsizetype i = start + 1; i < requests.size() && requests[i].oids.first() != column1; ++i)
        walkRequests +=
            requests[i].pdu == u"getnext" && requests[i].oids.first().startsWith(column1);
    QCOMPARE(walkRequests, 9);
    // Then the own signal is asked for again.
    QTRY_VERIFY_WITH_TIMEOUT(
        countWith(requestsTo(m_sim, address, mark), "get", oids({"3.1.3.0"}).first()) >= 2,
        kWaitMs);
}

void TestMonitorE2e::lostNeighbourReplyDoesNotStopTheWatch() {
    Fixture f;
    const QString address = QStringLiteral("10.77.5.3");
    const QString signal = oids({"3.1.3.0"}).first();
    f.select(address, mib::UnitKind::SingleStation, QStringLiteral("Version: 5.1.3"),
             f.form.TabSheet6);
    // The mark is taken after selection, so only requests sent by the running watch are scanned.
    const qsizetype start = logMark(m_sim);
    QTRY_VERIFY_WITH_TIMEOUT(
        countWith(requestsTo(m_sim, address, start), "getnext", oids({"3.1.7.1.1"}).first()) >= 1,
        kWaitMs);
    // Every answer of a while is lost, a walk's among them.
    QCOMPARE(m_sim.control("fault 10.77.5.3 silent on").last(), QByteArray("ok"));
    QTest::qWait(vtx::scaledInterval(2000) * 3);
    QCOMPARE(m_sim.control("fault 10.77.5.3 silent off").last(), QByteArray("ok"));
    // After the unit answers again, both a signal get and a new walk must appear, so the lost
    // reply did not leave the watch waiting.
    const qsizetype mark = logMark(m_sim);
    QTRY_VERIFY_WITH_TIMEOUT(countWith(requestsTo(m_sim, address, mark), "get", signal) >= 1,
                             kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        countWith(requestsTo(m_sim, address, mark), "getnext", oids({"3.1.7.1.1"}).first()) >= 1,
        kWaitMs);
}

void TestMonitorE2e::accessPointStations() {
    Fixture f;
    f.select(QStringLiteral("10.77.5.1"), mib::UnitKind::AccessPoint,
             QStringLiteral("Version: 5.1.3"), f.form.TabSheet6);
    StringAlignGrid& list = *f.view.stationStatus.StringGrid1;
    StringAlignGrid& rates = *f.view.counters.StringGrid2;
    QTRY_COMPARE_WITH_TIMEOUT(list.cell(1, 3), QStringLiteral("00-20-A6-21-00-03"), kWaitMs);
    // Column 0 numbers the rows, column 1 holds the MAC, column 2 the quality word and column 3
    // the name.
    QCOMPARE(list.cell(0, 1), QStringLiteral("1"));
    QCOMPARE(list.cell(1, 1), QStringLiteral("00-20-A6-21-00-01"));
    QCOMPARE(list.cell(3, 1), QStringLiteral("ST-1"));
    QCOMPARE(list.cell(3, 2), QStringLiteral("ST-4"));
    QCOMPARE(list.cell(3, 3), QStringLiteral("GX-1"));
    // Strong, weak: "Good" in green, "Poor" in red.
    QCOMPARE(list.cell(2, 1), QStringLiteral("Good"));
    QCOMPARE(list.cellTextColor(2, 1), QColor(0x00, 0x80, 0x00));
    QCOMPARE(list.cell(2, 2), QStringLiteral("Poor"));
    QCOMPARE(list.cellTextColor(2, 2), QColor(0xFF, 0x00, 0x00));
    // The third station's word is drawn in navy, neither the Good green nor the Poor red.
    QCOMPARE(list.cellTextColor(2, 3), QColor(0x00, 0x00, 0x80));
    // The rates grid lists the same stations in the same order, and its column 4 holds a number.
    QCOMPARE(rates.cell(1, 2), QStringLiteral("00-20-A6-21-00-02"));
    bool ok = false;
    rates.cell(4, 1).toInt(&ok);
    QVERIFY(ok);
    // With three stations, row 4 stays empty.
    QCOMPARE(list.cell(0, 4), QString());
}

void TestMonitorE2e::accessPointWithoutStationsEmptiesBothGrids() {
    Fixture f;
    StringAlignGrid& list = *f.view.stationStatus.StringGrid1;
    StringAlignGrid& rates = *f.view.counters.StringGrid2;
    // Puts stale text in all 20 rows of both grids, which the empty walk of a unit with no
    // stations must clear.
    for (int row = 1; row <= 20; ++row) {
        list.setCell(1, row, QStringLiteral("stale"));
        rates.setCell(5, row, QStringLiteral("stale"));
    }
    const qsizetype mark = logMark(m_sim);
    f.select(QStringLiteral("10.77.5.2"), mib::UnitKind::AccessPoint,
             QStringLiteral("Version: 5.1.3"), f.form.TabSheet6);
    QTRY_COMPARE_WITH_TIMEOUT(list.cell(1, 1), QString(), kWaitMs);
    for (int row = 1; row <= 20; ++row) {
        QCOMPARE(list.cell(1, row), QString());
        QCOMPARE(rates.cell(5, row), QString());
    }
    QVERIFY(f.monitoring.qualityWatch.stations().isEmpty());
    // A walk of the station table was still sent, so the empty grids come from a reply and not
    // from silence.
    QVERIFY(countWith(requestsTo(m_sim, QStringLiteral("10.77.5.2"), mark), "getnext",
                      oids({"3.2.2.1.1.1"}).first()) >= 1);
}

void TestMonitorE2e::trapsFromTheSimulatorAndNetSnmp() {
    Fixture f;
    // The port was free, so there is no listener message and the status label stays hidden.
    QVERIFY(f.monitoring.traps.listenerMessage().isEmpty());
    QVERIFY(!f.view.traps.l_TrapListener->isVisibleTo(&f.window));
    // Generic trap 0 is an SNMPv1 cold start, shown with its time and the text Cold Start.
    QCOMPARE(m_sim.control("trap 10.77.5.1 0").last(), QByteArray("ok"));
    // Accepts the time with or without AM/PM.
    const QRegularExpression time(QStringLiteral("\\d{1,2}:\\d{2}:\\d{2}( [AP]M)?"));
    QTRY_COMPARE_WITH_TIMEOUT(f.traps().size(), 1, kWaitMs);
    QVERIFY(QRegularExpression(QStringLiteral("^Trap from 10\\.77\\.5\\.1 at ") + time.pattern() +
                               QStringLiteral(",  Cold Start$"))
                .match(f.traps().first())
                .hasMatch());
    // Generic 6 is enterprise-specific, and specific trap 6 is shown with its SA text.
    QCOMPARE(m_sim.control("trap 10.77.5.3 6 6").last(), QByteArray("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(f.traps().size(), 2, kWaitMs);
    QVERIFY(f.traps().last().endsWith(QLatin1String(", SA: Roamed/Associated to a new AP")));

    // A version 1 trap from the net-snmp snmptrap tool, outside the simulator. Its arguments are
    // the enterprise OID, the agent address, generic 6, specific 2 and uptime 0.
    const ToolResult sent =
        runTool(QStringLiteral("snmptrap"),
                {QStringLiteral("-v"), QStringLiteral("1"), QStringLiteral("-c"),
                 QStringLiteral("public"), QStringLiteral("10.77.0.1:162"),
                 QStringLiteral("1.3.6.1.4.1.4242.4.1"), QStringLiteral("10.77.5.9"),
                 QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("0")});
    QVERIFY2(sent.exitCode == 0, sent.err.constData());
    QTRY_COMPARE_WITH_TIMEOUT(f.traps().size(), 3, kWaitMs);
    QVERIFY(QRegularExpression(QStringLiteral("^Trap from 10\\.77\\.5\\.9 at ") + time.pattern() +
                               QStringLiteral(", AP: New Station Associated$"))
                .match(f.traps().last())
                .hasMatch());
}

void TestMonitorE2e::portInUseIsSaid() {
    Fixture first;
    QVERIFY(first.monitoring.traps.listenerMessage().isEmpty());
    Fixture second; // its listener finds port 162 taken
    QVERIFY2(second.monitoring.traps.listenerMessage().contains(
                 QLatin1String("UDP port 162 is in use by another program")),
             qPrintable(second.monitoring.traps.listenerMessage()));
    // The listener message shows only on the traps page.
    second.form.PageControl1->setCurrentWidget(second.form.TabSheet7);
    QVERIFY(second.view.traps.l_TrapListener->isVisible());
    auto* status = second.window.findChild<QLabel*>(QStringLiteral("l_TrapListenerStatus"));
    QVERIFY(status && status->isVisible());
    // The status label is created only when the port is taken, so the first window has none.
    QVERIFY(first.window.findChild<QLabel*>(QStringLiteral("l_TrapListenerStatus")) == nullptr);
}

void TestMonitorE2e::eventLogFile() {
    Fixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit6.imp"));
    f.select(QStringLiteral("10.77.5.6"), mib::UnitKind::MultiStation,
             QStringLiteral("Version: 5.0.200"), f.form.TabSheet9);
    // No unit read yet (no address shown): nothing is sent.
    const qsizetype mark = logMark(m_sim);
    QTest::mouseClick(f.view.snmp.Import_event_log_file, Qt::LeftButton);
    // Nothing is requested, and only this message is recorded.
    QCOMPARE(f.dialogs.log(), QStringList{"message information: Please select a device"});
    // With an address in the IP field the press goes ahead, and the queued path answers the save
    // dialog.
    f.view.ip.EditIp1->setText(QStringLiteral("10.77.5.6"));
    f.dialogs.queueFile(path);
    QTest::mouseClick(f.view.snmp.Import_event_log_file, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), kWaitMs);
    const QList<Logged> requests = requestsTo(m_sim, QStringLiteral("10.77.5.6"), mark);
    // Exactly one get of the event-log object was sent.
    QCOMPARE(countWith(requests, "get", oids({"1.3.2.0"}).first()), 1);
    QCOMPARE(f.dialogs.fileDialogs().size(), 1);
    QCOMPARE(f.dialogs.fileDialogs().first().request.defaultSuffix, QStringLiteral("imp"));
    QCOMPARE(f.dialogs.fileDialogs().first().request.filter,
             QStringLiteral("Vtx Import File |*.imp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY2(content.startsWith("Error Log File:\r\n"), content.constData());
    // The log as the unit keeps it: its lines joined by CR LF, each with the unit's uptime.
    QVERIFY2(content.endsWith(" Link up\r\n"), content.constData());
    QVERIFY2(content.contains(" Boot\r\n"), content.constData());
    // Every newline is part of a CR LF pair, so no bare LF is left.
    QCOMPARE(content.count("\r\n"), content.count('\n'));

    // Cancelled: no file.
    const QString other = dir.filePath(QStringLiteral("none.imp"));
    // No path is queued for this dialog, and the file that is never named must not appear.
    QTest::mouseClick(f.view.snmp.Import_event_log_file, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.fileDialogs().size(), 2, kWaitMs);
    QVERIFY(!QFile::exists(other));
}

// A file that cannot be written is named with the reason, and the log is offered again.
void TestMonitorE2e::eventLogThatCannotBeSavedIsSaidAndKept() {
    Fixture f;
    QTemporaryDir dir;
    const QString unit = QStringLiteral("10.77.5.6");
    f.select(unit, mib::UnitKind::MultiStation, QStringLiteral("Version: 5.0.200"),
             f.form.TabSheet9);
    f.view.ip.EditIp1->setText(unit);
    const QString lost = dir.filePath(QStringLiteral("gone/unit6.imp"));
    const QString kept = dir.filePath(QStringLiteral("unit6.imp"));
    // The first path's directory does not exist, so the save fails with ENOENT. The second queued
    // path answers the dialog offered again.
    f.dialogs.queueFile(lost);
    f.dialogs.queueFile(kept);
    QTest::mouseClick(f.view.snmp.Import_event_log_file, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(kept), kWaitMs);
    // Two dialogs and one message: the failure is reported once and the log is kept for the second
    // try.
    QCOMPARE(f.dialogs.fileDialogs().size(), 2);
    QCOMPARE(f.dialogs.messages().size(), 1);
    const QString said = f.dialogs.messages().first().text;
    // Compares only the first line of the failure text, built with the path filled in and an empty
    // reason.
    QVERIFY2(
        said.startsWith(EventLogImport::saveFailedText().arg(lost, QString()).section(u'\n', 0, 0)),
        qPrintable(said));
    QVERIFY2(said.contains(QString::fromLocal8Bit(std::strerror(ENOENT))), qPrintable(said));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("Error Log File:\r\n"));
}

void TestMonitorE2e::eventLogPressedTwiceSavesEachReply() {
    Fixture f;
    QTemporaryDir dir;
    const QString unit = QStringLiteral("10.77.5.6");
    f.select(unit, mib::UnitKind::MultiStation, QStringLiteral("Version: 5.0.200"),
             f.form.TabSheet9);
    f.view.ip.EditIp1->setText(unit);
    const QStringList paths{dir.filePath(QStringLiteral("first.imp")),
                            dir.filePath(QStringLiteral("second.imp"))};
    for (const QString& path : paths)
        f.dialogs.queueFile(path);
    // The unit answers late: the second press comes after the first request went out and
    // before its reply.
    QCOMPARE(m_sim.control("fault 10.77.5.6 slow 30000").last(), QByteArray("ok"));
    const qsizetype mark = logMark(m_sim);
    const QString eventLog = oids({"1.3.2.0"}).first();
    QTest::mouseClick(f.view.snmp.Import_event_log_file, Qt::LeftButton);
    // Exactly one request went out after the first press, and no save dialog opened, because its
    // reply has not come yet.
    QTRY_COMPARE_WITH_TIMEOUT(countWith(requestsTo(m_sim, unit, mark), "get", eventLog), 1,
                              kWaitMs);
    QVERIFY(f.dialogs.fileDialogs().isEmpty());
    // The second press sends its own request, and each of the two replies opens a dialog of its
    // own.
    QTest::mouseClick(f.view.snmp.Import_event_log_file, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.fileDialogs().size(), 2, kWaitMs);
    // The delay is removed so that later tests on the shared simulator are not slowed.
    QCOMPARE(m_sim.control("fault 10.77.5.6 slow 0").last(), QByteArray("ok"));
    QStringList ids;
    for (const Logged& r : requestsTo(m_sim, unit, mark))
        if (r.pdu == u"get" && r.oids.first() == eventLog)
            ids << r.id;
    QCOMPARE(ids.size(), 2);
    // The request ids differ, so each reply is matched to its own press.
    QVERIFY2(ids[0] != ids[1], qPrintable(ids.join(QLatin1Char(' '))));
    for (const QString& path : paths) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QVERIFY(file.readAll().startsWith("Error Log File:\r\n"));
    }
}

// A unit whose answers a test writes: it answers every counters GetRequest with the values
// and the changes the test asks for.
struct ScriptedUnit {
    // Each fault changes one part of the reply, which the poll must check before showing it.
    enum class Fault { None, WrongId, OtherPort, SwappedOids, OctetsForNumber, Short };
    static constexpr char kAddress[] = "10.77.9.9";

    TSnmpPlus unit;
    // A second socket on another port, used to answer from a port other than the one the request
    // was sent to.
    TSnmpPlus otherPort;
    QList<quint32> values;
    Fault fault = Fault::None;
    int answered = 0;

    ScriptedUnit() {
        // Listens on 161, where the poll sends, and on 1161 for OtherPort.
        unit.Connect(0, QLatin1String(kAddress), 161);
        otherPort.Connect(0, QLatin1String(kAddress), 1161);
        unit.OnRecv = [this](TSnmpPlus*, const QString& community, int id, int, int, int type,
                             int n, SnmpObjectId* ids, SnmpObjectValue*, SnmpObjectType*,
                             const QString& from, quint16 port) {
            // Only GetRequests are answered, and other PDU types are ignored.
            if (type != SNMP_MSG_GET)
                return;
            answer(community, id, n, ids, from, port);
        };
    }
    void answer(const QString& community, int id, int n, SnmpObjectId* ids, const QString& from,
                quint16 port) {
        QList<SnmpObjectId> oids(ids, ids + n);
        QList<SnmpObjectValue> v;
        QList<SnmpObjectType> t;
        for (int i = 0; i < n; ++i) {
            // Value i is values[i] cast to a signed 32-bit integer, or 0 past the list. 4294967295
            // becomes -1 here and must still be shown unsigned.
            v << SnmpObjectValue(qint32(i < values.size() ? values[i] : 0));
            t << SNMP_TYPE_INTEGER;
        }
        // The octet value used by OctetsForNumber. It lives until the send below.
        const QByteArray record("\x04\x00text", 6);
        if (fault == Fault::SwappedOids)
            std::swap(oids[1], oids[2]);
        if (fault == Fault::OctetsForNumber) {
            v[5] = reinterpret_cast<SnmpObjectValue>(record.constData());
            t[5] = SNMP_TYPE_OCTETS;
        }
        // Short sends 14 bindings, fewer than the 15 the poll accepts.
        const int count = fault == Fault::Short ? 14 : n;
        TSnmpPlus& through = fault == Fault::OtherPort ? otherPort : unit;
        // Counted before sending, so the test sees that replies went out whatever the fault.
        ++answered;
        SendGetResponseSnmp(
            through.handle(), from.toLatin1().constData(), port, community.toLatin1().constData(),
            fault == Fault::WrongId ? id + 1000 : id, 0, 0, count, oids.data(), v.data(), t.data());
    }
};

void TestMonitorE2e::counterRepliesAcceptedAndShown_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("shown");
    using F = ScriptedUnit::Fault;
    QTest::newRow("the answer") << int(F::None) << true;
    QTest::newRow("another identifier") << int(F::WrongId) << false;
    QTest::newRow("from another port") << int(F::OtherPort) << false;
    QTest::newRow("objects out of order") << int(F::SwappedOids) << false;
    QTest::newRow("octets for a counter") << int(F::OctetsForNumber) << false;
    QTest::newRow("fewer than 15 values") << int(F::Short) << false;
}

void TestMonitorE2e::counterRepliesAcceptedAndShown() {
    QFETCH(int, fault);
    QFETCH(bool, shown);
    ScriptedUnit unit;
    unit.fault = ScriptedUnit::Fault(fault);
    // Positions: 0 Ethernet Rx packets, 3 Tx packets, 10 WLAN Rx packets, 13 bad packets,
    // 16 the unit's retransmission percentage.
    unit.values = QList<quint32>(17, 1);
    unit.values[0] = 4294967295u;
    unit.values[3] = 7;
    unit.values[10] = 900;
    // The bad share is 100*100/(900+100) = 10, shown as "10".
    unit.values[13] = 100;
    // Under firmware 5 the unit's own 7 is shown as "07".
    unit.values[16] = 7;
    Fixture f;
    f.select(QLatin1String(ScriptedUnit::kAddress), mib::UnitKind::AccessPoint,
             QStringLiteral("Version: 5.1.3"), f.form.TabSheet4);
    // Waits for two answers, then briefly for the last one to be handled.
    QTRY_VERIFY_WITH_TIMEOUT(unit.answered >= 2, kWaitMs);
    QTest::qWait(50);
    const Ui::CountersPage& page = f.view.counters;
    if (!shown) {
        // A rejected reply leaves these labels at their initial six zeros.
        for (QLabel* label : {page.lbCounter1, page.lbCounter4, page.lbCounter11})
            QCOMPARE(label->text(), QStringLiteral("000000"));
        return;
    }
    QCOMPARE(page.lbCounter1->text(), QStringLiteral("4294967295"));
    QCOMPARE(page.lbCounter4->text(), QStringLiteral("0007"));
    QCOMPARE(page.lbCounter11->text(), QStringLiteral("0900"));
    QCOMPARE(page.lbCounter14->text(), QStringLiteral("10"));
    QCOMPARE(page.lbCounter17->text(), QStringLiteral("07"));
    QCOMPARE(page.lbCounter5->text(), QStringLiteral("0001"));
}

QTEST_MAIN(TestMonitorE2e)
#include "tst_monitor_e2e.moc"
