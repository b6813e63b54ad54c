// Keep-alive monitoring with its worker thread against fake units: the walk over the rows,
// what a silent or a hostile unit gives, the settings read afresh, and a stop in every phase.
// Built and run under ThreadSanitizer too.
#include "manager/platform/timesource.h"
#include "manager/remote/keepalive.h"
#include "manager/snmp/tsnmpplus.h"

#include "fakelistedunits.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

const QString kAccessPoint = QStringLiteral("1.3.6.1.4.1.4242.4.1");

// How a fake unit answers a probe.
enum class Answer { Genuine, Silent, NoSendNotice, OtherAddress, EarlierRequest, ErrorStatus,
                    UnknownObjectId, OneBinding };

class RecordingKeepAlive : public KeepAlive {
public:
    using KeepAlive::KeepAlive;

    struct Probe {
        QString address;
        qint64 atMs;
    };
    QList<Probe> probes;
    QHash<QString, Answer> answers; // by address; Genuine when not listed
    QElapsedTimer clock;

protected:
    // Runs on the user-interface thread, as the real send does; the answers come from the
    // event loop, as datagrams would.
    void sendProbe(const QString& address, const QString&, int requestId) override {
        probes << Probe{address, clock.elapsed()};
        const Answer answer = answers.value(address, Answer::Genuine);
        if (answer == Answer::NoSendNotice)
            return;
        QTimer::singleShot(0, this, [this, requestId] { SnmpPlus_keepSend(requestId); });
        if (answer == Answer::Silent)
            return;
        QTimer::singleShot(1, this, [this, requestId, address, answer] {
            std::vector<mib::ReplyBinding> bindings{{6, kAccessPoint.toLatin1()},
                                                    {4, QByteArray("Roof")}};
            QString from = address;
            int id = requestId;
            int error = 0;
            switch (answer) {
            case Answer::OtherAddress: from = QStringLiteral("10.9.9.9"); break;
            case Answer::EarlierRequest: id = requestId - 1; break;
            case Answer::ErrorStatus: error = 2; break;
            case Answer::UnknownObjectId: bindings[0].octets = QByteArray("1.3.6.1.4.1.9.1"); break;
            case Answer::OneBinding: bindings.resize(1); break;
            default: break;
            }
            SnmpPlus_KeepRecv(id, error, from, kAgentPort, bindings);
        });
    }
};

struct Fixture {
    FakeListedUnits units;
    TSnmpPlus component;
    RecordingKeepAlive keepAlive{units, component, [] { return QStringLiteral("viewer"); }};

    explicit Fixture(const QStringList& rows) {
        units.setRows(rows);
        keepAlive.clock.start();
    }
    QStringList probedAddresses() const {
        QStringList addresses;
        for (const auto& probe : keepAlive.probes)
            addresses << probe.address;
        return addresses;
    }
};

} // namespace

Q_DECLARE_METATYPE(Answer)

class TestKeepAlive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { vtx::setTimeScale(0.01); }

    // Three rows: 1, 2, 3, then the cursor starts over at the first row.
    void theCursorWalksTheRowsOverAndOver() {
        Fixture f({"10.0.0.1", "10.0.0.2", "10.0.0.3"});
        f.keepAlive.setSettings(true, 1500, 100);
        f.keepAlive.start();
        QTRY_VERIFY(f.keepAlive.probes.size() >= 6);
        f.keepAlive.stop();
        QCOMPARE(f.probedAddresses().mid(0, 6),
                 QStringList({"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.1", "10.0.0.2",
                              "10.0.0.3"}));
        QVERIFY(f.units.events().filter("mark").isEmpty());
        QCOMPARE(f.units.events().first(), QStringLiteral("refresh 10.0.0.1 (AP) Roof"));
    }

    // Only the genuine answer of the probed unit counts: anything else is a failed check, and
    // nothing is listed or refreshed from it.
    void answers_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("event");
        QTest::newRow("genuine") << Answer::Genuine << "refresh 10.0.0.1 (AP) Roof";
        QTest::newRow("silent") << Answer::Silent << "mark 10.0.0.1";
        QTest::newRow("no send notice") << Answer::NoSendNotice << "mark 10.0.0.1";
        QTest::newRow("other address") << Answer::OtherAddress << "mark 10.0.0.1";
        QTest::newRow("earlier request") << Answer::EarlierRequest << "mark 10.0.0.1";
        QTest::newRow("error status") << Answer::ErrorStatus << "mark 10.0.0.1";
        QTest::newRow("unknown sysObjectID") << Answer::UnknownObjectId << "mark 10.0.0.1";
        QTest::newRow("second binding missing") << Answer::OneBinding << "mark 10.0.0.1";
    }
    void answers() {
        QFETCH(Answer, answer);
        QFETCH(QString, event);
        Fixture f({"10.0.0.1"});
        f.keepAlive.answers.insert(QStringLiteral("10.0.0.1"), answer);
        QSignalSpy hints(&f.keepAlive, &KeepAlive::hintChanged);
        f.keepAlive.setSettings(true, 1500, 1000);
        f.keepAlive.start();
        QTRY_VERIFY(!f.units.events().isEmpty());
        QTRY_VERIFY(!hints.isEmpty());
        f.keepAlive.stop();
        QCOMPARE(f.units.events().first(), event);
        QCOMPARE(hints.first().first().toString(), QStringLiteral("Last handled IP address: 10.0.0.1"));
    }

    // Interval 0: one check, then 500 ms of pause; a silent unit waits its timeout's rounds.
    void pausesAndTimeouts() {
        Fixture f({"10.0.0.1"});
        f.keepAlive.answers.insert(QStringLiteral("10.0.0.1"), Answer::Silent);
        f.keepAlive.setSettings(true, 1500, 0);
        f.keepAlive.start();
        QTRY_VERIFY(f.keepAlive.probes.size() >= 3);
        f.keepAlive.stop();
        const auto& p = f.keepAlive.probes;
        // Each check of the silent unit takes 15 rounds of 100 ms; between two checks of the
        // one row lie its timeout, a pause, the step past the end and another pause.
        const qint64 least = vtx::scaledInterval(1500) + 2 * vtx::scaledInterval(500);
        QVERIFY2(p[2].atMs - p[1].atMs >= least, qPrintable(QString::number(p[2].atMs - p[1].atMs)));
    }

    void theSettingsAreReadOnEveryPass() {
        Fixture f({"10.0.0.1"});
        f.keepAlive.setSettings(false, 200, 100);
        f.keepAlive.start();
        QTest::qWait(vtx::scaledInterval(3000));
        QVERIFY(f.keepAlive.probes.isEmpty());
        f.keepAlive.setSettings(true, 200, 100);
        QTRY_VERIFY(!f.keepAlive.probes.isEmpty());
        f.keepAlive.setSettings(false, 200, 100);
        const qsizetype probed = f.keepAlive.probes.size();
        QTest::qWait(vtx::scaledInterval(3000));
        QVERIFY(f.keepAlive.probes.size() <= probed + 1);
        f.keepAlive.stop();
    }

    // Stopping ends the worker whatever it does: pausing, waiting for a send notice, waiting
    // for an answer. The waits here are minutes long; only a stop that ends them returns.
    void stopEndsTheWorkerInEveryPhase_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("pausing") << Answer::Genuine << false;
        QTest::newRow("waiting for the send notice") << Answer::NoSendNotice << true;
        QTest::newRow("waiting for the answer") << Answer::Silent << true;
    }
    void stopEndsTheWorkerInEveryPhase() {
        QFETCH(Answer, answer);
        QFETCH(bool, enabled);
        vtx::setTimeScale(1.0);
        Fixture f({"10.0.0.1"});
        f.keepAlive.answers.insert(QStringLiteral("10.0.0.1"), answer);
        f.keepAlive.setSettings(enabled, 600'000, 600'000);
        f.keepAlive.start();
        if (enabled)
            QTRY_COMPARE(f.keepAlive.probes.size(), 1);
        else
            QTest::qWait(50);
        f.keepAlive.stop();
        QVERIFY(!f.keepAlive.running());
        vtx::setTimeScale(0.01);
    }
};

QTEST_GUILESS_MAIN(TestKeepAlive)
#include "tst_keepalive.moc"
