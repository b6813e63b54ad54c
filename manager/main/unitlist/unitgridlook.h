#pragma once

#include "manager/session/monitorstate.h"

#include <QColor>
#include <QIdentityProxyModel>

// The colour a unit row's text takes for the unit's monitoring state.
QColor monitorColor(MonitorState state);

// The unit grid's look of the unit list (or of the rows the seed view shows): every cell of a
// row in its unit's monitoring colour.
class UnitGridLook : public QIdentityProxyModel {
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
