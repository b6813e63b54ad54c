#pragma once

#include "manager/main/viewlogic/runhook.h"

#include <functional>

// The steps of a read that belong to other concerns of the main window: the parameter pages as
// a whole, the layouts by unit kind, access level and firmware, the change marks and the
// counter graphs. The window plugs its classes in here; a hook left empty is skipped.
struct ReadHooks {
    // Empties every parameter control / switches the editable ones on or off.
    std::function<void()> clearView;
    std::function<void(bool on)> setEditable;

    std::function<void(bool accessPoint)> applyUnitKindLayout;
    // Level 2 gives the technician layout, any other the installer layout.
    std::function<void(int accessLevel)> applyLevelLayout;
    // Contention window and hardware version (firmware above 5.0.200).
    std::function<void(bool on)> applyContentionGroup;
    // DHCP, active addresses, prefix ESS ID and the "Access" page (firmware above 5.1).
    std::function<void(bool on, bool accessPoint)> applyActiveIpGroup;

    std::function<void()> clearChangeMarks;
    std::function<void()> closeCounterGraphs;
};
