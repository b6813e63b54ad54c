// The network side of the simulator: one snmplink connection per unit on <unit address>:161,
// one on 255.255.255.255:161 for broadcasts, traps to port 162, restarts on timers.
//
// Threads: everything runs on the thread that calls start(), from its Qt event loop, because
// snmplink delivers its callbacks there. Delivery faults (slow, dropped, malformed answers) are
// applied here; everything a unit decides is the pure agent's (agent.h).
#pragma once

#include "agent.h"
#include "control.h"
#include "requestlog.h"
#include "simclock.h"
#include "unitfile.h"

#include <QObject>
#include <memory>
#include <vector>

namespace vtxsim {

class SimServer : public QObject {
    Q_OBJECT

public:
    SimServer(UnitList units, const SimClock& clock, RequestLog& log, QObject* parent = nullptr);
    ~SimServer() override;

    // Opens every connection; ready() follows once all are bound, failed() if one cannot be.
    void start();
    void stop();

    ControlResult control(const QByteArray& line);
    void sendTrap(int unit, int generic, int specific);

    const UnitList& units() const { return m_units; }
    quint64 requestsReceived() const { return m_received; }
    quint64 answersSent() const { return m_answered; }

signals:
    void ready();
    void failed(const QString& why);
    void quitRequested();

private:
    struct Endpoint;
    friend struct Callbacks;

    void open(int unit);
    void connected(Endpoint* e);
    void connectionError(Endpoint* e, int code, const char* text);
    void received(Endpoint* e, Request request, const QByteArray& sender, quint16 port);
    void serve(int unit, const Request& request, bool broadcast, const QByteArray& sender,
               quint16 port);
    void answer(int unit, const Request& request, const Outcome& out, const QByteArray& sender,
                quint16 port);
    void scheduleRestart(int unit);
    void finishRestart(int unit);
    void rebind(int unit);
    bool sendMalformed(const Unit& unit, const Request& request, const QByteArray& sender,
                       quint16 port);

    UnitList m_units;
    const SimClock& m_clock;
    RequestLog& m_log;
    std::vector<std::unique_ptr<Endpoint>> m_endpoints; // per unit, then the broadcast one
    std::vector<std::unique_ptr<Endpoint>> m_closing;   // closed, waiting for their last callbacks
    int m_pending = 0;                                  // connections not yet bound at start
    bool m_started = false;
    int m_rawSocket = -1;
    quint64 m_received = 0;
    quint64 m_answered = 0;
};

} // namespace vtxsim
