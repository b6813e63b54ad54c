/*
 * Switches the main window between unit configuration and multiple configuration by showing,
 * hiding, enabling and disabling groups of widgets, tab pages and controls that the constructor
 * gathers once from the view. NormalClick and CellClick each set the checks of the two mode
 * actions, record the mode in WindowState, leave layout choices to ViewLayouts and pass counter,
 * grid and view steps to WindowServices. Which unit view is in front (the grid or lbHosts) is kept
 * in WindowState. CellClick brings lbHosts to front when the grid was in front and notes this in
 * m_swappedForMultiple, and NormalClick undoes that swap only when the flag is set.
 */
#include "manager/main/viewlogic/windowmodes.h"

#include "manager/views/mainview.h"
#include "manager/session/unitsession.h"
#include "manager/session/windowservices.h"
#include "manager/main/viewlogic/changetracker.h"
#include "manager/main/viewlogic/idleview.h"
#include "manager/main/viewlogic/inputrules.h"
#include "manager/main/viewlogic/viewlayouts.h"
#include "manager/mib/mibvalues.h"
#include "manager/views/widgets/stringaligngrid.h"
#include "manager/views/widgets/unitgrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QStackedWidget>
#include <QStatusBar>

namespace {

// Shown in the status bar by CellClick; NormalClick clears the status bar message again.
const char kMultipleConfigurationHint[] =
    "Multiple configuration: select units in the list (Ctrl or Shift for several), set the "
    "parameters to change, then press Apply";

} // namespace

using viewgroups::setEnabled;
using viewgroups::setTabsVisible;
using viewgroups::setVisible;

// m_window and m_mainWindow are two views of the same view.window, one used for the title and one
// for the status bar; the lists built below are only read later, by the two mode methods.
WindowModes::WindowModes(const MainView& view, WindowState& state, UnitSession& unit,
                         const ViewLayouts& layouts, ChangeTracker& tracker,
                         WindowServices& services, QObject* parent)
    : QObject(parent), m_state(state), m_unit(unit),
      m_layouts(layouts), m_tracker(tracker), m_services(services), m_window(view.window),
      m_mainWindow(view.window),
      m_counters(view.counters),
      m_normal(view.main.Normal), m_cell(view.main.Cell),
      m_exportUnitParameters(view.main.Exportunitparameters1), m_pages(view.main.PageControl1),
      m_accessText(view.units.StaticTextAccess), m_communityChange(view.units.b_CommunityChange),
      m_unitViews(view.units.UnitViews), m_unitGrid(view.units.AliGrid),
      m_hosts(view.units.lbHosts), m_hostsHeader(view.units.lbHostsHeader),
      m_sharedKeys(view.security.GridSharedKeys),
      m_privacy(view.security.e_PrivacyOptionImplemented), m_unselectedCombos{
                                                               view.security.c_DefaultKeyID,
                                                               view.security.c_PreAuthentication} {
    const Ui::TMainSnmpManagerForm& main = view.main;
    const Ui::UnitsPanel& units = view.units;
    const Ui::AdvancedPage& adv = view.advanced;
    const Ui::StationControlPage& control = view.stationControl;
    QTabWidget* pages = main.PageControl1;
    QTabWidget* advancedTabs = adv.PageControlAdvanced;

    // Each Tabs entry pairs a tab widget with one of its pages. p_Advanced is both m_advancedTab
    // and the first entry of m_technicianPages, so CellClick shows it with the technician switch
    // and hides it without.
    m_trapMonitorTab = {{pages, main.TabSheet7}};
    m_countersTab = {{pages, main.TabSheet4}};
    m_securityTab = {{pages, main.TabSheet3}};
    m_bridgingTab = {{pages, main.TabSheet11}};
    m_advancedTab = {{pages, main.p_Advanced}};
    m_technicianPages = {{pages, main.p_Advanced},
                         {advancedTabs, adv.TabSheet2},
                         {advancedTabs, adv.TabSheet13},
                         {advancedTabs, adv.Tab_roaming},
                         {advancedTabs, adv.tab_Performance}};

    m_panels = {main.Panel4, units.Panel5};
    m_siteAndSeedButtons = {
        main.b_OpenSite,       main.b_CloseSite, main.b_NewSite, main.b_AddUnit, main.b_addAll,
        main.b_DelUnit,        main.b_DelAll,    main.b_DelSite, main.b_Locate,  main.b_SetIP,
        main.sb_seedstatistic, units.SpB_1,      units.SpB_2,    units.SpB_3,    units.SpB_4,
        units.SpB_5,           units.SpB_6,      main.Label23};
    m_communityEdit = {units.EditCommunity};
    m_communityControls = {units.EditCommunity, units.b_CommunityChange, main.b_hide};
    m_trafficPage = {view.counters.TabSheet14};
    m_hideAndRefresh = {main.b_hide, main.b_refresh};
    m_stationGrid = {view.stationStatus.StringGridNbrs};
    m_accessPointGrid = {view.stationStatus.StringGrid1};
    m_tableCaption = {view.stationStatus.l_Table};
    // The three groups are joined so that CellClick can hide all three at once, while NormalClick
    // sets them one by one: station grid and caption shown, access point grid hidden.
    m_unitGrids = m_accessPointGrid + m_stationGrid + m_tableCaption;

    // One set of parameters for access points and stations alike.
    const viewgroups::CaptionLabels captions(view.window);
    m_accessPointGroup = {adv.g_ap};
    // The neighbouring-beacons edit joins the performance page together with its caption label, so
    // both are shown together.
    m_technicianExtras =
        Controls{adv.p_PerformanceNBN} + captions.withCaptions({adv.ne_neighboringBeacons});

    m_hoppingCombos = {view.wlan.ComboBoxHopSet, view.wlan.ComboChannel};
    // Every unit keeps its own address.
    m_ownAddressControls = {view.ip.EditIp1, control.ButtonExport};
    m_shownCommandControls = {control.ButtonPartialDef, control.GroupBoxCode};
    m_commandControls = {control.ButtonPartialDef, control.ButtonDefault, control.ButtonReset,
                         control.ButtonRun};
    m_securityControls = {view.security.c_DefaultKeyID, view.security.GridSharedKeys,
                          view.security.c_PreAuthentication};
    m_multipleSecurityControls = {view.security.gbo_wep, view.security.c_DefaultKeyID,
                                  view.security.GridSharedKeys,
                                  view.security.gr_AuthenticationType};

    // QAction::triggered passes a checked flag, which Qt drops for these slots that take no
    // arguments.
    connect(m_normal, &QAction::triggered, this, &WindowModes::NormalClick);
    connect(m_cell, &QAction::triggered, this, &WindowModes::CellClick);
}

void WindowModes::NormalClick() {
    setTabsVisible(m_trapMonitorTab + m_countersTab, true);
    setEnabled(m_panels, true);
    setModeChecks(true);

    // The installer layout is applied whatever the access level, and the access text falls back to
    // the no-access text until a unit is read again.
    m_layouts.applyInstallerLayout();

    m_pages->raise();
    m_exportUnitParameters->setEnabled(true);

    setEnabled(m_siteAndSeedButtons, true);

    m_accessText->setText(QString::fromLatin1(mib::kNoAccessLevelText));
    m_state.setMode(WindowState::Mode::UnitConfiguration);

    setEnabled(m_communityControls, true);
    m_communityChange->setChecked(false);
    setEnabled(m_trafficPage, true);
    setTabsVisible(m_securityTab, true);
    setVisible(m_stationGrid, true);
    setVisible(m_accessPointGrid, false);

    // Column 0 restores sorting of the unit grid; CellClick passes nullopt instead.
    m_services.setUnitGridSortColumn(0);
    setVisible(m_tableCaption, true);

    // Only the swap that CellClick made is undone, and the flag is reset so that a second
    // NormalClick does not swap back.
    if (m_swappedForMultiple) {
        swapUnitViews();
        m_swappedForMultiple = false;
    }

    // findChild only looks for a status bar and does not create one.
    if (QStatusBar* bar = m_mainWindow.findChild<QStatusBar*>())
        bar->clearMessage();

    // Discovery runs in whatever is connected to this signal, before the focus moves to the unit
    // view in front.
    emit localDiscoveryAsked();

    focusUnitViewInFront();
}

void WindowModes::CellClick() {
    setTabsVisible(m_trapMonitorTab, true);
    setTabsVisible(m_countersTab, false);
    setEnabled(m_panels, true);
    setModeChecks(false);
    m_state.setMode(WindowState::Mode::MultipleConfiguration);

    // Site, seed and export actions are per unit and stay disabled until NormalClick enables them
    // again.
    setEnabled(m_siteAndSeedButtons, false);
    m_exportUnitParameters->setEnabled(false);
    m_accessText->setText(QString::fromLatin1(mib::kNoAccessLevelText));

    m_pages->raise();

    fillMultipleConfigurationList();

    setEnabled(m_communityEdit, true);
    // The community change box is forced ticked and made read-only, while the community edit stays
    // enabled.
    m_communityChange->setChecked(true);
    m_communityChange->setEnabled(false);
    setEnabled(m_hideAndRefresh, false);
    m_window.setWindowTitle(QString::fromLatin1(idleview::kCaption));
    // The counters poll is stopped, its graphs are closed and the RSSI display is reset, because
    // no single unit is being watched.
    m_services.stopCountersTimer();
    m_services.closeCounterGraphs();
    idleview::resetRssiDisplay(m_counters);

    setEnabled(m_trafficPage, false);
    setEnabled(m_securityControls, true);
    setTabsVisible(m_bridgingTab, true);
    setTabsVisible(m_trapMonitorTab, false);

    m_services.setUnitGridSortColumn(std::nullopt);

    // With the technician switch the whole technician layout is shown, and the session takes the
    // unit for a single station, so the station roaming edits are the ones shown.
    if (m_state.technicianSwitch()) {
        setTabsVisible(m_technicianPages, true);
        setVisible(m_accessPointGroup, true);
        m_layouts.applyTechnicianLayout();
        m_unit.setKind(mib::UnitKind::SingleStation);
        m_layouts.applyRoamingPageRule(false);
        setVisible(m_technicianExtras, true);
    } else {
        setTabsVisible(m_advancedTab, false);
        m_layouts.applyInstallerLayout();
    }

    // The view is cleared before it is made editable, so that the parameters start empty for the
    // selected units.
    m_services.clearView();
    m_services.setEditable(true);
    setEnabled(m_hoppingCombos, true);
    setEnabled(m_ownAddressControls, false);
    setVisible(m_shownCommandControls, true);
    setEnabled(m_commandControls, true);

    setVisible(m_unitGrids, false);
    // The swap is noted only when it happens here, so that NormalClick knows whether there is
    // anything to undo.
    if (m_state.unitGridInFront()) {
        swapUnitViews();
        m_swappedForMultiple = true;
    }

    setEnabled(m_multipleSecurityControls, true);
    inputrules::setKeyGridTextColor(*m_sharedKeys, true);
    // An index of -1 leaves a combo box with no item selected, so no value is taken for these
    // parameters until the user picks one.
    m_privacy->clear();
    for (QComboBox* combo : m_unselectedCombos)
        combo->setCurrentIndex(-1);

    // Change marks start empty for the new set of parameters.
    m_tracker.clearMarks();
    // QMainWindow::statusBar() creates a status bar when the window has none.
    m_mainWindow.statusBar()->showMessage(QString::fromLatin1(kMultipleConfigurationHint));
}

void WindowModes::swapUnitViews() {
    // With the grid in front, gridToFront is false: lbHosts becomes the current page, its header
    // is shown and the flag becomes false.
    const bool gridToFront = !m_state.unitGridInFront();
    m_unitViews->setCurrentWidget(gridToFront ? static_cast<QWidget*>(m_unitGrid) : m_hosts);
    m_hostsHeader->setVisible(!gridToFront);
    m_state.setUnitGridInFront(gridToFront);
}

void WindowModes::fillMultipleConfigurationList() {
    // The lines follow the unit list in the mode's order by themselves; a fresh list has no
    // line selected.
    m_hosts->clearSelection();
}

void WindowModes::focusUnitViewInFront() {
    if (m_state.unitGridInFront())
        m_unitGrid->setFocus();
    else
        m_hosts->setFocus();
}

void WindowModes::setModeChecks(bool normal) {
    // The two mode actions always carry opposite checks.
    m_normal->setChecked(normal);
    m_cell->setChecked(!normal);
}
