/*
 * Runs the listening end of the notification channel. The QLocalServer hands each new connection
 * to accept(), which wires the socket's readyRead to readLine() and also tries it at once, because
 * bytes may already be buffered. readLine() waits for a whole line, emits notified() for a valid
 * one and then closes the connection, which the sender takes as the sign that it is done.
 */
#include "manager/tools/core/notificationlistener.h"

#include <QLocalServer>
#include <QLocalSocket>

NotificationListener::NotificationListener(QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)) {
    connect(m_server, &QLocalServer::newConnection, this, &NotificationListener::accept);
}

bool NotificationListener::listen(const QString& name) {
    const QString channel = handoff::userScoped(name);
    if (m_server->listen(channel))
        return true;
    // Only a name already in use is taken over: removeServer clears the leftover name and
    // listening is tried once more; any other error is left for errorString().
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalServer::removeServer(channel);
    return m_server->listen(channel);
}

QString NotificationListener::errorString() const {
    return m_server->errorString();
}

void NotificationListener::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLine(socket); });
        readLine(socket);
    }
}

void NotificationListener::readLine(QLocalSocket* socket) {
    // Until a full line has arrived nothing is read, but more buffered bytes than a notification
    // can ever have end the connection at once, so the buffer cannot keep growing.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > handoff::kMaxNotificationLength)
            socket->abort();
        return;
    }
    QByteArray line = socket->readLine(handoff::kMaxNotificationLength + 1);
    // Detaching from readyRead before closing keeps later data from calling readLine again for a
    // socket already being ended.
    socket->disconnect(this);
    // A line longer than the limit is cut at kMaxNotificationLength + 1 bytes without its LF, and
    // its connection is closed without a signal.
    if (line.endsWith('\n')) {
        line.chop(1);
        if (const auto notification = handoff::parseNotification(line))
            emit notified(*notification);
    }
    socket->disconnectFromServer();
}
