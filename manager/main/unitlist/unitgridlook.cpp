/*
 * Gives each monitoring state a pure green, yellow or red text colour, and serves that colour as
 * the foreground of every cell by reading the row's MonitorStateRole from the source model,
 * passing all other roles through.
 */
#include "manager/main/unitlist/unitgridlook.h"

#include "manager/session/unitlistmodel.h"

QColor monitorColor(MonitorState state) {
    switch (state) {
    case MonitorState::Monitored:
        return QColor(0, 255, 0);
    case MonitorState::NotResponding:
        return QColor(255, 255, 0);
    case MonitorState::NotMonitored:
        return QColor(255, 0, 0);
    }
    return QColor(255, 0, 0);
}

QVariant UnitGridLook::data(const QModelIndex& index, int role) const {
    if (role != Qt::ForegroundRole)
        return QIdentityProxyModel::data(index, role);
    const QVariant state = QIdentityProxyModel::data(index, UnitListModel::MonitorStateRole);
    // A cell without a state gets no foreground, so the view falls back to its own text colour.
    if (!state.isValid())
        return {};
    return monitorColor(state.value<MonitorState>());
}
