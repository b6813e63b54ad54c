// Integrity of the object table, the batch tables and the apply order against each other.

#include "mib.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace mib;

namespace {

// Cross-checks the static object table, the per-batch entry tables and the apply order against
// each other. Each object row is validated on its own, and a hand-written list pins each named
// object's OID, type, controls and write type. OID lookup is tested against prefix traps and
// malformed input, and batches and the apply order are checked in both directions against the
// objects' own read and write flags. The helpers qs, arcsOf and isArcPrefix turn std::string_view
// fields into Qt strings and compare OIDs arc by arc rather than as text.
QString qs(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QStringList arcsOf(std::string_view oid) {
    return qs(oid).split(QLatin1Char('.'));
}

// The comparison works on whole arcs: an OID ending in arc 1 is not a prefix of one ending in arc
// 10, though the text is. Equal lists count as a prefix, which is why oidsAndNamesUnique skips
// comparing an object with itself.
bool isArcPrefix(const QStringList& prefix, const QStringList& arcs) {
    return prefix.size() <= arcs.size() && arcs.mid(0, prefix.size()) == prefix;
}

// Objects that batches #1..#3 ask for without showing them anywhere.
const QSet<QString> kNeverShown{"unnamedDot11Param", "unnamedVtxInfo", "stationLinkQuality"};

} // namespace

// Row-level checks use data rows tagged with object names, so a failing row names its object.
class TestMibTable : public QObject {
    Q_OBJECT

private slots:
    void objectRow_data();
    void objectRow();
    void namedObjects_data();
    void namedObjects();
    void oidsAndNamesUnique();
    void byOid_data();
    void byOid();
    void batchEntriesMatchObjects();
    void everyReadObjectIsInItsBatch();
    void applyOrderMatchesObjects();
};

// One row per entry of objects(), tagged and filled with its name; objectRow looks the object up
// again by that name.
void TestMibTable::objectRow_data() {
    QTest::addColumn<QString>("name");
    for (const MibObject& object : objects())
        QTest::newRow(object.name.data()) << qs(object.name);
}

void TestMibTable::objectRow() {
    QFETCH(QString, name);
    const MibObject& object = byName(name.toStdString());

    static const QRegularExpression wellFormed(
        QStringLiteral("^1\\.3\\.6\\.1(\\.(0|[1-9][0-9]*))+$"));
    const QString oid = qs(object.oid);
    QVERIFY2(wellFormed.match(oid).hasMatch(), qPrintable(oid));
    // Scalars end in ".0"; table columns and keyed prefixes take their index behind.
    QCOMPARE(oid.endsWith(QLatin1String(".0")), object.shape == Shape::Scalar);
    if (object.shape != Shape::Scalar)
        QVERIFY(object.firstIndex <= object.lastIndex);

    // Written objects are written with their own type.
    if (object.applyType != 0)
        QCOMPARE(object.applyType, int(object.type));
    // An object has a non-zero applyType exactly when some writer bit is set, so the type code and
    // the writers cannot drift apart.
    QCOMPARE(object.applyType != 0, object.writers != 0);
    // Apply takes the value from the object's control, so an Apply-written object must name one.
    if (object.writtenBy(Writer::Apply))
        QVERIFY2(!object.control.empty(), "Apply writes what a control holds");

    // Whatever batches #1..#3 ask for is shown somewhere, unless known to be unshown.
    const bool parameterRead = object.readIn(ReadBatch::First) ||
                               object.readIn(ReadBatch::Second) || object.readIn(ReadBatch::Third);
    // A comparison of two booleans: a read object without a control must be in kNeverShown, and
    // every listed one must really lack a control, so the set cannot go stale.
    if (parameterRead)
        QCOMPARE(object.control.empty(), kNeverShown.contains(name));

    // Combo codings need their items (ComboChannel takes its items from the domain).
    switch (object.coding) {
    case Coding::ItemIsValue:
    case Coding::ItemPlusOne:
    case Coding::TwoMinusItem:
    case Coding::ContentionWindow:
        QCOMPARE(object.items.empty(), name == QLatin1String("dot11CurrentPattern"));
        break;
    default:
        QVERIFY(object.items.empty());
    }
    if (object.coding == Coding::TwoMinusItem)
        QCOMPARE(object.items.size(), std::size_t(2)); // 2 - item must stay inside 0..2
    // Strict: a range whose minimum equals its maximum fails.
    if (object.hasRange)
        QVERIFY(object.minimum < object.maximum);
}

// Every named object of the map as the firmware documentation lists it: OID (columns and keyed
// objects without their index), type code, the controls that show it, and the type code Apply
// writes it with (0 when Apply does not write it).
void TestMibTable::namedObjects_data() {
    // Row tags are object names, which namedObjects passes to find. The type and applyType values
    // are raw codes compared as ints, and applyType 0 means neither Apply nor ResetAfterApply
    // writes the object.
    QTest::addColumn<QString>("oid");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<int>("applyType");

    // clang-format off
    QTest::newRow("sysObjectID") << "1.3.6.1.2.1.1.2.0" << 6 << QStringList{} << 0;
    QTest::newRow("MIB_sysLocation") << "1.3.6.1.2.1.1.6.0" << 4 << QStringList{"EditLocation"} << 4;
    // It has no control but applyType 2. Since objectRow demands a control for Apply writes, it
    // can only be written by ResetAfterApply, which namedObjects also counts as written.
    QTest::newRow("sysReset") << "1.3.6.1.4.1.4242.3.2.1.1.1.0" << 2 << QStringList{} << 2;
    QTest::newRow("sysFactoryDefaults") << "1.3.6.1.4.1.4242.3.2.1.1.2.0" << 2 << QStringList{} << 0;
    QTest::newRow("sysResetCounters") << "1.3.6.1.4.1.4242.3.2.1.1.3.0" << 2 << QStringList{} << 0;
    QTest::newRow("sysTrapEnable") << "1.3.6.1.4.1.4242.3.2.1.1.4.0" << 2 << QStringList{"ComboBoxTrapEnable"} << 2;
    QTest::newRow("sysCarrierSense") << "1.3.6.1.4.1.4242.3.2.1.1.6.0" << 2 << QStringList{"ne_cs"} << 2;
    QTest::newRow("sysDeltaCarrierSense") << "1.3.6.1.4.1.4242.3.2.1.1.7.0" << 2 << QStringList{"ne_csd"} << 2;
    QTest::newRow("sysPartialDefaults") << "1.3.6.1.4.1.4242.3.2.1.1.8.0" << 2 << QStringList{} << 0;
    QTest::newRow("sysRunNonActiveCode") << "1.3.6.1.4.1.4242.3.2.1.1.9.0" << 2 << QStringList{} << 0;
    QTest::newRow("sysCurrentRights") << "1.3.6.1.4.1.4242.3.2.1.1.10.1.0" << 2 << QStringList{"StaticTextAccess"} << 0;
    QTest::newRow("sysChangeRightsToUSER") << "1.3.6.1.4.1.4242.3.2.1.1.10.2.0" << 2 << QStringList{} << 0;
    QTest::newRow("sysChangeRightsToINSTALLER") << "1.3.6.1.4.1.4242.3.2.1.1.10.3.0" << 4 << QStringList{} << 0;
    QTest::newRow("sysChangeRightsToTECHNICIAN") << "1.3.6.1.4.1.4242.3.2.1.1.10.4.0" << 4 << QStringList{} << 0;
    QTest::newRow("sysChangeInstallerPassword") << "1.3.6.1.4.1.4242.3.2.1.1.10.5.0" << 4 << QStringList{} << 0;
    QTest::newRow("sysNoiseFloor") << "1.3.6.1.4.1.4242.3.2.1.1.11.0" << 2 << QStringList{"ne_Noise"} << 2;
    QTest::newRow("sysExternalAmplifier") << "1.3.6.1.4.1.4242.3.2.1.1.12.0" << 2 << QStringList{"c_amp"} << 2;
    QTest::newRow("vtxMacAddress") << "1.3.6.1.4.1.4242.3.2.1.2.1.0" << 4 << QStringList{"EditMac"} << 0;
    QTest::newRow("vtxApplTunneling") << "1.3.6.1.4.1.4242.3.2.1.2.2.0" << 2 << QStringList{"ComboBoxAppltalk"} << 2;
    QTest::newRow("vtxPositiveBrg") << "1.3.6.1.4.1.4242.3.2.1.2.3.0" << 2 << QStringList{"ComboBoxBridgeMode"} << 2;
    QTest::newRow("vtxIpFilter") << "1.3.6.1.4.1.4242.3.2.1.2.4.0" << 2 << QStringList{"ComboBoxIpFiltering"} << 2;
    QTest::newRow("vtxWIXSupport") << "1.3.6.1.4.1.4242.3.2.1.2.6.0" << 2 << QStringList{"ComboBoxLoadSharing"} << 2;
    QTest::newRow("vtxWlanNetID") << "1.3.6.1.4.1.4242.3.2.1.2.7.0" << 4 << QStringList{"EditESSID"} << 4;
    QTest::newRow("vtxAuthenticationType") << "1.3.6.1.4.1.4242.3.2.1.2.8.0" << 2 << QStringList{"gr_AuthenticationType"} << 2;
    QTest::newRow("vtxWlanRTNetID") << "1.3.6.1.4.1.4242.3.2.1.2.9.0" << 2 << QStringList{"e_vtxWlanRTNetID"} << 2;
    QTest::newRow("vtxApRedundancySupport") << "1.3.6.1.4.1.4242.3.2.1.2.10.0" << 2 << QStringList{"c_ApRedundancySupport"} << 2;
    QTest::newRow("sysParamsWLANRelayUnicast") << "1.3.6.1.4.1.4242.3.2.1.2.11.0" << 2 << QStringList{"ComboBox_RelayUnicasr"} << 2;
    QTest::newRow("sysParamsWLANRelayBroadcast") << "1.3.6.1.4.1.4242.3.2.1.2.12.0" << 2 << QStringList{"ComboBox_RelayBroadcasr"} << 2;
    QTest::newRow("vtxPowerSaveSupport") << "1.3.6.1.4.1.4242.3.2.1.2.15.0" << 2 << QStringList{"c_PowerSave"} << 2;
    QTest::newRow("vtxACKDelayed") << "1.3.6.1.4.1.4242.3.2.1.2.16.0" << 2 << QStringList{"c_ack"} << 2;
    QTest::newRow("vtxDTIMPperiod") << "1.3.6.1.4.1.4242.3.2.1.2.17.0" << 2 << QStringList{"ne_Dtim"} << 2;
    QTest::newRow("vtxPowerMngBitTestMode") << "1.3.6.1.4.1.4242.3.2.1.2.18.0" << 2 << QStringList{"c_PowerSaveBitTest"} << 2;
    QTest::newRow("vtxBeaconInterval") << "1.3.6.1.4.1.4242.3.2.1.2.19.0" << 2 << QStringList{"ne_BeaconInterval"} << 2;
    QTest::newRow("sysParamsWLANAssocAge") << "1.3.6.1.4.1.4242.3.2.1.2.21.0" << 2 << QStringList{"ne_WLANAssocAge"} << 2;
    QTest::newRow("vtxEnableVoice") << "1.3.6.1.4.1.4242.3.2.1.2.22.0" << 2 << QStringList{"c_voice"} << 2;
    QTest::newRow("vtxNonActiveCodeState") << "1.3.6.1.4.1.4242.3.2.1.2.26.0" << 4 << QStringList{"StaticTextNoneactivestate"} << 0;
    QTest::newRow("vtxNonActiveCodeVersion") << "1.3.6.1.4.1.4242.3.2.1.2.27.0" << 4 << QStringList{"StaticTextNoneActivever"} << 0;
    QTest::newRow("vtxWlanUsePrefixEssId") << "1.3.6.1.4.1.4242.3.2.1.2.29.0" << 2 << QStringList{"UsePrefixEssId"} << 2;
    QTest::newRow("vtxWlanPrefixEssId") << "1.3.6.1.4.1.4242.3.2.1.2.30.0" << 4 << QStringList{"PrefixEssIdEdit"} << 4;
    QTest::newRow("vtxWlanStationMode") << "1.3.6.1.4.1.4242.3.2.1.2.31.0" << 2 << QStringList{"CheckBoxActivateas"} << 2;
    QTest::newRow("sysEventLogTrap") << "1.3.6.1.4.1.4242.3.2.1.3.1.0" << 2 << QStringList{"cb_EventLogTrap"} << 2;
    QTest::newRow("sysEventLog") << "1.3.6.1.4.1.4242.3.2.1.3.2.0" << 4 << QStringList{} << 0;
    // Table columns are listed without a row index, and both trap columns are shown in the same
    // TrapTable control.
    QTest::newRow("trapIPaddress") << "1.3.6.1.4.1.4242.3.2.2.1.1.2" << 64 << QStringList{"TrapTable"} << 64;
    QTest::newRow("trapCommunity") << "1.3.6.1.4.1.4242.3.2.2.1.1.3" << 4 << QStringList{"TrapTable"} << 4;
    QTest::newRow("ipAddr") << "1.3.6.1.4.1.4242.3.2.2.2.0" << 64 << QStringList{"EditIp1"} << 64;
    QTest::newRow("maskIP") << "1.3.6.1.4.1.4242.3.2.2.3.0" << 64 << QStringList{"EditSub1"} << 64;
    QTest::newRow("readCommunity") << "1.3.6.1.4.1.4242.3.2.2.4.0" << 4 << QStringList{"EditReadCommunity"} << 4;
    QTest::newRow("writeCommunity") << "1.3.6.1.4.1.4242.3.2.2.5.0" << 4 << QStringList{"EditWriteCommunity"} << 4;
    QTest::newRow("gatewayIPaddr") << "1.3.6.1.4.1.4242.3.2.2.6.0" << 64 << QStringList{"EditRouter1"} << 64;
    QTest::newRow("vtxIPStack") << "1.3.6.1.4.1.4242.3.2.2.7.0" << 2 << QStringList{"c_IpStack"} << 2;
    QTest::newRow("vtxDHCPClient") << "1.3.6.1.4.1.4242.3.2.2.8.0" << 2 << QStringList{"UseDHCPComboBox"} << 2;
    QTest::newRow("vtxActiveIpAddress") << "1.3.6.1.4.1.4242.3.2.2.9.0" << 64 << QStringList{"RunIpEdit"} << 0;
    QTest::newRow("vtxActiveSubnetMask") << "1.3.6.1.4.1.4242.3.2.2.10.0" << 64 << QStringList{"Run_Mask"} << 0;
    QTest::newRow("vtxActiveGateway") << "1.3.6.1.4.1.4242.3.2.2.11.0" << 64 << QStringList{"Run_gataway"} << 0;
    QTest::newRow("vtxMaxRate") << "1.3.6.1.4.1.4242.3.2.3.1.1.0" << 2 << QStringList{"ComboMaxBitRate"} << 2;
    QTest::newRow("vtxMobilLvl") << "1.3.6.1.4.1.4242.3.2.3.1.2.0" << 2 << QStringList{"ComboBoxMobLvl"} << 2;
    QTest::newRow("vtxAssociatedDevices") << "1.3.6.1.4.1.4242.3.2.3.2.1.1.0" << 2 << QStringList{"STAssocDev"} << 0;
    QTest::newRow("vtxMaxAssociatedDevices") << "1.3.6.1.4.1.4242.3.2.3.2.1.2.0" << 2 << QStringList{"STMaxAssocDev"} << 0;
    QTest::newRow("vtxBssAddress") << "1.3.6.1.4.1.4242.3.2.3.3.1.0" << 4 << QStringList{"ApAddressStaticText"} << 0;
    QTest::newRow("vtxPreferredAPMacAddress") << "1.3.6.1.4.1.4242.3.2.3.3.3.0" << 4 << QStringList{"EditPreferred"} << 4;
    QTest::newRow("vtxRoamDecisionWin") << "1.3.6.1.4.1.4242.3.2.3.4.1.0" << 2 << QStringList{"ne_RoamingDecisionWindow"} << 2;
    QTest::newRow("vtxRoamDecisionNumerator") << "1.3.6.1.4.1.4242.3.2.3.4.2.0" << 2 << QStringList{"ne_RoamingDecisionNumerator"} << 2;
    QTest::newRow("vtxRoamDecisionRSSIThreshold") << "1.3.6.1.4.1.4242.3.2.3.4.3.0" << 2 << QStringList{"ne_RoamingLivinRssi"} << 2;
    QTest::newRow("vtxJoinDecisionRSSIThreshold") << "1.3.6.1.4.1.4242.3.2.3.4.4.0" << 2 << QStringList{"ne_JoiningDecisionRssi"} << 2;
    QTest::newRow("vtxNeighboringBeacons") << "1.3.6.1.4.1.4242.3.2.3.4.5.0" << 2 << QStringList{"ne_neighboringBeacons"} << 2;
    QTest::newRow("vtxNumberOfProbeResponses") << "1.3.6.1.4.1.4242.3.2.3.4.6.0" << 2 << QStringList{"ne_NumberOfProbeResponses"} << 2;
    QTest::newRow("vtxNumberOfBeaconsForDisconnect") << "1.3.6.1.4.1.4242.3.2.3.4.7.0" << 2 << QStringList{"ne_NumberOfBeaconsForDisconnect"} << 2;
    QTest::newRow("vtxMaxNumberOfScanning") << "1.3.6.1.4.1.4242.3.2.3.4.8.0" << 2 << QStringList{"ne_MaxNoOfScanning"} << 2;
    // A keyed object listed as its prefix: a value OID adds the key index and then .0, as in
    // byOid's WEP key 3 row.
    QTest::newRow("dot11WEPDefaultKeyValue") << "1.3.6.1.4.1.4242.3.2.6.1.3" << 4 << QStringList{"GridSharedKeys"} << 4;
    QTest::newRow("dot11Preauthentication") << "1.3.6.1.4.1.4242.3.2.6.1.6.1.0" << 2 << QStringList{"c_PreAuthentication"} << 2;
    QTest::newRow("dot11PrivacyOptionImplemented") << "1.3.6.1.4.1.4242.3.2.6.1.6.2.0" << 2 << QStringList{"e_PrivacyOptionImplemented"} << 0;
    QTest::newRow("dot11WEPDefaultKeyID") << "1.3.6.1.4.1.4242.3.2.6.1.6.4.0" << 2 << QStringList{"c_DefaultKeyID"} << 2;
    QTest::newRow("dot11MaxMulticastRate") << "1.3.6.1.4.1.4242.3.2.6.2.1.1.0" << 2 << QStringList{"ne_maxMulticastRate"} << 2;
    QTest::newRow("dot11RTSThreshold") << "1.3.6.1.4.1.4242.3.2.6.2.1.3.0" << 2 << QStringList{"ne_RTSThreshold"} << 2;
    QTest::newRow("dot11ShortRetryLimit") << "1.3.6.1.4.1.4242.3.2.6.2.1.4.0" << 2 << QStringList{"ne_MaxReTx"} << 2;
    QTest::newRow("dot11DwellRetryLimit") << "1.3.6.1.4.1.4242.3.2.6.2.1.5.0" << 2 << QStringList{"ne_NoOfDwellsToReTX"} << 2;
    QTest::newRow("dot11ContentionWindow") << "1.3.6.1.4.1.4242.3.2.6.2.1.9.0" << 2 << QStringList{"ComboBoxContationWindow"} << 2;
    QTest::newRow("vtxStationStatus") << "1.3.6.1.4.1.4242.3.2.6.3.8.2.1.0" << 4 << QStringList{"StationStatusStaticText"} << 0;
    QTest::newRow("vtxSystemName") << "1.3.6.1.4.1.4242.3.2.6.3.8.2.4.0" << 4 << QStringList{"StaticTextSysName"} << 0;
    QTest::newRow("vtxFirmwareVersion") << "1.3.6.1.4.1.4242.3.2.6.3.8.2.5.0" << 4 << QStringList{"FirmwareStaticText"} << 0;
    QTest::newRow("vtxHardwareVersion") << "1.3.6.1.4.1.4242.3.2.6.3.8.2.6.0" << 4 << QStringList{"StaticHardwareVersion"} << 0;
    // Two controls: batch #2 shows it in the status text and batch #3 in c_domain. They are
    // compared as an unordered pair.
    QTest::newRow("dot11CurrentRegDomain") << "1.3.6.1.4.1.4242.3.2.6.4.1.3.0" << 2 << QStringList{"StaticTextCountryDomain", "c_domain"} << 2;
    QTest::newRow("dot11CurrentTxAntenna") << "1.3.6.1.4.1.4242.3.2.6.4.3.2.0" << 2 << QStringList{"ComboTransmitDiversity"} << 2;
    QTest::newRow("dot11CurrentTxPwrLvl") << "1.3.6.1.4.1.4242.3.2.6.4.4.11.0" << 2 << QStringList{"StaticTextPowerLevel", "c_power"} << 2;
    QTest::newRow("dot11CurrentDwellTime") << "1.3.6.1.4.1.4242.3.2.6.4.5.5.0" << 2 << QStringList{"ne_DwellTime"} << 2;
    QTest::newRow("dot11CurrentSet") << "1.3.6.1.4.1.4242.3.2.6.4.5.6.0" << 2 << QStringList{"ComboBoxHopSet"} << 2;
    // The one combo-coded object allowed to have no items of its own in objectRow.
    QTest::newRow("dot11CurrentPattern") << "1.3.6.1.4.1.4242.3.2.6.4.5.7.0" << 2 << QStringList{"ComboChannel"} << 2;
    QTest::newRow("dot11MultyRateSupport") << "1.3.6.1.4.1.4242.3.2.6.5.1.0" << 2 << QStringList{"c_multirate"} << 2;
    QTest::newRow("dot11MultyRateDecisionWindow") << "1.3.6.1.4.1.4242.3.2.6.5.2.0" << 2 << QStringList{"ne_MultiRatedw"} << 2;

    // clang-format on
}

// find takes the data tag, so a row whose tag matches no object fails at QVERIFY(object) before
// any field is read.
void TestMibTable::namedObjects() {
    QFETCH(QString, oid);
    QFETCH(int, type);
    QFETCH(QStringList, controls);
    QFETCH(int, applyType);
    const MibObject* object = find(QTest::currentDataTag());
    QVERIFY(object);
    QCOMPARE(qs(object->oid), oid);
    QCOMPARE(int(object->type), type);
    QStringList shownIn;
    // Both control fields are gathered, empty ones skipped, and sorted along with the expected
    // list, so which of control or altControl holds a name does not matter.
    for (std::string_view control : {object->control, object->altControl}) {
        if (!control.empty())
            shownIn.append(qs(control));
    }
    shownIn.sort();
    controls.sort();
    QCOMPARE(shownIn, controls);
    // Only objects that Apply or ResetAfterApply writes have their applyType compared; for all
    // others the expected value must be 0.
    const bool written =
        object->writtenBy(Writer::Apply) || object->writtenBy(Writer::ResetAfterApply);
    QCOMPARE(written ? object->applyType : 0, applyType);
}

void TestMibTable::oidsAndNamesUnique() {
    const std::span<const MibObject> all = objects();
    // The size floor keeps an empty or truncated table from passing the uniqueness checks
    // vacuously.
    QVERIFY(all.size() > 100);
    QSet<QString> names;
    for (const MibObject& object : all) {
        QVERIFY2(!names.contains(qs(object.name)), object.name.data());
        names.insert(qs(object.name));
    }
    // No OID lies under another one, so every value OID names exactly one object.
    for (const MibObject& a : all) {
        for (const MibObject& b : all) {
            if (&a == &b)
                continue;
            QVERIFY2(!isArcPrefix(arcsOf(a.oid), arcsOf(b.oid)),
                     qPrintable(qs(a.name) + QLatin1String(" / ") + qs(b.name)));
        }
    }
}

// index is the row or key index byOid reports, and 0 for scalars and for misses; an empty name
// means no object must match.
void TestMibTable::byOid_data() {
    QTest::addColumn<QString>("oid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");

    QTest::newRow("scalar") << "1.3.6.1.4.1.4242.3.2.1.2.1.0"
                            << "vtxMacAddress" << 0;
    QTest::newRow("trap row 3") << "1.3.6.1.4.1.4242.3.2.2.1.1.2.3"
                                << "trapIPaddress" << 3;
    // An empty arc between column and row is accepted and read as row 2.
    QTest::newRow("empty arc as Apply writes it") << "1.3.6.1.4.1.4242.3.2.2.1.1.3..2"
                                                  << "trapCommunity" << 2;
    QTest::newRow("WEP key 3") << "1.3.6.1.4.1.4242.3.2.6.1.3.3.0"
                               << "dot11WEPDefaultKeyValue" << 3;
    // Column 10 begins with the text of column 1 but is another column.
    QTest::newRow("column 10, not 1") << "1.3.6.1.4.1.4242.3.2.3.2.2.1.1.10.5"
                                      << "assocTxPackets1Mbps" << 5;
    QTest::newRow("column 1 row") << "1.3.6.1.4.1.4242.3.2.3.2.2.1.1.1.7"
                                  << "assocMacAddress" << 7;
    // A column OID with no row index, as NeighbourWalk asks for it, matches its object with index
    // 0.
    QTest::newRow("bare column") << "1.3.6.1.4.1.4242.3.2.3.1.7.1.9"
                                 << "neighbourSignalText" << 0;
    // Each of these must miss: extra arcs under a scalar, a keyed object without its trailing .0,
    // an arc below a table cell, and an OID under no object.
    QTest::newRow("below a scalar") << "1.3.6.1.4.1.4242.3.2.1.1.1.0.5"
                                    << "" << 0;
    QTest::newRow("keyed without .0") << "1.3.6.1.4.1.4242.3.2.6.1.3.3"
                                      << "" << 0;
    QTest::newRow("cell under a cell") << "1.3.6.1.4.1.4242.3.2.2.1.1.2.3.1"
                                       << "" << 0;
    QTest::newRow("unknown") << "1.3.6.1.4.1.4242.3.2.9.0"
                             << "" << 0;
    QTest::newRow("not an OID") << "1.3.x.1"
                                << "" << 0;
    // 4294967296 is one past the largest 32-bit unsigned value, so this arc must make the lookup
    // fail.
    QTest::newRow("arc too large") << "1.3.6.1.4.1.4294967296.0"
                                   << "" << 0;
}

void TestMibTable::byOid() {
    QFETCH(QString, oid);
    QFETCH(QString, name);
    QFETCH(int, index);
    // OidMatch converts to bool, and on a miss its index must still be 0.
    const OidMatch match = mib::byOid(oid);
    QCOMPARE(match ? match.object->nameText() : QString(), name);
    QCOMPARE(match.index, index);
    // Round trip: the object's own OID text for the matched index must map back to the same
    // object.
    if (match)
        QCOMPARE(mib::byOid(match.object->oidText(match.index)).object, match.object);
}

// Walks every batch from 0 to kReadBatchCount - 1. Each batch must be non-empty, and each entry
// must name a table object that itself reports being read in that batch.
void TestMibTable::batchEntriesMatchObjects() {
    for (int b = 0; b < kReadBatchCount; ++b) {
        const auto which = ReadBatch(b);
        QVERIFY2(!batchEntries(which).empty(), qPrintable(QString::number(b)));
        for (const BatchEntry& entry : batchEntries(which)) {
            const MibObject* object = find(entry.object);
            QVERIFY2(object, entry.object.data());
            const QString where = QStringLiteral("batch %1: %2").arg(b).arg(qs(entry.object));
            QVERIFY2(object->readIn(which), qPrintable(where));
            // The batch may be stricter than the object's own read condition, never wider.
            QVERIFY2(entry.when.implies(object->readWhen), qPrintable(where));
            if (object->shape == Shape::Scalar) {
                QCOMPARE(entry.index, 0);
            } else if (entry.index != 0) {
                QVERIFY2(entry.index >= object->firstIndex && entry.index <= object->lastIndex,
                         qPrintable(where));
            }
        }
    }
}

// The reverse of batchEntriesMatchObjects: an object that claims a batch must be listed in it, so
// readIn and the batch tables agree in both directions.
void TestMibTable::everyReadObjectIsInItsBatch() {
    for (const MibObject& object : objects()) {
        for (int b = 0; b < kReadBatchCount; ++b) {
            if (!object.readIn(ReadBatch(b)))
                continue;
            bool listed = false;
            for (const BatchEntry& entry : batchEntries(ReadBatch(b)))
                listed = listed || entry.object == object.name;
            QVERIFY2(
                listed,
                qPrintable(QStringLiteral("%1 not in batch %2").arg(object.nameText()).arg(b)));
        }
    }
}

// Each control may head only one row, and applyRowForControl must return that very row by address.
// The object and secondObject of each row, where set, must be Apply-written and shown in that
// row's control.
void TestMibTable::applyOrderMatchesObjects() {
    QSet<QString> controls;
    QSet<QString> applied;
    for (const ApplyRow& row : applyOrder()) {
        QVERIFY2(!controls.contains(qs(row.control)), row.control.data());
        controls.insert(qs(row.control));
        QCOMPARE(applyRowForControl(row.control), &row);
        for (std::string_view name : {row.object, row.secondObject}) {
            if (name.empty())
                continue;
            const MibObject* object = find(name);
            QVERIFY2(object, name.data());
            QVERIFY2(object->writtenBy(Writer::Apply), name.data());
            QCOMPARE(qs(object->control), qs(row.control));
            applied.insert(qs(name));
        }
    }
    // Completeness: every Apply-written object must be reached through some row of the apply
    // order.
    for (const MibObject& object : objects()) {
        if (object.writtenBy(Writer::Apply))
            QVERIFY2(applied.contains(object.nameText()), object.name.data());
    }
    // A fixed size and fixed ends pin the order, with TrapTable applied first and
    // gr_AuthenticationType last, so adding or moving a row means changing these checks.
    QCOMPARE(applyOrder().size(), std::size_t(62));
    QCOMPARE(qs(applyOrder().front().control), QStringLiteral("TrapTable"));
    QCOMPARE(qs(applyOrder().back().control), QStringLiteral("gr_AuthenticationType"));
}

QTEST_APPLESS_MAIN(TestMibTable)
#include "tst_mibtable.moc"
