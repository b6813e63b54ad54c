/*
 * Runs the two simulated units of the hostile tests on a worker thread. start loads the network,
 * binds three UDP sockets (unit 0 and unit 1 on port 161, unit 0 on kOtherPort) and an eventfd,
 * then starts run, which polls them, passes each received datagram to handle, runs jobs posted
 * from other threads and sends queued answers once they are due. handle gets the agent's answer,
 * lets breakBindings apply the script, and queues copies in m_outgoing with a delay. m_mutex
 * guards the script, log, last requests and both queues shared with the test thread; the
 * destructor stops and wakes the thread before joining it and closing descriptors.
 */
#include "hostileunit.h"

#include "snmpwire.h"
#include "unitfile.h"

#include <QMutexLocker>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hostile {
namespace {

// The object each batch of the read asks for first.
constexpr std::pair<const char*, Batch> kFirstObjects[] = {
    {"1.3.6.1.4.1.4242.3.2.1.2.1.0", Batch::First},             // vtxMacAddress
    {"1.3.6.1.4.1.4242.3.2.1.2.7.0", Batch::Second},            // vtxWlanNetID
    {"1.3.6.1.4.1.4242.3.2.1.2.16.0", Batch::Third},            // vtxACKDelayed
    {"1.3.6.1.4.1.4242.3.2.2.1.1.3.1", Batch::TrapCommunities}, // trapCommunity.1
};

// An identifier no request of the manager carries in a test's lifetime.
constexpr qint32 kNeverSent = 0x5A5A0000;

// A text that does not parse becomes address 0.
quint32 ipv4(const QByteArray& quad) {
    return vtxsim::parseIpv4(quad).value_or(0);
}

// Non-blocking, so the receive and drain loops can read until the socket is empty; on failure
// returns -1 and writes its own message into `error`.
int boundSocket(quint32 address, quint16 port, QString* error) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(address);
    at.sin_port = htons(port);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        *error = QStringLiteral("cannot bind %1:%2: %3")
                     .arg(QString::fromLatin1(vtxsim::ipv4Text(address)))
                     .arg(port)
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

// For wrongTypeAt: an INTEGER becomes its decimal text as octets (42 gives "42"); any other type
// becomes INTEGER 7.
vtxsim::Value otherType(const vtxsim::Value& v) {
    if (v.type == vtxsim::Integer)
        return vtxsim::Value::octets(QByteArray::number(v.number));
    return vtxsim::Value::integer(7);
}

} // namespace

// Compares the exact dotted text; a request with no bindings passes an empty string and falls into
// Other.
Batch batchOf(const QByteArray& firstOid) {
    for (const auto& [oid, batch] : kFirstObjects)
        if (firstOid == oid)
            return batch;
    return Batch::Other;
}

const char* batchName(Batch batch) {
    // Indexed by the enum's value, so this order must follow Batch's declaration order.
    static const char* const kNames[] = {"#1", "#2", "#3", "trap communities", "other"};
    return kNames[int(batch)];
}

HostileUnit::HostileUnit(QByteArray network) : m_network(std::move(network)) {}

HostileUnit::~HostileUnit() {
    // m_stop is set before the wake, so run sees it as soon as poll returns; joining before
    // closing keeps the descriptors open while run may still poll them.
    m_stop = true;
    if (m_thread.joinable()) {
        wake();
        m_thread.join();
    }
    for (int fd : m_sockets)
        if (fd >= 0)
            ::close(fd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

bool HostileUnit::start() {
    vtxsim::LoadResult loaded = vtxsim::loadNetwork(m_network, nowMs());
    if (!loaded.error.isEmpty() || loaded.units.size() < 2) {
        m_error =
            loaded.error.isEmpty() ? QStringLiteral("the network needs two units") : loaded.error;
        return false;
    }
    m_units = std::move(loaded.units);
    const quint32 unit = ipv4(m_units[0]->address()), other = ipv4(m_units[1]->address());
    // All three binds are attempted even after one fails; any -1 makes start return false, and the
    // destructor closes whichever succeeded.
    m_sockets = {boundSocket(unit, kAgentPort, &m_error), boundSocket(other, kAgentPort, &m_error),
                 boundSocket(unit, kOtherPort, &m_error)};
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    for (int fd : m_sockets)
        if (fd < 0)
            return false;
    if (m_wakeFd < 0)
        return false;
    // Started only once every descriptor is valid, since run polls all four.
    m_thread = std::thread([this] { run(); });
    return true;
}

QByteArray HostileUnit::address(int unit) const {
    return m_units.at(size_t(unit))->address();
}

void HostileUnit::setScript(const Script& script) {
    const QMutexLocker lock(&m_mutex);
    m_script = script;
    // Snapshots each batch's latest request id at this moment, so staleIds answers carry the id of
    // a request that came before the script, not the one being answered; an unseen batch keeps
    // nullopt.
    for (int b = 0; b < kBatches; ++b)
        m_staleIds[size_t(b)] =
            m_last[size_t(b)] ? std::optional(m_last[size_t(b)]->requestId) : std::nullopt;
}

QList<LoggedRequest> HostileUnit::requests() const {
    const QMutexLocker lock(&m_mutex);
    return m_log;
}

bool HostileUnit::idle() const {
    const QMutexLocker lock(&m_mutex);
    // Counts only queued answers and jobs; a datagram that has arrived but is not read yet does
    // not count.
    return m_outgoing.empty() && m_jobs.empty();
}

bool HostileUnit::forgeFirstBatchAnswer(
    qint32 requestId, const QList<std::pair<QByteArray, vtxsim::Value>>& overrides) {
    {
        const QMutexLocker lock(&m_mutex);
        // Checked on the caller's thread so the result can be returned; m_last is only ever set,
        // never cleared, so the job below always finds a value, though it may be a newer batch #1
        // request by then.
        if (!m_last[size_t(Batch::First)])
            return false;
    }
    post([this, requestId, overrides] {
        std::optional<Seen> last;
        {
            const QMutexLocker lock(&m_mutex);
            last = m_last[size_t(Batch::First)];
        }
        // The answer is built inside the job, on the worker, because the units are touched only
        // from that thread.
        QList<vtxsim::Binding> bindings = answerOf(0, *last).bindings;
        Script forged;
        forged.overrides = overrides;
        // Only the overrides apply; the rest of a default Script leaves names, types and count as
        // the agent gave them.
        breakBindings(forged, bindings);
        const QMutexLocker lock(&m_mutex);
        // Due at once, so the next pass of run sends it from unit 0's port-161 socket.
        m_outgoing.push_back({Clock::now(), m_sockets[0], last->fromAddress, last->fromPort,
                              encodeResponse(last->community, requestId, 0, 0, bindings)});
    });
    return true;
}

qint64 HostileUnit::nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_epoch).count();
}

void HostileUnit::post(std::function<void()> job) {
    {
        const QMutexLocker lock(&m_mutex);
        m_jobs.push_back(std::move(job));
    }
    wake();
}

void HostileUnit::wake() {
    const quint64 one = 1;
    // Any nonzero counter makes poll return, so the result of the write is ignored.
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void HostileUnit::run() {
    while (!m_stop) {
        // -1 makes poll wait indefinitely when nothing is queued; otherwise the wait ends at the
        // earliest due answer.
        int timeoutMs = -1;
        {
            const QMutexLocker lock(&m_mutex);
            for (const Outgoing& o : m_outgoing) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(o.due - Clock::now());
                // The extra millisecond rounds up the truncated wait, so poll does not wake just
                // before the deadline and loop again: 2.4 ms left truncates to 2 and waits 3;
                // overdue answers give 0.
                const int ms = int(std::max<qint64>(0, left.count() + 1));
                timeoutMs = timeoutMs < 0 ? ms : std::min(timeoutMs, ms);
            }
        }
        pollfd fds[4] = {{m_sockets[0], POLLIN, 0},
                         {m_sockets[1], POLLIN, 0},
                         {m_sockets[2], POLLIN, 0},
                         {m_wakeFd, POLLIN, 0}};
        // An interrupted poll just carries on through the loop; any other poll failure ends the
        // thread.
        if (::poll(fds, 4, timeoutMs) < 0 && errno != EINTR)
            return;
        if (fds[3].revents & POLLIN) {
            quint64 count = 0;
            // Reading resets the eventfd counter so the next poll can block again.
            [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
        }
        // The first two poll entries are units 0 and 1, and their index is the unit number.
        for (int unit = 0; unit < 2; ++unit)
            if (fds[unit].revents & POLLIN)
                receive(unit, m_sockets[size_t(unit)]);
        if (fds[2].revents & POLLIN) {
            char drop[16];
            // Datagrams reaching the other-port socket are read until none are left and thrown
            // away, so requests sent there are never answered; the 16-octet buffer truncates them.
            while (::recv(m_sockets[2], drop, sizeof drop, 0) >= 0) {
            }
        }

        // Jobs are swapped out under the lock and run without it, since a job such as the forged
        // answer takes m_mutex itself.
        std::vector<std::function<void()>> jobs;
        {
            const QMutexLocker lock(&m_mutex);
            jobs.swap(m_jobs);
        }
        for (auto& job : jobs)
            job();

        // Due answers leave the queue under the lock and are sent after it is released.
        std::vector<Outgoing> due;
        {
            const QMutexLocker lock(&m_mutex);
            const Clock::time_point now = Clock::now();
            for (auto it = m_outgoing.begin(); it != m_outgoing.end();) {
                if (it->due <= now) {
                    due.push_back(std::move(*it));
                    it = m_outgoing.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const Outgoing& o : due) {
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_addr.s_addr = htonl(o.toAddress);
            to.sin_port = htons(o.toPort);
            // Lost on a full buffer, as on a real segment.
            [[maybe_unused]] const ssize_t n =
                ::sendto(o.socket, o.datagram.constData(), size_t(o.datagram.size()), 0,
                         reinterpret_cast<sockaddr*>(&to), sizeof to);
        }
    }
}

void HostileUnit::receive(int unit, int socket) {
    // Large enough for any UDP payload; the loop reads until recvfrom fails, which on this
    // non-blocking socket includes running out of data.
    char buffer[65536];
    for (;;) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = ::recvfrom(socket, buffer, sizeof buffer, 0,
                                     reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0)
            return;
        handle(unit, QByteArray(buffer, qsizetype(n)), ntohl(from.sin_addr.s_addr),
               ntohs(from.sin_port));
    }
}

// Rebuilds a Get with null values from the recorded OIDs and asks unit `unit`'s agent, so with
// OtherUnit the other unit answers the same OIDs with its own values.
vtxsim::Outcome HostileUnit::answerOf(int unit, const Seen& seen) {
    vtxsim::Request request;
    request.community = seen.community;
    request.pdu = vtxsim::PduGet;
    request.requestId = seen.requestId;
    for (const QByteArray& oid : seen.oids)
        request.bindings.append({oid, vtxsim::Value::null()});
    return vtxsim::handleRequest(*m_units[size_t(unit)], request, nowMs());
}

// Steps run in a fixed order (overrides, names, wrong type, truncation), so wrongTypeAt and
// maxBindings count positions after any swap or shift.
void HostileUnit::breakBindings(const Script& script, QList<vtxsim::Binding>& bindings) const {
    for (const auto& [object, value] : script.overrides) {
        const int index = vtxsim::findObject(object);
        // A name the simulator knows becomes its dotted OID; any other text is taken as an OID,
        // and an OID absent from the answer changes nothing.
        const QByteArray oid = index < 0 ? object : vtxsim::oidText(vtxsim::objectOid(index));
        for (vtxsim::Binding& b : bindings)
            if (b.oid == oid)
                b.value = value;
    }
    // A position below 0 or at the last binding leaves the list unchanged.
    if (script.names == Script::Names::Swapped && script.position >= 0 &&
        script.position + 1 < bindings.size())
        bindings.swapItemsAt(script.position, script.position + 1);
    if (script.names == Script::Names::Shifted && !bindings.isEmpty()) {
        const QByteArray first = bindings.first().oid;
        // Only names rotate: names a, b, c with values 1, 2, 3 become b=1, c=2, a=3.
        for (qsizetype i = 0; i + 1 < bindings.size(); ++i)
            bindings[i].oid = bindings[i + 1].oid;
        bindings.last().oid = first;
    }
    if (script.wrongTypeAt >= 0 && script.wrongTypeAt < bindings.size())
        bindings[script.wrongTypeAt].value = otherType(bindings[script.wrongTypeAt].value);
    // For example maxBindings 2 on five bindings keeps the first two.
    if (script.maxBindings > 0 && bindings.size() > script.maxBindings)
        bindings.resize(script.maxBindings);
}

void HostileUnit::handle(int unit, const QByteArray& datagram, quint32 fromAddress,
                         quint16 fromPort) {
    const std::optional<WireRequest> request = decodeRequest(datagram);
    // Undecodable datagrams and requests of any other PDU are dropped without an answer.
    if (!request || request->pdu != vtxsim::PduGet)
        return;
    const Seen seen{request->requestId, fromAddress, fromPort, request->community, request->oids};
    const Batch batch = batchOf(request->oids.value(0));
    Script script;
    std::optional<qint32> staleId;
    {
        const QMutexLocker lock(&m_mutex);
        // Only requests to unit 0 are logged and remembered as the last of their batch.
        if (unit == 0) {
            m_log.append(
                {batch, request->requestId, fromPort, int(request->oids.size()), Clock::now()});
            m_last[size_t(batch)] = seen;
        }
        script = m_script;
        staleId = m_staleIds[size_t(batch)];
    }
    // The script applies only to the read batches on unit 0; unit 1 and Other requests get a
    // default Script.
    if (unit != 0 || batch == Batch::Other)
        script = Script();

    const int answering = script.from == Script::From::OtherUnit ? 1 : unit;
    vtxsim::Outcome out = answerOf(answering, seen);
    // When the agent gives no answer, nothing is queued.
    if (!out.answer)
        return;
    breakBindings(script, out.bindings);
    // With staleIds the snapshot from setScript is used, or kNeverSent for a batch seen before no
    // script.
    const qint32 id = !script.staleIds ? request->requestId : staleId.value_or(kNeverSent);
    const int socket =
        script.from == Script::From::OtherPort ? m_sockets[2] : m_sockets[size_t(answering)];
    // A forged error keeps the agent's bindings and always points at index 1.
    const bool forgedError = script.errorStatus != 0 && batch == script.errorIn;
    const QByteArray answer =
        encodeResponse(request->community, id, forgedError ? script.errorStatus : out.errorStatus,
                       forgedError ? 1 : out.errorIndex, out.bindings);
    const Clock::time_point due = Clock::now() + std::chrono::milliseconds(script.delayMs);
    const QMutexLocker lock(&m_mutex);
    // A copies value below 1 still sends one; all copies share the same due time.
    for (int copy = 0; copy < std::max(1, script.copies); ++copy)
        m_outgoing.push_back({due, socket, fromAddress, fromPort, answer});
}

} // namespace hostile
