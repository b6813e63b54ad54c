// Local discovery end to end: the main window against simulated units of every type, inside the
// private test network (registered NETNS). What the units received is read from the
// simulator's request log.
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/views/mainview.h"
#include "manager/views/widgets/unitgrid.h"
#include "manager/remote/tf_nad.h"
#include "simprocess.h"
#include "unitlistfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QSignalSpy>

#include <deque>

namespace {

const QStringList kUnits{"10.77.42.1", "10.77.42.2", "10.77.42.3", "10.77.42.4"};

struct Fixture {
    vtx::RecordingDialogs dialogs;
    Tf_NAD nad{dialogs};
    TMainSnmpManagerForm form{dialogs, [](int) {}, {}};
    UnitListModel& list = form.units().model();
    quint16 discoveryPort = 0;

    Fixture() {
        form.setDiscoveryWindow(&nad);
        form.components().SnmpPlus1.OnConnect = [this](TSnmpPlus*, const QString&, quint16 port,
                                                       quint16) { discoveryPort = port; };
    }
    ~Fixture() { form.hide(); }

    bool showAndWait() {
        QSignalSpy finished(&form.startup(), &StartupSequence::startupFinished);
        form.show();
        return finished.wait(15000);
    }
    QStringList sortedRows() {
        QStringList rows = gridRows(*form.view().units.AliGrid);
        rows.sort();
        return rows;
    }
};

// The number of complete lines in the request log: where the lines of what happens next begin.
qsizetype logMark(const SimProcess& sim) {
    return std::max<qsizetype>(sim.logLines().size() - 1, 0);
}

// Request identifiers of the broadcast GetRequests each unit logged from line `from` on.
QMap<QString, QList<int>> broadcastRequests(const SimProcess& sim, qsizetype from) {
    QMap<QString, QList<int>> requests;
    const QList<QByteArray> lines = sim.logLines();
    for (qsizetype i = from; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split(' ');
        if (f.size() > 7 && f[2] == "bcast" && f[3].startsWith("10.77.0.1:") && f[5] == "get")
            requests[QString::fromLatin1(f[1])] << f[6].toInt();
    }
    return requests;
}

// A GetResponse sent to the manager from a connection of our own at `from`, port 161 as a
// unit's.
class TestSender {
public:
    explicit TestSender(const char* from) {
        m_handle = ConnectSnmp(0, 0, from, 161, nullptr, nullptr, nullptr, nullptr, &onError);
    }
    ~TestSender() {
        if (m_handle)
            CloseSnmp(m_handle, 1);
    }
    bool ready() {
        return m_handle && QTest::qWaitFor([this] { return StateSnmp(m_handle) == 4; });
    }

    // Bindings: "o:<oid>", "s:<text>", "x:<hex>" or "i:<n>".
    bool respond(quint16 port, int requestId, const QStringList& bindings) {
        std::deque<QByteArray> records;
        std::deque<QByteArray> oids;
        std::vector<SnmpObjectId> ids;
        std::vector<SnmpObjectValue> values;
        std::vector<SnmpObjectType> types;
        for (const QString& b : bindings) {
            oids.push_back("1.3.6.1.2.1.1." + QByteArray::number(qulonglong(oids.size() + 2)) +
                           ".0");
            const QByteArray value = b.mid(2).toLatin1();
            if (b.startsWith(u"i:")) {
                types.push_back(SNMP_TYPE_INTEGER);
                values.push_back(value.toInt());
                continue;
            }
            types.push_back(b.startsWith(u"o:") ? SNMP_TYPE_OID : SNMP_TYPE_OCTETS);
            const QByteArray octets = b.startsWith(u"x:") ? QByteArray::fromHex(value) : value;
            QByteArray& record = records.emplace_back();
            record.append(char(octets.size() & 0xFF)).append(char(octets.size() >> 8));
            record.append(octets).append('\0');
            values.push_back(reinterpret_cast<SnmpObjectValue>(record.constData()));
        }
        for (QByteArray& oid : oids)
            ids.push_back(oid.data());
        return SendGetResponseSnmp(m_handle, "10.77.0.1", port, "viewer", requestId, 0, 0,
                                   int32_t(ids.size()), ids.data(), values.data(), types.data());
    }

private:
    static void onError(SnmpHandle, intptr_t, int32_t code, const char* text) {
        qWarning("test sender: %d %s", code, text);
    }
    SnmpHandle m_handle = 0;
};

} // namespace

class TestLocalDiscoveryE2e : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
            QSKIP("needs the private test network: run through scripts/netns-run.sh");
        QVERIFY(m_sim.start({QStringLiteral("--network"), QStringLiteral(VTX_TEST_NETWORK)}));
    }

    void cleanup() {
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    // b_GetIPs lists every unit once although each answers both broadcasts; a unit no seed and
    // no site knows is gone before the first broadcast; a site member keeps its mark while its
    // cells and its list line change.
    void getIpsListsEveryUnitOnce() {
        Fixture f;
        QVERIFY(f.showAndWait());
        f.list.AddOrRefreshUnit(QStringLiteral("10.77.42.1"), QStringLiteral("(WB)"),
                                QStringLiteral("Old place"), MonitorState::NotMonitored, true);
        f.list.AddOrRefreshUnit(QStringLiteral("10.77.42.99"), QStringLiteral("(AP)"),
                                QStringLiteral("Gone"), MonitorState::Monitored, false);
        f.list.setKeepTests({}, [](const QString& a) { return a == u"10.77.42.1"; });
        const qsizetype mark = logMark(m_sim);

        // The discovery runs up to its first wait: pruned, then the first broadcast sent.
        f.form.findChild<QAbstractButton*>(QStringLiteral("b_GetIPs"))->click();

        QVERIFY(!f.list.isListed(QStringLiteral("10.77.42.99")));
        QCOMPARE(f.form.units().lines().lineRow(QStringLiteral("10.77.42.99")), -1);
        QTRY_COMPARE_WITH_TIMEOUT(broadcastRequests(m_sim, mark).size(), kUnits.size(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(f.list.count(), kUnits.size(), 5000);
        QTest::qWait(300); // late answers would add rows now
        for (const QString& unit : kUnits)
            QCOMPARE(broadcastRequests(m_sim, mark).value(unit), (QList<int>{0, 1}));
        const QStringList rows{"10.77.42.1|(AP)|Lobby|+|lime", "10.77.42.2|(WB)|Bridge mast||lime",
                               "10.77.42.3|(ST-1)|Forklift||lime",
                               "10.77.42.4|(ST-4)|Office||lime"};
        QCOMPARE(f.sortedRows(), rows);
        QStringList lines = listLines(f.form.units().lines());
        lines.sort();
        QCOMPARE(lines, (QStringList{"10.77.42.1     \t(AP)    \tLobby",
                                     "10.77.42.2     \t(WB)    \tBridge mast",
                                     "10.77.42.3     \t(ST-1)  \tForklift",
                                     "10.77.42.4     \t(ST-4)  \tOffice"}));
        QStringList shown = gridRows(*f.form.findChild<UnitGrid*>(QStringLiteral("AliGrid")));
        shown.sort();
        QCOMPARE(shown, rows);
        QStringList segment = f.form.units().discovery().localSegmentList().addresses();
        segment.sort();
        QCOMPARE(segment, kUnits);
    }

    // Answers to the identification query that do not identify a unit add nothing, nor does
    // an identification answer to a query never sent; both test connections were asked (the
    // quiet query, identifiers 0 and 1), and the second one's answer is the sign that the
    // first one's has arrived.
    void otherAnswersAddNothing_data() {
        QTest::addColumn<int>("requestId");
        QTest::addColumn<QStringList>("bindings");
        QTest::addColumn<bool>("listed");
        QTest::newRow("set-IP answer: OCTET STRING first") << 0
                                                           << QStringList{"x:0020a6420001"
                                                                          "0a4d2a09"
                                                                          "ffff0000"
                                                                          "0a4d0001",
                                                                          "s:Lobby"}
                                                           << false;
        QTest::newRow("set answer: INTEGER first") << 0 << QStringList{"i:1", "s:Lobby"} << false;
        QTest::newRow("identification answer")
            << 0 << QStringList{"o:1.3.6.1.4.1.4242.4.2", "s:Lobby"} << true;
        QTest::newRow("identification answer to no query")
            << 9 << QStringList{"o:1.3.6.1.4.1.4242.4.2", "s:Lobby"} << false;
    }
    void otherAnswersAddNothing() {
        QFETCH(int, requestId);
        QFETCH(QStringList, bindings);
        QFETCH(bool, listed);
        Fixture f;
        QVERIFY(f.showAndWait());
        QVERIFY(f.discoveryPort != 0);
        TestSender other("10.77.5.5");
        TestSender marker("10.77.5.6");
        QVERIFY(other.ready() && marker.ready());
        LocalDiscovery& discovery = f.form.units().discovery();
        discovery.IdentifyQuiet(QStringLiteral("10.77.5.5"));
        discovery.IdentifyQuiet(QStringLiteral("10.77.5.6"));
        QVERIFY(other.respond(f.discoveryPort, requestId, bindings));
        QTest::qWait(50);
        QVERIFY(marker.respond(f.discoveryPort, 1, {"o:1.3.6.1.4.1.4242.4.3", "s:Marker"}));
        QTRY_VERIFY_WITH_TIMEOUT(f.list.isListed(QStringLiteral("10.77.5.6")), 5000);
        QCOMPARE(f.list.isListed(QStringLiteral("10.77.5.5")), listed);
        QCOMPARE(f.list.count(), listed ? 2 : 1);
    }

    // Just after the first show local discovery runs only when the program asked for it and
    // RNAD.CFG in the given directory does not switch the broadcast off.
    void postShowDiscovery_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QByteArray>("file"); // empty: no RNAD.CFG
        QTest::addColumn<bool>("broadcast");
        QTest::newRow("not enabled") << false << QByteArray() << false;
        QTest::newRow("no RNAD.CFG") << true << QByteArray() << true;
        QTest::newRow("Broadcast=1") << true << QByteArray("[RNAD]\r\nBroadcast=1\r\n") << true;
        QTest::newRow("Broadcast=0") << true << QByteArray("[RNAD]\r\nBroadcast=0\r\n") << false;
    }
    void postShowDiscovery() {
        QFETCH(bool, enabled);
        QFETCH(QByteArray, file);
        QFETCH(bool, broadcast);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (!file.isEmpty()) {
            QFile cfg(dir.filePath(QStringLiteral("RNAD.CFG")));
            QVERIFY(cfg.open(QIODevice::WriteOnly) && cfg.write(file) == file.size());
        }
        Fixture f;
        if (enabled)
            f.form.units().setStartupSettingsFile(
                DiscoverySettingsFile(dir.path(), dir.filePath(QStringLiteral("config"))));
        const qsizetype mark = logMark(m_sim);
        QVERIFY(f.showAndWait());
        if (broadcast) {
            QTRY_COMPARE_WITH_TIMEOUT(f.list.count(), kUnits.size(), 5000);
            QCOMPARE(broadcastRequests(m_sim, mark).size(), kUnits.size());
        } else {
            QTest::qWait(300);
            QCOMPARE(broadcastRequests(m_sim, mark).size(), 0);
            QCOMPARE(f.list.count(), 0);
        }
    }

private:
    SimProcess m_sim;
};

QTEST_MAIN(TestLocalDiscoveryE2e)
#include "tst_localdiscovery_e2e.moc"
