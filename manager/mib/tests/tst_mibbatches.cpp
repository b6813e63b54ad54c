// The requests a unit is read with, for units of each kind and firmware, against lists written
// out by hand from the read procedure.

#include "mib.h"

#include <QTest>

using namespace mib;

namespace {

// Checks, for each read batch, which objects or OIDs the batch builder yields for a given unit
// kind, firmware string and access level, comparing them in order with fixed lists. The helper
// unit() builds a UnitContext, with the level defaulting to 1, which every test but trapCommunity
// relies on. names() turns batch() results into object names, while batchOids() gives the OID
// texts. Data functions pass the kind as an int that each test casts back to UnitKind. The shared
// name lists below are joined per data row, so each expected batch reads as a common part followed
// by firmware- and kind-specific parts, and a few tests also pin the control each position is
// shown in.
UnitContext unit(UnitKind kind, const QString& firmware, int level = 1) {
    return UnitContext(kind, firmware, AccessLevel(level));
}

// The result keeps batch order, so a QCOMPARE against an expected list checks both which objects
// are asked for and their sequence.
QStringList names(ReadBatch which, const UnitContext& context) {
    QStringList result;
    for (const BatchItem& item : batch(which, context))
        result.append(item.object->nameText());
    return result;
}

// Opening names of batch #2, shared by every row of second_data; each row appends the rest behind
// them.
const QStringList kSecondCommon{
    "vtxWlanNetID",        "dot11CurrentRegDomain", "unnamedVtxInfo",
    "vtxSystemName",       "readCommunity",         "vtxMobilLvl",
    "dot11CurrentPattern", "dot11CurrentSet",       "dot11CurrentTxPwrLvl"};
// Firmware 5 block of batch #2; only the rows with a 5.x firmware include it, so neither the fw 4
// row nor the fw 6.0 row has it.
const QStringList kSecondFw5{"vtxNonActiveCodeVersion", "vtxNonActiveCodeState", "sysCurrentRights",
                             "sysExternalAmplifier"};
// Access-point block of batch #2; only the AP rows include it, and in the 5.1.3 row
// sysEventLogTrap sits between it and the firmware 5 block.
const QStringList kSecondApBase{"vtxAssociatedDevices", "vtxMaxAssociatedDevices",
                                "vtxApplTunneling", "vtxPositiveBrg", "vtxIpFilter"};

// First seven names of every batch #3 row. It repeats dot11CurrentRegDomain and
// dot11CurrentTxPwrLvl from batch #2 at positions 3 and 4, which secondControls checks are bound
// to the combos here.
const QStringList kThirdCommon{
    "vtxACKDelayed",        "dot11RTSThreshold", "dot11ShortRetryLimit", "dot11CurrentRegDomain",
    "dot11CurrentTxPwrLvl", "sysCarrierSense",   "sysDeltaCarrierSense"};
// Follows kThirdCommon in the fw 5 rows of batch #3, giving 7 + 8 = 15 names before the
// kind-specific part.
const QStringList kThirdFw5{
    "sysNoiseFloor",          "dot11MultyRateSupport", "dot11MultyRateDecisionWindow",
    "dot11DwellRetryLimit",   "dot11MaxMulticastRate", "vtxIPStack",
    "dot11Preauthentication", "vtxWlanRTNetID"};
// Closing pair of every batch #3 row, whatever the kind and firmware.
const QStringList kThirdLast{"dot11PrivacyOptionImplemented", "dot11WEPDefaultKeyID"};
// Roaming block of batch #3, present in the station and multi-station rows and in no AP row.
const QStringList kRoaming{"vtxRoamDecisionWin",
                           "vtxRoamDecisionNumerator",
                           "vtxRoamDecisionRSSIThreshold",
                           "vtxJoinDecisionRSSIThreshold",
                           "vtxNumberOfBeaconsForDisconnect",
                           "vtxNumberOfProbeResponses"};

} // namespace

// Slots with a _data partner run once per newRow and fetch that row's columns; identification,
// secondControls and linkQuality run once.
class TestMibBatches : public QObject {
    Q_OBJECT

private slots:
    void identification();
    void first_data();
    void first();
    void second_data();
    void second();
    void secondControls();
    void third_data();
    void third();
    void trapCommunity_data();
    void trapCommunity();
    void counters_data();
    void counters();
    void linkQuality();
};

// Built from a default UnitContext ({}), this batch must still give exactly these two OIDs in this
// order.
void TestMibBatches::identification() {
    QCOMPARE(batchOids(ReadBatch::Identification, {}),
             QStringList({"1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.6.0"}));
}

// Three quite different contexts, one with kind 0 and empty firmware, all expect the same list, so
// batch #1 must depend on neither kind nor firmware.
void TestMibBatches::first_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("firmware");
    QTest::newRow("before anything is known") << 0 << "";
    QTest::newRow("station fw 5") << 1 << "Version: 5.1.3";
    QTest::newRow("multi-station fw 4") << 3 << "Version: 4.0.1";
}

void TestMibBatches::first() {
    QFETCH(int, kind);
    QFETCH(QString, firmware);
    // Nineteen OIDs. The last three are rows 1..3 of the trap address column, so table cells
    // appear with their row index where scalars end in .0.
    const QStringList expected{
        "1.3.6.1.4.1.4242.3.2.1.2.1.0",   // vtxMacAddress
        "1.3.6.1.4.1.4242.3.2.3.3.1.0",   // vtxBssAddress
        "1.3.6.1.2.1.1.6.0",              // MIB_sysLocation
        "1.3.6.1.4.1.4242.3.2.6.4.3.2.0", // dot11CurrentTxAntenna
        "1.3.6.1.4.1.4242.3.2.3.1.1.0",   // vtxMaxRate
        "1.3.6.1.4.1.4242.3.2.6.2.1.3.0", // dot11RTSThreshold
        "1.3.6.1.4.1.4242.3.2.6.2.1.4.0", // dot11ShortRetryLimit
        "1.3.6.1.4.1.4242.3.2.1.1.4.0",   // sysTrapEnable
        "1.3.6.1.4.1.4242.3.2.6.2.1.6.0",
        "1.3.6.1.4.1.4242.3.2.2.2.0",   // ipAddr
        "1.3.6.1.4.1.4242.3.2.2.3.0",   // maskIP
        "1.3.6.1.4.1.4242.3.2.2.6.0",   // gatewayIPaddr
        "1.3.6.1.4.1.4242.3.2.1.2.6.0", // vtxWIXSupport
        "1.3.6.1.4.1.4242.3.2.3.1.6.0",
        "1.3.6.1.4.1.4242.3.2.6.3.8.2.5.0", // vtxFirmwareVersion
        "1.3.6.1.4.1.4242.3.2.1.2.8.0",     // vtxAuthenticationType
        "1.3.6.1.4.1.4242.3.2.2.1.1.2.1",   // trapIPaddress rows 1..3
        "1.3.6.1.4.1.4242.3.2.2.1.1.2.2",
        "1.3.6.1.4.1.4242.3.2.2.1.1.2.3",
    };
    const UnitContext context = unit(UnitKind(kind), firmware);
    QCOMPARE(batchOids(ReadBatch::First, context), expected);

    // Positions 5, 6 and 13 are asked for but not shown; the MAC goes to EditMac.
    const QList<BatchItem> items = batch(ReadBatch::First, context);
    QCOMPARE(QString::fromLatin1(items[0].control.data()), QStringLiteral("EditMac"));
    QVERIFY(items[5].control.empty());
    QVERIFY(items[6].control.empty());
    QVERIFY(items[13].control.empty());
}

// The expected column holds names, built by joining the shared blocks with row-specific extras.
void TestMibBatches::second_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QStringList>("expected");

    // No firmware 5 block here, so kSecondApBase directly follows the common part.
    QTest::newRow("AP fw 4") << 0 << "Version: 4.2.1" << kSecondCommon + kSecondApBase;
    // Compared with the 5.1.3 row, 5.0.31 gets dot11ContentionWindow and vtxHardwareVersion but
    // not sysEventLogTrap or the active-address, prefix and DHCP names.
    QTest::newRow("AP fw 5.0.31 (above 5.0.200, not 5.1)")
        << 0 << "Version: 5.0.31"
        << kSecondCommon + kSecondFw5 + kSecondApBase +
               QStringList{"dot11ContentionWindow", "vtxHardwareVersion"};
    QTest::newRow("AP fw 5.1.3") << 0 << "Version: 5.1.3"
                                 << kSecondCommon + kSecondFw5 + QStringList{"sysEventLogTrap"} +
                                        kSecondApBase +
                                        QStringList{"dot11ContentionWindow", "vtxHardwareVersion",
                                                    "vtxActiveIpAddress",    "vtxActiveSubnetMask",
                                                    "vtxActiveGateway",      "vtxWlanPrefixEssId",
                                                    "vtxWlanUsePrefixEssId", "vtxDHCPClient"};
    // Same firmware as the AP 5.1.3 row but without kSecondApBase. It adds the station names
    // vtxPreferredAPMacAddress, vtxStationStatus and vtxWlanStationMode instead.
    QTest::newRow("station fw 5.1.3")
        << 1 << "Version: 5.1.3"
        << kSecondCommon + kSecondFw5 +
               QStringList{"sysEventLogTrap",     "vtxPreferredAPMacAddress",
                           "vtxStationStatus",    "dot11ContentionWindow",
                           "vtxHardwareVersion",  "vtxActiveIpAddress",
                           "vtxActiveSubnetMask", "vtxActiveGateway",
                           "vtxWlanStationMode",  "vtxDHCPClient"};
    // Exactly "Version: 5.1" is not above "Version: 5.1".
    QTest::newRow("bridge fw 5.1")
        << 2 << "Version: 5.1"
        << kSecondCommon + kSecondFw5 +
               QStringList{"vtxPreferredAPMacAddress", "vtxStationStatus", "dot11ContentionWindow",
                           "vtxHardwareVersion"};
    // Only the two station names follow the firmware 5 block; none of the names that the 5.1 rows
    // add are requested.
    QTest::newRow("station fw 5.0.120")
        << 3 << "Version: 5.0.120"
        << kSecondCommon + kSecondFw5 + QStringList{"vtxPreferredAPMacAddress", "vtxStationStatus"};
    // Stations ask for the version-dependent objects with firmware 5 only.
    QTest::newRow("station fw 6.0")
        << 1 << "Version: 6.0.0"
        << kSecondCommon + QStringList{"sysEventLogTrap", "vtxPreferredAPMacAddress"};
}

// Compares object names rather than OIDs, so a failure shows which object is missing or misplaced.
void TestMibBatches::second() {
    QFETCH(int, kind);
    QFETCH(QString, firmware);
    QFETCH(QStringList, expected);
    QCOMPARE(names(ReadBatch::Second, unit(UnitKind(kind), firmware)), expected);
}

// controlOf searches batch #2 for firmware 5.1.3 and returns the fallback "?" when the name is
// absent, so a missing object fails the comparison as "?" instead of indexing out of range.
void TestMibBatches::secondControls() {
    const auto controlOf = [](UnitKind kind, const char* name, const char* fallback) {
        for (const BatchItem& item : batch(ReadBatch::Second, unit(kind, "Version: 5.1.3")))
            if (item.object->name == name)
                return QString::fromLatin1(item.control.data(), qsizetype(item.control.size()));
        return QString::fromLatin1(fallback);
    };
    // Access points show the active mask and gateway the other way round.
    QCOMPARE(controlOf(UnitKind::SingleStation, "vtxActiveSubnetMask", "?"), "Run_Mask");
    QCOMPARE(controlOf(UnitKind::SingleStation, "vtxActiveGateway", "?"), "Run_gataway");
    // Access points show each value under its own label too.
    QCOMPARE(controlOf(UnitKind::AccessPoint, "vtxActiveSubnetMask", "?"), "Run_Mask");
    QCOMPARE(controlOf(UnitKind::AccessPoint, "vtxActiveGateway", "?"), "Run_gataway");
    // Batch #2 shows the domain and power level as status texts, batch #3 in the combos.
    QCOMPARE(controlOf(UnitKind::AccessPoint, "dot11CurrentRegDomain", "?"),
             "StaticTextCountryDomain");
    QCOMPARE(controlOf(UnitKind::AccessPoint, "dot11CurrentTxPwrLvl", "?"), "StaticTextPowerLevel");
    // Built with an empty firmware. Positions 3 and 4 are the kThirdCommon entries
    // dot11CurrentRegDomain and dot11CurrentTxPwrLvl, which here must be bound to the combos
    // rather than the status texts.
    const QList<BatchItem> third = batch(ReadBatch::Third, unit(UnitKind::AccessPoint, ""));
    QCOMPARE(QString::fromLatin1(third[3].control.data()), "c_domain");
    QCOMPARE(QString::fromLatin1(third[4].control.data()), "c_power");
}

// count repeats the expected list size as a second check. For example, AP fw 5 is 7 + 8 + 11 + 2 =
// 28, and station fw 5.0.120 is 7 + 8 + 6 + 1 + 2 = 24.
void TestMibBatches::third_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("count");

    QTest::newRow("AP fw 5") << 0 << "Version: 5.1.3"
                             << kThirdCommon + kThirdFw5 +
                                    QStringList{"vtxNeighboringBeacons",
                                                "dot11CurrentDwellTime",
                                                "vtxPowerSaveSupport",
                                                "vtxPowerMngBitTestMode",
                                                "vtxDTIMPperiod",
                                                "vtxBeaconInterval",
                                                "vtxEnableVoice",
                                                "vtxApRedundancySupport",
                                                "sysParamsWLANAssocAge",
                                                "sysParamsWLANRelayUnicast",
                                                "sysParamsWLANRelayBroadcast"} +
                                    kThirdLast
                             << 28;
    QTest::newRow("station fw 5") << 1 << "Version: 5.0.120"
                                  << kThirdCommon + kThirdFw5 + kRoaming +
                                         QStringList{"vtxMaxNumberOfScanning"} + kThirdLast
                                  << 24;
    // Firmware 4 drops kThirdFw5 and the fw 5 AP extras (beacon interval, voice, association age,
    // relays) but keeps vtxApRedundancySupport: 7 + 6 + 2 = 15.
    QTest::newRow("AP fw 4") << 0 << "Version: 4.2.1"
                             << kThirdCommon +
                                    QStringList{"vtxNeighboringBeacons", "dot11CurrentDwellTime",
                                                "vtxPowerSaveSupport",   "vtxPowerMngBitTestMode",
                                                "vtxDTIMPperiod",        "vtxApRedundancySupport"} +
                                    kThirdLast
                             << 15;
    // Also 15, with 7 + 6 + 2 built from the roaming block instead of the AP extras.
    QTest::newRow("multi-station fw 4")
        << 3 << "Version: 4.2.1" << kThirdCommon + kRoaming + kThirdLast << 15;
}

// The size check fails on its own if an expected list and its count stop agreeing.
void TestMibBatches::third() {
    QFETCH(int, kind);
    QFETCH(QString, firmware);
    QFETCH(QStringList, expected);
    QFETCH(int, count);
    const QStringList actual = names(ReadBatch::Third, unit(UnitKind(kind), firmware));
    QCOMPARE(actual, expected);
    QCOMPARE(actual.size(), count);
}

// count is 3 or 0 and only chooses between all three community rows and none. Firmware 5 at levels
// 1 and 2 reads them, while level 0 and firmware 4 read none.
void TestMibBatches::trapCommunity_data() {
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("count");
    QTest::newRow("fw 5 installer") << "Version: 5.1.3" << 1 << 3;
    QTest::newRow("fw 5 technician") << "Version: 5.1.3" << 2 << 3;
    QTest::newRow("fw 5 user") << "Version: 5.1.3" << 0 << 0;
    QTest::newRow("fw 4 installer") << "Version: 4.2.1" << 1 << 0;
}

// Always an access point; the rows vary only firmware and access level.
void TestMibBatches::trapCommunity() {
    QFETCH(QString, firmware);
    QFETCH(int, level);
    QFETCH(int, count);
    const QStringList oids =
        batchOids(ReadBatch::TrapCommunity, unit(UnitKind::AccessPoint, firmware, level));
    // Rows 1..3 of the trap community column, the same rows batch #1 reads of the trap address
    // column.
    const QStringList all{"1.3.6.1.4.1.4242.3.2.2.1.1.3.1", "1.3.6.1.4.1.4242.3.2.2.1.1.3.2",
                          "1.3.6.1.4.1.4242.3.2.2.1.1.3.3"};
    QCOMPARE(oids, count ? all : QStringList());
}

// Suffixes follow the prefix added in counters(). common holds the twelve middle counters, and
// only the first four and the tail vary by kind and firmware.
void TestMibBatches::counters_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QStringList>("suffixes");

    const QStringList common{"4.2.1.1.0", "4.2.1.2.0", "4.2.1.3.0", "4.2.1.4.0",
                             "4.2.1.5.0", "4.2.1.6.0", "4.2.2.1.0", "4.2.2.2.0",
                             "4.2.2.3.0", "4.2.2.4.0", "4.2.2.5.0", "4.3.1.0"};
    // Station fw 5 ends with 4.2.1.7.0 and three 3.3.* entries, giving 4 + 12 + 4 = 20 counters;
    // the AP fw 5 row has 4 + 12 + 1 = 17.
    QTest::newRow("station fw 5") << 1 << "Version: 5.1.3"
                                  << QStringList{"4.1.8.0", "4.1.6.0", "4.1.7.0", "4.1.4.0"} +
                                         common +
                                         QStringList{"4.2.1.7.0", "3.3.6.0", "3.3.7.0", "3.3.8.0"};
    QTest::newRow("AP fw 5") << 0 << "Version: 5.1.3"
                             << QStringList{"4.1.8.0", "4.1.6.0", "4.1.7.0", "4.1.4.0"} + common +
                                    QStringList{"4.2.1.7.0"};
    // Below firmware 5 the list ends with the common block, and the first four suffixes differ
    // between the station and AP rows.
    QTest::newRow("station fw 4") << 1 << "Version: 4.2.1"
                                  << QStringList{"4.1.1.0", "4.1.4.0", "4.1.3.0", "4.1.4.0"} +
                                         common;
    QTest::newRow("AP fw 3") << 0 << "Version: 3.9"
                             << QStringList{"4.1.8.0", "4.1.4.0", "4.1.7.0", "4.1.4.0"} + common;
}

// Sizes are compared first, because a failing QCOMPARE returns and so suffixes[p] is never read
// past its end. Then each position is checked for its OID and its label, e.g. item 0 goes to
// lbCounter1 and item 19 of station fw 5 to lbCounter20.
void TestMibBatches::counters() {
    QFETCH(int, kind);
    QFETCH(QString, firmware);
    QFETCH(QStringList, suffixes);
    const QList<BatchItem> items = batch(ReadBatch::Counters, unit(UnitKind(kind), firmware));
    QCOMPARE(items.size(), suffixes.size());
    for (qsizetype p = 0; p < items.size(); ++p) {
        QCOMPARE(items[p].oid(), "1.3.6.1.4.1.4242.3.2." + suffixes[p]);
        // The value at position p is shown in lbCounter<p+1>.
        QCOMPARE(QString::fromLatin1(items[p].control.data(), qsizetype(items[p].control.size())),
                 QStringLiteral("lbCounter%1").arg(p + 1));
    }
}

// withBase takes its list by value and prefixes each entry with the common base, so the call sites
// list only suffixes.
void TestMibBatches::linkQuality() {
    const QString base = QStringLiteral("1.3.6.1.4.1.4242.3.2.");
    const auto withBase = [&](QStringList suffixes) {
        for (QString& s : suffixes)
            s.prepend(base);
        return suffixes;
    };
    const UnitContext station5 = unit(UnitKind::SingleStation, "Version: 5.1.3");
    const UnitContext station4 = unit(UnitKind::SingleStation, "Version: 4.2.1");
    const UnitContext ap5 = unit(UnitKind::AccessPoint, "Version: 5.1.3");

    QCOMPARE(batchOids(ReadBatch::StationSignal, station5),
             withBase({"3.1.3.0", "3.1.6.0", "3.1.11.0"}));
    // The firmware 4 station does not ask for 3.1.11.0.
    QCOMPARE(batchOids(ReadBatch::StationSignal, station4), withBase({"3.1.3.0", "3.1.6.0"}));
    QCOMPARE(
        batchOids(ReadBatch::NeighbourWalk, station5),
        withBase({"3.1.7.1.1", "3.1.7.1.2", "3.1.7.1.3", "3.1.7.1.4", "3.1.7.1.5", "3.1.7.1.9"}));
    // Only the count is pinned for firmware 4: five walk columns against six for firmware 5.
    QCOMPARE(batchOids(ReadBatch::NeighbourWalk, station4).size(), 5);
    // Columns must come in this request order, which is not numeric: 18 before 16, and 23 last.
    QCOMPARE(batchOids(ReadBatch::AssociationWalk, ap5),
             withBase({"3.2.2.1.1.1", "3.2.2.1.1.7", "3.2.2.1.1.18", "3.2.2.1.1.16", "3.2.2.1.1.10",
                       "3.2.2.1.1.11", "3.2.2.1.1.12", "3.2.2.1.1.13", "3.2.2.1.1.23"}));
    // Access points do not ask for their own signal; stations do not walk associations.
    QVERIFY(batchOids(ReadBatch::StationSignal, ap5).isEmpty());
    QVERIFY(batchOids(ReadBatch::AssociationWalk, station5).isEmpty());
    // For an access point the event log batch is a single scalar.
    QCOMPARE(batchOids(ReadBatch::EventLog, ap5), withBase({"1.3.2.0"}));
}

QTEST_APPLESS_MAIN(TestMibBatches)
#include "tst_mibbatches.moc"
