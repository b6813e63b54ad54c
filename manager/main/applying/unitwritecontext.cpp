#include "manager/main/applying/unitwritecontext.h"

#include <QListWidget>

namespace {
constexpr int kDeviceLineLength = 24; // address (15), tab, type (8)
}

QStringList selectedDeviceLines(const QListWidget& lbHosts, DeviceOrder order) {
    QStringList lines;
    for (int row = 0; row < lbHosts.count(); ++row) {
        const QListWidgetItem* item = lbHosts.item(row);
        if (!item->isSelected())
            continue;
        const QString line = item->text().left(kDeviceLineLength);
        if (order == DeviceOrder::LastFirst)
            lines.prepend(line);
        else
            lines.append(line);
    }
    return lines;
}
