#pragma once

#include "manager/main/viewlogic/viewgroups.h"
#include "manager/session/windowstate.h"

#include <QObject>

class ChangeTracker;
class QAbstractButton;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMainWindow;
class QStackedWidget;
class StringAlignGrid;
class UnitGrid;
class UnitSession;
class ViewLayouts;
class WindowServices;
struct MainView;

namespace Ui {
class CountersPage;
}

// The two modes of the main window: unit configuration (mode 0, one unit at a time, the unit
// grid in front) and multiple configuration (mode 1, one set of parameters for the units
// selected in lbHosts). The mode items "Normal" and "Cell" of the "Mode" menu run NormalClick
// and CellClick; the constructor connects them. Entering unit configuration discovers the
// local segment again: whoever runs discovery connects to localDiscoveryAsked().
class WindowModes : public QObject {
    Q_OBJECT

public:
    // Every reference must outlive this object. Multiple configuration with the technician
    // switch takes `unit` for a station. The steps of other concerns (counters, the parameter
    // pages, the unit grid) go through `services`.
    WindowModes(const MainView& view, WindowState& state, UnitSession& unit,
                const ViewLayouts& layouts, ChangeTracker& tracker, WindowServices& services,
                QObject* parent = nullptr);

    // Enter unit configuration.
    void NormalClick();
    // Enter multiple configuration.
    void CellClick();

    // Brings the other unit view (grid or list) to front and flips the unit-grid-in-front flag.
    void swapUnitViews();
    // lbHosts as multiple configuration starts it: its lines in that order, none selected.
    void fillMultipleConfigurationList();
    // Puts the keyboard focus on the unit view in front.
    void focusUnitViewInFront();

    // Whether entering multiple configuration brought lbHosts to front, to be undone when
    // unit configuration is entered again.
    bool unitViewsSwapped() const { return m_swappedForMultiple; }

signals:
    // Unit configuration was entered: the local segment is discovered again.
    void localDiscoveryAsked();

private:
    using Controls = viewgroups::Controls;
    using Tabs = viewgroups::Tabs;

    void setModeChecks(bool normal);

    WindowState& m_state;
    UnitSession& m_unit;
    const ViewLayouts& m_layouts;
    ChangeTracker& m_tracker;
    WindowServices& m_services;
    bool m_swappedForMultiple = false;

    QWidget& m_window;
    QMainWindow& m_mainWindow;
    const Ui::CountersPage& m_counters;
    QAction* m_normal;
    QAction* m_cell;
    QAction* m_exportUnitParameters;
    QWidget* m_pages;
    QLabel* m_accessText;
    QAbstractButton* m_communityChange;
    QStackedWidget* m_unitViews;
    UnitGrid* m_unitGrid;
    QListView* m_hosts;
    // The column titles of lbHosts, shown while it is in front.
    QWidget* m_hostsHeader;
    StringAlignGrid* m_sharedKeys;
    QLineEdit* m_privacy;
    QList<QComboBox*> m_unselectedCombos;

    Tabs m_trapMonitorTab;
    Tabs m_countersTab;
    Tabs m_securityTab;
    Tabs m_bridgingTab;
    Tabs m_advancedTab;
    Tabs m_technicianPages;
    Controls m_panels;
    Controls m_siteAndSeedButtons;
    Controls m_communityEdit;
    Controls m_communityControls;
    Controls m_trafficPage;
    Controls m_hideAndRefresh;
    Controls m_stationGrid;
    Controls m_accessPointGrid;
    Controls m_technicianExtras;
    Controls m_hoppingCombos;
    Controls m_ownAddressControls;
    Controls m_commandControls;
    Controls m_shownCommandControls;
    Controls m_tableCaption;
    Controls m_unitGrids;
    Controls m_accessPointGroup;
    Controls m_securityControls;
    Controls m_multipleSecurityControls;
};
