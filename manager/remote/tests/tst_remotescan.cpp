// The remote scan: where the walk stands and what each tick probes, the seed address set, and
// the scanner's steps against fake units (no datagram leaves the test).
#include "manager/platform/timesource.h"
#include "manager/remote/discoverysettings.h"
#include "manager/remote/remotescanner.h"
#include "manager/snmp/tsnmpplus.h"

#include "fakelistedunits.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

using Seed = ScanPosition::Seed;

// The scanner with a fake network: every probe is recorded and, for the units the test lists
// as present, answered from the event loop as a unit would.
class RecordingScanner : public RemoteScanner {
public:
    using RemoteScanner::RemoteScanner;

    // Every address the scanner asked to probe, in order; the tests compare slices of it with the
    // expected walk.
    QStringList probes;
    // Addresses not listed here stay silent: they get a send notice but no reply.
    QHash<QString, QString> present; // address -> sysObjectID text
    // When false, no send notice is delivered for any probe.
    bool sendNotices = true;

protected:
    // Records the address, then schedules a send notice at 0 ms and, only for a present unit, a
    // reply at 1 ms. The reply carries the same request identifier, error 0, the probed address
    // and the agent port, as a genuine answer would.
    void sendProbe(const QString& address, const QString&, int requestId) override {
        probes << address;
        if (sendNotices)
            QTimer::singleShot(0, this, [this, requestId] { SnmpPlus1Send(requestId); });
        const auto unit = present.constFind(address);
        if (unit == present.cend())
            return;
        // The text is copied before the timer is set, so the reply does not depend on the hash
        // iterator or on later changes to present.
        const QString id = *unit;
        QTimer::singleShot(1, this, [this, requestId, address, id] {
            const std::vector<mib::ReplyBinding> bindings{{6, id.toLatin1()},
                                                          {4, QByteArray("Roof")}};
            SnmpPlus1Recv(requestId, 0, address, kAgentPort, bindings);
        });
    }
};

// Seeds fill the slots from index 0 in order; the slots past the list keep the default values.
// Enable is set so that start begins scanning.
DiscoverySettings settingsFor(std::initializer_list<Seed> seeds, bool broadcast = true) {
    DiscoverySettings s = DiscoverySettings::defaults();
    int i = 0;
    for (const Seed& seed : seeds) {
        s.seed[std::size_t(i)] = seed.seed;
        s.mask[std::size_t(i)] = seed.mask;
        ++i;
    }
    s.Enable = true;
    s.Broadcast = broadcast;
    s.queryIntervalMs = 5000;
    return s;
}

const QString kAccessPoint = QStringLiteral("1.3.6.1.4.1.4242.4.1");

} // namespace

class TestRemoteScan : public QObject {
    Q_OBJECT

private slots:
    // Applies to every test of the class, so the waits and intervals of the scanner run scaled
    // down within the QTRY timeouts.
    void initTestCase() { vtx::setTimeScale(0.002); }

    // The walk starts at low 0 and each advance moves low up by one, so a class C seed probes .0,
    // .1 and .2 on the first three ticks.
    void firstTicksOfAClassCSeed() {
        ScanPosition p;
        const std::array<Seed, 1> seeds{{{"10.1.2.0", "255.255.255.0"}}};
        QStringList probed;
        for (int tick = 0; tick < 3; ++tick) {
            probed << p.probeAddresses(seeds);
            p.advance();
        }
        QCOMPARE(probed, QStringList({"10.1.2.0", "10.1.2.1", "10.1.2.2"}));
    }

    void tick300OfTwoSeeds() {
        ScanPosition p;
        const std::array<Seed, 3> seeds{
            {{"10.1.0.0", "255.255.0.0"}, {"", ""}, {"10.2.3.0", "255.255.255.0"}}};
        for (int tick = 0; tick < 300; ++tick)
            p.advance();
        QCOMPARE(p.probeAddresses(seeds), QStringList({"10.1.1.45", "10.2.3.45"}));
    }

    // High and low each run from 0 to 254, so the walk lasts 255 * 255 ticks, never reaches .255
    // and ends back at (0, 0) once the phase leaves Walking.
    void aPassIs65025TicksAndHost255IsNeverProbed() {
        ScanPosition p;
        const std::array<Seed, 1> seeds{{{"10.1.0.0", "255.255.0.0"}}};
        int ticks = 0;
        bool probed255 = false;
        while (p.phase() == ScanPosition::Phase::Walking) {
            probed255 = probed255 || p.probeAddresses(seeds).first().endsWith(QLatin1String(".255"));
            p.advance();
            ++ticks;
        }
        QCOMPARE(ticks, 255 * 255);
        QVERIFY(!probed255);
        QCOMPARE(p.high(), 0);
        QCOMPARE(p.low(), 0);
    }

    void seedAddressSet_data() {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QStringList>("in");
        QTest::addColumn<QStringList>("out");
        QTest::newRow("class C") << "10.1.2.0" << "255.255.255.0" << qint64(254)
                                 << QStringList{"10.1.2.1", "10.1.2.254"}
                                 << QStringList{"10.1.2.0", "10.1.2.255", "10.1.3.1", "10.1.2.01"};
        QTest::newRow("class B") << "10.1.0.0" << "255.255.0.0" << qint64(64770)
                                 << QStringList{"10.1.0.1", "10.1.254.254", "10.1.77.9"}
                                 << QStringList{"10.1.0.0", "10.1.255.1", "10.2.0.1"};
        QTest::newRow("mask .128") << "10.1.2.0" << "255.255.255.128" << qint64(126)
                                   << QStringList{"10.1.2.129", "10.1.2.254"}
                                   << QStringList{"10.1.2.128", "10.1.2.1"};
        QTest::newRow("third octet 252") << "10.1.0.0" << "255.255.252.0" << qint64(2 * 254)
                                         << QStringList{"10.1.253.1", "10.1.254.254"}
                                         << QStringList{"10.1.252.1", "10.1.1.1"};
        QTest::newRow("second octet not 255") << "10.1.0.0" << "255.0.0.0" << qint64(0)
                                              << QStringList{} << QStringList{"10.1.0.1"};
        QTest::newRow("no address") << "ten" << "255.255.255.0" << qint64(0) << QStringList{}
                                    << QStringList{"10.1.2.1"};
    }
    void seedAddressSet() {
        QFETCH(QString, seed);
        QFETCH(QString, mask);
        QFETCH(qint64, size);
        QFETCH(QStringList, in);
        QFETCH(QStringList, out);
        SeedAddressSet set;
        const std::array<Seed, 1> seeds{{{seed, mask}}};
        set.rebuild(seeds);
        QCOMPARE(set.size(), size);
        for (const QString& address : in)
            QVERIFY2(set.contains(address), qPrintable(address));
        for (const QString& address : out)
            QVERIFY2(!set.contains(address), qPrintable(address));
    }

    // Ticks probe one address per seed, skip listed addresses, list the units that answer,
    // and after the pass send the broadcast or nothing.
    void ticksProbeListAndWrap_data() {
        QTest::addColumn<bool>("broadcast");
        QTest::newRow("broadcast") << true;
        QTest::newRow("no broadcast") << false;
    }
    void ticksProbeListAndWrap() {
        QFETCH(bool, broadcast);
        FakeListedUnits units;
        units.setRows({"10.1.2.1"});
        TSnmpPlus component;
        QTimer nadTimer;
        RecordingScanner scanner(units, component, nadTimer, [] { return QString("viewer"); });
        scanner.present.insert(QStringLiteral("10.1.2.3"), kAccessPoint);
        QSignalSpy found(&scanner, &RemoteScanner::unitFound);
        QSignalSpy broadcasts(&scanner, &RemoteScanner::broadcastDue);
        QSignalSpy lamp(&scanner, &RemoteScanner::lampChanged);

        scanner.start(settingsFor({{"10.1.2.0", "255.255.255.0"}}, broadcast), true);
        QVERIFY(nadTimer.isActive());
        QCOMPARE(lamp.size(), 1);
        QTRY_VERIFY(scanner.probes.size() >= 4);
        // 10.1.2.1 is listed: never probed.
        QCOMPARE(scanner.probes.mid(0, 4),
                 QStringList({"10.1.2.0", "10.1.2.2", "10.1.2.3", "10.1.2.4"}));
        QTRY_COMPARE(found.size(), 1);
        QCOMPARE(units.events(), QStringList{"refresh 10.1.2.3 (AP) Roof"});

        // Stopped and started again, the walk goes on where it stood.
        scanner.stop();
        QVERIFY(!nadTimer.isActive());
        const int probedBefore = int(scanner.probes.size());
        // The low read at stop is the next one to be probed: the first probe after the restart
        // must end in it.
        const int lowBefore = scanner.position().low();
        scanner.start(settingsFor({{"10.1.2.0", "255.255.255.0"}}, broadcast), false);
        QTRY_VERIFY(scanner.probes.size() > probedBefore);
        QVERIFY(scanner.position().low() >= lowBefore);
        QCOMPARE(scanner.probes.at(probedBefore).section('.', 3).toInt(), lowBefore);

        // The end of the pass: the tick after the last address probes nothing and broadcasts
        // if asked; the one after it starts again at .0.
        scanner.stop();
        // (254, 254) is the last tick of a pass. A class C seed ignores the high, so it probes
        // .254, then the wrap tick probes nothing and may broadcast, then .0 follows.
        scanner.setPosition(ScanPosition(254, 254));
        const qsizetype probedAtEnd = scanner.probes.size();
        scanner.start(settingsFor({{"10.1.2.0", "255.255.255.0"}}, broadcast), false);
        QTRY_VERIFY(scanner.probes.size() >= probedAtEnd + 2);
        QCOMPARE(scanner.probes.mid(probedAtEnd, 2), QStringList({"10.1.2.254", "10.1.2.0"}));
        // The broadcast fires once per pass, and only when the settings ask for it.
        QCOMPARE(broadcasts.size(), broadcast ? 1 : 0);
    }

    // Replies that are not the answer of the probed unit list nothing.
    void hostileRepliesListNothing_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("requestShift");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("objectId");
        QTest::addColumn<int>("bindings");
        QTest::newRow("another address") << "10.1.2.9" << 0 << 0 << kAccessPoint << 2;
        QTest::newRow("another request") << "10.1.2.0" << 1 << 0 << kAccessPoint << 2;
        QTest::newRow("error status") << "10.1.2.0" << 0 << 2 << kAccessPoint << 2;
        QTest::newRow("unknown sysObjectID") << "10.1.2.0" << 0 << 0 << "1.3.6.1.4.1.9.1" << 2;
        QTest::newRow("second binding missing") << "10.1.2.0" << 0 << 0 << kAccessPoint << 1;
    }
    void hostileRepliesListNothing() {
        QFETCH(QString, from);
        QFETCH(int, requestShift);
        QFETCH(int, error);
        QFETCH(QString, objectId);
        QFETCH(int, bindings);
        FakeListedUnits units;
        TSnmpPlus component;
        QTimer nadTimer;
        RecordingScanner scanner(units, component, nadTimer, [] { return QString("viewer"); });
        // The scan is stopped after the first probe, so the replies below are the only ones
        // delivered.
        scanner.start(settingsFor({{"10.1.2.0", "255.255.255.0"}}), true);
        QTRY_VERIFY(!scanner.probes.isEmpty());
        scanner.stop();
        // Each data row changes exactly one field of the genuine reply; resizing to 1 drops the
        // binding that carries the name.
        std::vector<mib::ReplyBinding> reply{{6, objectId.toLatin1()}, {4, QByteArray("Roof")}};
        reply.resize(std::size_t(bindings));
        // The first probe went out with request identifier 0.
        scanner.SnmpPlus1Recv(requestShift, error, from, RemoteScanner::kAgentPort, reply);
        QVERIFY(units.events().isEmpty());
        // The genuine answer still counts, once.
        const std::vector<mib::ReplyBinding> genuine{{6, kAccessPoint.toLatin1()},
                                                     {4, QByteArray("Roof")}};
        // The same genuine answer delivered twice yields a single refresh: a request is answered
        // only once.
        scanner.SnmpPlus1Recv(0, 0, QStringLiteral("10.1.2.0"), RemoteScanner::kAgentPort, genuine);
        scanner.SnmpPlus1Recv(0, 0, QStringLiteral("10.1.2.0"), RemoteScanner::kAgentPort, genuine);
        QCOMPARE(units.events(), QStringList{"refresh 10.1.2.0 (AP) Roof"});
    }

    // Starting with Enable false leaves the scanner idle with the timer stopped and reports the
    // stopped hint.
    void disabledSettingsStopTheScan() {
        FakeListedUnits units;
        TSnmpPlus component;
        QTimer nadTimer;
        RecordingScanner scanner(units, component, nadTimer, [] { return QString("viewer"); });
        QSignalSpy hints(&scanner, &RemoteScanner::hintChanged);
        DiscoverySettings off = settingsFor({{"10.1.2.0", "255.255.255.0"}});
        off.Enable = false;
        scanner.start(off, true);
        QVERIFY(!scanner.scanning());
        QVERIFY(!nadTimer.isActive());
        QCOMPARE(hints.last().first().toString(), RemoteScanner::stoppedHint());
    }
};

// No widgets are needed, only the event loop that the timers and the replies run on.
QTEST_GUILESS_MAIN(TestRemoteScan)
#include "tst_remotescan.moc"
