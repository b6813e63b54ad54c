// A burst: 3,000 simulated units answer both discovery broadcasts at once, inside the private
// test network (registered NETNS). Every unit is listed once and no answer is lost; the units'
// request log shows both broadcasts reached every one of them.
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/remote/tf_nad.h"
#include "unitlistfixture.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kUnits = 3000;

} // namespace

class TestDiscoveryBurstE2e : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
            QSKIP("needs the private test network: run through scripts/netns-run.sh");
        // 3,000 units take a while to bind in a sanitizer build.
        m_sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_sim.start(QStringLiteral(VTX_SIM_BINARY),
                    {QStringLiteral("--generate"), QString::number(kUnits), QStringLiteral("--log"),
                     m_dir.filePath(QStringLiteral("requests.log")),
                     QStringLiteral("--stdin-control")});
        QDeadlineTimer deadline(180000);
        while (!m_sim.canReadLine() && !deadline.hasExpired() &&
               m_sim.state() != QProcess::NotRunning)
            m_sim.waitForReadyRead(1000);
        QVERIFY(m_sim.readLine().startsWith("vtxsim: ready"));
    }

    void cleanupTestCase() {
        m_sim.write("quit\n");
        m_sim.closeWriteChannel();
        if (!m_sim.waitForFinished(10000)) {
            m_sim.kill();
            m_sim.waitForFinished();
        }
    }

    void burstOf3000ListsEveryUnit() {
        vtx::RecordingDialogs dialogs;
        Tf_NAD nad{dialogs};
        TMainSnmpManagerForm form{dialogs, [](int) {}, {}};
        form.setDiscoveryWindow(&nad);
        QSignalSpy finished(&form.startup(), &StartupSequence::startupFinished);
        form.show();
        QVERIFY(finished.wait(15000));
        UnitListModel& list = form.units().model();
        LocalDiscovery& discovery = form.units().discovery();

        // The generated units' read community.
        form.view().units.EditCommunity->setText(QStringLiteral("viewer"));
        form.findChild<QAbstractButton*>(QStringLiteral("b_GetIPs"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!discovery.isRunning(), 30000);
        // A sanitizer build of the simulator answers slowly; answers after the discovery's
        // waits are still taken in.
        QTRY_COMPARE_WITH_TIMEOUT(list.count(), kUnits, 120000);
        QTest::qWait(500); // duplicates would come now

        QCOMPARE(discovery.lostAnswers(), quint32(0));
        QCOMPARE(dialogs.log(), QStringList{});
        QCOMPARE(list.count(), kUnits);
        QCOMPARE(form.units().lines().rowCount(), kUnits);
        QCOMPARE(form.units().gridFilter().shownCount(), kUnits);
        QSet<QString> listed;
        for (int row = 0; row < list.count(); ++row)
            listed.insert(list.address(row));
        QCOMPARE(listed.size(), kUnits);
        // Sorted by address text, as after every add.
        list.sortNow();
        for (int row = 1; row < list.count(); ++row)
            QVERIFY2(list.address(row - 1) < list.address(row), qPrintable(list.address(row)));

        // Both broadcasts reached every unit, and every listed address is one of them.
        QHash<QString, int> broadcasts;
        QFile log(m_dir.filePath(QStringLiteral("requests.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        for (const QByteArray& line : log.readAll().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() > 5 && f[2] == "bcast" && f[5] == "get")
                ++broadcasts[QString::fromLatin1(f[1])];
        }
        QCOMPARE(broadcasts.size(), kUnits);
        for (auto it = broadcasts.cbegin(); it != broadcasts.cend(); ++it) {
            QCOMPARE(it.value(), 2);
            QVERIFY2(listed.contains(it.key()), qPrintable(it.key()));
        }
        form.hide();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_sim;
};

QTEST_MAIN(TestDiscoveryBurstE2e)
#include "tst_discovery_burst_e2e.moc"
