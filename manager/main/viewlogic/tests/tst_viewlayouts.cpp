// Layouts of the main window by unit kind, access level and firmware, on the real view: which
// controls (with their caption labels) and pages are shown, hidden, enabled or disabled.

#include "manager/main/viewlogic/tests/mainwindowfixture.h"
#include "manager/main/viewlogic/viewlayouts.h"

#include <QApplication>
#include <QLabel>

namespace {

// The layouts member collects its control groups in its constructor from the fixture's view, which
// the base class has already built.
struct Fixture : MainWindowFixture {
    ViewLayouts layouts{view};

    // As the reader applies them to a unit.
    void applyForUnit(bool accessPoint, int level, bool contention, bool activeIp) {
        // The unit kind comes first and the firmware groups come last, so the contention and
        // active IP calls override what the level layout set. The active IP group also takes the
        // unit kind, because the prefix ESS ID and the access tab each depend on it.
        layouts.applyUnitKindLayout(accessPoint);
        layouts.applyLevelLayout(mib::AccessLevel(level));
        layouts.applyContentionGroup(contention);
        layouts.applyActiveIpGroup(activeIp, accessPoint);
    }
};

// The seven station roaming edits. Every access point row expects them hidden and every station
// row expects them shown, because the roaming rule follows the unit kind alone.
const QStringList kStationRoamingHidden{
    "ne_MaxNoOfScanning hidden",          "ne_RoamingDecisionWindow hidden",
    "ne_RoamingDecisionNumerator hidden", "ne_RoamingLivinRssi hidden",
    "ne_JoiningDecisionRssi hidden",      "ne_NumberOfBeaconsForDisconnect hidden",
    "ne_NumberOfProbeResponses hidden"};
const QStringList kStationRoamingShown{
    "ne_MaxNoOfScanning shown",          "ne_RoamingDecisionWindow shown",
    "ne_RoamingDecisionNumerator shown", "ne_RoamingLivinRssi shown",
    "ne_JoiningDecisionRssi shown",      "ne_NumberOfBeaconsForDisconnect shown",
    "ne_NumberOfProbeResponses shown"};

} // namespace

class TestViewLayouts : public QObject {
    Q_OBJECT

private slots:
    // Each test destroys its fixture on return, so no top-level widget may remain once the window
    // is gone.
    void cleanup();
    void layouts_data();
    void layouts();
    void addressGroupShorterForAccessPoint();
};

void TestViewLayouts::cleanup() {
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestViewLayouts::layouts_data() {
    QTest::addColumn<bool>("accessPoint");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("contention"); // firmware above 5.0.200
    QTest::addColumn<bool>("activeIp");   // firmware above 5.1
    QTest::addColumn<QStringList>("expected");

    // Level 1 is installer. Contention off hides ComboBoxContationWindow even though the installer
    // layout shows it, and the access point kind hides StationStatusStaticText.
    QTest::newRow("access point, installer, old firmware")
        << true << 1 << false << false
        << QStringList{"TabSheet11 tab-shown",
                       "ComboChannel enabled",
                       "ComboBoxHopSet enabled",
                       "EditPreferred disabled",
                       "PanelGauge hidden",
                       "GroupBoxAssosiated shown",
                       "StringGrid1 shown",
                       "ApAddressStaticText hidden",
                       "StringGridNbrs hidden",
                       "l_Table text=Associated Stations",
                       "StationStatusStaticText hidden",
                       "g_ap shown",
                       "ComboBox_RelayUnicasr shown",
                       "ComboBox_RelayBroadcasr shown",
                       "ne_neighboringBeacons shown",
                       "Tab_roaming tab-hidden",
                       "TabSheet2 tab-hidden",
                       "p_RadioTech hidden",
                       "e_vtxWlanRTNetID hidden",
                       "ne_RTSThreshold hidden",
                       "ne_MaxReTx hidden",
                       "ne_NoOfDwellsToReTX hidden",
                       "ne_maxMulticastRate hidden",
                       "ne_Dtim hidden",
                       "ne_BeaconInterval hidden",
                       "c_ApRedundancySupport hidden",
                       "c_ack shown",
                       "c_IpStack shown",
                       "ne_DwellTime shown",
                       "c_PowerSave shown",
                       "c_PowerSaveBitTest shown",
                       "c_voice shown",
                       "ne_WLANAssocAge shown",
                       "ComboBoxContationWindow hidden",
                       "StaticHardwareVersion hidden",
                       "UsePrefixEssId hidden",
                       "PrefixEssIdEdit hidden",
                       "UseDHCPComboBox hidden",
                       "GroupBox8 hidden",
                       "RunIpEdit hidden",
                       "Run_Mask hidden",
                       "Run_gataway hidden",
                       "TabSheetAccess tab-hidden"} +
               kStationRoamingHidden;

    // Level 0 is user, which takes the installer layout, so ne_RTSThreshold is hidden. New
    // firmware shows the hardware version and the active IP controls, and a station gets the
    // access tab but not the prefix ESS ID.
    QTest::newRow("station, user, firmware above 5.1")
        << false << 0 << true << true
        << QStringList{"TabSheet11 tab-hidden",
                       "ComboChannel disabled",
                       "ComboBoxHopSet disabled",
                       "EditPreferred enabled",
                       "PanelGauge shown",
                       "GroupBoxAssosiated hidden",
                       "StringGrid1 hidden",
                       "ApAddressStaticText shown",
                       "StringGridNbrs shown",
                       "l_Table text=Neighboring APs",
                       "g_ap hidden",
                       "ne_neighboringBeacons hidden",
                       "Tab_roaming tab-hidden",
                       "ne_RTSThreshold hidden",
                       "ComboBoxContationWindow shown",
                       "StaticHardwareVersion shown",
                       "UsePrefixEssId hidden",
                       "PrefixEssIdEdit hidden",
                       "UseDHCPComboBox shown",
                       "GroupBox8 shown",
                       "RunIpEdit shown",
                       "Run_Mask shown",
                       "Run_gataway shown",
                       "TabSheetAccess tab-shown"} +
               kStationRoamingShown;

    // The technician layout shows every tab and control that the installer layout hides. Active IP
    // on an access point shows the prefix ESS ID and hides the access tab.
    QTest::newRow("access point, technician, firmware above 5.1")
        << true << 2 << true << true
        << QStringList{"Tab_roaming tab-shown",
                       "TabSheet13 tab-shown",
                       "TabSheet2 tab-shown",
                       "p_RadioTech shown",
                       "e_vtxWlanRTNetID shown",
                       "ne_RTSThreshold shown",
                       "ne_MaxReTx shown",
                       "c_ack shown",
                       "ne_NoOfDwellsToReTX shown",
                       "ne_maxMulticastRate shown",
                       "c_IpStack shown",
                       "ne_DwellTime shown",
                       "ne_WLANAssocAge shown",
                       "ne_Dtim shown",
                       "c_PowerSave shown",
                       "c_PowerSaveBitTest shown",
                       "ne_BeaconInterval shown",
                       "c_voice shown",
                       "c_ApRedundancySupport shown",
                       "ComboBoxContationWindow shown",
                       "ne_neighboringBeacons shown",
                       "UsePrefixEssId shown",
                       "PrefixEssIdEdit shown",
                       "UseDHCPComboBox shown",
                       "GroupBox8 shown",
                       "TabSheetAccess tab-hidden"} +
               kStationRoamingHidden;

    // The firmware groups come last, so old firmware hides what the technician layout showed.
    QTest::newRow("station, technician, firmware 5.0.200")
        << false << 2 << false << false
        << QStringList{"ne_RTSThreshold shown",          "p_RadioTech shown",
                       "Tab_roaming tab-shown",          "ne_neighboringBeacons hidden",
                       "ComboBoxContationWindow hidden", "StaticHardwareVersion hidden",
                       "UseDHCPComboBox hidden",         "GroupBox8 hidden",
                       "TabSheetAccess tab-hidden"} +
               kStationRoamingShown;

    // layouts() first applies level 2 when the row's level is not 2, so this row checks that the
    // installer layout hides what the technician layout just showed.
    QTest::newRow("access point, installer after technician")
        << true << 1 << true << false
        << QStringList{"ne_RTSThreshold hidden",        "Tab_roaming tab-hidden",
                       "TabSheet2 tab-hidden",          "p_RadioTech hidden",
                       "ComboBoxContationWindow shown", "StaticHardwareVersion shown",
                       "UsePrefixEssId hidden"};
}

void TestViewLayouts::layouts() {
    QFETCH(bool, accessPoint);
    QFETCH(int, level);
    QFETCH(bool, contention);
    QFETCH(bool, activeIp);
    QFETCH(QStringList, expected);
    Fixture f;
    // The opposite unit first, so each layout has to set every state it owns.
    f.applyForUnit(!accessPoint, level == 2 ? 1 : 2, !contention, !activeIp);

    // For the first row, the first pass is a technician station with contention and active IP on,
    // so every hidden entry of the row must be hidden by this second pass itself.
    f.applyForUnit(accessPoint, level, contention, activeIp);

    // Each expected entry pairs a control name with its state after the second application.
    f.checkAll(expected);
}

// The window is shown and events are processed after each change so that the group's size hint
// reflects the rows its layout currently shows.
void TestViewLayouts::addressGroupShorterForAccessPoint() {
    Fixture f;
    f.window.show();
    QWidget* group = f.get("GroupBoxAddress");
    f.get("StationStatusStaticText")->show(); // the reader shows it for a station that has one
    f.get("Label56")->show();
    // As a station, the BSS address row is shown and the station status row stays shown.
    f.layouts.applyUnitKindLayout(false);
    QApplication::processEvents();
    const int stationHeight = group->sizeHint().height();

    // As an access point, both the station-only BSS address row and the station status row are
    // hidden.
    f.layouts.applyUnitKindLayout(true);
    QApplication::processEvents();
    const int accessPointHeight = group->sizeHint().height();

    // Two rows fewer: the BSS address and the station status.
    const int rowHeight = f.get("ApAddressStaticText")->sizeHint().height();
    // The height of one address row is the measure; ">=" allows for the layout spacing that goes
    // away with the two hidden rows.
    QVERIFY2(stationHeight - accessPointHeight >= 2 * rowHeight,
             qPrintable(QStringLiteral("%1 vs %2").arg(stationHeight).arg(accessPointHeight)));
}

QTEST_MAIN(TestViewLayouts)
#include "tst_viewlayouts.moc"
