/*
 * Reads the selected lines of the unit list, each cut to its first 24 characters, in the requested
 * order.
 */
#include "manager/main/applying/unitwritecontext.h"

#include <QItemSelectionModel>
#include <QListView>

namespace {
constexpr int kDeviceLineLength = 24; // address (15), tab, type (8)
}

QStringList selectedDeviceLines(const QListView& lbHosts, DeviceOrder order) {
    QStringList lines;
    const QAbstractItemModel* hosts = lbHosts.model();
    const QItemSelectionModel* selection = lbHosts.selectionModel();
    // With no model or no selection model the loop never runs and the list stays empty.
    for (int row = 0; hosts && selection && row < hosts->rowCount(); ++row) {
        if (!selection->isRowSelected(row))
            continue;
        const QString line = hosts->index(row, 0).data().toString().left(kDeviceLineLength);
        if (order == DeviceOrder::LastFirst)
            lines.prepend(line);
        else
            lines.append(line);
    }
    return lines;
}
