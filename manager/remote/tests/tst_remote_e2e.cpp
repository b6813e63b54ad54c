// Units behind a router, through the main window: remote scanning lists them, keep-alive marks
// a silenced one NotResponding, NotMonitored and then drops it (a site member stays), and the
// seed view counts and colours them. Runs in the routed test network (netns-run.sh --remote):
// the manager on 10.77.0.0/16, the units on 10.78.1.0/24 and 10.79.0.0/16, served by a simulator
// that tests/remote/with-remote-units.sh starts around the test.
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/remote/discoverysettings.h"
#include "manager/remote/discoverysettingsfile.h"
#include "manager/remote/remotediscovery.h"
#include "manager/remote/tf_nad.h"
#include "manager/session/unitlistmodel.h"
#include "manager/views/widgets/ledlamp.h"
#include <QLabel>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr double kTimeScale = 0.05;
constexpr int kDeadlineMs = 30000;

QString writeSettings(const QString& folder) {
    DiscoverySettings s = DiscoverySettings::defaults();
    s.seed = {"10.78.1.0", "10.79.0.0", "", "", ""};
    s.mask = {"255.255.255.0", "255.255.0.0", "", "", ""};
    s.Enable = true;
    s.Broadcast = false;
    s.queryCount = 1; // a probe a second
    s.queryUnit = 1;
    s.KeepEnable = true;
    s.keepCount = 1; // a check a second
    s.keepUnit = 1;
    s.keepTimeoutMs = 1500;
    s.responseTimeoutMs = 1500;
    return DiscoverySettingsFile(folder, folder).save(s);
}

struct Fixture {
    QTemporaryDir dir;
    vtx::RecordingDialogs dialogs;
    QString saved = writeSettings(dir.path());
    Tf_NAD nad{dialogs, DiscoverySettingsFile(dir.path(), dir.path())};
    TMainSnmpManagerForm form{dialogs, [](int) {}, {}};

    Fixture() { form.setDiscoveryWindow(&nad); }
    ~Fixture() { form.hide(); }

    bool showAndWait() {
        QSignalSpy finished(&form.startup(), &StartupSequence::startupFinished);
        form.show();
        return finished.wait(kDeadlineMs);
    }
    UnitListModel& units() { return form.units().model(); }
    RemoteDiscovery& remote() { return *form.remoteDiscovery(); }
    std::optional<MonitorState> state(const QString& address) {
        return units().monitorState(address);
    }
    QString indicator(int group) {
        return form.findChild<QLabel*>(QStringLiteral("Label_%1").arg(group))->styleSheet();
    }
};

// A command to the simulator that serves the units (started around this test): its last line,
// "ok" or "error ...".
QByteArray simControl(const QByteArray& command) {
    QLocalSocket socket;
    socket.connectToServer(qEnvironmentVariable("VTX_SIM_CONTROL"));
    if (!socket.waitForConnected(5000))
        return "no control channel";
    socket.write(command + '\n');
    QByteArray answer;
    while (!answer.contains("ok\n") && !answer.contains("error") && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer.trimmed().split('\n').last();
}

const QString kGreen = QStringLiteral("background-color: rgb(0, 128, 0);");
const QString kYellow = QStringLiteral("background-color: rgb(255, 255, 0);");
const QString kRed = QStringLiteral("background-color: rgb(255, 0, 0);");

} // namespace

class TestRemoteEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!qEnvironmentVariableIsSet("VTX_SIM_CONTROL"))
            QSKIP("needs the routed test network and its units: see tests/remote");
        vtx::setTimeScale(kTimeScale);
    }

    void scannedListedWatchedAndDropped_data() {
        QTest::addColumn<bool>("siteMember");
        QTest::newRow("not a site member: dropped") << false;
        QTest::newRow("a site member: kept") << true;
    }
    void scannedListedWatchedAndDropped() {
        QFETCH(bool, siteMember);
        Fixture f;
        QVERIFY(f.saved.isEmpty());
        QVERIFY(f.showAndWait());
        QVERIFY(f.form.findChild<LedLamp*>("NADLed")->isLit());
        // The walk of position (0, low) finds the units of both seeds with a low last octet.
        for (const char* unit : {"10.78.1.10", "10.78.1.23", "10.79.0.5"})
            QTRY_VERIFY_WITH_TIMEOUT(f.units().isListed(unit), kDeadlineMs);
        f.remote().scanner().setPosition(ScanPosition(4, 190));
        QTRY_VERIFY_WITH_TIMEOUT(f.units().isListed("10.79.4.200"), kDeadlineMs);
        QCOMPARE(f.units().count(), 4);
        QCOMPARE(f.remote().statistics().count(SeedStatistics::TotalRow, 1), 2);
        QCOMPARE(f.remote().statistics().count(SeedStatistics::TotalRow, 2), 2);
        QTRY_COMPARE(f.indicator(1), kGreen);

        const QString silent = QStringLiteral("10.78.1.23");
        if (siteMember)
            f.units().setSiteMark(silent, true);
        QCOMPARE(simControl("fault " + silent.toLatin1() + " silent on"), QByteArray("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(f.state(silent), std::optional(MonitorState::NotResponding),
                                  kDeadlineMs);
        QCOMPARE(f.indicator(1), kYellow);
        QTRY_COMPARE_WITH_TIMEOUT(f.state(silent), std::optional(MonitorState::NotMonitored),
                                  kDeadlineMs);
        QCOMPARE(f.indicator(1), kRed);
        if (siteMember) {
            // It stays, NotMonitored, until it answers again.
            QTest::qWait(vtx::scaledInterval(20000));
            QCOMPARE(f.state(silent), std::optional(MonitorState::NotMonitored));
            QCOMPARE(simControl("fault " + silent.toLatin1() + " silent off"), QByteArray("ok"));
            QTRY_COMPARE_WITH_TIMEOUT(f.state(silent), std::optional(MonitorState::Monitored),
                                      kDeadlineMs);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!f.units().isListed(silent), kDeadlineMs);
            QCOMPARE(f.remote().statistics().count(SeedStatistics::TotalRow, 1), 1);
            // The units are shared by the rows: it answers again for the next.
            QCOMPARE(simControl("fault " + silent.toLatin1() + " silent off"), QByteArray("ok"));
        }
        QTRY_COMPARE(f.indicator(1), kGreen);
        // The others were never touched.
        for (const char* unit : {"10.78.1.10", "10.79.0.5", "10.79.4.200"})
            QCOMPARE(f.state(unit), std::optional(MonitorState::Monitored));
    }

    // A seed's button narrows the grid to its units; the unit grid follows new units at once.
    void theSeedButtonsNarrowTheGrid() {
        Fixture f;
        QVERIFY(f.showAndWait());
        f.form.findChild<QToolButton*>("SpB_2")->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.units().isListed("10.79.0.5"), kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(f.units().isListed("10.78.1.23"), kDeadlineMs);
        const UnitGridFilter& shown = f.form.units().gridFilter();
        QVERIFY(shown.shownRow("10.79.0.5") >= 0);
        QCOMPARE(shown.shownRow("10.78.1.23"), -1);
        f.form.findChild<QToolButton*>("SpB_2")->click();
        QVERIFY(shown.shownRow("10.78.1.23") >= 0);
    }

};

QTEST_MAIN(TestRemoteEndToEnd)
#include "tst_remote_e2e.moc"
