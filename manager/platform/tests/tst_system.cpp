/*
 * Tests four platform helpers: choosing the local address from the host name's addresses and the
 * interface addresses, finding the default route's interface in a routing-table text, the program
 * directory and the product version. The address and route tests are data-driven. Each _data slot
 * adds named rows, and the matching slot fetches one row at a time and compares the helper's
 * result with the expected text.
 */
#include "manager/platform/system.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

using namespace vtx;

using Addresses = QList<QHostAddress>;
// QTest keeps column values in QVariant, so the list type must be declared as a metatype before
// addColumn<Addresses> can use it.
Q_DECLARE_METATYPE(Addresses)

namespace {
Addresses addresses(std::initializer_list<const char*> texts) {
    Addresses list;
    for (const char* t : texts)
        list << QHostAddress(QString::fromLatin1(t));
    return list;
}
} // namespace

class TestSystem : public QObject {
    Q_OBJECT

private slots:
    void localAddress_data() {
        QTest::addColumn<Addresses>("hostName");
        QTest::addColumn<Addresses>("interfaces");
        QTest::addColumn<QString>("expected");
        QTest::newRow("host name has an address")
            << addresses({"10.1.2.3", "10.9.9.9"}) << addresses({"192.168.7.1"}) << "10.1.2.3";
        QTest::newRow("debian 127.0.1.1 falls back to an interface")
            << addresses({"127.0.1.1"}) << addresses({"fe80::1", "192.168.7.1", "10.0.0.2"})
            << "192.168.7.1";
        QTest::newRow("ipv6 first, ipv4 after")
            << addresses({"2001:db8::5", "172.16.0.4"}) << addresses({"10.0.0.2"}) << "172.16.0.4";
        QTest::newRow("loopback skipped in the host name list")
            << addresses({"127.0.1.1", "10.4.4.4"}) << addresses({"10.0.0.2"}) << "10.4.4.4";
        QTest::newRow("unresolved host name")
            << Addresses{} << addresses({"127.0.0.1", "10.0.0.2"}) << "10.0.0.2";
        QTest::newRow("nothing but loopback")
            << addresses({"127.0.1.1"}) << addresses({"127.0.0.1", "::1"}) << "127.0.0.1";
        QTest::newRow("nothing at all") << Addresses{} << Addresses{} << "127.0.0.1";
    }
    void localAddress() {
        QFETCH(Addresses, hostName);
        QFETCH(Addresses, interfaces);
        QFETCH(QString, expected);
        QCOMPARE(chooseLocalAddress(hostName, interfaces), expected);
    }

    // The table is tab-separated with a header row. The only row that yields a name is eth1 with
    // an all-zero destination and Flags 0003. The same route with Flags 0002 gives an empty name,
    // as do a table without such a row and an empty text.
    void theDefaultRoutesInterface_data() {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("expected");
        const QByteArray header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t"
                                  "\tMTU\tWindow\tIRTT\n";
        QTest::newRow("default via eth1")
            << header + "eth0\t004DA8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
                        "eth1\t00000000\t0105A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
            << "eth1";
        QTest::newRow("no default route")
            << header + "eth0\t004DA8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
            << "";
        QTest::newRow("a default route that is down")
            << header + "eth1\t00000000\t0105A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"
            << "";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void theDefaultRoutesInterface() {
        QFETCH(QByteArray, table);
        QFETCH(QString, expected);
        QCOMPARE(defaultRouteInterface(table), expected);
    }

    // The directory must end in exactly one slash so a file name can be appended directly, as done
    // here with the program's own file name.
    void programDirectoryHoldsTheProgram() {
        const QString dir = ProgramDirectory();
        QVERIFY(dir.endsWith(QLatin1Char('/')));
        QVERIFY(!dir.endsWith(QStringLiteral("//")));
        const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(QFileInfo(dir + self).isExecutable());
    }

    // VTX_EXPECTED_VERSION is supplied by the build, and the version must also be three
    // dot-separated decimal numbers.
    void productVersionIsTheBuildsVersion() {
        QCOMPARE(productVersion(), QStringLiteral(VTX_EXPECTED_VERSION));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                    .match(productVersion())
                    .hasMatch());
    }
};

// applicationFilePath needs the application object this main creates; no widgets are used, so a
// core application suffices.
QTEST_GUILESS_MAIN(TestSystem)
#include "tst_system.moc"
