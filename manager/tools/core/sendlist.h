#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The send list: the unit lines offered to the firmware-upgrade program, one per unit.
namespace handoff {

// A row of the unit grid as the send list reads it.
struct GridRow {
    QString address;
    QString typeLabel;
};

// Widths the grid's lines are padded to with blanks (longer texts stay whole).
inline constexpr int kAddressWidth = 21;
inline constexpr int kTypeWidth = 6;

// "10.0.0.5" and "(AP)" give "10.0.0.5", 13 blanks, "(AP)", 2 blanks.
QString gridLine(const QString& address, const QString& typeLabel);
// Unit configuration mode: one line per grid row whose address and type are both non-empty.
QStringList gridSendList(const QList<GridRow>& rows);
// Multiple configuration mode: the unit list view's lines, unchanged, without empty ones.
QStringList hostsSendList(const QStringList& hostLines);

} // namespace handoff
