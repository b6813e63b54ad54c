/*
 * Carries control lines to SimServer::control() from local-socket clients and from standard input,
 * and sends each answer line back to where its command came from. Both paths split input at
 * newlines and trim each line. A partial line waits until its newline arrives: in the client's
 * socket buffer for a socket, in m_stdinBuffer for standard input.
 */
#include "controlchannel.h"

#include "simserver.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

namespace vtxsim {

ControlChannel::ControlChannel(SimServer& server, QObject* parent)
    : QObject(parent), m_server(server) {}

bool ControlChannel::listen(const QString& path, QString* error) {
    m_local = new QLocalServer(this);
    // Removes a socket file left at path, so that listen() can bind the path again.
    QLocalServer::removeServer(path);
    if (!m_local->listen(path)) {
        *error = m_local->errorString();
        return false;
    }
    connect(m_local, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = m_local->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            // Only whole lines are taken here, and the answers to all of them are flushed
            // together.
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                while (client->canReadLine()) {
                    const QByteArray line = client->readLine().trimmed();
                    for (const QByteArray& answer : m_server.control(line).lines)
                        client->write(answer + '\n');
                }
                client->flush();
            });
        }
    });
    return true;
}

void ControlChannel::readStdin() {
    m_stdin = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_stdin, &QSocketNotifier::activated, this, &ControlChannel::stdinReady);
}

void ControlChannel::stdinReady() {
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // A read error is handled in the same way as end of input.
    if (n <= 0) {
        m_stdin->setEnabled(false); // end of input: control by stdin is over, serving goes on
        return;
    }
    m_stdinBuffer.append(buffer, n);
    qsizetype end;
    while ((end = m_stdinBuffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_stdinBuffer.left(end).trimmed();
        // Drops the line and its newline, so for example "a\nb" leaves "b" to wait for the next
        // read.
        m_stdinBuffer.remove(0, end + 1);
        for (const QByteArray& answer : m_server.control(line).lines) {
            std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout);
            std::fputc('\n', stdout);
        }
        std::fflush(stdout);
    }
}

} // namespace vtxsim
