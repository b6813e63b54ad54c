#pragma once

#include <QString>
#include <QTime>

#include <optional>

// The line the trap monitor shows for one trap.
namespace trapline {

// The description after the time by generic and specific trap number; nullopt for the traps
// that are not shown at all (enterprise-specific 7 and 8).
std::optional<QString> description(int generic, int specific);

// The locale's long time format without its time-zone part: hours, minutes and seconds.
QString timeText(const QTime& time);

// "Trap from <agent> at <time><description>"; nullopt when the trap is not shown.
std::optional<QString> line(const QString& agent, int generic, int specific, const QString& time);

} // namespace trapline
