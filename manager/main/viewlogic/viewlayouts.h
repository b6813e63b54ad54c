#pragma once

#include "manager/main/viewlogic/viewgroups.h"
#include "manager/mib/mibvalues.h"

class QLabel;
struct MainView;

// Which pages and parameter controls the main window shows: by the access level at the unit
// (installer or technician layout), by the unit kind (access point or station) and by the
// firmware (contention group, active-IP group). The reader applies them while it reads a unit,
// the mode changes when they switch modes. A control named by a layout is shown or hidden
// together with its caption label.
class ViewLayouts {
public:
    // Takes the controls of each layout from `view` once; the view must outlive this object.
    explicit ViewLayouts(const MainView& view);

    // User and installer levels.
    void applyInstallerLayout() const;
    // Technician level (or the technician switch in multiple configuration); hides nothing.
    void applyTechnicianLayout() const;
    // Technician gives the technician layout, any other level the installer layout.
    void applyLevelLayout(mib::AccessLevel level) const;

    // Access point: the neighbouring-beacons edit; station: the station roaming edits.
    void applyRoamingPageRule(bool accessPoint) const;
    // Pages, groups and controls that belong to an access point or to a station; includes the
    // roaming page rule.
    void applyUnitKindLayout(bool accessPoint) const;

    // Contention window and hardware version (firmware above 5.0.200).
    void applyContentionGroup(bool on) const;
    // DHCP, active addresses, prefix ESS ID (access points) and the "Access" page (stations)
    // (firmware above 5.1).
    void applyActiveIpGroup(bool on, bool accessPoint) const;

private:
    using Controls = viewgroups::Controls;
    using Tabs = viewgroups::Tabs;

    Controls m_installerShown;
    Controls m_installerHidden;
    Tabs m_installerHiddenTabs;
    Controls m_technicianShown;
    Tabs m_technicianTabs;

    Controls m_accessPointRoaming;
    Controls m_stationRoaming;

    Tabs m_bridgingTab;
    Controls m_hoppingCombos;
    Controls m_preferred;
    Controls m_stationOnly;
    Controls m_accessPointOnly;
    QLabel* m_tableCaption;
    Controls m_stationStatus;

    Controls m_contentionGroup;
    Controls m_prefixEssId;
    Controls m_activeIp;
    Tabs m_accessTab;
};
