#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The notification that tells the firmware-upgrade program that the shared block has been
// filled. It goes over a local channel (a QLocalServer name) that the program listens on: the
// sender connects, writes one line "<sender id> 7777.77" ended by LF, and the listener closes
// the connection once it has handled it. No other answer comes back.
namespace handoff {

inline constexpr char kNotificationChannel[] = "Veyra IP message";
inline constexpr char kNotificationText[] = "7777.77";
// A listener takes no longer line than this.
inline constexpr int kMaxNotificationLength = 64;

struct Notification {
    qint64 senderId = 0;
    QString text;
};

// Where a block or channel of that name lives: in the user's runtime folder, so that two users
// of one workstation never share (or remove) each other's block or channel, as named objects
// of two sessions never meet on the system these names come from.
QString userScoped(const QString& name);

QByteArray notificationLine(qint64 senderId);
// The notification of one line without its LF; nothing for a line of another form.
std::optional<Notification> parseNotification(const QByteArray& line);

} // namespace handoff
