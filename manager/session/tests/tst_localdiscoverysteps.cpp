// Local discovery without a window and without a socket: which answers fill the unit list, and
// the steps of a discovery in order. The component is never connected: its sends go nowhere.
#include "manager/platform/sequencewaits.h"
#include "manager/platform/timesource.h"
#include "manager/session/localdiscovery.h"
#include "manager/session/operationgate.h"
#include "manager/session/recordingservices.h"
#include "manager/session/unitlistmodel.h"
#include "manager/session/unitsession.h"
#include "manager/session/windowstate.h"
#include "manager/snmp/requestbindings.h"

#include <QTest>

#include <deque>

namespace {

// An identification answer, as the library hands it over: sysObjectID, then the location.
class Answer {
public:
    // Builds two bindings whose values are raw records: a two-byte length, low byte first, then
    // the bytes, then a terminating NUL. For example, "Hall" gives the record 4, 0, 'H', 'a', 'l',
    // 'l', 0.
    Answer(const QByteArray& objectId, const QByteArray& location) {
        m_oids = {"1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.6.0"};
        m_types = {SNMP_TYPE_OID, SNMP_TYPE_OCTETS};
        for (const QByteArray& value : {objectId, location}) {
            QByteArray& record = m_records.emplace_back();
            record.append(char(value.size() & 0xFF)).append(char(value.size() >> 8));
            record.append(value).append('\0');
            // The value is a pointer into the record, so the record must not move. Appending to a
            // deque at its end keeps existing elements where they are.
            m_values.push_back(reinterpret_cast<SnmpObjectValue>(record.constData()));
        }
        // The identifiers point into m_oids, which is not changed after this, so the pointers stay
        // valid for the Answer's lifetime.
        for (QByteArray& oid : m_oids)
            m_ids.push_back(oid.data());
    }
    // Calls the receive handler directly, as if the component had taken the packet. The three
    // arrays built above share one count, m_types.size(), which is 2.
    void deliverTo(LocalDiscovery& discovery, TSnmpPlus& component, const QString& source,
                   int requestId, quint16 port = 161) {
        discovery.SnmpPlus1Recv(&component, QStringLiteral("public"), requestId, 0, 0, 0xA2,
                                int(m_types.size()), m_ids.data(), m_values.data(),
                                m_types.data(), source, port);
    }

private:
    std::deque<QByteArray> m_records; // stable addresses
    std::deque<QByteArray> m_oids;
    std::vector<SnmpObjectId> m_ids;
    std::vector<SnmpObjectValue> m_values;
    std::vector<SnmpObjectType> m_types;
};

// Members are built in declaration order, and `discovery` takes references to all the others, so
// it must stay declared last.
struct Fixture {
    UnitListModel units;
    WindowState window;
    UnitSession unit;
    OperationGate gate;
    RecordingServices services;
    TSnmpPlus SnmpPlus1;
    RequestBindings bindings;
    LocalDiscovery discovery{units, window, unit, gate, services, SnmpPlus1, bindings};

    // Every answer carries the same object ID and the location "Hall", which answersFillTheList
    // checks on each listed unit.
    void answer(const QString& source, int requestId, quint16 port = 161) {
        Answer("1.3.6.1.4.1.4242.4.1", "Hall").deliverTo(discovery, SnmpPlus1, source, requestId,
                                                         port);
    }
    // Returns the model's addresses in row order, for comparison with the expected "listed"
    // column.
    QStringList listed() const {
        QStringList addresses;
        for (int row = 0; row < units.count(); ++row)
            addresses << units.address(row);
        return addresses;
    }
};

} // namespace

class TestLocalDiscoverySteps : public QObject {
    Q_OBJECT

private slots:
    // Sets the time scale once, before every test function, so the waits inside a discovery run
    // end well within the 5000 ms allowed below.
    void initTestCase() { vtx::setTimeScale(0.05); }

    // A broadcast takes any unit's answer with its identifier from port 161; a query to one
    // unit only that unit's, once. Each answer taken lists its unit as monitored.
    void answersFillTheList_data() {
        QTest::addColumn<QStringList>("sentTo");  // "quiet <address>" or "broadcast"
        QTest::addColumn<QStringList>("answers"); // "<address> <request id> <port>"
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("broadcast: every unit, once")
            << QStringList{"broadcast"}
            << QStringList{"10.77.1.1 0 161", "10.77.1.2 0 161", "10.77.1.1 0 161"}
            << QStringList{"10.77.1.1", "10.77.1.2"};
        QTest::newRow("nothing sent") << QStringList{} << QStringList{"10.77.1.1 0 161"}
                                      << QStringList{};
        // A request id of 1 does not match the broadcast's 0, and port 1161 is not 161, so neither
        // unit is listed.
        QTest::newRow("other identifier or port")
            << QStringList{"broadcast"} << QStringList{"10.77.1.1 1 161", "10.77.1.2 0 1161"}
            << QStringList{};
        QTest::newRow("one unit asked, another answers")
            << QStringList{"quiet 10.77.1.1"} << QStringList{"10.77.1.2 0 161", "10.77.1.1 0 161"}
            << QStringList{"10.77.1.1"};
        // Both answers have request id 0, which belongs only to the first query, so after the
        // second query nothing is taken.
        QTest::newRow("asked again: only the newer query counts")
            << QStringList{"quiet 10.77.1.1", "quiet 10.77.1.1"}
            << QStringList{"10.77.1.1 0 161"} << QStringList{};
    }
    void answersFillTheList() {
        QFETCH(QStringList, sentTo);
        QFETCH(QStringList, answers);
        Fixture f;
        for (const QString& query : sentTo) {
            if (query == u"broadcast")
                f.discovery.IdentifyAndReset(QLatin1String(LocalDiscovery::kBroadcastAddress));
            else
                f.discovery.IdentifyQuiet(query.mid(6));
        }
        for (const QString& a : answers) {
            const QStringList p = a.split(u' ');
            f.answer(p[0], p[1].toInt(), quint16(p[2].toUInt()));
        }
        QTEST(f.listed(), "listed");
        for (int row = 0; row < f.units.count(); ++row) {
            QCOMPARE(f.units.unit(row).location, QStringLiteral("Hall"));
            QCOMPARE(f.units.unit(row).state, MonitorState::Monitored);
        }
        // The discovery's own segment list must hold the same addresses as the model, in the same
        // order.
        QCOMPARE(f.discovery.localSegmentList().addresses(), f.listed());
    }

    // The steps of a discovery: pruned and busy before the first broadcast, the current unit
    // dropped before each broadcast, then the window's views brought up to date.
    void stepsInOrder_data() {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("unit configuration")
            << false << QStringList{"started busy pruned", "unit reset busy None", "unit reset",
                                    "answers collected", "rebuildSeedView"};
        // Compared with the unit configuration, multiple configuration adds two service calls
        // between the collected answers and the seed-view rebuild.
        QTest::newRow("multiple configuration")
            << true << QStringList{"started busy pruned", "unit reset busy None", "unit reset",
                                   "answers collected", "enterMultipleConfiguration",
                                   "rebuildMultipleList", "rebuildSeedView"};
    }
    // Starts from a finished startup and one listed unit that is also the current unit. The test
    // records each discovery signal, and what the window and model show when it fires, then
    // appends the matching service calls.
    void stepsInOrder() {
        QFETCH(bool, multiple);
        Fixture f;
        // Clears startup first, so a " busy" entry can only come from the discovery setting it.
        f.window.setStartupInProgress(false);
        if (multiple)
            f.window.setMode(WindowState::Mode::MultipleConfiguration);
        // Lists one unit, so a " pruned" entry shows that the model was emptied before `started`
        // fired.
        f.units.AddOrRefreshUnit(QStringLiteral("10.77.1.9"), QStringLiteral("(AP)"), QString(),
                                 MonitorState::Monitored, false);
        f.unit.setAddress(QStringLiteral("10.77.1.9"));
        QStringList steps;
        const auto busy = [&f] {
            return f.window.startupInProgress() ? QStringLiteral(" busy") : QString();
        };
        connect(&f.discovery, &LocalDiscovery::started, this, [&] {
            steps << QStringLiteral("started") + busy() +
                         (f.units.count() == 0 ? QStringLiteral(" pruned") : QString());
        });
        int resets = 0;
        // Only the first reset records the busy flag and the current address. The expected rows
        // show it as "unit reset busy None", and the second reset as a plain "unit reset".
        connect(&f.discovery, &LocalDiscovery::unitReset, this, [&] {
            // The unit is dropped right after the signal, before the query goes out.
            steps << QStringLiteral("unit reset") +
                         (++resets == 1 ? busy() + u' ' + f.unit.address() : QString());
        });
        connect(&f.discovery, &LocalDiscovery::answersCollected, this,
                [&] { steps << QStringLiteral("answers collected"); });

        vtx::SequenceWaits waits;
        // The run coroutine is already running when it returns, so isRunning is checked before
        // waiting for the task to finish.
        QCoro::Task<bool> run = f.discovery.run(waits);
        QVERIFY(f.discovery.isRunning());
        QVERIFY(QTest::qWaitFor([&run] { return run.isReady(); }, 5000));

        // Keeps only the window-view calls. No row expects a "recount" entry, so one showing up
        // would fail the comparison.
        for (const QString& step : f.services.steps) {
            if (step.startsWith(u"enter") || step.startsWith(u"rebuild") ||
                step.startsWith(u"recount"))
                steps << step;
        }
        QTEST(steps, "steps");
        QCOMPARE(f.unit.address(), QStringLiteral("None"));
        QVERIFY(!f.window.startupInProgress());
        QVERIFY(!f.discovery.isRunning());
        // The id is 2 after the run, which agrees with the two "unit reset" entries.
        QCOMPARE(f.discovery.identifyAndResetRequestId(), 2);
    }
};

QTEST_GUILESS_MAIN(TestLocalDiscoverySteps)
#include "tst_localdiscoverysteps.moc"
