#pragma once

struct MainView;

// When the counters timer may run: unit configuration mode, a unit read (the caption carries
// its address, no longer the idle caption) and the "Counters" or "Station Status" page in
// front.
namespace countersarming {

bool unitConfigurationMode(const MainView& view);
bool unitRead(const MainView& view);
bool pollingPageInFront(const MainView& view);
bool holds(const MainView& view);

} // namespace countersarming
