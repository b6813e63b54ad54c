/*
 * Builds and parses the one-line notification, and places named channels and blocks in the user's
 * runtime folder. notificationLine's output, with its LF chopped, parses back to the same id and
 * text.
 */
#include "manager/tools/core/notification.h"

#include <QDir>
#include <QList>
#include <QStandardPaths>

namespace handoff {

QString userScoped(const QString& name) {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(name);
}

QByteArray notificationLine(qint64 senderId) {
    return QByteArray::number(senderId) + ' ' + kNotificationText + '\n';
}

std::optional<Notification> parseNotification(const QByteArray& line) {
    const QList<QByteArray> parts = line.split(' ');
    // Exactly one blank must part the id from a non-empty text, so "4242" and "1 7777.77 more" are
    // refused; a text other than kNotificationText is still accepted here.
    if (parts.size() != 2 || parts[1].isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 id = parts[0].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Notification{id, QString::fromLatin1(parts[1])};
}

} // namespace handoff
