// Local discovery on the main window's view without a connection (nothing leaves the process):
// which answers are taken in, the bounded local-segment list, the reset to "no unit", the order
// of a discovery's steps and the notice of lost answers. The traffic itself is tested end to
// end in tst_localdiscovery_e2e.
#include "manager/views/mainview.h"
#include "manager/session/windowservices.h"
#include "manager/main/mainstate.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/main/core/widgetops.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/snmp/requestbindings.h"
#include "manager/views/mainwindowview.h"
#include "manager/views/widgets/ledgauge.h"
#include "manager/views/widgets/unitgrid.h"
#include "unitlistfixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QMainWindow>
#include <QTest>

#include <deque>

namespace {

// A reply's bindings as the library hands them over. Bindings are "o:<oid>" (OBJECT
// IDENTIFIER), "o:" (one without value), "s:<text>", "x:<hex>" (OCTET STRING) or "i:<n>".
class Reply {
public:
    // Builds one binding per string, in order, each with the three parallel arrays (id, value,
    // type) filled at the same index.
    explicit Reply(const QStringList& bindings) {
        for (const QString& b : bindings) {
            const QString value = b.mid(2);
            // Ids are numbered by position: the first binding gets 1.3.6.1.2.1.1.0, the second
            // 1.3.6.1.2.1.1.1.
            m_oids.push_back("1.3.6.1.2.1.1." + QByteArray::number(qulonglong(m_oids.size())));
            if (b.startsWith(u"i:")) {
                // An INTEGER carries its number in the value slot itself, with no record behind
                // it.
                m_types.push_back(SNMP_TYPE_INTEGER);
                m_values.push_back(value.toInt());
                continue;
            }
            // Any prefix other than "o:" (so "s:" and "x:") is typed OCTET STRING.
            m_types.push_back(b.startsWith(u"o:") ? SNMP_TYPE_OID : SNMP_TYPE_OCTETS);
            if (b == u"o:") {
                // A bare "o:" has no text, so its value slot holds 0 instead of a record address.
                m_values.push_back(0);
                continue;
            }
            const QByteArray octets =
                b.startsWith(u"x:") ? QByteArray::fromHex(value.toLatin1()) : value.toLatin1();
            // Each record is a two-byte little-endian length, the bytes, then a NUL. For example,
            // "s:Hall" gives 04 00 H a l l 00. An OID binding is stored the same way, as its
            // dotted text.
            QByteArray& record = m_records.emplace_back();
            record.append(char(octets.size() & 0xFF)).append(char(octets.size() >> 8));
            record.append(octets).append('\0');
            // The value slot holds the record's address; the deque keeps earlier records in place
            // as later ones are appended.
            m_values.push_back(reinterpret_cast<SnmpObjectValue>(record.constData()));
        }
        // The id pointers are taken once every OID text exists; they stay valid as long as the
        // Reply lives.
        for (QByteArray& oid : m_oids)
            m_ids.push_back(oid.data());
    }

    void deliverTo(LocalDiscovery& discovery, TSnmpPlus& component, const QString& source,
                   int requestId, quint16 port) {
        // The reply is fed straight into the discovery's receive handler with the read community
        // "viewer", so nothing goes over the network.
        discovery.SnmpPlus1Recv(&component, QStringLiteral("viewer"), requestId, 0, 0, 0xA2,
                                int(m_types.size()), m_ids.data(), m_values.data(), m_types.data(),
                                source, port);
    }

private:
    std::deque<QByteArray> m_records; // stable addresses
    std::deque<QByteArray> m_oids;
    std::vector<SnmpObjectId> m_ids;
    std::vector<SnmpObjectValue> m_values;
    std::vector<SnmpObjectType> m_types;
};

// The window's other concerns as a record of the steps asked of them.
struct RecordingServices : WindowServices {
    // Names of the recorded calls, in call order; tests compare the whole list or pick out some
    // entries.
    QStringList steps;
    // Runs after "close graphs" is recorded. LocalDiscoveryView::unitReset starts by closing the
    // graphs, so tests use this hook to act at the start of each reset.
    std::function<void()> onCloseCounterGraphs;
    std::function<void(const QString&)> onTell;
    void clearView() override { steps << QStringLiteral("clear view"); }
    // The bool is formatted as a number, giving "editable 0" or "editable 1".
    void setEditable(bool on) override { steps << QStringLiteral("editable %1").arg(on); }
    void applyUnitKindLayout(bool) override {}
    void applyLevelLayout(mib::AccessLevel) override {}
    void applyInstallerLayout() override { steps << QStringLiteral("installer layout"); }
    void applyContentionGroup(bool) override {}
    void applyActiveIpGroup(bool, bool) override {}
    void clearChangeMarks() override {}
    void setUnitGridSortColumn(std::optional<int>) override {}
    // Always reports unit configuration mode, whatever mode the WindowState is in.
    bool inUnitConfigurationMode() const override { return true; }
    void enterMultipleConfiguration() override { steps << QStringLiteral("enter multiple"); }
    void rebuildMultipleList() override { steps << QStringLiteral("multiple list"); }
    void stopCountersTimer() override { steps << QStringLiteral("stop counters"); }
    void closeCounterGraphs() override {
        steps << QStringLiteral("close graphs");
        if (onCloseCounterGraphs)
            onCloseCounterGraphs();
    }
    void rebuildSeedView() override { steps << QStringLiteral("seed view"); }
    void restartRemoteDiscovery() override {}
    void tellSeedView(const QString& address) override {
        if (onTell)
            onTell(address);
    }
};

struct Fixture {
    QMainWindow window;
    Ui::TMainSnmpManagerForm form;
    // The comma expression runs setupUi before MainView is built from the form. Members are
    // initialized in declaration order, so window and form must stay above view.
    MainView view = (form.setupUi(&window), MainView(window, form));
    MainState state;
    OperationGate gate;
    RecordingServices services;
    vtx::RecordingDialogs dialogs;
    // Holds the read community the tests use, "viewer".
    TSnmpPlus SnmpPlus1; // never connected: sends go nowhere
    RequestBindings bindings;
    // Declared after everything it takes by reference, so each of those members is already built
    // when it is constructed.
    UnitListAndDiscovery units{view, state, gate, services, dialogs, SnmpPlus1, bindings};
    // Both references point into units and live as long as the fixture.
    LocalDiscovery& discovery = units.discovery();
    UnitListModel& list = units.model();
    UnitGrid& grid = *view.units.AliGrid;
    QListView& hosts = *view.units.lbHosts;
    // Finds a widget by object name. A missing name, or a widget of another type, aborts the run
    // with qFatal rather than returning null.
    template <class T = QWidget> T& control(const char* name) {
        T* widget = window.findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return *widget;
    }
    // An answer to the last broadcast, unless another identifier or port is given.
    void answer(const QString& source, const QStringList& values, int requestId = -1,
                quint16 port = 161) {
        // identifyAndResetRequestId is the next identifier to use, so the last one sent is one
        // less. After one broadcast the counter is 1, so the answer carries 0.
        if (requestId < 0)
            requestId = discovery.identifyAndResetRequestId() - 1;
        // The temporary Reply lives until the end of this statement, which is long enough for the
        // synchronous delivery.
        Reply(values).deliverTo(discovery, SnmpPlus1, source, requestId, port);
    }
    void broadcast() { discovery.IdentifyAndReset(QLatin1String(LocalDiscovery::kBroadcastAddress)); }
    QStringList rows() { return gridRows(grid); }
    // False when the page is not inside a QTabWidget.
    bool tabShown(const char* page) {
        QWidget& widget = control(page);
        QTabWidget* tabs = widgetops::tabWidgetOf(&widget);
        return tabs && tabs->isTabVisible(tabs->indexOf(&widget));
    }
    // Clicks b_GetIPs and polls for up to 5000 ms for the discovery to stop; false means it was
    // still running then.
    bool runDiscovery() {
        control<QAbstractButton>("b_GetIPs").click();
        return QTest::qWaitFor([this] { return !discovery.isRunning(); }, 5000);
    }
};

// The access point's type OID; answers_data uses its siblings .2 to .5 for the other kinds.
const QString kAp = QStringLiteral("o:1.3.6.1.4.1.4242.4.1");

} // namespace

class TestLocalDiscovery : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test in this class, so each Fixture works under the 0.05 time scale.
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
        // An empty location leaves the third cell empty.
        QTest::newRow("multi station") << QStringList{"o:1.3.6.1.4.1.4242.4.4", "s:"}
                                       << QStringList{"10.77.1.1|(ST-4)|||lime"};
        // The .5 type is not one of the four listed kinds, so the answer adds nothing.
        QTest::newRow("other device")
            << QStringList{"o:1.3.6.1.4.1.4242.4.5", "s:Hall"} << QStringList{};
        // The type must match exactly; the same OID with .0 appended is not listed.
        QTest::newRow("type with .0") << QStringList{kAp + ".0", "s:Hall"} << QStringList{};
        // An answer whose first binding is an INTEGER is not taken as an identification answer.
        QTest::newRow("set answer: INTEGER first") << QStringList{"i:1", "s:Hall"} << QStringList{};
        // An answer whose first binding is an OCTET STRING is not listed either.
        QTest::newRow("set-IP answer: OCTET STRING first") << QStringList{"x:0020a6110001"
                                                                          "0a4d0105"
                                                                          "ffff0000"
                                                                          "0a4d0001"}
                                                           << QStringList{};
        // The type alone, with no second binding, is not enough.
        QTest::newRow("one binding") << QStringList{kAp} << QStringList{};
        QTest::newRow("OID without value") << QStringList{"o:", "s:Hall"} << QStringList{};
    }
    void answers() {
        QFETCH(QStringList, bindings);
        Fixture f;
        f.broadcast();
        f.answer(QStringLiteral("10.77.1.1"), bindings);
        QTEST(f.rows(), "rows");
        // The local-segment list and the host list box grow with the unit list: all stay at 0 for
        // a rejected answer and reach 1 for an accepted one.
        QCOMPARE(f.discovery.localSegmentList().addresses().size(), f.list.count());
        QCOMPARE(f.hosts.model()->rowCount(), f.list.count());
    }

    // Only answers to a query sent here count: a broadcast takes any unit's answer with its
    // identifier, from port 161; a query to one unit only that unit's, once.
    void acceptedAnswers_data() {
        QTest::addColumn<QStringList>("sentTo"); // "quiet <address>" or "broadcast"
        QTest::addColumn<QStringList>("answers"); // "<address> <request id> <port>"
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("broadcast: every unit")
            << QStringList{"broadcast"} << QStringList{"10.77.1.1 0 161", "10.77.1.2 0 161"}
            << QStringList{"10.77.1.1", "10.77.1.2"};
        // With no query sent, no identifier is expected, so even identifier 0 is refused.
        QTest::newRow("nothing sent") << QStringList{} << QStringList{"10.77.1.1 0 161"} << QStringList{};
        QTest::newRow("other identifier")
            << QStringList{"broadcast"} << QStringList{"10.77.1.1 1 161"} << QStringList{};
        // Identifier and address are right, but only answers from port 161 count.
        QTest::newRow("other port") << QStringList{"broadcast"} << QStringList{"10.77.1.1 0 1161"}
                                    << QStringList{};
        // A quiet query takes only the asked address's answer, even when another unit sends the
        // right identifier first.
        QTest::newRow("one unit asked, another answers")
            << QStringList{"quiet 10.77.1.1"} << QStringList{"10.77.1.2 0 161", "10.77.1.1 0 161"}
            << QStringList{"10.77.1.1"};
        // Once the asked unit has answered, the query is used up and the later answer is refused.
        QTest::newRow("one unit asked and answered: later answers ignored")
            << QStringList{"quiet 10.77.1.1"} << QStringList{"10.77.1.1 0 161", "10.77.1.3 0 161"}
            << QStringList{"10.77.1.1"};
        // Quiet identifiers count up per query (0, then 1); each answer is matched to its own
        // query, in any order.
        QTest::newRow("two units asked, both answer")
            << QStringList{"quiet 10.77.1.1", "quiet 10.77.1.2"}
            << QStringList{"10.77.1.2 1 161", "10.77.1.1 0 161"}
            << QStringList{"10.77.1.2", "10.77.1.1"};
        // The second query to the same address takes identifier 1, so an answer carrying 0 is no
        // longer accepted.
        QTest::newRow("asked again: only the newer query counts")
            << QStringList{"quiet 10.77.1.1", "quiet 10.77.1.1"}
            << QStringList{"10.77.1.1 0 161"} << QStringList{};
    }
    void acceptedAnswers() {
        QFETCH(QStringList, sentTo);
        QFETCH(QStringList, answers);
        Fixture f;
        for (const QString& query : sentTo) {
            if (query == u"broadcast")
                f.broadcast();
            else
                f.discovery.IdentifyQuiet(query.mid(6));
        }
        for (const QString& a : answers) {
            const QStringList p = a.split(u' ');
            // Every answer carries the access point type and "Hall", so only address, identifier
            // and port decide whether it is accepted.
            f.answer(p[0], {kAp, "s:Hall"}, p[1].toInt(), quint16(p[2].toUInt()));
        }
        QStringList listed;
        for (int row = 0; row < f.list.count(); ++row)
            listed << f.list.address(row);
        QTEST(listed, "listed");
    }

    void answerShowsInTheDisplayedGrid() {
        Fixture f;
        f.broadcast();
        f.answer(QStringLiteral("10.77.1.1"), {kAp, "s:Hall"});
        QCOMPARE(gridRows(f.grid), QStringList{"10.77.1.1|(AP)|Hall||lime"});
        QCOMPARE(listLines(*f.hosts.model()), QStringList{"10.77.1.1      \t(AP)    \tHall"});
        // try_lock succeeds only if nothing holds the lock, so this shows that taking the answer
        // in released it. The unlock then undoes the test's own lock.
        QVERIFY2(f.list.UnitListLock().try_lock(), "the unit list lock stays held");
        f.list.UnitListLock().unlock();
    }

    void localSegmentListStopsAt100() {
        Fixture f;
        f.broadcast();
        // Each of 150 units answers twice. The segment list keeps the first 100 addresses in
        // arrival order, and the second round adds no duplicate to either list.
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
        QCOMPARE(f.hosts.model()->rowCount(), 150);
    }

    void identifyAndResetClearsTheUnit_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("unit configuration") << 0;
        QTest::newRow("multiple configuration") << 1;
    }
    void identifyAndResetClearsTheUnit() {
        QFETCH(int, mode);
        Fixture f;
        MainState& state = f.state;
        // Mode 0 is unit configuration and 1 is multiple configuration, matching the data rows.
        state.window.setMode(WindowState::Mode(mode));
        state.unit.setAddress(QStringLiteral("10.77.1.9"));
        state.unit.setCommunity(QStringLiteral("old"));
        // The title ends with the unit's address; the reset cuts it back to the bare caption.
        f.window.setWindowTitle(QStringLiteral("TamlinCONFIG Veyra 10.77.1.9"));
        f.control<QLineEdit>("EditCommunity").setText(QStringLiteral("public"));
        for (const char* name : {"ButtonApply", "ButtonDefault", "ButtonExport"})
            f.control(name).setEnabled(true);
        for (const char* name : {"b_access", "g_access"})
            f.control(name).setEnabled(false);
        f.control<LedGauge>("MMLEDGaugeRSSI").setValue(70);
        f.control<QLabel>("LabelRSSIText").setText(QStringLiteral("-61 dBm"));

        f.discovery.IdentifyAndReset(QStringLiteral("10.77.1.1"));

        QCOMPARE(f.window.windowTitle(), QStringLiteral("TamlinCONFIG Veyra "));
        QCOMPARE(state.unit.address(), QStringLiteral("None"));
        // The community typed in EditCommunity replaces the unit's own ("old") when the unit is
        // reset.
        QCOMPARE(state.unit.community(), QStringLiteral("public"));
        QVERIFY(!f.tabShown("TabSheet11"));
        // The same order LocalDiscoveryView::unitReset calls the services in.
        QCOMPARE(f.services.steps, (QStringList{"close graphs", "stop counters", "installer layout",
                                                "clear view", "editable 0"}));
        for (const char* name : {"ButtonApply", "ButtonDefault", "ButtonExport"})
            QVERIFY2(!f.control(name).isEnabled(), name);
        // Disabled beforehand, the access controls come back only in mode 1.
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
        // Sending request 7 makes 7 the running request without any answer arriving.
        f.discovery.SnmpPlus1Send(&f.SnmpPlus1, 7);
        QCOMPARE(f.discovery.runningRequestId(), 7);
    }

    // The steps of a discovery in order, and a second discovery asked for during the first
    // one's waits (b_GetIPs clicked, or run as a step of another sequence): nothing more is sent.
    void discoverySteps_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("unit configuration")
            << 0 << QStringList{"reset busy 10.77.1.1 gone", "reset busy", "seed view"};
        QTest::newRow("multiple configuration") << 1
                                                << QStringList{"reset busy 10.77.1.1 gone",
                                                               "reset busy",
                                                               "enter multiple",
                                                               "multiple list",
                                                               "seed view"};
    }
    void discoverySteps() {
        QFETCH(int, mode);
        Fixture f;
        MainState& state = f.state;
        state.window.setMode(WindowState::Mode(mode));
        state.window.setStartupInProgress(false);
        f.broadcast();
        f.answer(QStringLiteral("10.77.1.1"), {kAp, "s:Hall"});
        f.answer(QStringLiteral("10.77.1.2"), {kAp, "s:Dock"});
        f.list.setKeepTests({}, [](const QString& a) { return a == u"10.77.1.2"; });
        auto& getIps = f.control<QAbstractButton>("b_GetIPs");
        QStringList steps;
        f.services.steps.clear();
        f.services.onCloseCounterGraphs = [&] {
            QString step = QStringLiteral("reset");
            if (state.window.startupInProgress() && !getIps.isEnabled())
                step += u" busy";
            if (steps.isEmpty() && !f.list.isListed(QStringLiteral("10.77.1.1")) &&
                f.discovery.localSegmentList().addresses().isEmpty())
                step += u" 10.77.1.1 gone";
            steps << step;
            // Asked again now: ignored.
            f.units.b_GetIPsClick();
            vtx::SequenceWaits waits;
            QCoro::Task<bool> second = f.discovery.run(waits);
            QVERIFY(second.isReady()); // returns at once
        };

        QVERIFY(f.runDiscovery());

        // Only the mode-dependent steps are kept from the services' record; the reset steps were
        // collected by the hook above.
        for (const QString& step : f.services.steps) {
            if (step == u"enter multiple" || step == u"multiple list" || step == u"seed view")
                steps << step;
        }
        QTEST(steps, "steps");
        // The discovery set the startup flag (cleared at the start of the test) and cleared it
        // again, turned b_GetIPs back on and left the gate idle.
        QVERIFY(!state.window.startupInProgress());
        QVERIFY(getIps.isEnabled());
        QVERIFY(f.gate.idle());
        // The fixture's broadcast used identifier 0 and the discovery's two broadcasts used 1 and
        // 2, so the next one is 3.
        QCOMPARE(f.discovery.identifyAndResetRequestId(), 3);
        QCOMPARE(f.control<QLabel>("StaticTextAccess").text(), QStringLiteral("N/A"));
        QCOMPARE(f.rows(), QStringList{"10.77.1.2|(AP)|Dock||lime"});
        QVERIFY(f.dialogs.messages().isEmpty());
    }

    // The list follows the unit: a read that found a new location shows it in the unit's row
    // and line; a unit that answered a read quickly shows as monitored.
    void listFollowsTheReadUnit() {
        Fixture f;
        f.list.AddOrRefreshUnit(QStringLiteral("10.77.1.1"), QStringLiteral("(AP)"),
                                QStringLiteral("Hall"), MonitorState::NotResponding, false);
        f.list.AddOrRefreshUnit(QStringLiteral("10.77.1.2"), QStringLiteral("(AP)"),
                                QStringLiteral("Dock"), MonitorState::Monitored, false);
        f.state.unit.setAddress(QStringLiteral("10.77.1.1"));
        f.units.unitRead(f.state.unit); // no location read: nothing changes
        // yellow is the NotResponding colour set when the unit was added.
        QCOMPARE(f.rows().first(), QStringLiteral("10.77.1.1|(AP)|Hall||yellow"));
        f.state.unit.setLocation(QStringLiteral("Roof"));
        f.units.unitRead(f.state.unit);
        f.units.unitAnswered(QStringLiteral("10.77.1.1"));
        QCOMPARE(f.rows(), (QStringList{"10.77.1.1|(AP)|Roof||lime", "10.77.1.2|(AP)|Dock||lime"}));
        QCOMPARE(listLines(*f.hosts.model()), (QStringList{"10.77.1.1      \t(AP)    \tRoof",
                                                           "10.77.1.2      \t(AP)    \tDock"}));
    }

    // After a rediscovery the pages show no unit, and no row is highlighted: the grid's cursor
    // is on its first row only.
    void rediscoveryLeavesNoRowHighlighted() {
        Fixture f;
        f.state.window.setStartupInProgress(false);
        f.broadcast();
        // Answers arrive in reverse address order; the grid lists by address, so row 1 is
        // 10.77.1.2.
        f.answer(QStringLiteral("10.77.1.2"), {kAp, "s:Dock"});
        f.answer(QStringLiteral("10.77.1.1"), {kAp, "s:Hall"});
        // Every unit is kept, so the rediscovery removes no row, and only the highlight and the
        // current unit change.
        f.list.setKeepTests({}, [](const QString&) { return true; });
        f.grid.selectRow(1);
        f.state.unit.setAddress(f.grid.cellText(1, UnitListModel::AddressColumn));
        QVERIFY(f.grid.selectionModel()->hasSelection());

        QVERIFY(f.runDiscovery());

        QCOMPARE(f.state.unit.address(), QStringLiteral("None"));
        QVERIFY(!f.grid.selectionModel()->hasSelection());
        // answersCollected leaves the cursor on row 0 with the selection cleared.
        QCOMPARE(f.grid.currentRow(), 0);
    }

    // Answers the kernel dropped because the receive buffer was full are told to the user once
    // the discovery is over; drops before it started or after it ended are not its own.
    void lostAnswersAreTold_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("during");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("none lost") << 0 << 0 << QStringList{};
        // -3 starts the counter just below its wrap point (4294967293); with no new drops, nothing
        // is told.
        QTest::newRow("counter wraps around") << -3 << 0 << QStringList{};
        // Twelve drops before the discovery started are not counted as its own.
        QTest::newRow("lost earlier") << 12 << 0 << QStringList{};
        // Starting from -5 (4294967291), 37 more drops wrap the counter to 32. The difference
        // modulo 2^32 is still 37, which is the number told.
        QTest::newRow("37 lost, the counter wrapping") << -5 << 37
                                 << QStringList{"message warning: 37 answers to the local "
                                                "discovery were lost: the unit list may be "
                                                "incomplete. Run the discovery again to list "
                                                "the remaining units."};
    }
    void lostAnswersAreTold() {
        QFETCH(int, before);
        QFETCH(int, during);
        Fixture f;
        quint32 drops = quint32(before);
        f.discovery.setDropCounter([&drops] { return drops; });
        int broadcasts = 0;
        // The second reset is the second broadcast, so the drops land between the two broadcasts.
        f.services.onCloseCounterGraphs = [&] {
            if (++broadcasts == 2)
                drops += quint32(during); // between the broadcasts
        };
        QVERIFY(f.runDiscovery());
        QTEST(f.dialogs.log(), "messages");
        QCOMPARE(f.discovery.lostAnswers(), quint32(during));
        // Only once, at the end.
        drops += 3;
        QTest::qWait(20);
        QCOMPARE(f.dialogs.log().size(), during ? 1 : 0);
    }

    // Closing (the gate ends the discovery's waits) ends it where it waits: nothing after.
    void endedDiscoveryTouchesNothing() {
        Fixture f;
        f.state.window.setStartupInProgress(false);
        f.control<QAbstractButton>("b_GetIPs").click();
        QVERIFY(f.discovery.isRunning());
        f.services.steps.clear();
        // Beginning the Closing operation ends the running discovery at once, while it is still
        // waiting after its first broadcast.
        std::optional<OperationGate::Run> closing = f.gate.begin(OperationGate::Operation::Closing);
        QVERIFY(closing);
        QVERIFY(!f.discovery.isRunning());
        QTest::qWait(100);
        // Only the first broadcast (identifier 0) was sent; the second never goes out.
        QCOMPARE(f.discovery.identifyAndResetRequestId(), 1);
        QVERIFY(f.services.steps.isEmpty());
        // answersCollected never ran, so b_GetIPs stays off.
        QVERIFY(!f.control<QAbstractButton>("b_GetIPs").isEnabled());
    }
};

QTEST_MAIN(TestLocalDiscovery)
#include "tst_localdiscovery.moc"
