/*
 * Turns a trap's generic and specific numbers into the line the monitor shows. Generic 0 to 5 pick
 * a fixed description, generic 6 picks one by its specific number, and line joins the agent, the
 * time and the description, or gives nullopt when description does.
 */
#include "manager/monitor/trapline.h"

#include <QLocale>

namespace trapline {

namespace {

constexpr const char* kGeneric[] = {
    ",  Cold Start",    ",  Warm Start", ",  Link Down", ",  Link UP", ",  Authentication failure",
    ",  Neighbor Loss",
};
constexpr int kEnterpriseSpecific = 6;
constexpr const char* kSpecific[] = {
    ", AP: Station roamed in",     ", AP: New Station Associated",
    ", AP: Station Disassociated", ", AP: Station aged out",
    ", AP: Station roamed out",    ", SA: Roamed/Associated to a new AP",
};

} // namespace

std::optional<QString> description(int generic, int specific) {
    if (generic >= 0 && generic < kEnterpriseSpecific)
        return QString::fromLatin1(kGeneric[generic]);
    // Any other generic number is still shown, with an empty description.
    if (generic != kEnterpriseSpecific)
        return QString();
    if (specific == 7 || specific == 8)
        return std::nullopt;
    // Example: specific 2 picks the second entry, at index 1. Specific 0 or 9 falls through to an
    // empty description.
    if (specific >= 1 && specific <= 6)
        return QString::fromLatin1(kSpecific[specific - 1]);
    return QString();
}

QString timeText(const QTime& time) {
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    // The long format ends in the time zone ("t"); the line carries the time of day only.
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.trimmed());
}

std::optional<QString> line(const QString& agent, int generic, int specific, const QString& time) {
    const std::optional<QString> text = description(generic, specific);
    if (!text)
        return std::nullopt;
    return QStringLiteral("Trap from ") + agent + QStringLiteral(" at ") + time + *text;
}

} // namespace trapline
