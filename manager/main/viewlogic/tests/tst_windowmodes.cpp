// The two window modes on the real view: what entering each mode shows, enables and calls, the
// swap of the unit views, the technician switch, and the unit list of multiple configuration.

#include "manager/main/mainstate.h"
#include "manager/session/recordingservices.h"
#include "manager/main/unitlist/unitlistlines.h"
#include "manager/main/viewlogic/changetracker.h"
#include "manager/main/viewlogic/tests/mainwindowfixture.h"
#include "manager/main/viewlogic/viewlayouts.h"
#include "manager/main/viewlogic/windowmodes.h"

#include <QStatusBar>
#include "manager/views/widgets/ledgauge.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>

namespace {

// The steps of other concerns, recorded in the order they ran.
struct Services final : RecordingServices {
    // The fixture sets this hook in its constructor. It must be set before any setEditable call,
    // because calling an empty std::function throws.
    std::function<void(bool)> onSetEditable;

    void setEditable(bool on) override {
        // The base records the step first (stepsInOrder expects "setEditable 1"), then the hook
        // applies it to the controls.
        RecordingServices::setEditable(on);
        onSetEditable(on);
    }
};

// Members are built in declaration order: state refers into main, lines needs units and state, and
// modes needs layouts, tracker and services. Moving one of them below its user would hand over an
// unbuilt object.
struct Fixture : MainWindowFixture {
    MainState main;
    WindowState& state = main.window;
    UnitListModel units;
    UnitListLines lines{units, state};
    Services services;

    ViewLayouts layouts{view};
    ChangeTracker tracker{view, main};
    WindowModes modes{view, state, main.unit, layouts, tracker, services};

    Fixture() {
        // The host list shows the UnitListLines model, so hostLines reads the same lines the list
        // displays.
        get<QListView>("lbHosts")->setModel(&lines);
        // Installer level, so unit configuration applies the installer layout that
        // unitConfigurationView expects.
        main.unit.setAccessLevel(mib::AccessLevel::Installer);
        // As the parameter view does: the address edit is one of the editable controls.
        services.onSetEditable = [this](bool on) {
            // Multiple configuration calls setEditable(true), yet multipleConfigurationView
            // expects EditIp1 and ButtonExport disabled, so the mode must switch them off after
            // this hook has run.
            view.ip.EditIp1->setEnabled(on);
            view.stationControl.ButtonExport->setEnabled(on);
        };
        // Discovery records its start among the other steps.
        QObject::connect(&modes, &WindowModes::localDiscoveryAsked,
                         [this] { services.record(QStringLiteral("runLocalDiscovery")); });
    }

    // The UnitViews stack holds the unit grid (AliGrid) and the host list (lbHosts); the current
    // page is the one in front.
    QWidget* unitViewInFront() const { return get<QStackedWidget>("UnitViews")->currentWidget(); }

    // Lists "address|type|location" units.
    void listUnits(const QStringList& listed) {
        for (const QString& unit : listed) {
            const QStringList cells = unit.split(QLatin1Char('|'));
            units.AddOrRefreshUnit(cells.value(0), cells.value(1), cells.value(2),
                                   MonitorState::Monitored, false);
        }
    }

    QStringList hostLines() const {
        QStringList texts;
        for (int i = 0; i < lines.rowCount(); ++i)
            texts << lines.lineText(i);
        return texts;
    }
};

QString hostLine(const char* address, const char* type, const char* location) {
    return QString::fromLatin1(address).leftJustified(15) + u'\t' +
           QString::fromLatin1(type).leftJustified(8) + u'\t' +
           QString::fromLatin1(location).leftJustified(15);
}

} // namespace

class TestWindowModes : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void swapUnitViewsAndBack();
    void listInFrontStaysInFront();
    void multipleConfigurationView();
    void unitConfigurationView();
    void stepsInOrder_data();
    void stepsInOrder();
    void technicianSwitch_data();
    void technicianSwitch();
    void multipleConfigurationList_data();
    void multipleConfigurationList();
    void modeMenuItems();
};

void TestWindowModes::cleanup() {
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// showActive is needed for the focus check after returning to unit configuration.
void TestWindowModes::swapUnitViewsAndBack() {
    Fixture f;
    QVERIFY(f.showActive());
    QCOMPARE(f.unitViewInFront(), f.get("AliGrid"));

    QVERIFY(!f.get("lbHostsHeader")->isVisible());
    f.modes.CellClick();
    QCOMPARE(f.unitViewInFront(), f.get("lbHosts"));
    QVERIFY(!f.state.unitGridInFront());
    QVERIFY(f.modes.unitViewsSwapped());
    // The list keeps its column titles, and the status bar says what to do.
    QVERIFY(f.get("lbHostsHeader")->isVisible());
    QVERIFY(f.window.statusBar()->currentMessage().contains(u"select units in the list"));

    // Local discovery in multiple configuration enters the mode again: nothing to swap then.
    f.modes.CellClick();
    QCOMPARE(f.unitViewInFront(), f.get("lbHosts"));
    QVERIFY(!f.state.unitGridInFront());

    // Leaving the mode swaps back, gives the grid focus, hides the list header and clears the
    // status message.
    f.modes.NormalClick();
    QCOMPARE(f.unitViewInFront(), f.get("AliGrid"));
    QVERIFY(f.state.unitGridInFront());
    QVERIFY(!f.modes.unitViewsSwapped());
    QVERIFY(f.get("AliGrid")->hasFocus());
    QVERIFY(!f.get("lbHostsHeader")->isVisible());
    QVERIFY(f.window.statusBar()->currentMessage().isEmpty());

    // A second NormalClick in unit configuration changes nothing: the grid stays in front.
    f.modes.NormalClick();
    QCOMPARE(f.unitViewInFront(), f.get("AliGrid"));
    QVERIFY(f.state.unitGridInFront());
}

// Here the list is brought to front by hand before the mode is entered, so the mode has nothing to
// swap.
void TestWindowModes::listInFrontStaysInFront() {
    Fixture f;
    QVERIFY(f.showActive());
    f.modes.swapUnitViews();
    QCOMPARE(f.unitViewInFront(), f.get("lbHosts"));
    QVERIFY(!f.state.unitGridInFront());

    f.modes.CellClick();
    f.modes.NormalClick();

    // Multiple configuration found the list in front, so returning does not swap.
    QCOMPARE(f.unitViewInFront(), f.get("lbHosts"));
    QVERIFY(!f.state.unitGridInFront());
    QVERIFY(f.get("lbHosts")->hasFocus());
}

// The controls are filled as if a unit had been read at user level, so that entering the mode can
// be seen to clear them: combos to -1, the gauge to 0, the change marks emptied and the unit part
// of the title dropped.
void TestWindowModes::multipleConfigurationView() {
    Fixture f;
    f.main.unit.setAccessLevel(mib::AccessLevel::User);
    f.window.show();
    f.get<QLineEdit>("e_PrivacyOptionImplemented")->setText(QStringLiteral("Enabled"));
    f.get<QComboBox>("c_DefaultKeyID")->setCurrentIndex(2);
    f.get<QComboBox>("c_PreAuthentication")->setCurrentIndex(1);
    f.get<LedGauge>("MMLEDGaugeRSSI")->setValue(70);
    f.get<QLabel>("LabelRSSIText")->setText(QStringLiteral("-70 dBm"));
    f.tracker.markChanged(f.get("EditLocation"));
    f.window.setWindowTitle(QStringLiteral("TamlinCONFIG Veyra , Unit: 10.0.0.4"));

    f.modes.CellClick();

    QVERIFY(f.state.multipleConfiguration());
    QVERIFY(f.tracker.markedControls().isEmpty());
    QCOMPARE(f.window.windowTitle(), QStringLiteral("TamlinCONFIG Veyra "));
    QCOMPARE(f.get<QComboBox>("c_DefaultKeyID")->currentIndex(), -1);
    QCOMPARE(f.get<QComboBox>("c_PreAuthentication")->currentIndex(), -1);
    QCOMPARE(f.get<LedGauge>("MMLEDGaugeRSSI")->value(), 0);
    // The site and unit list buttons are disabled, TabSheet4 and TabSheet7 are hidden, and the
    // per-unit tables are hidden, while the configuration buttons and security controls stay
    // enabled.
    f.checkAll({"Cell checked",
                "Normal unchecked",
                "EditIp1 disabled",
                "ButtonExport disabled",
                "TabSheet4 tab-hidden",
                "TabSheet7 tab-hidden",
                "TabSheet11 tab-shown",
                "ButtonPartialDef shown",
                "ButtonPartialDef enabled",
                "ButtonDefault enabled",
                "ButtonReset enabled",
                "ButtonRun enabled",
                "GroupBoxCode shown",
                "ComboBoxHopSet enabled",
                "ComboChannel enabled",
                "EditCommunity enabled",
                "b_CommunityChange checked",
                "b_CommunityChange disabled",
                "b_hide disabled",
                "b_refresh disabled",
                "Panel4 enabled",
                "Panel5 enabled",
                "b_OpenSite disabled",
                "b_CloseSite disabled",
                "b_NewSite disabled",
                "b_AddUnit disabled",
                "b_addAll disabled",
                "b_DelUnit disabled",
                "b_DelAll disabled",
                "b_DelSite disabled",
                "b_Locate disabled",
                "b_SetIP disabled",
                "sb_seedstatistic disabled",
                "SpB_1 disabled",
                "SpB_6 disabled",
                "Label23 disabled",
                "Exportunitparameters1 disabled",
                "StaticTextAccess text=N/A",
                "TabSheet14 disabled",
                "StringGrid1 hidden",
                "StringGridNbrs hidden",
                "l_Table hidden",
                "gbo_wep enabled",
                "c_DefaultKeyID enabled",
                "GridSharedKeys enabled",
                "gr_AuthenticationType enabled",
                "c_PreAuthentication enabled",
                "e_PrivacyOptionImplemented text=",
                "LabelRSSIText text=RSSI"});
}

// Entering and then leaving the mode re-enables everything multiple configuration disabled and
// restores the unit tabs, plus the installer layout from the fixture's access level.
void TestWindowModes::unitConfigurationView() {
    Fixture f;
    f.window.show();
    f.modes.CellClick();

    f.modes.NormalClick();

    QVERIFY(f.state.unitConfiguration());
    f.checkAll({"Normal checked", "Cell unchecked", "TabSheet4 tab-shown", "TabSheet7 tab-shown",
                "TabSheet3 tab-shown", "Panel4 enabled", "Panel5 enabled", "b_OpenSite enabled",
                "b_CloseSite enabled", "b_NewSite enabled", "b_AddUnit enabled", "b_addAll enabled",
                "b_DelUnit enabled", "b_DelAll enabled", "b_DelSite enabled", "b_Locate enabled",
                "b_SetIP enabled", "sb_seedstatistic enabled", "SpB_1 enabled", "SpB_6 enabled",
                "Label23 enabled", "Exportunitparameters1 enabled", "StaticTextAccess text=N/A",
                "EditCommunity enabled", "b_CommunityChange unchecked", "b_CommunityChange enabled",
                "b_hide enabled", "TabSheet14 enabled", "StringGridNbrs shown",
                "StringGrid1 hidden", "l_Table shown",
                // the installer layout
                "ne_RTSThreshold hidden", "Tab_roaming tab-hidden", "c_ack shown"});
}

// Entering stops the counters, closes the graphs, drops the grid sort, clears the view and makes
// it editable. Leaving restores sort column 0 and then asks for local discovery.
void TestWindowModes::stepsInOrder_data() {
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("multiple configuration")
        << true
        << QStringList{"stopCountersTimer", "closeCounterGraphs", "setUnitGridSortColumn none",
                       "clearView", "setEditable 1"};
    QTest::newRow("unit configuration")
        << false << QStringList{"setUnitGridSortColumn 0", "runLocalDiscovery"};
}

// A fresh fixture per row means the step list holds only the mode's own steps, and the comparison
// checks both their order and that nothing else ran.
void TestWindowModes::stepsInOrder() {
    QFETCH(bool, multiple);
    QFETCH(QStringList, steps);
    Fixture f;

    if (multiple)
        f.modes.CellClick();
    else
        f.modes.NormalClick();

    QCOMPARE(f.services.steps, steps);
}

// With the switch set, entering shows the technician pages together with the access point parts
// (g_ap, neighboring beacons) and the station roaming edits, and takes the unit for a station.
// Without it, the installer layout stays and the unit stays an access point.
void TestWindowModes::technicianSwitch_data() {
    QTest::addColumn<bool>("technician");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("station"); // the unit is taken for a station

    QTest::newRow("set") << true
                         << QStringList{"p_Advanced tab-shown",
                                        "Tab_roaming tab-shown",
                                        "tab_Performance tab-shown",
                                        "TabSheet13 tab-shown",
                                        "TabSheet2 tab-shown",
                                        "g_ap shown",
                                        "p_PerformanceNBN shown",
                                        "p_RadioTech shown",
                                        "ne_RTSThreshold shown",
                                        "ne_neighboringBeacons shown",
                                        "ne_MaxNoOfScanning shown",
                                        "ne_RoamingDecisionWindow shown",
                                        "ne_RoamingDecisionNumerator shown",
                                        "ne_RoamingLivinRssi shown",
                                        "ne_JoiningDecisionRssi shown",
                                        "ne_NumberOfBeaconsForDisconnect shown",
                                        "ne_NumberOfProbeResponses shown"}
                         << true;
    QTest::newRow("not set") << false
                             << QStringList{"p_Advanced tab-hidden", "ne_RTSThreshold hidden",
                                            "Tab_roaming tab-hidden", "c_ack shown"}
                             << false;
}

// The last unit was an access point at installer level, with p_PerformanceNBN and g_ap hidden, so
// every "shown" entry proves that CellClick itself showed it.
void TestWindowModes::technicianSwitch() {
    QFETCH(bool, technician);
    QFETCH(QStringList, expected);
    QFETCH(bool, station);
    Fixture f;
    f.state.setTechnicianSwitch(technician);
    f.main.unit.setKind(mib::UnitKind::AccessPoint);
    // The last unit shown was an access point of an old firmware, read by an installer.
    f.layouts.applyUnitKindLayout(true);
    f.layouts.applyInstallerLayout();
    f.get("p_PerformanceNBN")->hide();
    f.get("g_ap")->hide();

    f.modes.CellClick();

    f.checkAll(expected);
    QCOMPARE(f.main.unit.isAccessPoint(), !station);
}

void TestWindowModes::multipleConfigurationList_data() {
    QTest::addColumn<QStringList>("units"); // the unit list: "address|type|location"
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("line layout") << QStringList{"10.0.0.1|(AP)|Roof",
                                                "10.0.0.2|(ST-1)|A location longer than 15"}
                                 << QStringList{
                                        "10.0.0.1       \t(AP)    \tRoof           ",
                                        "10.0.0.2       \t(ST-1)  \tA location longer than 15"};
    QTest::newRow("numeric order")
        << QStringList{"10.0.0.10|(AP)|", "10.0.0.9|(AP)|"}
        << QStringList{hostLine("10.0.0.9", "(AP)", ""), hostLine("10.0.0.10", "(AP)", "")};
    QTest::newRow("access points first")
        << QStringList{"10.0.0.1|(ST-1)|a", "10.0.0.200|(AP)|b", "10.0.0.2|(WB)|c",
                       "9.0.0.1|(ST-4)|d", "10.0.0.100|(AP)|e"}
        << QStringList{hostLine("10.0.0.100", "(AP)", "e"), hostLine("10.0.0.200", "(AP)", "b"),
                       hostLine("9.0.0.1", "(ST-4)", "d"), hostLine("10.0.0.1", "(ST-1)", "a"),
                       hostLine("10.0.0.2", "(WB)", "c")};
    QTest::newRow("first byte highest")
        << QStringList{"10.0.1.0|(ST-1)|", "10.0.0.255|(ST-1)|", "9.255.255.255|(ST-1)|"}
        << QStringList{hostLine("9.255.255.255", "(ST-1)", ""),
                       hostLine("10.0.0.255", "(ST-1)", ""), hostLine("10.0.1.0", "(ST-1)", "")};
    QTest::newRow("no units") << QStringList{} << QStringList{};
}

// Every line is selected before entering, to show that the mode clears the selection.
void TestWindowModes::multipleConfigurationList() {
    QFETCH(QStringList, units);
    QFETCH(QStringList, lines);
    Fixture f;
    f.listUnits(units);
    QListView* hosts = f.get<QListView>("lbHosts");
    hosts->selectAll();

    f.modes.CellClick();

    QCOMPARE(f.hostLines(), lines);
    // The list starts with no line selected.
    QVERIFY(!hosts->selectionModel()->hasSelection());
}

// The Cell and Normal menu actions switch modes the same way as CellClick and NormalClick, and
// swap the unit views with them.
void TestWindowModes::modeMenuItems() {
    Fixture f;

    f.get<QAction>("Cell")->trigger();
    QVERIFY(f.state.multipleConfiguration());
    QCOMPARE(f.unitViewInFront(), f.get("lbHosts"));

    f.get<QAction>("Normal")->trigger();
    QVERIFY(f.state.unitConfiguration());
    QCOMPARE(f.unitViewInFront(), f.get("AliGrid"));
}

QTEST_MAIN(TestWindowModes)
#include "tst_windowmodes.moc"
