/*
 * Adapts UnitListModel to ListedUnits. Calls are forwarded, the interface's 1-based rows becoming
 * the model's 0-based indexes, and a failed check moves a unit one state down.
 */
#include "manager/session/modellistedunits.h"

#include "manager/session/unitlistmodel.h"

std::mutex& ModelListedUnits::UnitListLock() {
    return m_model.lock();
}

int ModelListedUnits::count() const {
    return m_model.count();
}

QString ModelListedUnits::addressAt(int row) const {
    // Row 1 is the model's index 0.
    return m_model.address(row - 1);
}

bool ModelListedUnits::isListed(const QString& address) const {
    return m_model.isListed(address);
}

void ModelListedUnits::refreshUnit(const QString& address, const QString& typeLabel,
                                   const QString& location) {
    m_model.AddOrRefreshUnit(address, typeLabel, location, MonitorState::Monitored, false);
}

void ModelListedUnits::markNotResponding(const QString& address) {
    // An address no longer in the model is ignored.
    const std::optional<MonitorState> state = m_model.monitorState(address);
    if (!state)
        return;
    switch (*state) {
    case MonitorState::Monitored:
        m_model.setMonitorState(address, MonitorState::NotResponding);
        return;
    case MonitorState::NotResponding:
        m_model.setMonitorState(address, MonitorState::NotMonitored);
        return;
    case MonitorState::NotMonitored:
        // A site member stays NotMonitored on every further failure instead of leaving the list.
        if (!m_model.siteMark(address))
            m_model.removeUnit(address);
        return;
    }
}
