// A scriptable unit for tests of how the manager copes with units that answer badly. Two
// simulated units (the one the manager reads and another one) answer from a thread of their own
// over plain UDP sockets, so that they keep answering however busy the manager's thread is.
// The simulator's agent decides each answer; the script then breaks it on its way out. Every
// request the read unit received is logged.
#pragma once

#include "agent.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace hostile {

// The read's requests, told apart by the object they ask for first.
enum class Batch { First, Second, Third, TrapCommunities, Other };
constexpr int kBatches = 5;
Batch batchOf(const QByteArray& firstOid);
const char* batchName(Batch batch);

// How the read unit breaks its answers to the read's batches (other requests are answered as
// the agent decides).
struct Script {
    enum class From {
        Unit,      // its own address and port 161
        OtherUnit, // the other unit's address and port 161, with the other unit's values
        OtherPort, // its own address, port kOtherPort
    };
    enum class Names {
        Asked,
        Swapped, // the objects at `position` and the next one change places (names and values)
        Shifted, // the values stay, each name is the next one asked (the last the first)
    };
    From from = From::Unit;
    // Answers carry the identifier of the last request of that batch before the script was set
    // (an earlier read's), or one never sent when there was none.
    bool staleIds = false;
    int copies = 1;
    int delayMs = 0; // real milliseconds
    Names names = Names::Asked;
    int position = -1;
    // The value at this position changes its type (an INTEGER becomes an OCTET STRING, every
    // other type an INTEGER).
    int wrongTypeAt = -1;
    // At most this many bindings per answer (0: all).
    int maxBindings = 0;
    // Answers to `errorIn` carry this error status (index 1) and still the unit's values.
    int errorStatus = 0;
    Batch errorIn = Batch::First;
    // Object name (or dotted OID) and the value it has in every answer that holds it.
    QList<std::pair<QByteArray, vtxsim::Value>> overrides;
};

struct LoggedRequest {
    Batch batch = Batch::Other;
    qint32 requestId = 0;
    quint16 port = 0; // the manager's port it came from
    int bindings = 0;
    std::chrono::steady_clock::time_point at;
};

class HostileUnit {
public:
    static constexpr quint16 kAgentPort = 161;
    static constexpr quint16 kOtherPort = 1161;

    // `network`: a simulator network file whose first unit is the one read, the second the
    // other one.
    explicit HostileUnit(QByteArray network);
    ~HostileUnit();
    HostileUnit(const HostileUnit&) = delete;
    HostileUnit& operator=(const HostileUnit&) = delete;

    // Binds the sockets and starts answering; false with error() when it cannot.
    bool start();
    const QString& error() const { return m_error; }
    QByteArray address(int unit) const;

    // Applies to the requests that arrive from now on.
    void setScript(const Script& script);

    QList<LoggedRequest> requests() const;
    // No answer waits for its time.
    bool idle() const;

    // One GetResponse to the port the last batch #1 request came from, sent from the read
    // unit's address and port 161 with identifier `requestId`: the unit's answer to that
    // request with `overrides` applied. False when no batch #1 request was seen.
    bool forgeFirstBatchAnswer(qint32 requestId,
                               const QList<std::pair<QByteArray, vtxsim::Value>>& overrides);

private:
    using Clock = std::chrono::steady_clock;
    struct Outgoing {
        Clock::time_point due;
        int socket = -1;
        quint32 toAddress = 0;
        quint16 toPort = 0;
        QByteArray datagram;
    };
    struct Seen {
        qint32 requestId = 0;
        quint32 fromAddress = 0;
        quint16 fromPort = 0;
        QByteArray community;
        QList<QByteArray> oids;
    };

    void run();
    void receive(int unit, int socket);
    void handle(int unit, const QByteArray& datagram, quint32 fromAddress, quint16 fromPort);
    vtxsim::Outcome answerOf(int unit, const Seen& request);
    void breakBindings(const Script& script, QList<vtxsim::Binding>& bindings) const;
    void post(std::function<void()> job);
    void wake();
    qint64 nowMs() const;

    QByteArray m_network;
    QString m_error;
    std::vector<std::unique_ptr<vtxsim::Unit>> m_units; // worker thread only, once started
    std::array<int, 3> m_sockets{-1, -1, -1};           // unit 0, unit 1, unit 0 other port
    int m_wakeFd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    Clock::time_point m_epoch = Clock::now();

    mutable QMutex m_mutex; // guards everything below
    Script m_script;
    QList<LoggedRequest> m_log;
    std::array<std::optional<Seen>, kBatches> m_last;
    std::array<std::optional<qint32>, kBatches> m_staleIds;
    std::vector<Outgoing> m_outgoing;
    std::vector<std::function<void()>> m_jobs;
};

} // namespace hostile
