#pragma once

#include <QColor>

#include <optional>

// How well a listed unit is watched; its row in the unit list is written in the state's colour.
enum class MonitorState {
    Monitored,     // lime
    NotResponding, // yellow
    NotMonitored,  // red
};

QColor monitorColor(MonitorState state);
// The state a row colour stands for; nullopt for any other colour (an emptied row is black).
std::optional<MonitorState> monitorStateOf(const QColor& color);
// The text colour of a row that was emptied.
QColor emptiedRowColor();
