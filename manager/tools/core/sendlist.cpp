/*
 * Turns grid rows or unit list lines into send-list lines: grid rows are padded to fixed columns
 * by gridLine, while host lines pass through unchanged.
 */
#include "manager/tools/core/sendlist.h"

namespace handoff {

QString gridLine(const QString& address, const QString& typeLabel) {
    return address.leftJustified(kAddressWidth) + typeLabel.leftJustified(kTypeWidth);
}

QStringList gridSendList(const QList<GridRow>& rows) {
    QStringList lines;
    for (const GridRow& row : rows) {
        if (!row.address.isEmpty() && !row.typeLabel.isEmpty())
            lines << gridLine(row.address, row.typeLabel);
    }
    return lines;
}

QStringList hostsSendList(const QStringList& hostLines) {
    QStringList lines;
    for (const QString& line : hostLines) {
        // Only strictly empty lines are dropped; a line of one blank is kept.
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

} // namespace handoff
