/*
 * Runs the network side of the simulated units. start() opens one snmplink connection per unit and
 * a final broadcast connection, each with its own Endpoint. Received requests go through the
 * agent's handleRequest for one unit, or for every unit on broadcast. serve() then applies the
 * unit's delivery faults, logs the request and answers directly, after a delay or with a raw
 * malformed datagram. Moves and restarts rebind a unit's connection. Sends made before a
 * connection is up wait in its Endpoint's pending list and run in order once it connects.
 * m_pending and m_started make sure exactly one of ready() or failed() is emitted at startup.
 */
#include "simserver.h"

#include "snmplink.h"

#include <QDateTime>
#include <QTimer>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vtxsim {

// The Endpoint's address is the user value handed to ConnectSnmp, so it must not move while its
// handle can still call back. Holding it by unique_ptr, and parking it in m_closing after rebind,
// keeps that address valid.
struct SimServer::Endpoint {
    SimServer* server = nullptr; // null once closed: late callbacks are ignored
    int unit = -1;               // -1: the broadcast endpoint
    QByteArray address;
    SnmpHandle handle = 0;
    bool connected = false;
    QList<std::function<void()>> pending; // sends waiting for the connection
};

namespace {

// Bindings in the shape snmplink takes them; valid while this object lives.
struct Wire {
    // Owns every byte the pointer arrays below refer to. A Wire must outlive any call that is
    // given its data() arrays.
    std::vector<QByteArray> storage;
    std::vector<SnmpObjectId> ids;
    std::vector<SnmpObjectValue> values;
    std::vector<SnmpObjectType> types;

    explicit Wire(const QList<Binding>& bindings) {
        // Each binding adds its OID and at most one encoded record, so two entries per binding
        // mean storage never reallocates while pointers into it are taken.
        storage.reserve(size_t(bindings.size()) * 2);
        for (const Binding& b : bindings) {
            storage.push_back(b.oid);
            ids.push_back(storage.back().data());
            const Value& v = b.value;
            types.push_back(v.type);
            switch (v.type) {
            case Octets:
            case ObjectId:
            case IpAddress: {
                // Record layout is a two-byte little-endian length, the bytes, then a zero. The
                // length is capped at 0xFFFF because two bytes hold it. A 6-byte MAC becomes 9
                // bytes starting 06 00.
                const qsizetype n = qMin<qsizetype>(v.bytes.size(), 0xFFFF);
                QByteArray record(2 + n + 1, '\0');
                record[0] = char(n & 255);
                record[1] = char(n >> 8);
                std::memcpy(record.data() + 2, v.bytes.constData(), size_t(n));
                storage.push_back(record);
                // For these types the value slot carries a pointer to the record rather than the
                // data itself.
                values.push_back(reinterpret_cast<SnmpObjectValue>(storage.back().constData()));
                break;
            }
            case Integer:
                // Numeric types travel in the slot itself: Integer as a signed 32-bit value, the
                // others as unsigned 32-bit values.
                values.push_back(SnmpObjectValue(qint32(v.number)));
                break;
            case Counter:
            case Gauge:
            case TimeTicks:
                values.push_back(SnmpObjectValue(quint32(v.number)));
                break;
            default:
                // Any other type is sent as Null with a zero slot, so types, ids and values keep
                // the same length.
                types.back() = Null;
                values.push_back(0);
                break;
            }
        }
    }
    int32_t count() const { return int32_t(ids.size()); }
};

// Reverses Wire's encoding for received bindings. Pointer-carried types read the two-byte length
// and copy that many bytes, and numeric types are read from the slot. Unknown tags keep their tag
// with no data.
Value decodeValue(SnmpObjectValue slot, SnmpObjectType type) {
    switch (type) {
    case Octets:
    case 68: // Opaque
    case ObjectId:
    case IpAddress: {
        const auto* p = reinterpret_cast<const uchar*>(slot);
        if (!p)
            return Value{type, 0, {}};
        // Low byte first, so bytes 06 00 give a length of 6.
        const int n = p[0] | (p[1] << 8);
        return Value{type, 0, QByteArray(reinterpret_cast<const char*>(p + 2), n)};
    }
    case Integer:
        // Narrowing to qint32 keeps the sign of negative integers.
        return Value::integer(qint32(slot));
    case Counter:
    case Gauge:
    case TimeTicks:
    case 71:
        // Going through quint32 makes these values read as 0..4294967295, never negative.
        return Value{type, qint64(quint32(slot)), {}};
    default:
        return Value{type, 0, {}};
    }
}

} // namespace

// The five callbacks of every connection; the user value is its Endpoint.
struct Callbacks {
    // Recovers the Endpoint whose address open() passed to ConnectSnmp.
    static SimServer::Endpoint* endpointOf(intptr_t userValue) {
        return reinterpret_cast<SimServer::Endpoint*>(userValue);
    }
    static void onConnect(SnmpHandle, intptr_t user, const char*, uint32_t, const char*, uint32_t) {
        // Every callback checks e->server, so callbacks for a stopped, rebound or failed endpoint
        // do nothing.
        if (auto* e = endpointOf(user); e->server)
            e->server->connected(e);
    }
    static void onResponse(SnmpHandle, intptr_t user, const char* community, int32_t requestId,
                           int32_t, int32_t, int32_t messageType, int32_t n, SnmpObjectId* ids,
                           SnmpObjectValue* values, SnmpObjectType* types, const char* sender,
                           uint32_t senderPort) {
        auto* e = endpointOf(user);
        if (!e->server)
            return;
        Request r;
        // A null community or sender becomes an empty byte array.
        r.community = community ? QByteArray(community) : QByteArray();
        r.pdu = messageType;
        r.requestId = requestId;
        for (int32_t i = 0; i < n; ++i)
            r.bindings.append({QByteArray(ids[i]), decodeValue(values[i], types[i])});
        e->server->received(e, std::move(r), QByteArray(sender ? sender : ""), quint16(senderPort));
    }
    static void onTrap(SnmpHandle, intptr_t, const char*, const char*, const char*, int32_t,
                       int32_t, uint32_t, int32_t, SnmpObjectId*, SnmpObjectValue*, SnmpObjectType*,
                       const char*, uint32_t) {
        // Units take no traps on port 161.
    }
    // Answers are counted from SendGetResponseSnmp's return in answer(), not here.
    static void onSent(SnmpHandle, intptr_t, int32_t) {}
    static void onError(SnmpHandle, intptr_t user, int32_t code, const char* text) {
        if (auto* e = endpointOf(user); e->server)
            e->server->connectionError(e, code, text);
    }
};

// The clock and log are held by reference and must outlive the server.
SimServer::SimServer(UnitList units, const SimClock& clock, RequestLog& log, QObject* parent)
    : QObject(parent), m_units(std::move(units)), m_clock(clock), m_log(log) {}

SimServer::~SimServer() {
    // Detaches and closes all connections before members are destroyed. The raw socket exists only
    // if a malformed answer was ever sent.
    stop();
    if (m_rawSocket >= 0)
        ::close(m_rawSocket);
}

void SimServer::start() {
    m_endpoints.clear();
    for (int i = 0; i < int(m_units.size()); ++i)
        m_endpoints.push_back(std::make_unique<Endpoint>());
    // The extra last endpoint, at index m_units.size(), is the broadcast one.
    m_endpoints.push_back(std::make_unique<Endpoint>());
    // Counts every connection, so ready() waits for the last one to bind.
    m_pending = int(m_endpoints.size());
    for (int i = 0; i <= int(m_units.size()); ++i)
        open(i);
}

void SimServer::stop() {
    // Endpoints whose server is already null (rebound or failed) are skipped, so each handle is
    // closed here at most once.
    for (auto* list : {&m_endpoints, &m_closing})
        for (auto& e : *list)
            if (e->server) {
                e->server = nullptr;
                CloseSnmp(e->handle, 1);
            }
}

// Index m_units.size() opens the broadcast endpoint on 255.255.255.255. Any other index binds to
// that unit's current address, port 161.
void SimServer::open(int index) {
    Endpoint& e = *m_endpoints[size_t(index)];
    const bool broadcast = index == int(m_units.size());
    e.server = this;
    e.unit = broadcast ? -1 : index;
    e.address = broadcast ? QByteArray("255.255.255.255") : m_units[size_t(index)]->address();
    e.connected = false;
    e.handle = ConnectSnmp(reinterpret_cast<intptr_t>(&e), 0, e.address.constData(), 161,
                           &Callbacks::onConnect, &Callbacks::onResponse, &Callbacks::onTrap,
                           &Callbacks::onSent, &Callbacks::onError);
    // A zero handle means the open failed. If an error callback already ran during ConnectSnmp it
    // cleared e.server, and the check keeps the failure from being reported twice.
    if (!e.handle && e.server)
        connectionError(&e, 0, "the connection could not be opened");
}

void SimServer::connected(Endpoint* e) {
    e->connected = true;
    // The queue is taken out before running it. Because connected is already true, any send made
    // meanwhile goes out directly.
    const auto pending = std::exchange(e->pending, {});
    for (const auto& send : pending)
        send();
    // Only startup counts down. Reconnects after a rebind find m_started set and leave m_pending
    // alone.
    if (!m_started && --m_pending == 0) {
        m_started = true;
        emit ready();
    }
}

void SimServer::connectionError(Endpoint* e, int code, const char* text) {
    const QString why = QStringLiteral("%1:161: %2 (%3)")
                            .arg(QString::fromLatin1(e->address), QString::fromLocal8Bit(text))
                            .arg(code);
    // A connection that never came up is detached. The first such failure at startup emits
    // failed() and sets m_started, so neither ready() nor a second failed() follows. Later
    // failures only warn.
    if (!e->connected) {
        e->server = nullptr;
        if (!m_started) {
            m_started = true; // report once
            emit failed(why);
            return;
        }
    }
    qWarning("vtxsim: %s", qPrintable(why));
}

void SimServer::received(Endpoint* e, Request request, const QByteArray& sender, quint16 port) {
    // Counts datagrams, so a broadcast counts once even though every unit serves it.
    ++m_received;
    if (e->unit >= 0) {
        serve(e->unit, request, false, sender, port);
        return;
    }
    request.broadcast = true;
    // Every unit sees the broadcast request, and each one answers from its own endpoint.
    for (int i = 0; i < int(m_units.size()); ++i)
        serve(i, request, true, sender, port);
}

// The agent decides the outcome first. Delivery faults apply only when there is an answer:
// dropNext counts down first, then dropPercent draws from the unit's random stream, then
// malformed. The log records the final result, and moves and restarts are handled after the answer
// has been handed on.
void SimServer::serve(int index, const Request& request, bool broadcast, const QByteArray& sender,
                      quint16 port) {
    Unit& unit = *m_units[size_t(index)];
    const QByteArray address = unit.address();
    Outcome out = handleRequest(unit, request, m_clock.now());
    QByteArray result = outcomeText(out);
    bool malformed = false;
    if (out.answer) {
        if (unit.faults.dropNext > 0) {
            --unit.faults.dropNext;
            out.answer = false;
        } else if (unit.faults.dropPercent > 0 &&
                   int(unit.nextRandom() % 100) < unit.faults.dropPercent) {
            out.answer = false;
        } else if (unit.faults.malformed) {
            malformed = true;
        }
        if (!out.answer)
            result = "none:dropped";
        else if (malformed)
            result = "malformed";
    }
    if (m_log.enabled())
        m_log.write(formatRequestLine(QDateTime::currentDateTimeUtc(), address, broadcast, sender,
                                      port, request, result));
    if (out.answer) {
        if (malformed) {
            sendMalformed(unit, request, sender, port);
        } else if (unit.faults.slowMs > 0) {
            // slowMs is simulated time, converted with the clock's scale. The lambda captures the
            // unit index, not an endpoint, so the delayed answer uses whatever endpoint the unit
            // has when the timer fires.
            QTimer::singleShot(int(m_clock.realMs(unit.faults.slowMs)), this,
                               [this, index, request, out, sender, port] {
                                   answer(index, request, out, sender, port);
                               });
        } else {
            answer(index, request, out, sender, port);
        }
    }
    // The answer is already queued on the old connection, and rebind lets that connection send it
    // before closing.
    if (out.moved)
        rebind(index);
    if (out.restart)
        scheduleRestart(index);
}

// Answers always go from the unit's own endpoint, including for requests that arrived by
// broadcast.
void SimServer::answer(int index, const Request& request, const Outcome& out,
                       const QByteArray& sender, quint16 port) {
    Endpoint& e = *m_endpoints[size_t(index)];
    auto send = [&e, request, out, sender, port, this] {
        // The Wire is built inside the send, so a queued answer encodes its bindings only when it
        // actually goes out.
        Wire w(out.bindings);
        if (SendGetResponseSnmp(e.handle, sender.constData(), port, request.community.constData(),
                                request.requestId, out.errorStatus, out.errorIndex, w.count(),
                                w.ids.data(), w.values.data(), w.types.data()))
            ++m_answered;
    };
    if (e.connected)
        send();
    else
        e.pending.append(send);
}

void SimServer::scheduleRestart(int index) {
    // Converts the simulated time left until downUntil to real milliseconds. With 30000 simulated
    // ms left and scale 0.05, the wait is 1500 ms. A time already passed gives 0.
    const qint64 wait = m_clock.realMs(m_units[size_t(index)]->downUntil() - m_clock.now());
    // QTimer takes an int, so very long waits are clamped to INT_MAX.
    QTimer::singleShot(int(qMin<qint64>(wait, INT_MAX)), this,
                       [this, index] { finishRestart(index); });
}

void SimServer::finishRestart(int index) {
    Unit& unit = *m_units[size_t(index)];
    // Applies pending defaults and any configured address change before the unit serves again.
    const auto result = unit.completeRestart(m_clock.now());
    if (result.addressChanged)
        rebind(index);
    // After a rebind the trap goes to the new endpoint and waits in its queue until that endpoint
    // connects.
    sendTrap(index, 0, 0); // cold start
}

void SimServer::rebind(int index) {
    // The old connection still sends what it has queued (the answer to the move), then closes.
    auto old = std::move(m_endpoints[size_t(index)]);
    old->server = nullptr;
    CloseSnmp(old->handle, 0);
    // Kept rather than destroyed because its address is still the user value of a closing handle.
    m_closing.push_back(std::move(old));
    m_endpoints[size_t(index)] = std::make_unique<Endpoint>();
    open(index);
}

// Builds the trap once from the unit's state at the current simulated time. Each destination gets
// its own send to port 162, queued while the connection is down. The log line records whether
// snmplink accepted that send.
void SimServer::sendTrap(int index, int generic, int specific) {
    const Unit& unit = *m_units[size_t(index)];
    const TrapMessage trap = makeTrap(unit, generic, specific, m_clock.now());
    Endpoint& e = *m_endpoints[size_t(index)];
    for (const auto& d : trap.destinations) {
        auto send = [this, &e, trap, d] {
            const Wire w(trap.bindings);
            const bool sent = SendTrapSnmp(
                e.handle, d.address.constData(), 162, d.community.constData(),
                trap.enterprise.constData(), trap.agentAddress.constData(), trap.generic,
                trap.specific, trap.timeStamp, w.count(), const_cast<SnmpObjectId*>(w.ids.data()),
                const_cast<SnmpObjectValue*>(w.values.data()),
                const_cast<SnmpObjectType*>(w.types.data()));
            if (m_log.enabled())
                m_log.write(formatTrapLine(QDateTime::currentDateTimeUtc(), trap.agentAddress,
                                           d.address, d.community, trap.generic, trap.specific,
                                           sent));
        };
        if (e.connected)
            send();
        else
            e.pending.append(send);
    }
}

ControlResult SimServer::control(const QByteArray& line) {
    // runControlCommand changes the units itself. The server then only carries out the network
    // effects it reports.
    ControlResult r = runControlCommand(m_units, line, m_clock.now());
    for (int i : r.trapUnits)
        sendTrap(i, r.trapGeneric, r.trapSpecific);
    for (int i : r.restartUnits)
        scheduleRestart(i);
    if (r.quit)
        emit quitRequested();
    return r;
}

// Builds the IPv4 and UDP headers by hand so that the source is the unit's address and port 161.
// The raw socket is created on first use and reused. Returns false if it cannot be created or if
// sendto does not take the whole packet.
bool SimServer::sendMalformed(const Unit& unit, const Request& request, const QByteArray& sender,
                              quint16 port) {
    // A GetResponse whose declared lengths run far past the end of the datagram. It must come
    // from the unit's own address and port 161, which its connection holds, so it goes out
    // through a raw socket (root, as inside the private test network).
    if (m_rawSocket < 0)
        m_rawSocket = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_RAW);
    if (m_rawSocket < 0) {
        qWarning("vtxsim: no raw socket for a malformed answer: %s", std::strerror(errno));
        return false;
    }
    QByteArray snmp = QByteArray::fromHex("30820400020100");
    snmp += char(4);
    // Capping the community at 127 bytes lets its length fit in a single short-form BER length
    // byte.
    snmp += char(qMin<qsizetype>(request.community.size(), 127));
    snmp += request.community.left(127);
    snmp += QByteArray::fromHex("a28203f00204");
    const quint32 id = quint32(request.requestId);
    // The request ID goes out big-endian, so ID 258 becomes 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8)
        snmp += char((id >> shift) & 255);
    snmp += QByteArray::fromHex("020100020100308203e0308203dc0608");

    // An unparseable sender address gives destination 0.
    const quint32 src = *parseIpv4(unit.address()), dst = parseIpv4(sender).value_or(0);
    // 20 bytes of IPv4 header plus 8 bytes of UDP header, filled in network byte order by put16
    // and put32.
    QByteArray packet(20 + 8, '\0');
    auto put16 = [&](int at, quint16 v) {
        packet[at] = char(v >> 8);
        packet[at + 1] = char(v & 255);
    };
    auto put32 = [&](int at, quint32 v) {
        put16(at, quint16(v >> 16));
        put16(at + 2, quint16(v & 0xffff));
    };
    // 0x45 means IPv4 with a five-word header. Fields left at zero, such as the checksum, are
    // filled in by the kernel for IPPROTO_RAW sockets on Linux.
    packet[0] = char(0x45);
    put16(2, quint16(28 + snmp.size()));
    packet[8] = char(64);
    packet[9] = char(IPPROTO_UDP);
    put32(12, src);
    put32(16, dst);
    put16(20, 161);
    put16(22, port);
    put16(24, quint16(8 + snmp.size())); // UDP checksum 0: none
    packet += snmp;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(dst);
    return ::sendto(m_rawSocket, packet.constData(), size_t(packet.size()), 0,
                    reinterpret_cast<sockaddr*>(&to), sizeof to) == packet.size();
}

} // namespace vtxsim
