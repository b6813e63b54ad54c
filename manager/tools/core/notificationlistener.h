#pragma once

#include "manager/tools/core/notification.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The firmware program's side of the notification channel: takes each sender's line, emits
// notified() and then closes that sender's connection, which tells the sender that the
// notification has been handled. A line that is not a notification closes the connection
// without a signal.
class NotificationListener : public QObject {
    Q_OBJECT

public:
    explicit NotificationListener(QObject* parent = nullptr);

    // Listens on `channel`. A name left behind by a program that is gone is taken over; the
    // caller makes sure that no other listener runs (the program's lock).
    bool listen(const QString& channel);
    QString errorString() const;

signals:
    void notified(const handoff::Notification& notification);

private:
    void accept();
    void readLine(QLocalSocket* socket);

    QLocalServer* m_server;
};
