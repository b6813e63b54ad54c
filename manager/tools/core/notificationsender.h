#pragma once

#include <QObject>
#include <QString>

class QLocalSocket;

// Sends one notification (notification.h) and says when it is done: finished() comes once,
// when the listener has taken the line and closed the connection, when nobody listens on the
// channel, or at abort(). The sender bounds the wait itself (an awaited wait woken by
// finished()); this class has no timer of its own.
class NotificationSender : public QObject {
    Q_OBJECT

public:
    explicit NotificationSender(QObject* parent = nullptr);
    ~NotificationSender() override;

    // May emit finished() before it returns (nobody listens).
    void send(const QString& channel, qint64 senderId);
    // Drops the connection; finished() follows unless it came already.
    void abort();

    // Whether the whole line was written and the listener then closed the connection.
    bool delivered() const { return m_delivered; }

signals:
    void finished();

private:
    void closed();
    void finish();

    QLocalSocket* m_socket = nullptr;
    QByteArray m_line;
    qint64 m_written = 0;
    bool m_finished = false;
    bool m_delivered = false;
};
