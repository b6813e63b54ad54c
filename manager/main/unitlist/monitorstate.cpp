/*
 * Maps each MonitorState to a fixed row colour and back; monitorStateOf compares rgb() against all
 * three, so emptiedRowColor's black gives nullopt.
 */
#include "manager/main/unitlist/monitorstate.h"

QColor monitorColor(MonitorState state) {
    switch (state) {
    case MonitorState::Monitored:
        return QColor(0, 255, 0);
    case MonitorState::NotResponding:
        return QColor(255, 255, 0);
    case MonitorState::NotMonitored:
        return QColor(255, 0, 0);
    }
    // Reached only for a value outside the three enumerators.
    return QColor(255, 0, 0);
}

std::optional<MonitorState> monitorStateOf(const QColor& color) {
    for (MonitorState state :
         {MonitorState::Monitored, MonitorState::NotResponding, MonitorState::NotMonitored}) {
        if (monitorColor(state).rgb() == color.rgb())
            return state;
    }
    return std::nullopt;
}

QColor emptiedRowColor() {
    return QColor(0, 0, 0);
}
