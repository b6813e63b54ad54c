// Reading RNAD.CFG: every key with its default, the computed intervals and malformed values.
#include "manager/remote/discoverysettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDiscoverySettings : public QObject {
    Q_OBJECT

private slots:
    void missingFileGivesDefaults() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const DiscoverySettings s = DiscoverySettings::load(dir.path());
        for (int n = 0; n < DiscoverySettings::kSeeds; ++n) {
            QVERIFY(s.seed[size_t(n)].isEmpty());
            QVERIFY(s.mask[size_t(n)].isEmpty());
        }
        QCOMPARE(s.responseTimeoutMs, 1500);
        QCOMPARE(s.queryCount, 0);
        QCOMPARE(s.queryUnit, 5);
        QCOMPARE(s.Broadcast, true);
        QCOMPARE(s.Enable, false);
        QCOMPARE(s.KeepEnable, false);
        QCOMPARE(s.keepCount, 0);
        QCOMPARE(s.keepUnit, 5);
        QCOMPARE(s.keepTimeoutMs, 1500);
        QCOMPARE(s.queryIntervalMs, 0);
        QCOMPARE(s.keepIntervalMs, 0);
    }

    void fileInProgramDirectory() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("RNAD.CFG")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[RNAD]\r\nseed1=10.1.0.0\r\nmask1=255.255.0.0\r\nseed2=\r\nmask2=\r\n"
                   "seed5=192.168.7.0\r\nmask5=255.255.255.0\r\nWaitTimeout=2500\r\n"
                   "QueryInterval=3\r\nQueryInterval_s=5\r\nBroadcast=0\r\nEnable=1\r\n"
                   "KeepEnable=1\r\nKeepInterval_h=2\r\nKeepInterval_s=60\r\nKeepTimeout=800\r\n");
        file.close();
        // With and without the trailing separator of ProgramDirectory().
        for (const QString& path : {dir.path(), dir.path() + QLatin1Char('/')}) {
            const DiscoverySettings s = DiscoverySettings::load(path);
            QCOMPARE(s.seed[0], QStringLiteral("10.1.0.0"));
            QCOMPARE(s.mask[0], QStringLiteral("255.255.0.0"));
            QVERIFY(s.seed[1].isEmpty());
            QCOMPARE(s.seed[4], QStringLiteral("192.168.7.0"));
            QCOMPARE(s.mask[4], QStringLiteral("255.255.255.0"));
            QCOMPARE(s.responseTimeoutMs, 2500);
            QCOMPARE(s.Broadcast, false);
            QCOMPARE(s.Enable, true);
            QCOMPARE(s.KeepEnable, true);
            QCOMPARE(s.keepTimeoutMs, 800);
            // 3 x 5 s and 2 x 60 s.
            QCOMPARE(s.queryIntervalMs, 15000);
            QCOMPARE(s.keepIntervalMs, 120000);
        }
    }

    void values_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("queryCount");
        QTest::addColumn<int>("queryUnit");
        QTest::addColumn<bool>("broadcast");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<qint64>("queryIntervalMs");

        QTest::newRow("not a number gets the default")
            << QByteArray("[RNAD]\nQueryInterval=abc\nQueryInterval_s=7x\n") << 0 << 5 << true
            << false << qint64(0);
        QTest::newRow("boolean on only for 1") << QByteArray("[RNAD]\nBroadcast=2\nEnable=1\n") << 0
                                               << 5 << false << true << qint64(0);
        QTest::newRow("boolean that is not a number keeps its default")
            << QByteArray("[RNAD]\nBroadcast=yes\nEnable=yes\n") << 0 << 5 << true << false
            << qint64(0);
        QTest::newRow("names without regard to case, blanks around")
            << QByteArray("[rnad]\n queryinterval = 4 \nQUERYINTERVAL_S=60\nbroadcast=0\n") << 4
            << 60 << false << false << qint64(240000);
        QTest::newRow("other sections are not read")
            << QByteArray("[Other]\nQueryInterval=9\n[RNAD]\nQueryInterval_s=1\n[More]\n"
                          "Broadcast=0\n")
            << 0 << 1 << true << false << qint64(0);
        QTest::newRow("interval beyond 32 bits")
            << QByteArray("[RNAD]\nQueryInterval=2000000\nQueryInterval_s=3600\n") << 2000000
            << 3600 << true << false << qint64(7200000000000);
        QTest::newRow("no section at all")
            << QByteArray("QueryInterval=3\n") << 0 << 5 << true << false << qint64(0);
    }
    void values() {
        QFETCH(QByteArray, ini);
        const DiscoverySettings s = DiscoverySettings::fromIni(ini);
        QTEST(s.queryCount, "queryCount");
        QTEST(s.queryUnit, "queryUnit");
        QTEST(s.Broadcast, "broadcast");
        QTEST(s.Enable, "enable");
        QTEST(s.queryIntervalMs, "queryIntervalMs");
    }
};

QTEST_APPLESS_MAIN(TestDiscoverySettings)
#include "tst_discoverysettings.moc"
