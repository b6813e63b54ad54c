// The main window's view: every control the window's logic works with exists under its name,
// with its class, in its page, with its captions, item lists, ranges and limits; and the window
// lays itself out at a modest size without overlapping controls.
//
// With VTX_VIEW_SHOTS=<folder> set, the screenshots() function saves one picture of the window
// per page into that folder (run it under xvfb-run with QT_QPA_PLATFORM=xcb to see it as a
// person does).

#include "manager/views/mainwindowview.h"
#include "manager/views/tests/mainwindow_controls.h"
#include "manager/views/widgets/stringaligngrid.h"
#include "manager/views/widgets/unitgrid.h"

#include <QAction>
#include <QComboBox>
#include <QIntValidator>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Key sequences are turned into PortableText, so shortcuts compare as plain text such as "F5"
// whatever the locale. Any other value goes through QVariant::toString, so a bool reads "true" or
// "false", and an unknown property reads as empty.
QString readProperty(const QObject* object, const char* property) {
    const QVariant value = object->property(property);
    if (value.metaType() == QMetaType::fromType<QKeySequence>())
        return value.value<QKeySequence>().toString(QKeySequence::PortableText);
    return value.toString();
}

// Builds a label for failure messages from the class and object name, for example
// "QLabel(Label22)".
QString describe(const QWidget* w) {
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(w->metaObject()->className()),
                                        w->objectName());
}

} // namespace

// Every data function keys its rows by a control's object name. Each test function then finds that
// control in the single window built in initTestCase and checks one fact about it.
class TestMainWindowView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void controlExists_data();
    void controlExists();
    void properties_data();
    void properties();
    void captionOfControl_data();
    void captionOfControl();
    void comboItems_data();
    void comboItems();
    void numberRanges_data();
    void numberRanges();
    void maxLength_data();
    void maxLength();
    void gridShape_data();
    void gridShape();
    void gridCells_data();
    void gridCells();
    void gridColumnFitsSample_data();
    void gridColumnFitsSample();
    void tabs_data();
    void tabs();
    void hiddenAtStart_data();
    void hiddenAtStart();
    void iconsLoaded_data();
    void iconsLoaded();
    void fitsWithoutOverlap();
    void fieldsLineUp_data();
    void fieldsLineUp();
    void screenshots();

private:
    // The lookup searches all descendants of the window recursively. It returns null when no
    // object has that name or when the object is of another type.
    template <class T> T* find(const char* name) const {
        return m_window->findChild<T*>(QString::fromLatin1(name));
    }
    void checkPage(QWidget* page, const QString& where);
    void bringToFront(QWidget* control);
    void visitTabs(QTabWidget* tabs, const std::function<void(QWidget*, const QString&)>& atPage,
                   const QString& where);

    // The window owns every widget that setupUi made. m_ui only points into the window, so its
    // pointers are valid until cleanupTestCase resets m_window.
    std::unique_ptr<QMainWindow> m_window;
    Ui::TMainSnmpManagerForm m_ui;
};

// The window is built once and shared by every test. Tests that show it hide it again; visitTabs
// returns each tab widget it visits to its first page, but bringToFront leaves the pages it
// selected.
void TestMainWindowView::initTestCase() {
    m_window = std::make_unique<QMainWindow>();
    m_ui.setupUi(m_window.get());
}

void TestMainWindowView::cleanupTestCase() {
    m_window.reset();
    // Once the window is gone, no top-level widget may remain, so everything setupUi created must
    // have had the window as an ancestor.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestMainWindowView::controlExists_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("container");
    // The row tag is the control name, which controlExists reads back through
    // QTest::currentDataTag instead of from a column.
    for (const Control& c : controls)
        QTest::newRow(c.name) << QString::fromLatin1(c.className)
                              << QString::fromLatin1(c.container);
}

void TestMainWindowView::controlExists() {
    QFETCH(QString, className);
    QFETCH(QString, container);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    QObject* object = m_window->findChild<QObject*>(name);
    QVERIFY2(object, "missing control");
    // inherits() walks the meta-object chain, so a subclass of the listed class passes. The
    // failure message names the actual class.
    QVERIFY2(object->inherits(className.toLatin1()),
             qPrintable(QStringLiteral("is a %1").arg(
                 QString::fromLatin1(object->metaObject()->className()))));
    // Exactly one object carries the name, so a look-up by name is never ambiguous.
    QCOMPARE(m_window->findChildren<QObject*>(name).size(), 1);

    // An action lives in a menu's action list rather than in a widget layout, so its container
    // column names the menu that must list it.
    if (auto* action = qobject_cast<QAction*>(object)) {
        auto* menu = find<QMenu>(container.toLatin1());
        QVERIFY(menu);
        QVERIFY(menu->actions().contains(action));
        return;
    }
    // When the container is a tab widget, the control must be one of its pages (indexOf at least
    // 0), not merely some descendant of it.
    if (auto* tabs = find<QTabWidget>(container.toLatin1())) {
        QVERIFY(tabs->indexOf(qobject_cast<QWidget*>(object)) >= 0);
        return;
    }
    // findChild never returns the object it is called on, so a container named like the window
    // itself is replaced by the window.
    QObject* holder = m_window->findChild<QObject*>(container);
    if (container == m_window->objectName())
        holder = m_window.get();
    QVERIFY(holder);
    // The search from the holder must reach the very same object, which proves the control sits
    // somewhere below its stated container.
    QCOMPARE(holder->findChild<QObject*>(name), object);
}

void TestMainWindowView::properties_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");
    struct Row {
        const char *object, *property, *expected;
    };
    // Expected texts are compared exactly, blanks included: the window title ends with a blank,
    // and r_OpenSystem starts with four.
    constexpr Row rows[] = {
        {"TMainSnmpManagerForm", "windowTitle", "TamlinCONFIG Veyra "},
        {"b_OpenSite", "toolTip", "Open site"},
        {"b_NewSite", "toolTip", "Create a new site"},
        {"b_AddUnit", "toolTip", "Add device to site"},
        {"b_addAll", "toolTip", "Add ALL listed devices to site"},
        {"b_DelUnit", "toolTip", "Remove device from site"},
        {"b_DelAll", "toolTip", "Remove ALL listed devices from site"},
        {"b_DelSite", "toolTip", "Delete site"},
        {"b_CloseSite", "toolTip", "Close site"},
        {"b_Locate", "toolTip", "Locate unit"},
        {"b_GetIPs", "toolTip", "Local Network Autodiscovery"},
        {"b_SetIP", "toolTip", "Set IP Address"},
        {"sb_seedstatistic", "toolTip", "Get Seeds Statistic"},
        {"rx_sendIP", "toolTip", "Send Addresses to Firmware Upgrade Window"},
        {"SpB_1", "text", "1"},
        {"SpB_1", "toolTip", "1st Seed"},
        {"SpB_2", "toolTip", "2nd Seed"},
        {"SpB_3", "toolTip", "3rd Seed"},
        {"SpB_4", "toolTip", "4th Seed"},
        {"SpB_5", "text", "5"},
        {"SpB_5", "toolTip", "5th Seed"},
        {"SpB_6", "text", "L"},
        {"SpB_6", "toolTip", "Local Subnet"},
        {"SpB_6", "checkable", "true"},
        {"Label22", "text", "Current site:"},
        {"l_SiteFile", "text", "None"},
        {"Label23", "text", "Remote  AutoDiscovery"},
        {"Label23", "toolTip", "Double click for Remote Network Discovery Settings"},
        {"NADLed", "toolTip", "Remote Network Auto-Discovery process status indication"},
        {"b_close", "text", "Close"},
        {"ButtonApply", "text", "&Apply"},
        {"ButtonApply", "enabled", "false"},
        {"b_refresh", "text", "Refresh"},
        {"b_hide", "text", "Hide to tray"},
        {"g_Community", "title", "Community"},
        {"EditCommunity", "text", "viewer"},
        {"g_access", "title", "Access rights"},
        {"g_access", "enabled", "false"},
        {"Label82", "text", "Current:"},
        {"StaticTextAccess", "text", "N/A"},
        {"b_access", "text", ""},
        {"b_access", "enabled", "false"},
        {"b_CommunityChange", "text", ""},
        {"GroupBoxAssosiated", "title", "Associated Devices"},
        {"EditMac", "readOnly", "true"},
        {"GroupBox8", "title", "Active IP Settings"},
        {"RunIpEdit", "readOnly", "true"},
        {"Run_Mask", "readOnly", "true"},
        {"Run_gataway", "readOnly", "true"},
        {"gb_eventtraps", "title", "Event Traps"},
        {"Import_event_log_file", "text", "Import Event Log file"},
        {"EditWriteCommunity", "text", "********"},
        {"ButtonDefault", "text", "Full"},
        {"ButtonPartialDef", "text", "Partial"},
        {"ButtonReset", "text", "Reset"},
        {"ButtonExport", "text", "Export"},
        {"ButtonRun", "text", "Run"},
        {"GroupBoxCode", "title", "Code activation control"},
        {"gr_AuthenticationType", "title", "Authentication type"},
        {"r_OpenSystem", "text", "    Open System"},
        {"r_SharedKeys", "text", "    Shared Keys"},
        {"gbo_wep", "title", "Shared key"},
        {"e_PrivacyOptionImplemented", "readOnly", "true"},
        {"ButtonResetCounters", "text", "Reset Counters"},
        {"LabelRSSIText", "text", "RSSI"},
        {"lbCounter1", "text", "000000"},
        {"lbCounter14", "text", "0000"},
        {"lbCounter20", "text", "000000"},
        {"l_Image2", "text", "Drag a counter to the\ngraph icon to view a graph."},
        {"g_apcounters", "title", "AP rate counters"},
        {"g_station", "title", "Station rate counters"},
        {"g_ap", "title", "AP Parameters"},
        {"CheckBoxActivateas", "text", "Activate As Access Station"},
        {"MemoTrapList", "readOnly", "true"},
        {"ButtonClearLog", "text", "&Clear List"},
        {"File1", "title", "File"},
        {"Mode1", "title", "Mode"},
        {"Tools1", "title", "Tools"},
        {"Exportunitparameters1", "text", "Export unit parameters"},
        {"CreateFileList", "text", "Create File List"},
        {"Normal", "text", "Unit configuration"},
        {"Normal", "checked", "true"},
        {"Cell", "text", "Multiple configuration"},
        {"Cell", "checked", "false"},
        {"Resetprogressbar1", "text", "Reset progress bar"},
        {"Resetprogressbar1", "checked", "true"},
        {"Trapquickview1", "text", "Trap quick view"},
        {"Trapquickview1", "checkable", "true"},
        {"Trapquickview1", "checked", "false"},
        {"firmware", "text", "Firmware Upgrade"},
        {"OpenSiteFile1", "text", "Open Site"},
        {"OpenSiteFile1", "shortcut", "F5"},
        {"CloseSite1", "text", "Close Site"},
        {"CreateSite1", "text", "Create Site"},
        {"AddDeviceToSite1", "text", "Add Device To Site"},
        {"AddDeviceToSite1", "shortcut", "F6"},
        {"Addalllisteddevices1", "text", "Add all listed devices"},
        {"RemoveDeviceFromSite1", "text", "Remove Device From Site"},
        {"RemoveDeviceFromSite1", "shortcut", "F7"},
        {"Removealllisteddevices1", "text", "Remove all listed devices"},
        {"DeleteSiteFile1", "text", "Delete Site"},
        {"LocateDevice1", "text", "Locate Device"},
        {"LocateDevice1", "shortcut", "F9"},
        {"SetIP1", "text", "Set IP Address"},
        {"SetIP1", "shortcut", "F10"},
        {"NADSettings", "text", "Remote Network Discovery Settings"},
        {"About1", "text", "&About"},
    };
    for (const Row& r : rows) {
        // The tag reads "object.property", for example "SpB_6.checkable", so the same object can
        // have several rows.
        QTest::addRow("%s.%s", r.object, r.property)
            << QString::fromLatin1(r.object) << QString::fromLatin1(r.property)
            << QString::fromLatin1(r.expected);
    }
}

void TestMainWindowView::properties() {
    QFETCH(QString, object);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    // The window cannot find itself with findChild, so its own name is matched against objectName
    // first.
    const QObject* o =
        object == m_window->objectName() ? m_window.get() : m_window->findChild<QObject*>(object);
    QVERIFY(o);
    QCOMPARE(readProperty(o, property.toLatin1()), expected);
}

void TestMainWindowView::captionOfControl_data() {
    // The caption label beside a control names the control as its buddy, so code that shows or
    // hides "a control with its label" finds the label from the control.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    struct Row {
        const char *control, *caption;
    };
    constexpr Row rows[] = {
        {"STAssocDev", "Number of Associated Devices"},
        {"STMaxAssocDev", "Max Number of Associated Devices"},
        {"StaticTextSysName", "System Name"},
        {"EditMac", "MAC Address"},
        {"ApAddressStaticText", "BSS Address"},
        {"EditLocation", "Location"},
        {"StaticHardwareVersion", "Hardware version"},
        {"FirmwareStaticText", "Firmware"},
        {"StationStatusStaticText", "Station status"},
        {"UseDHCPComboBox", "Use DHCP"},
        {"EditIp1", "IP Address"},
        {"EditSub1", "Subnet Mask"},
        {"EditRouter1", "Default Gateway"},
        {"RunIpEdit", "IP Address"},
        {"Run_Mask", "Subnet Mask"},
        {"Run_gataway", "Default Gateway"},
        {"ComboBoxTrapEnable", "Trap sending"},
        {"cb_EventLogTrap", "Event Trap Sending"},
        {"TrapTable", "Trap Table"},
        {"EditReadCommunity", "Read"},
        {"EditWriteCommunity", "Read/Write"},
        {"ComboChannel", "Hopping sequence"},
        {"ComboBoxHopSet", "Hopping Set"},
        {"StaticTextCountryDomain", "Hopping standard"},
        {"ComboBoxLoadSharing", "Load sharing"},
        {"ComboTransmitDiversity", "Transmit diversity"},
        {"ComboMaxBitRate", "Maximum data rate"},
        {"ComboBoxMobLvl", "Mobility"},
        {"EditESSID", "ESS ID"},
        {"EditPreferred", "Preferred AP"},
        {"UsePrefixEssId", "Use Prefix ESS ID"},
        {"PrefixEssIdEdit", "Prefix ESS ID"},
        {"StaticTextPowerLevel", "Power Level"},
        {"ButtonDefault", "Set factory defaults"},
        {"ButtonReset", "Reset Unit"},
        {"ButtonExport", "Export configuration"},
        {"StaticTextActiveVer", "Active code version"},
        {"StaticTextNoneActivever", "Non active code version"},
        {"StaticTextNoneactivestate", "Non active code state"},
        {"ButtonRun", "Run from none active code"},
        {"ComboBoxBridgeMode", "Bridging Mode"},
        {"ComboBoxIpFiltering", "IP Filtering"},
        {"ComboBoxAppltalk", "Tunneling"},
        {"ComboBox_RelayUnicasr", "WLAN Relaying Unicast"},
        {"ComboBox_RelayBroadcasr", "WLAN Relaying Broadcast"},
        {"c_PreAuthentication", "Pre-Authentication:"},
        {"e_PrivacyOptionImplemented", "Privacy Option "},
        {"c_DefaultKeyID", "Default Key ID"},
        {"GridSharedKeys", "WEP Keys"},
        {"lbCounter1", "Rx Packets"},
        {"lbCounter3", "Rx Bytes"},
        {"lbCounter4", "Tx Packets"},
        {"lbCounter2", "Tx Bytes"},
        {"lbCounter5", "Tx Packets"},
        {"lbCounter17", "Re-transmissions (%)"},
        {"lbCounter11", "Rx Packets"},
        {"lbCounter14", "Rx Bad packets (%)"},
        {"lbCounter6", "Tx data To Wlan"},
        {"lbCounter12", "Rx data From Wlan"},
        {"lbCounter18", "TX Packets @ 1MBPS"},
        {"lbCounter19", "TX Packets @ 2MBPS"},
        {"lbCounter20", "TX Packets @ 3MBPS"},
        {"ne_MaxNoOfScanning", "Max. number of scanning"},
        {"ne_RoamingDecisionWindow", "Roaming decision window"},
        {"ne_RoamingDecisionNumerator", "Roaming decision numerator"},
        {"ne_RoamingLivinRssi", "Roaming leaving RSSI threshold"},
        {"ne_JoiningDecisionRssi", "Joining decision RSSI treshold"},
        {"ne_NumberOfBeaconsForDisconnect", "Number of beacons for disconnect desicion"},
        {"ne_NumberOfProbeResponses", "Number of probe responses"},
        {"ne_neighboringBeacons", "Neighboring beacons rate"},
        {"ComboBoxContationWindow", "Contention Window"},
        {"ne_RTSThreshold", "RTS Threshold"},
        {"ne_MaxReTx", "Max.No.of \nRe-transmissions"},
        {"c_ack", "Ack delay"},
        {"ne_NoOfDwellsToReTX", "No. of Dwells to\nRe-transmit"},
        {"ne_maxMulticastRate", "Max. multicast rate"},
        {"c_IpStack", "IP Stack"},
        {"ne_DwellTime", "Dwell time"},
        {"c_PowerSave", "PowerSave \nsupport"},
        {"ne_BeaconInterval", "Beacon \ninterval"},
        {"c_voice", "Voice priority"},
        {"ne_Dtim", "DTIM period"},
        {"c_PowerSaveBitTest", "PM bit test"},
        {"c_ApRedundancySupport", "Redundancy\nSupport"},
        {"ne_WLANAssocAge", "Association\nAging Period"},
        {"c_amp", "External Amplifier"},
        {"c_domain", "Hopping standard"},
        {"c_power", "Power level"},
        {"ne_cs", "Carrier sense level"},
        {"ne_csd", "Carrier sense difference level"},
        {"ne_Noise", "Noise floor (dBm)"},
        {"c_multirate", "Multi-Rate support"},
        {"ne_MultiRatedw", "Multi-rate decision window size"},
        {"e_vtxWlanRTNetID", "Run-Time Wireless LAN Network Name"},
    };
    for (const Row& r : rows)
        QTest::newRow(r.control) << QString::fromLatin1(r.control)
                                 << QString::fromLatin1(r.caption);
}

void TestMainWindowView::captionOfControl() {
    QFETCH(QString, control);
    QFETCH(QString, caption);
    // Only widgets can be buddies, so the lookup is made as QWidget.
    auto* target = m_window->findChild<QWidget*>(control);
    QVERIFY(target);
    QStringList captions;
    // Every label in the whole window is scanned, not just the labels on the control's page. A
    // second label pointing at the same control makes the list longer, and the comparison fails.
    for (const QLabel* label : m_window->findChildren<QLabel*>()) {
        if (label->buddy() == target)
            captions << label->text();
    }
    // Comparing lists requires exactly one caption. A failure shows every caption found, or an
    // empty list when the control has no buddy label.
    QCOMPARE(captions, QStringList{caption});
}

void TestMainWindowView::comboItems_data() {
    QTest::addColumn<QStringList>("items");
    // Item lists are compared in full and in order, so inserting or reordering an item fails the
    // row.
    QTest::newRow("ComboBoxTrapEnable") << QStringList{"Enabled", "Disabled"};
    QTest::newRow("cb_EventLogTrap") << QStringList{"Disable", "Enable"};
    QTest::newRow("c_amp") << QStringList{"Off", "On"};
    QTest::newRow("ComboBoxAppltalk")
        << QStringList{"Ipx Only", "Ipx and AppleTalk", "No", "AppleTalk Only"};
    QTest::newRow("ComboBoxBridgeMode")
        << QStringList{"Reject Unknown", "Forward Unknown", "Intelligent"};
    QTest::newRow("ComboBoxIpFiltering") << QStringList{"Yes", "No"};
    QTest::newRow("ComboBoxLoadSharing") << QStringList{"On", "Off"};
    QTest::newRow("c_ApRedundancySupport") << QStringList{"On", "Off"};
    QTest::newRow("ComboBox_RelayUnicasr") << QStringList{"On", "Off"};
    QTest::newRow("ComboBox_RelayBroadcasr") << QStringList{"On", "Off"};
    QTest::newRow("c_PowerSave") << QStringList{"Disabled", "Enabled"};
    QTest::newRow("c_ack") << QStringList{"Enabled", "Disabled"};
    QTest::newRow("c_PowerSaveBitTest") << QStringList{"Disabled", "Enabled"};
    QTest::newRow("c_voice") << QStringList{"Disabled", "Enabled"};
    // item = 2 - value: value 2 "Off" is item 0
    QTest::newRow("UsePrefixEssId") << QStringList{"Off", "On"};
    QTest::newRow("c_IpStack") << QStringList{"Enabled", "Disabled"};
    QTest::newRow("UseDHCPComboBox") << QStringList{"Disabled", "DHCP Only", "Automatic"};
    QTest::newRow("ComboMaxBitRate") << QStringList{"1 Mbps", "2 Mbps", "3 Mbps"};
    QTest::newRow("ComboBoxMobLvl") << QStringList{"Stationary", "Portable", "Mobile"};
    QTest::newRow("c_PreAuthentication") << QStringList{"Disabled", "Enabled"};
    QTest::newRow("c_DefaultKeyID") << QStringList{"First", "Second", "Third", "Fourth"};
    QTest::newRow("ComboBoxContationWindow") << QStringList{"7", "15", "31", "63"};
    QTest::newRow("ComboTransmitDiversity")
        << QStringList{"Both Antennas", "Antenna No. 1", "Antenna No. 2"};
    QTest::newRow("c_power") << QStringList{"Low", "High"};
    QTest::newRow("ComboBoxHopSet") << QStringList{"1", "2", "3"};
    // rebuilt from the regulatory domain on every read
    QTest::newRow("ComboChannel") << QStringList{};
    QTest::newRow("c_multirate") << QStringList{"Disabled", "Enabled"};
    QTest::newRow("c_domain") << QStringList{"Ardonet",
                                             "USA (FCC)",
                                             "Canada",
                                             "Europe (ETSI)",
                                             "Spain",
                                             "France",
                                             "Europe double deviation",
                                             "The Netherlands",
                                             "Japan",
                                             "Korea",
                                             "Israel",
                                             "Australia",
                                             "Proprietary",
                                             "Singapore"};
}

void TestMainWindowView::comboItems() {
    QFETCH(QStringList, items);
    // As in the other data-driven tests, the tag is the combo's object name.
    auto* combo = m_window->findChild<QComboBox*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(combo);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, items);
    // Nothing is selected until a unit has been read.
    QCOMPARE(combo->currentIndex(), -1);
    // A combo box that is not editable accepts only its listed items, so no free text can reach a
    // combo's value.
    QVERIFY(!combo->isEditable());
}

void TestMainWindowView::numberRanges_data() {
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    // "any" is the largest int. An upper bound of any expects a validator with that exact top, and
    // e_vtxWlanRTNetID expects both bounds at the extremes.
    constexpr int any = std::numeric_limits<int>::max();
    QTest::newRow("ne_cs") << 0 << 10000;
    QTest::newRow("ne_csd") << 0 << 10000;
    QTest::newRow("ne_Noise") << -120 << -50;
    QTest::newRow("ne_Dtim") << 0 << any;
    QTest::newRow("ne_BeaconInterval") << 0 << any;
    // 1..29 and values above 180 are corrected when the edit is left, so they can be typed
    QTest::newRow("ne_WLANAssocAge") << 0 << any;
    QTest::newRow("ne_RoamingDecisionWindow") << 0 << 10000;
    QTest::newRow("ne_RoamingDecisionNumerator") << 0 << 10000;
    QTest::newRow("ne_RoamingLivinRssi") << 0 << 10000;
    QTest::newRow("ne_JoiningDecisionRssi") << 0 << 10000;
    QTest::newRow("ne_neighboringBeacons") << 0 << 10000;
    QTest::newRow("ne_NumberOfProbeResponses") << 0 << 10000;
    QTest::newRow("ne_NumberOfBeaconsForDisconnect") << 0 << 10000;
    QTest::newRow("ne_MaxNoOfScanning") << 0 << 10000;
    QTest::newRow("ne_maxMulticastRate") << 1 << 3;
    QTest::newRow("ne_RTSThreshold") << 0 << 1600;
    QTest::newRow("ne_MaxReTx") << 0 << any;
    QTest::newRow("ne_NoOfDwellsToReTX") << 0 << 9;
    QTest::newRow("ne_DwellTime") << 19 << 390;
    QTest::newRow("ne_MultiRatedw") << 0 << 10000;
    QTest::newRow("e_vtxWlanRTNetID") << -any << any;
}

void TestMainWindowView::numberRanges() {
    QFETCH(int, lowest);
    QFETCH(int, highest);
    auto* edit = m_window->findChild<QLineEdit*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(edit);
    // An edit without an integer validator, or with another kind of validator, fails here rather
    // than on the bounds.
    const auto* validator = qobject_cast<const QIntValidator*>(edit->validator());
    QVERIFY(validator);
    QCOMPARE(validator->bottom(), lowest);
    QCOMPARE(validator->top(), highest);
    // Empty until a unit is read; letters and group separators are refused.
    QVERIFY(edit->text().isEmpty());
    int pos = 0;
    // The same pos is handed to each validate call; only the verdict is checked.
    for (QString typed : {QStringLiteral("1x"), QStringLiteral("1,000")}) {
        QCOMPARE(validator->validate(typed, pos), QValidator::Invalid);
    }
    // Each bound is halved before adding, so the extremes cannot overflow. For example, -120/2 +
    // -50/2 = -85; 19/2 + 390/2 = 9 + 195 = 204; -any/2 + any/2 = 0; and 1/2 + 3/2 = 0 + 1 = 1,
    // the lowest bound.
    QString inRange = QString::number(lowest / 2 + highest / 2);
    QCOMPARE(validator->validate(inRange, pos), QValidator::Acceptable);
}

void TestMainWindowView::maxLength_data() {
    QTest::addColumn<int>("maxLength");
    QTest::newRow("EditLocation") << 28;
    QTest::newRow("EditESSID") << 32;
    QTest::newRow("EditPreferred") << 32;
    QTest::newRow("EditIp1") << 15;
    QTest::newRow("EditSub1") << 15;
    QTest::newRow("EditRouter1") << 15;
    QTest::newRow("EditCommunity") << 8;
}

void TestMainWindowView::maxLength() {
    QFETCH(int, maxLength);
    auto* edit = m_window->findChild<QLineEdit*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(edit);
    QCOMPARE(edit->maxLength(), maxLength);
}

void TestMainWindowView::gridShape_data() {
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<int>("fixedCols");
    QTest::addColumn<bool>("editable");
    // The columns are columns, rows, fixed rows, fixed columns and editable. GridSharedKeys is the
    // only grid listed with no fixed header row.
    QTest::newRow("StringGrid1") << 4 << 21 << 1 << 1 << false;
    QTest::newRow("StringGridNbrs") << 3 << 21 << 1 << 1 << false;
    QTest::newRow("StringGrid2") << 6 << 21 << 1 << 1 << false;
    QTest::newRow("TrapTable") << 3 << 4 << 1 << 1 << true;
    QTest::newRow("GridSharedKeys") << 6 << 4 << 0 << 1 << true;
}

void TestMainWindowView::gridShape() {
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, fixedRows);
    QFETCH(int, fixedCols);
    QFETCH(bool, editable);
    // The lookup is typed as StringAlignGrid, so a grid of another class fails as missing.
    auto* grid =
        m_window->findChild<StringAlignGrid*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(grid);
    QCOMPARE(grid->colCount(), cols);
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(grid->fixedRows(), fixedRows);
    QCOMPARE(grid->fixedCols(), fixedCols);
    QCOMPARE(grid->editable(), editable);
}

void TestMainWindowView::gridCells_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    struct Row {
        const char* grid;
        int col, row;
        const char* text;
    };
    // Cells are addressed column first. TrapTable's fixed column numbers its rows, and its value
    // cells start empty; every GridSharedKeys value cell shows "**".
    constexpr Row rows[] = {
        {"StringGrid1", 0, 0, "  #"},
        {"StringGrid1", 1, 0, "Mac-address"},
        {"StringGrid1", 2, 0, "RSSI"},
        {"StringGrid1", 3, 0, "Type"},
        {"StringGridNbrs", 0, 0, "  #"},
        {"StringGridNbrs", 2, 0, "RSSI"},
        {"StringGrid2", 0, 0, " #"},
        {"StringGrid2", 1, 0, "Mac-address"},
        {"StringGrid2", 2, 0, "1 MBPS"},
        {"StringGrid2", 4, 0, "3 MBPS"},
        {"StringGrid2", 5, 0, "Retry"},
        {"TrapTable", 0, 1, "1"},
        {"TrapTable", 0, 3, "3"},
        {"TrapTable", 1, 1, ""},
        {"TrapTable", 2, 3, ""},
        {"GridSharedKeys", 0, 0, "First"},
        {"GridSharedKeys", 0, 1, "Second"},
        {"GridSharedKeys", 0, 2, "Third"},
        {"GridSharedKeys", 0, 3, "Fourth"},
        {"GridSharedKeys", 1, 0, "**"},
        {"GridSharedKeys", 5, 3, "**"},
    };
    for (const Row& r : rows) {
        // The tag reads "grid[col,row]", for example "TrapTable[0,3]".
        QTest::addRow("%s[%d,%d]", r.grid, r.col, r.row)
            << QString::fromLatin1(r.grid) << r.col << r.row << QString::fromLatin1(r.text);
    }
}

void TestMainWindowView::gridCells() {
    QFETCH(QString, grid);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, text);
    auto* g = m_window->findChild<StringAlignGrid*>(grid);
    QVERIFY(g);
    QCOMPARE(g->cell(col, row), text);
}

void TestMainWindowView::gridColumnFitsSample_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("sample");
    QTest::newRow("unit address") << "AliGrid" << 0 << "255.255.255.255";
    QTest::newRow("unit type") << "AliGrid" << 1 << "(ST-4)";
    QTest::newRow("station MAC") << "StringGrid1" << 1 << "00-00-00-00-00-00";
    QTest::newRow("station type") << "StringGrid1" << 3 << "New TamlinNET";
    QTest::newRow("neighbour MAC") << "StringGridNbrs" << 1 << "00-00-00-00-00-00";
    QTest::newRow("rate MAC") << "StringGrid2" << 1 << "00-00-00-00-00-00";
    QTest::newRow("trap destination") << "TrapTable" << 1 << "255.255.255.255";
    QTest::newRow("key name") << "GridSharedKeys" << 0 << "Fourth";
}

void TestMainWindowView::gridColumnFitsSample() {
    QFETCH(QString, grid);
    QFETCH(int, col);
    QFETCH(QString, sample);
    // All grids are looked up as QTableView, but only AliGrid is a UnitGrid and receives the
    // sample model; the other grids are measured as they are built.
    auto* g = m_window->findChild<QTableView*>(grid);
    QVERIFY(g);
    // The unit grid fits its columns to the model it shows: four columns with titles.
    QStandardItemModel units(0, 4);
    units.setHorizontalHeaderLabels({"IP address", "Type", "Location", "SM"});
    // The model is local to this function, so it lasts only while the width is measured.
    if (auto* unitGrid = qobject_cast<UnitGrid*>(g))
        unitGrid->setModel(&units);
    // The column must be strictly wider than the sample text in the grid's own font. A failure
    // prints the actual width.
    QVERIFY2(g->columnWidth(col) > QFontMetrics(g->font()).horizontalAdvance(sample),
             qPrintable(QString::number(g->columnWidth(col))));
}

void TestMainWindowView::tabs_data() {
    QTest::addColumn<QString>("tabWidget");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    struct Row {
        const char* tabs;
        int index;
        const char *page, *title;
    };
    // Indexes fix the tab order, and titles are compared exactly as the tabs show them, for
    // example "SNMP Parametes".
    constexpr Row rows[] = {
        {"PageControl1", 0, "TabSheet6", "Station Status"},
        {"PageControl1", 1, "TabSheet5", "IP Parameters"},
        {"PageControl1", 2, "TabSheet9", "SNMP Parametes"},
        {"PageControl1", 3, "TabSheet1", "WLAN Parameters"},
        {"PageControl1", 4, "TabSheet8", "Station Control"},
        {"PageControl1", 5, "TabSheet11", "Bridging"},
        {"PageControl1", 6, "TabSheet3", "Security"},
        {"PageControl1", 7, "TabSheet4", "Counters"},
        {"PageControl1", 8, "p_Advanced", "Advanced"},
        {"PageControl1", 9, "TabSheet7", "Trap Monitor"},
        {"PageControlCounters", 0, "TabSheet14", "Traffic"},
        {"PageControlCounters", 1, "TabSheet16", "Rate"},
        {"PageControlAdvanced", 0, "Tab_roaming", "Roaming"},
        {"PageControlAdvanced", 1, "tab_Performance", "Performance"},
        {"PageControlAdvanced", 2, "TabSheet13", "Radio"},
        {"PageControlAdvanced", 3, "TabSheet2", "Rate"},
        {"PageControlAdvanced", 4, "TabSheetAccess", "Access"},
    };
    for (const Row& r : rows) {
        // The tag is the page name, which is unique across both nested tab widgets.
        QTest::newRow(r.page) << QString::fromLatin1(r.tabs) << r.index
                              << QString::fromLatin1(r.page) << QString::fromLatin1(r.title);
    }
}

void TestMainWindowView::tabs() {
    QFETCH(QString, tabWidget);
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(QString, title);
    auto* tabs = m_window->findChild<QTabWidget*>(tabWidget);
    QVERIFY(tabs);
    QVERIFY(index < tabs->count());
    // The page at each index is identified by object name, so a reordered tab fails both on its
    // page name and on its title.
    QCOMPARE(tabs->widget(index)->objectName(), page);
    QCOMPARE(tabs->tabText(index), title);
}

void TestMainWindowView::hiddenAtStart_data() {
    QTest::addColumn<bool>("hidden");
    QTest::newRow("lbCounter9") << true;           // a value for the retransmission share only
    QTest::newRow("StringGrid1") << true;          // station layout until a unit is read
    QTest::newRow("StringGridNbrs") << false;
    QTest::newRow("EditIntelligentPeriod") << true;
    QTest::newRow("AliGrid") << false;
}

void TestMainWindowView::hiddenAtStart() {
    QFETCH(bool, hidden);
    auto* w = m_window->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w);
    // isHidden reads the explicit hide flag, which is meaningful before the window is ever shown.
    // isVisible would be false for every control until then.
    QCOMPARE(w->isHidden(), hidden);
}

void TestMainWindowView::iconsLoaded_data() {
    QTest::addColumn<QString>("button");
    for (const char* name :
         {"b_OpenSite", "b_NewSite", "b_AddUnit", "b_addAll", "b_DelUnit", "b_DelAll", "b_DelSite",
          "b_CloseSite", "b_Locate", "b_GetIPs", "b_SetIP", "sb_seedstatistic", "rx_sendIP",
          "b_access", "b_CommunityChange"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void TestMainWindowView::iconsLoaded() {
    QFETCH(QString, button);
    auto* b = m_window->findChild<QToolButton*>(button);
    QVERIFY(b);
    // The icon comes from the library's resources, so it must not be an empty icon.
    QVERIFY(!b->icon().pixmap(QSize(16, 16)).isNull());
}

void TestMainWindowView::checkPage(QWidget* page, const QString& where) {
    for (const QLayout* layout : page->findChildren<QLayout*>()) {
        // Layouts of hidden widgets, such as other tab pages and hidden panels, are skipped; they
        // have not been laid out at the current size.
        if (!layout->parentWidget() || !layout->parentWidget()->isVisible())
            continue;
        QList<QLayoutItem*> items;
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            // Nested layouts are kept whatever they hold. Widgets are kept only while visible, so
            // hidden controls neither clip nor overlap.
            if ((item->widget() && item->widget()->isVisible()) || item->layout())
                items << item;
        }
        // Item geometries are in the parent widget's coordinates, so the parent's own rect, with
        // its origin at 0,0, is the area they must stay inside.
        const QRect inside = layout->parentWidget()->rect();
        // Each pair is compared once (j starts after i). The clip check covers widgets only, not
        // nested layouts.
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QRect a = items[i]->geometry();
            if (const QWidget* w = items[i]->widget())
                QVERIFY2(inside.contains(w->geometry()),
                         qPrintable(where + ": clipped " + describe(w)));
            for (qsizetype j = i + 1; j < items.size(); ++j) {
                const QRect b = items[j]->geometry();
                // Empty geometries, such as a nested layout with nothing visible in it, are left
                // out of the overlap check.
                if (a.isEmpty() || b.isEmpty())
                    continue;
                const QString names =
                    (items[i]->widget() ? describe(items[i]->widget()) : QStringLiteral("layout")) +
                    " / " +
                    (items[j]->widget() ? describe(items[j]->widget()) : QStringLiteral("layout"));
                QVERIFY2(!a.intersects(b), qPrintable(where + ": overlap " + names));
            }
        }
    }
}

void TestMainWindowView::visitTabs(QTabWidget* tabs,
                                   const std::function<void(QWidget*, const QString&)>& atPage,
                                   const QString& where) {
    for (int i = 0; i < tabs->count(); ++i) {
        // Selecting the page and then processing events lets the page lay itself out before atPage
        // reads any geometry.
        tabs->setCurrentIndex(i);
        QWidget* page = tabs->widget(i);
        // The path grows with each level, for example "PageControl1/p_Advanced/Tab_roaming", and
        // names the page in failure messages.
        const QString here = where + QLatin1Char('/') + page->objectName();
        QCoreApplication::processEvents();
        atPage(page, here);
        // findChildren is recursive, so every tab widget anywhere below the page is visited with
        // the page's path as its prefix.
        for (QTabWidget* inner : page->findChildren<QTabWidget*>())
            visitTabs(inner, atPage, here);
    }
    // Each tab widget is left on its first page once all its pages have been visited.
    tabs->setCurrentIndex(0);
}

void TestMainWindowView::fitsWithoutOverlap() {
    // The window is shown at this size, and every page is then checked at this size.
    const QSize modest(1024, 700);
    m_window->resize(modest);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The window can be as small as this: its layouts need no more room.
    QCOMPARE(m_window->size(), modest);
    // The central widget is checked first with the pages that are current at start, then every
    // page of PageControl1 and of its nested tab widgets.
    checkPage(m_window->centralWidget(), QStringLiteral("window"));
    visitTabs(
        m_ui.PageControl1, [this](QWidget* page, const QString& where) { checkPage(page, where); },
        QStringLiteral("PageControl1"));
    // Hiding the window again leaves it as the other tests expect to find it.
    m_window->hide();
}

void TestMainWindowView::bringToFront(QWidget* control) {
    // A tab page's parent is the tab widget's internal stack, whose parent is the QTabWidget.
    // Checking the grandparent therefore finds each enclosing tab widget, and every ancestor page
    // is selected, from the innermost outward.
    for (QWidget* w = control; w && w != m_window.get(); w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(
                w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(w);
    }
    // Processing events lets the newly current pages lay out before positions are read.
    QCoreApplication::processEvents();
}

void TestMainWindowView::fieldsLineUp_data() {
    // Fields of forms stacked in one group (in panels that are hidden as units) line up.
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("contention window / Panel3") << "ComboBoxContationWindow"
                                                << "ne_RTSThreshold";
    QTest::newRow("Panel3 / p_PerformanceNBN") << "c_ack"
                                               << "ne_NoOfDwellsToReTX";
    QTest::newRow("amplifier / p_RadioTech") << "c_amp"
                                             << "c_domain";
}

void TestMainWindowView::fieldsLineUp() {
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    // Each row resizes and shows the window again, because the previous row hid it.
    m_window->resize(1024, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* a = m_window->findChild<QWidget*>(upper);
    auto* b = m_window->findChild<QWidget*>(lower);
    QVERIFY(a && b);
    bringToFront(a);
    // Only the upper control's pages are brought to front. The lower control must already be
    // visible, so both fields must be on the same page.
    QVERIFY(a->isVisible() && b->isVisible());
    // Both origins are mapped into window coordinates, so the left edges must match exactly even
    // though the fields sit in different panels.
    QCOMPARE(a->mapTo(m_window.get(), QPoint()).x(), b->mapTo(m_window.get(), QPoint()).x());
    m_window->hide();
}

void TestMainWindowView::screenshots() {
    const QString folder = qEnvironmentVariable("VTX_VIEW_SHOTS");
    // Without the variable the test is skipped rather than failed, so normal runs write no files.
    if (folder.isEmpty())
        QSKIP("set VTX_VIEW_SHOTS to a folder to save pictures of the window");
    QVERIFY(QDir().mkpath(folder));

    // A few unit rows in the monitoring colours, to judge how the unit grid reads.
    auto* grid = m_window->findChild<UnitGrid*>(QStringLiteral("AliGrid"));
    QStandardItemModel rows(0, 4);
    rows.setHorizontalHeaderLabels({"IP address", "Type", "Location", "SM"});
    // Every cell of a row gets the row's foreground colour, so each colour shows across all four
    // columns.
    const struct {
        const char *address, *type, *location, *mark;
        QColor colour;
    } units[] = {{"10.0.0.5", "(AP)", "Hall", "+", QColor(0, 255, 0)},
                 {"10.0.0.7", "(ST-1)", "Store", "", QColor(255, 255, 0)},
                 {"10.0.0.12", "(ST-4)", "Roof", "+", QColor(255, 0, 0)}};
    for (const auto& u : units) {
        QList<QStandardItem*> cells;
        for (const char* text : {u.address, u.type, u.location, u.mark}) {
            // appendRow hands the items to the model, which deletes them with itself at the end of
            // this function.
            cells << new QStandardItem(QString::fromLatin1(text));
            cells.last()->setForeground(u.colour);
        }
        rows.appendRow(cells);
    }
    // The local model stays set on the grid for as long as the pictures are taken below.
    grid->setModel(&rows);

    m_window->resize(1024, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    visitTabs(
        m_ui.PageControl1,
        [this, &folder](QWidget*, const QString& where) {
            // The short wait lets the newly selected page paint before it is grabbed.
            QTest::qWait(50);
            QString file = where;
            // The slashes of the path become underscores, so "main/p_Advanced/Tab_roaming" is
            // saved as "main_p_Advanced_Tab_roaming.png".
            file.replace(QLatin1Char('/'), QLatin1Char('_'));
            QVERIFY(
                m_window->grab().save(folder + QLatin1Char('/') + file + QStringLiteral(".png")));
        },
        QStringLiteral("main"));
    m_window->hide();
}

// QTEST_MAIN creates the application object and runs the private slots in the order they are
// declared.
QTEST_MAIN(TestMainWindowView)
#include "tst_mainwindow_view.moc"
