/*
 * Sends one notification line over a QLocalSocket and reports the end once. send() connects, the
 * connected handler writes the line, bytesWritten adds to a count, and the return to
 * UnconnectedState calls closed(), which judges delivery. abort() and closed() both end in
 * finish(), whose flag keeps finished() from being emitted a second time.
 */
#include "manager/tools/core/notificationsender.h"

#include "manager/tools/core/notification.h"

#include <QLocalSocket>

NotificationSender::NotificationSender(QObject* parent)
    : QObject(parent), m_socket(new QLocalSocket(this)) {
    connect(m_socket, &QLocalSocket::connected, this, [this] { m_socket->write(m_line); });
    connect(m_socket, &QLocalSocket::bytesWritten, this,
            [this](qint64 bytes) { m_written += bytes; });
    // The listener's close, a refused or a missing channel: the socket is unconnected again.
    connect(m_socket, &QLocalSocket::stateChanged, this, [this](QLocalSocket::LocalSocketState s) {
        if (s == QLocalSocket::UnconnectedState)
            closed();
    });
}

NotificationSender::~NotificationSender() {
    // Detaching before aborting keeps the state change from running closed() and emitting
    // finished() from a sender being destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
}

void NotificationSender::send(const QString& channel, qint64 senderId) {
    m_line = handoff::notificationLine(senderId);
    m_socket->connectToServer(handoff::userScoped(channel), QIODevice::ReadWrite);
}

void NotificationSender::abort() {
    m_socket->disconnect(this);
    m_socket->abort();
    finish();
}

void NotificationSender::closed() {
    if (m_finished)
        return;
    // Delivered only when a line was set and every byte of it went out before the close; a refused
    // connection never writes, so m_written stays 0 and delivery is false.
    m_delivered = !m_line.isEmpty() && m_written == m_line.size();
    finish();
}

void NotificationSender::finish() {
    if (m_finished)
        return;
    m_finished = true;
    emit finished();
}
