#pragma once

struct MainView;

// When the counters timer may run: unit configuration mode, a unit read (the caption carries
// its address, no longer the idle caption) and the "Counters" or "Station Status" page in
// front. Replies of the link quality also count on the "WLAN Parameters" page.
namespace countersarming {

bool unitConfigurationMode(const MainView& view);
bool unitRead(const MainView& view);
bool pollingPageInFront(const MainView& view);
bool qualityPageInFront(const MainView& view);
bool holds(const MainView& view);

} // namespace countersarming
