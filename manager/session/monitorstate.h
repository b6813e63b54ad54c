#pragma once

// How well a listed unit is watched. The views give each state its colour (Monitored lime,
// NotResponding yellow, NotMonitored red); here it is only the state.
enum class MonitorState {
    Monitored,
    NotResponding,
    NotMonitored,
};
