// Carries control lines (control.h) to the server: from standard input and/or from clients of a
// local (UNIX) socket. Each answer line goes back where its command came from.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QSocketNotifier;

namespace vtxsim {

class SimServer;

class ControlChannel : public QObject {
    Q_OBJECT

public:
    explicit ControlChannel(SimServer& server, QObject* parent = nullptr);
    bool listen(const QString& path, QString* error);
    void readStdin();

private:
    void stdinReady();

    SimServer& m_server;
    QLocalServer* m_local = nullptr;
    QSocketNotifier* m_stdin = nullptr;
    QByteArray m_stdinBuffer;
};

} // namespace vtxsim
