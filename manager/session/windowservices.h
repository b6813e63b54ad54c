#pragma once

#include "manager/mib/mibvalues.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

// The steps of one concern of the main window that the sequences of another concern run (the
// window implements them; the concerns under it call them without knowing the window):
// reading a unit clears the parameter pages and applies the layouts, discovery closes the
// counter graphs, start-up zeroes the seed statistics ... The main window provides every one
// (MainWindowServices); a concern receives a WindowServices& and never reaches into another
// concern's classes.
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
    virtual void runLocalDiscovery() = 0;
    virtual bool inUnitConfigurationMode() const = 0;
    // The discovery just after the first show, when the discovery settings ask for it.
    [[nodiscard]] virtual QCoro::Task<> localDiscoveryAtStart() = 0;

    // Multiple configuration: enter it again / rebuild lbHosts in its order.
    virtual void enterMultipleConfiguration() = 0;
    virtual void rebuildMultipleList() = 0;

    // Monitoring.
    virtual void stopCountersTimer() = 0;
    // Runs TimerForCounters only in unit configuration with a unit loaded and "Counters" or
    // "Station Status" in front; stops it otherwise.
    virtual void reevaluateCountersTimer() = 0;
    virtual void closeCounterGraphs() = 0;
    virtual void clearTrapCounter() = 0;

    // Remote discovery, keep-alive and the seed view.
    virtual void startKeepAlive() = 0;
    virtual void startRemoteDiscovery() = 0;
    virtual void restartRemoteDiscovery() = 0;
    virtual void stopRemoteDiscovery() = 0;
    virtual void setSeedFilterToAll() = 0;
    virtual void zeroSeedStatistics() = 0;
    virtual void rebuildSeedView() = 0;
    virtual void recountSeedStatistics() = 0;
    virtual void tellSeedView(const QString& address) = 0;
};
