#pragma once

#include "manager/main/viewlogic/namedcontrols.h"

// Which pages and parameter controls the main window shows: by the access level at the unit
// (installer or technician layout), by the unit kind (access point or station) and by the
// firmware (contention group, active-IP group). The reader applies them while it reads a unit,
// the mode changes when they switch modes. A control named by a layout is shown or hidden
// together with its caption label.
class ViewLayouts {
public:
    explicit ViewLayouts(QWidget& root) : m_controls(root) {}

    // User and installer levels.
    void applyInstallerLayout() const;
    // Technician level (or the technician switch in multiple configuration); hides nothing.
    void applyTechnicianLayout() const;
    // Level 2 gives the technician layout, any other the installer layout.
    void applyLevelLayout(int accessLevel) const;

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

    const NamedControls& controls() const { return m_controls; }

private:
    NamedControls m_controls;
};
