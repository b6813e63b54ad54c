#pragma once

#include <functional>

// The steps of start-up that belong to other concerns of the main window. The window plugs the
// classes that own them in here; a hook left empty is skipped.
struct StartupHooks {
    // First show.
    std::function<void()> setSeedFilterToAll;
    std::function<void(int column)> markSortColumn;
    std::function<void()> clearChangeMarks;
    std::function<void()> zeroSeedStatistics;
    // Every show.
    std::function<void()> clearTrapCounter;
    // Just after the first show, in this order.
    std::function<void()> startKeepAlive;
    std::function<void()> startRemoteDiscovery;
    std::function<void()> runLocalDiscoveryIfAsked;
};
