// Units from a network file and from the generator; the shipped demo network covers every
// kind of unit the manager tells apart.
#include "agent.h"
#include "control.h"
#include "unitfile.h"

#include <QSet>
#include <QTest>

using namespace vtxsim;

class TestSimNetworkFile : public QObject {
    Q_OBJECT

private slots:
    void demoNetworkCoversEveryBranch();
    void fileValuesReachTheUnit();
    void badFilesAreRefused_data();
    void badFilesAreRefused();
    void generatorMixesTypesAndFirmware();
    void controlCommands();
};

void TestSimNetworkFile::demoNetworkCoversEveryBranch() {
    const LoadResult demo = loadNetworkFile(QStringLiteral(VTX_DEMO_NETWORK), 0);
    QVERIFY2(demo.error.isEmpty(), qPrintable(demo.error));
    // The demo network stays small, between six and eight units.
    QVERIFY(demo.units.size() >= 6 && demo.units.size() <= 8);
    QSet<int> types;
    QSet<QByteArray> firmwares;
    bool apWithStations = false, stationWithNeighbours = false, oldFirmwareStation = false;
    QSet<int> levels;
    for (const auto& u : demo.units) {
        types.insert(u->type());
        // Every 4.x firmware is folded into "4", so the set below does not depend on which 4.x
        // version the file names.
        firmwares.insert(u->firmware().startsWith("Version: 4") ? "4" : u->firmware());
        // These flags are OR-ed across units, so a single qualifying unit is enough.
        apWithStations |= u->isAccessPoint() && !u->stations.isEmpty();
        stationWithNeighbours |= !u->isAccessPoint() && !u->neighbours.isEmpty();
        oldFirmwareStation |= u->firmware() == "Version: 5.0.120";
        levels.insert(u->accessLevel());
        // Whether a unit is an access point must agree with its stored system name, which starts
        // with the AP prefix exactly for access points.
        QCOMPARE(u->isAccessPoint(),
                 u->stored(findObject("vtxSystemName")).bytes.startsWith("TamlinNET AP"));
        QVERIFY(u->address().startsWith("10.77."));
    }
    QCOMPARE(types, (QSet<int>{TypeAP, TypeWB, TypeST1, TypeST4}));
    QCOMPARE(firmwares, (QSet<QByteArray>{"4", "Version: 5.0.120", "Version: 5.0.200",
                                          "Version: 5.1", "Version: 5.1.3"}));
    QVERIFY(apWithStations);
    QVERIFY(stationWithNeighbours);
    QVERIFY(oldFirmwareStation);
    QCOMPARE(levels, (QSet<int>{User, Installer, Technician}));
}

void TestSimNetworkFile::fileValuesReachTheUnit() {
    // The unit overrides only writeCommunity, so readCommunity must fall back to the defaults,
    // giving r1 and w2. A MAC in colon form and one in dash form both end up as six raw bytes. Two
    // trap destinations fill slots 1 and 2 and leave slot 3 at 0.0.0.0. accessLevel 2 is read as
    // Technician.
    const QByteArray json = R"({"defaults": {"readCommunity": "r1", "writeCommunity": "w1"},
        "units": [{"address": "10.77.2.1", "type": "ST-4", "firmware": "Version: 5.1.3",
                   "nonActiveFirmware": "Version: 5.0.200", "mac": "00:20:a6:00:00:09",
                   "location": "Roof", "writeCommunity": "w2", "accessLevel": 2,
                   "trapDestinations": ["10.77.0.1", "10.77.0.2"], "restartMs": 700,
                   "neighbours": [{"mac": "0020A6000001", "signal": 77}],
                   "values": {"dot11CurrentRegDomain": 48, "vtxPreferredAPMacAddress": "00-20-A6-00-00-01",
                              "maskIP": "255.255.255.0"},
                   "faults": {"slowMs": 250}}]})";
    const LoadResult r = loadNetwork(json, 0);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    const Unit& u = *r.units.at(0);
    QCOMPARE(u.type(), int(TypeST4));
    QCOMPARE(u.mac(), QByteArray::fromHex("0020A6000009"));
    QCOMPARE(u.readCommunity(), QByteArray("r1"));
    QCOMPARE(u.writeCommunity(), QByteArray("w2"));
    QCOMPARE(u.accessLevel(), int(Technician));
    QCOMPARE(u.nonActiveFirmware(), QByteArray("Version: 5.0.200"));
    QCOMPARE(u.restartMs, 700);
    QCOMPARE(u.faults.slowMs, 250);
    QCOMPARE(u.stored(findObject("sysLocation")), Value::octets("Roof"));
    QCOMPARE(u.stored(findObject("trapIPaddress.2")), Value::ip("10.77.0.2"));
    QCOMPARE(u.stored(findObject("trapIPaddress.3")), Value::ip("0.0.0.0"));
    QCOMPARE(u.stored(findObject("dot11CurrentRegDomain")), Value::integer(48));
    QCOMPARE(u.stored(findObject("maskIP")), Value::ip("255.255.255.0"));
    QCOMPARE(u.stored(findObject("vtxPreferredAPMacAddress")),
             Value::octets(QByteArray::fromHex("0020A6000001")));
    // A station reports the access point it hears best as its BSS.
    QCOMPARE(u.stored(findObject("vtxBssAddress")),
             Value::octets(QByteArray::fromHex("0020A6000001")));
}

// Each row is one unit body with a single field missing or broken. message is a substring the
// error must contain, usually the offending key. good is a valid minimal AP body that later rows
// extend.
void TestSimNetworkFile::badFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QString>("message");
    const QByteArray good =
        R"("address": "10.77.2.1", "type": "AP", "firmware": "Version: 5.1", "mac": "0020A6000001")";
    QTest::newRow("no address")
        << QByteArray(R"("type": "AP", "firmware": "Version: 5.1", "mac": "0020A6000001")")
        << "address";
    QTest::newRow("bad address")
        << QByteArray(
               R"("address": "10.77.2.300", "type": "AP", "firmware": "Version: 5.1", "mac": "0020A6000001")")
        << "address";
    QTest::newRow("bad type")
        << QByteArray(
               R"("address": "10.77.2.1", "type": "AX-1", "firmware": "Version: 5.1", "mac": "0020A6000001")")
        << "type";
    QTest::newRow("bad firmware")
        << QByteArray(
               R"("address": "10.77.2.1", "type": "AP", "firmware": "5.1", "mac": "0020A6000001")")
        << "firmware";
    QTest::newRow("short mac")
        << QByteArray(
               R"("address": "10.77.2.1", "type": "AP", "firmware": "Version: 5.1", "mac": "0020A60001")")
        << "mac";
    QTest::newRow("unknown key") << good + R"(, "firmwre": "x")"
                                 << "firmwre";
    QTest::newRow("unknown object") << good + R"(, "values": {"vtxNoSuch": 1})"
                                    << "vtxNoSuch";
    QTest::newRow("value of wrong type") << good + R"(, "values": {"vtxMaxRate": "fast"})"
                                         << "vtxMaxRate";
    QTest::newRow("fractional integer") << good + R"(, "values": {"vtxMaxRate": 1.5})"
                                        << "vtxMaxRate";
    // Level 2 is Technician (see fileValuesReachTheUnit); 3 is outside the accepted levels.
    QTest::newRow("bad access level") << good + R"(, "accessLevel": 3)"
                                      << "accessLevel";
    // Only three trap slots exist (trapIPaddress.1 to .3), so a fourth destination is refused with
    // a message naming three.
    QTest::newRow("four trap destinations")
        << good + R"(, "trapDestinations": ["1.1.1.1","1.1.1.2","1.1.1.3","1.1.1.4"])"
        << "three";
    QTest::newRow("unknown fault") << good + R"(, "faults": {"explode": true})"
                                   << "explode";
    QTest::newRow("station without mac") << good + R"(, "stations": [{"type": 1}])"
                                         << "mac";
}

void TestSimNetworkFile::badFilesAreRefused() {
    QFETCH(QByteArray, unit);
    QFETCH(QString, message);
    // Wraps the row in a one-unit file. Any error must leave units empty, so a file loads
    // completely or not at all.
    const LoadResult r = loadNetwork("{\"units\": [{" + unit + "}]}", 0);
    QVERIFY(r.units.empty());
    QVERIFY2(r.error.contains(message), qPrintable(r.error));

    // These file-level cases run again in every row: a repeated address must be reported with
    // "twice", and truncated input with "JSON".
    const QByteArray twice =
        R"({"units": [{"address": "10.77.2.1", "type": "AP", "firmware": "Version: 5.1", "mac": "0020A6000001"},
                                           {"address": "10.77.2.1", "type": "WB", "firmware": "Version: 5.1", "mac": "0020A6000002"}]})";
    QVERIFY(loadNetwork(twice, 0).error.contains("twice"));
    QVERIFY(loadNetwork("{\"units\": [", 0).error.contains("JSON"));
}

void TestSimNetworkFile::generatorMixesTypesAndFirmware() {
    const LoadResult r = generateNetwork(600, "10.77.1.250", "10.77.0.1", 0);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.units.size(), size_t(600));
    QSet<QByteArray> addresses, macs, firmwares;
    QSet<int> types;
    for (const auto& u : r.units) {
        const quint32 a = *parseIpv4(u->address());
        QVERIFY((a & 255) != 0 && (a & 255) != 255);
        addresses.insert(u->address());
        macs.insert(u->mac());
        firmwares.insert(u->firmware());
        types.insert(u->type());
        QVERIFY(u->isAccessPoint() ? !u->stations.isEmpty() : !u->neighbours.isEmpty());
        // The manager address passed to the generator becomes the first trap destination of every
        // unit.
        QCOMPARE(makeTrap(*u, 0, 0, 0).destinations.value(0).address, QByteArray("10.77.0.1"));
    }
    QCOMPARE(addresses.size(), 600);
    QCOMPARE(macs.size(), 600);
    QCOMPARE(types.size(), 4);
    // Across 600 units, every firmware the generator offers appears at least once.
    QCOMPARE(firmwares.size(), generatorFirmwares().size());
    QCOMPARE(r.units.front()->address(), QByteArray("10.77.1.250"));
    QCOMPARE(r.units[5]->address(), QByteArray("10.77.2.1"));
}

void TestSimNetworkFile::controlCommands() {
    LoadResult r = generateNetwork(3, "10.77.1.1", "", 0);
    auto run = [&](const char* line) { return runControlCommand(r.units, line, 0); };
    QCOMPARE(run("fault 10.77.1.2 slow 300").lines, QList<QByteArray>{"ok"});
    QCOMPARE(r.units[1]->faults.slowMs, 300);
    // * applies the fault to every unit, so the third unit gets error index 2. Only the last line
    // is checked because a command for several units may print more than one line.
    QCOMPARE(run("fault * error 5 2").lines.last(), QByteArray("ok"));
    QCOMPARE(r.units[2]->faults.getErrorIndex, 2);
    QCOMPARE(run("fault 10.77.1.1 clear").lines.last(), QByteArray("ok"));
    QVERIFY(!r.units[0]->faults.any());
    // An unknown argument and an unknown address both end in an error line instead of being
    // ignored.
    QVERIFY(run("fault 10.77.1.1 silent maybe").lines.last().startsWith("error"));
    QVERIFY(run("fault 10.77.9.9 silent on").lines.last().startsWith("error"));
    // Values are written as type:text with %20 for a space, and get returns them in the same
    // encoding; a value of the wrong type (i: for a string object) is refused.
    QCOMPARE(run("set 10.77.1.1 sysLocation s:Tower%20B").lines.last(), QByteArray("ok"));
    QCOMPARE(run("get 10.77.1.1 1.3.6.1.2.1.1.6.0").lines.first(), QByteArray("value s:Tower%20B"));
    QVERIFY(run("set 10.77.1.1 sysLocation i:3").lines.last().startsWith("error"));
    // SNMPv1 generic trap 6 is enterprise-specific; the command returns the units to send from and
    // the specific code instead of sending anything. Specific code 9 is refused.
    const ControlResult trap = run("trap * 6 3");
    QCOMPARE(trap.trapUnits.size(), 3);
    QCOMPARE(trap.trapSpecific, 3);
    QVERIFY(run("trap * 6 9").lines.last().startsWith("error"));
    QCOMPARE(run("reset 10.77.1.3").restartUnits, QList<int>{2});
    QVERIFY(r.units[2]->isDown(1));
    QCOMPARE(run("units").lines.size(), 4);
}

QTEST_APPLESS_MAIN(TestSimNetworkFile)
#include "tst_simnetworkfile.moc"
