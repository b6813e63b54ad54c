#pragma once

#include "manager/mib/mibvalues.h"

#include <QString>

#include <optional>

// The steps of one concern of the main window that the sequences of another concern run (the
// window implements them; the concerns under it call them without knowing the window):
// reading a unit clears the parameter pages and applies the layouts, discovery closes the
// counter graphs and tells the seed view ... The main window provides every one
// (MainWindowServices); a concern receives a WindowServices& and never reaches into another
// concern's classes. What only one concern needs it gets through its constructor instead.
class WindowServices {
public:
    virtual ~WindowServices() = default;

    // The parameter pages.
    virtual void clearView() = 0;
    virtual void setEditable(bool on) = 0;

    // Layouts by unit kind, access level and firmware.
    virtual void applyUnitKindLayout(bool accessPoint) = 0;
    // Technician gives the technician layout, any other level the installer layout.
    virtual void applyLevelLayout(mib::AccessLevel level) = 0;
    virtual void applyInstallerLayout() = 0;
    // Contention window and hardware version (firmware above 5.0.200).
    virtual void applyContentionGroup(bool on) = 0;
    // DHCP, active addresses, prefix ESS ID and the "Access" page (firmware above 5.1).
    virtual void applyActiveIpGroup(bool on, bool accessPoint) = 0;

    virtual void clearChangeMarks() = 0;

    // The unit list and its grid.
    virtual void setUnitGridSortColumn(std::optional<int> column) = 0;
    virtual bool inUnitConfigurationMode() const = 0;

    // Multiple configuration: enter it again / rebuild lbHosts in its order.
    virtual void enterMultipleConfiguration() = 0;
    virtual void rebuildMultipleList() = 0;

    // Monitoring.
    virtual void stopCountersTimer() = 0;
    virtual void closeCounterGraphs() = 0;

    // The seed view (the grid of all units stands in for it).
    virtual void rebuildSeedView() = 0;
    virtual void tellSeedView(const QString& address) = 0;
    // A site was opened: remote scanning goes on with the list it made.
    virtual void restartRemoteDiscovery() = 0;
};
