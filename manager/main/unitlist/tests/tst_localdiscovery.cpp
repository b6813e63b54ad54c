// Local discovery in the main window without a connection (nothing leaves the process): how
// answers are taken in, the bounded local-segment list, the reset to "no unit" and the order of
// a discovery's steps. The traffic itself is tested end to end in tst_localdiscovery_e2e.
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/views/widgets/ledgauge.h"
#include "unitlistfixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <deque>

namespace {

// A reply's bindings as the library hands them over. Bindings are "o:<oid>" (OBJECT
// IDENTIFIER), "o:" (one without value), "s:<text>", "x:<hex>" (OCTET STRING) or "i:<n>".
class Reply {
public:
    explicit Reply(const QStringList& bindings) {
        for (const QString& b : bindings) {
            const QString value = b.mid(2);
            m_oids.push_back("1.3.6.1.2.1.1." + QByteArray::number(qulonglong(m_oids.size())));
            if (b.startsWith(u"i:")) {
                m_types.push_back(SNMP_TYPE_INTEGER);
                m_values.push_back(value.toInt());
                continue;
            }
            m_types.push_back(b.startsWith(u"o:") ? SNMP_TYPE_OID : SNMP_TYPE_OCTETS);
            if (b == u"o:") {
                m_values.push_back(0);
                continue;
            }
            const QByteArray octets =
                b.startsWith(u"x:") ? QByteArray::fromHex(value.toLatin1()) : value.toLatin1();
            QByteArray& record = m_records.emplace_back();
            record.append(char(octets.size() & 0xFF)).append(char(octets.size() >> 8));
            record.append(octets).append('\0');
            m_values.push_back(reinterpret_cast<SnmpObjectValue>(record.constData()));
        }
        for (QByteArray& oid : m_oids)
            m_ids.push_back(oid.data());
    }

    void deliverTo(LocalDiscovery& discovery, TSnmpPlus& component, const QString& source) {
        discovery.SnmpPlus1Recv(&component, QStringLiteral("viewer"), 0, 0, 0, 0xA2,
                                int(m_types.size()), m_ids.data(), m_values.data(), m_types.data(),
                                source, 161);
    }

private:
    std::deque<QByteArray> m_records; // stable addresses
    std::deque<QByteArray> m_oids;
    std::vector<SnmpObjectId> m_ids;
    std::vector<SnmpObjectValue> m_values;
    std::vector<SnmpObjectType> m_types;
};

struct Fixture {
    vtx::RecordingDialogs dialogs;
    TMainSnmpManagerForm form{dialogs, [](int) {}, {}};
    UnitListAndDiscovery& units = form.units();
    LocalDiscovery& discovery = units.discovery();
    UnitList& list = units.unitList();

    template <class T = QWidget> T& control(const char* name) {
        T* widget = form.findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return *widget;
    }
    void answer(const QString& source, const QStringList& bindings) {
        Reply(bindings).deliverTo(discovery, form.components().SnmpPlus1, source);
    }
    QStringList rows() { return gridRows(list.grid(), list.count()); }
    bool tabShown(const char* page) {
        QWidget& widget = control(page);
        QTabWidget* tabs = NamedControls::tabWidgetOf(&widget);
        return tabs && tabs->isTabVisible(tabs->indexOf(&widget));
    }
};

const QString kAp = QStringLiteral("o:1.3.6.1.4.1.4242.4.1");

} // namespace

class TestLocalDiscovery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { vtx::setTimeScale(0.05); }

    void answers_data() {
        QTest::addColumn<QStringList>("bindings");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("access point")
            << QStringList{kAp, "s:Hall"} << QStringList{"10.77.1.1|(AP)|Hall||lime"};
        QTest::newRow("workgroup bridge") << QStringList{"o:1.3.6.1.4.1.4242.4.2", "s:Mast"}
                                          << QStringList{"10.77.1.1|(WB)|Mast||lime"};
        QTest::newRow("single station") << QStringList{"o:1.3.6.1.4.1.4242.4.3", "s:Dock"}
                                        << QStringList{"10.77.1.1|(ST-1)|Dock||lime"};
        QTest::newRow("multi station") << QStringList{"o:1.3.6.1.4.1.4242.4.4", "s:"}
                                       << QStringList{"10.77.1.1|(ST-4)|||lime"};
        QTest::newRow("other device")
            << QStringList{"o:1.3.6.1.4.1.4242.4.5", "s:Hall"} << QStringList{};
        QTest::newRow("type with .0") << QStringList{kAp + ".0", "s:Hall"} << QStringList{};
        QTest::newRow("set answer: INTEGER first") << QStringList{"i:1", "s:Hall"} << QStringList{};
        QTest::newRow("set-IP answer: OCTET STRING first") << QStringList{"x:0020a6110001"
                                                                          "0a4d0105"
                                                                          "ffff0000"
                                                                          "0a4d0001"}
                                                           << QStringList{};
        QTest::newRow("one binding") << QStringList{kAp} << QStringList{};
        QTest::newRow("OID without value") << QStringList{"o:", "s:Hall"} << QStringList{};
    }
    void answers() {
        QFETCH(QStringList, bindings);
        Fixture f;
        f.answer(QStringLiteral("10.77.1.1"), bindings);
        QTEST(f.rows(), "rows");
        QCOMPARE(f.discovery.localSegmentList().addresses().size(), f.list.count());
        QCOMPARE(f.list.hosts().count(), f.list.count());
    }

    void answerShowsInTheDisplayedGrid() {
        Fixture f;
        f.answer(QStringLiteral("10.77.1.1"), {kAp, "s:Hall"});
        auto& shown = f.control<StringAlignGrid>("AliGrid");
        QCOMPARE(gridRows(shown, 1), QStringList{"10.77.1.1|(AP)|Hall||lime"});
        QVERIFY2(f.form.state().UnitListLock.tryLock(), "the unit list lock stays held");
        f.form.state().UnitListLock.unlock();
    }

    void localSegmentListStopsAt100() {
        Fixture f;
        for (int round = 0; round < 2; ++round) {
            for (int host = 1; host <= 150; ++host)
                f.answer(QStringLiteral("10.77.2.%1").arg(host), {kAp, "s:Hall"});
        }
        const QStringList& segment = f.discovery.localSegmentList().addresses();
        QCOMPARE(segment.size(), 100);
        QCOMPARE(segment.first(), QStringLiteral("10.77.2.1"));
        QCOMPARE(segment.last(), QStringLiteral("10.77.2.100"));
        // Every unit is listed, once.
        QCOMPARE(f.list.count(), 150);
        QCOMPARE(f.list.hosts().count(), 150);
    }

    void identifyAndResetClearsTheUnit_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("unit configuration") << 0;
        QTest::newRow("multiple configuration") << 1;
    }
    void identifyAndResetClearsTheUnit() {
        QFETCH(int, mode);
        Fixture f;
        MainState& state = f.form.state();
        state.windowMode = MainState::WindowMode(mode);
        state.unit.setAddress(QStringLiteral("10.77.1.9"));
        state.unit.setCommunity(QStringLiteral("old"));
        f.form.setWindowTitle(QStringLiteral("TamlinCONFIG Veyra 10.77.1.9"));
        f.form.TimerForCounters().start(2000);
        f.control<QLineEdit>("EditCommunity").setText(QStringLiteral("public"));
        f.control<QLineEdit>("EditLocation").setText(QStringLiteral("Hall"));
        for (const char* name : {"ButtonApply", "ButtonDefault", "ButtonExport"})
            f.control(name).setEnabled(true);
        for (const char* name : {"b_access", "g_access"})
            f.control(name).setEnabled(false);
        f.control<LedGauge>("MMLEDGaugeRSSI").setValue(70);
        f.control<QLabel>("LabelRSSIText").setText(QStringLiteral("-61 dBm"));
        int graphsClosed = 0;
        f.discovery.hooks().closeCounterGraphs = [&graphsClosed] { ++graphsClosed; };

        f.discovery.IdentifyAndReset(QStringLiteral("10.77.1.1"));

        QCOMPARE(f.form.windowTitle(), QStringLiteral("TamlinCONFIG Veyra "));
        QCOMPARE(state.unit.address(), QStringLiteral("None"));
        QCOMPARE(state.unit.community(), QStringLiteral("public"));
        QVERIFY(!f.form.TimerForCounters().isActive());
        QVERIFY(!f.tabShown("TabSheet11"));
        QCOMPARE(graphsClosed, 1);
        QCOMPARE(f.control<QLineEdit>("EditLocation").text(), QString());
        QVERIFY(!f.control<QLineEdit>("EditLocation").isEnabled());
        for (const char* name : {"ButtonApply", "ButtonDefault", "ButtonExport"})
            QVERIFY2(!f.control(name).isEnabled(), name);
        for (const char* name : {"b_access", "g_access"})
            QCOMPARE(f.control(name).isEnabled(), mode == 1);
        QCOMPARE(f.control<LedGauge>("MMLEDGaugeRSSI").value(), 0);
        QCOMPARE(f.control<QLabel>("LabelRSSIText").text(), QStringLiteral("RSSI"));
        // Each kind of query counts its own request identifiers from 0.
        QCOMPARE(f.discovery.identifyAndResetRequestId(), 1);
        QCOMPARE(f.discovery.identifyQuietRequestId(), 0);
        f.discovery.IdentifyQuiet(QStringLiteral("10.77.1.1"));
        QCOMPARE(f.discovery.identifyQuietRequestId(), 1);
        QCOMPARE(f.discovery.identifyAndResetRequestId(), 1);
    }

    void sentRequestBecomesTheRunningRequest() {
        Fixture f;
        f.discovery.SnmpPlus1Send(&f.form.components().SnmpPlus1, 7);
        QCOMPARE(f.form.state().runningRequestId, 7);
    }

    // The steps of a discovery in order, seen from the hooks, and a second discovery started
    // during the first one's waits.
    void discoverySteps_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("unit configuration")
            << 0 << QStringList{"reset busy 10.77.1.1 gone", "reset busy", "seed view", "recount"};
        QTest::newRow("multiple configuration") << 1
                                                << QStringList{"reset busy 10.77.1.1 gone",
                                                               "reset busy",
                                                               "enter multiple",
                                                               "multiple list",
                                                               "seed view",
                                                               "recount"};
    }
    void discoverySteps() {
        QFETCH(int, mode);
        Fixture f;
        MainState& state = f.form.state();
        state.windowMode = MainState::WindowMode(mode);
        state.startupInProgress = false;
        f.answer(QStringLiteral("10.77.1.1"), {kAp, "s:Hall"});
        f.answer(QStringLiteral("10.77.1.2"), {kAp, "s:Dock"});
        f.list.setKeepTests({}, [](const QString& a) { return a == u"10.77.1.2"; });
        auto& getIps = f.control<QAbstractButton>("b_GetIPs");
        QStringList steps;
        LocalDiscovery::Hooks& h = f.discovery.hooks();
        h.closeCounterGraphs = [&] {
            QString step = QStringLiteral("reset");
            if (state.startupInProgress && !getIps.isEnabled())
                step += u" busy";
            if (steps.isEmpty() && !f.list.FindUnitRow(QStringLiteral("10.77.1.1")) &&
                f.discovery.localSegmentList().addresses().isEmpty())
                step += u" 10.77.1.1 gone";
            steps << step;
            // A discovery started now is not started again.
            f.discovery.RunLocalDiscovery();
        };
        h.enterMultipleConfiguration = [&] { steps << QStringLiteral("enter multiple"); };
        h.rebuildMultipleList = [&] { steps << QStringLiteral("multiple list"); };
        const auto rebuild = h.rebuildSeedView;
        h.rebuildSeedView = [&] {
            steps << QStringLiteral("seed view");
            rebuild();
        };
        h.recountSeedStatistics = [&] { steps << QStringLiteral("recount"); };

        getIps.click();

        QTEST(steps, "steps");
        QVERIFY(!state.startupInProgress);
        QVERIFY(getIps.isEnabled());
        QVERIFY(!f.discovery.isRunning());
        QCOMPARE(f.discovery.identifyAndResetRequestId(), 2);
        QCOMPARE(f.control<QLabel>("StaticTextAccess").text(), QStringLiteral("N/A"));
        QCOMPARE(f.rows(), QStringList{"10.77.1.2|(AP)|Dock||lime"});
        QCOMPARE(gridRows(f.control<StringAlignGrid>("AliGrid"), 1), f.rows());
    }
};

QTEST_MAIN(TestLocalDiscovery)
#include "tst_localdiscovery.moc"
