#include "manager/main/viewlogic/windowmodes.h"

#include "manager/main/viewlogic/changetracker.h"
#include "manager/main/viewlogic/idleview.h"
#include "manager/main/viewlogic/inputrules.h"
#include "manager/main/viewlogic/multiplelist.h"
#include "manager/main/viewlogic/runhook.h"
#include "manager/main/viewlogic/viewlayouts.h"
#include "manager/mib/mibvalues.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMutexLocker>
#include <QStackedWidget>

WindowModes::WindowModes(QWidget& root, const ViewLayouts& layouts, ChangeTracker& tracker,
                         Context context, QObject* parent)
    : QObject(parent), m_controls(root), m_layouts(layouts), m_tracker(tracker),
      m_context(std::move(context)) {
    Q_ASSERT(m_context.windowMode && m_context.setWindowMode && m_context.technicianSwitch &&
             m_context.unitGridInFront && m_context.setUnitGridInFront);
    if (auto* normal = m_controls.get<QAction>("Normal"))
        connect(normal, &QAction::triggered, this, &WindowModes::NormalClick);
    if (auto* cell = m_controls.get<QAction>("Cell"))
        connect(cell, &QAction::triggered, this, &WindowModes::CellClick);
}

void WindowModes::NormalClick() {
    m_controls.setPageVisible({"TabSheet7", "TabSheet4"}, true);
    m_controls.setEnabled({"Panel4", "Panel5"}, true);
    setModeChecks(true);

    m_layouts.applyInstallerLayout();

    if (QWidget* pages = m_controls.get("PageControl1"))
        pages->raise();
    m_controls.setEnabled({"Exportunitparameters1"}, true);

    setSiteAndSeedButtonsEnabled(true);

    if (auto* access = m_controls.get<QLabel>("StaticTextAccess"))
        access->setText(QString::fromLatin1(mib::kNoAccessLevelText));
    m_context.setWindowMode(0);

    m_controls.setEnabled({"EditCommunity", "b_CommunityChange", "b_hide"}, true);
    if (auto* change = m_controls.get<QAbstractButton>("b_CommunityChange"))
        change->setChecked(false);
    m_controls.setEnabled({"TabSheet14"}, true);
    m_controls.setPageVisible({"TabSheet3"}, true);
    m_controls.setVisible({"StringGridNbrs"}, true);
    m_controls.setVisible({"StringGrid1"}, false);

    runHook(m_context.setUnitGridSortColumn, 0);
    m_controls.setVisible({"l_Table"}, true);

    if (m_swappedForMultiple) {
        swapUnitViews();
        m_swappedForMultiple = false;
    }

    runHook(m_context.restartRemoteDiscovery);
    runHook(m_context.runLocalDiscovery);

    focusUnitViewInFront();
}

void WindowModes::CellClick() {
    m_controls.setPageVisible({"TabSheet7"}, true);
    m_controls.setPageVisible({"TabSheet4"}, false);
    m_controls.setEnabled({"Panel4", "Panel5"}, true);
    setModeChecks(false);
    m_context.setWindowMode(1);

    setSiteAndSeedButtonsEnabled(false);
    runHook(m_context.stopRemoteDiscovery);
    m_controls.setEnabled({"Exportunitparameters1"}, false);
    if (auto* access = m_controls.get<QLabel>("StaticTextAccess"))
        access->setText(QString::fromLatin1(mib::kNoAccessLevelText));

    if (QWidget* pages = m_controls.get("PageControl1"))
        pages->raise();

    fillMultipleConfigurationList();

    m_controls.setEnabled({"EditCommunity"}, true);
    if (auto* change = m_controls.get<QAbstractButton>("b_CommunityChange")) {
        change->setChecked(true);
        change->setEnabled(false);
    }
    m_controls.setEnabled({"b_hide", "b_refresh"}, false);
    m_controls.root().window()->setWindowTitle(QString::fromLatin1(idleview::kCaption));
    runHook(m_context.stopCountersTimer);
    runHook(m_context.closeCounterGraphs);
    idleview::resetRssiDisplay(m_controls);

    m_controls.setEnabled({"TabSheet14"}, false);
    m_controls.setEnabled({"c_DefaultKeyID", "GridSharedKeys", "c_PreAuthentication"}, true);
    m_controls.setPageVisible({"TabSheet11"}, true);
    m_controls.setPageVisible({"TabSheet7"}, false);

    runHook(m_context.setUnitGridSortColumn, -1);

    if (m_context.technicianSwitch()) {
        m_controls.setPageVisible(
            {"p_Advanced", "TabSheet2", "TabSheet13", "Tab_roaming", "tab_Performance"}, true);
        m_controls.setVisible({"g_ap"}, true);
        m_layouts.applyTechnicianLayout();
        runHook(m_context.setAccessPoint, false);
        m_layouts.applyRoamingPageRule(false);
        // One set of parameters for access points and stations alike.
        m_controls.setVisibleWithLabel({"ne_neighboringBeacons"}, true);
        m_controls.setVisible({"p_PerformanceNBN"}, true);
    } else {
        m_controls.setPageVisible({"p_Advanced"}, false);
        m_layouts.applyInstallerLayout();
    }

    runHook(m_context.clearView);
    runHook(m_context.setEditable, true);
    m_controls.setEnabled({"ComboBoxHopSet", "ComboChannel"}, true);
    // Every unit keeps its own address.
    m_controls.setEnabled({"EditIp1", "ButtonExport"}, false);
    m_controls.setVisible({"ButtonPartialDef", "GroupBoxCode"}, true);
    m_controls.setEnabled({"ButtonPartialDef", "ButtonDefault", "ButtonReset", "ButtonRun"}, true);

    m_controls.setVisible({"StringGrid1", "StringGridNbrs", "l_Table"}, false);
    if (m_context.unitGridInFront()) {
        swapUnitViews();
        m_swappedForMultiple = true;
    }

    m_controls.setEnabled({"gbo_wep", "c_DefaultKeyID", "GridSharedKeys", "gr_AuthenticationType"},
                          true);
    if (auto* keys = m_controls.get<StringAlignGrid>("GridSharedKeys"))
        inputrules::setKeyGridTextColor(*keys, true);
    if (auto* privacy = m_controls.get<QLineEdit>("e_PrivacyOptionImplemented"))
        privacy->clear();
    for (const char* name : {"c_DefaultKeyID", "c_PreAuthentication"}) {
        if (auto* combo = m_controls.get<QComboBox>(name))
            combo->setCurrentIndex(-1);
    }

    m_tracker.clearMarks();
}

void WindowModes::swapUnitViews() {
    auto* views = m_controls.get<QStackedWidget>("UnitViews");
    QWidget* grid = m_controls.get("AliGrid");
    QWidget* list = m_controls.get("lbHosts");
    if (!views || !grid || !list)
        return;
    const bool gridToFront = !m_context.unitGridInFront();
    views->setCurrentWidget(gridToFront ? grid : list);
    m_context.setUnitGridInFront(gridToFront);
}

void WindowModes::fillMultipleConfigurationList() {
    auto* unitList = m_controls.get<StringAlignGrid>("StringAlignGrid_Name");
    auto* hosts = m_controls.get<QListWidget>("lbHosts");
    if (!unitList || !hosts)
        return;
    QStringList lines;
    {
        // The keep-alive worker changes the unit list under this lock.
        QMutexLocker lock(m_context.unitListLock);
        lines = multiplelist::lines(multiplelist::sortedByType(*unitList));
    }
    hosts->clear();
    hosts->addItems(lines);
}

void WindowModes::focusUnitViewInFront() {
    if (QWidget* view = m_controls.get(m_context.unitGridInFront() ? "AliGrid" : "lbHosts"))
        view->setFocus();
}

void WindowModes::setModeChecks(bool normal) {
    if (auto* item = m_controls.get<QAction>("Normal"))
        item->setChecked(normal);
    if (auto* item = m_controls.get<QAction>("Cell"))
        item->setChecked(!normal);
}

void WindowModes::setSiteAndSeedButtonsEnabled(bool on) {
    m_controls.setEnabled({"b_OpenSite", "b_CloseSite", "b_NewSite", "b_AddUnit", "b_addAll",
                           "b_DelUnit", "b_DelAll", "b_DelSite", "b_Locate", "b_SetIP",
                           "sb_seedstatistic", "SpB_1", "SpB_2", "SpB_3", "SpB_4", "SpB_5", "SpB_6",
                           "Label23"},
                          on);
}
