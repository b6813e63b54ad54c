// Readers of what the unit grid and the unit list view show.
#pragma once

#include "manager/main/unitlist/unitgridlook.h"
#include "manager/session/unitlistmodel.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QStringList>

// The name of the monitoring state a text colour stands for, "black", or "other".
inline QString colourName(const QColor& colour) {
    if (colour == monitorColor(MonitorState::Monitored))
        return QStringLiteral("lime");
    if (colour == monitorColor(MonitorState::NotResponding))
        return QStringLiteral("yellow");
    if (colour == monitorColor(MonitorState::NotMonitored))
        return QStringLiteral("red");
    return colour == QColor(0, 0, 0) ? QStringLiteral("black") : QStringLiteral("other");
}

// "address|type|location|mark|colour" of every row a grid model shows; the colour is the name
// of the row's text colour, "mixed" when its cells differ.
inline QStringList gridRows(const QAbstractItemModel& grid) {
    QStringList rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        QString colour;
        for (int col = 0; col < UnitListModel::kColumns; ++col) {
            const QModelIndex cell = grid.index(row, col);
            cells << cell.data().toString();
            const QString name = colourName(cell.data(Qt::ForegroundRole).value<QColor>());
            colour = col == 0 || name == colour ? name : QStringLiteral("mixed");
        }
        rows << cells.join(u'|') + u'|' + colour;
    }
    return rows;
}

// What a unit view shows.
inline QStringList gridRows(const QAbstractItemView& view) {
    return view.model() ? gridRows(*view.model()) : QStringList();
}

// The lines of a list model.
inline QStringList listLines(const QAbstractItemModel& lines) {
    QStringList texts;
    for (int row = 0; row < lines.rowCount(); ++row)
        texts << lines.index(row, 0).data().toString();
    return texts;
}
