// A test peer: one snmplink connection whose callbacks record everything they receive, with
// copies of the bindings (the library's arrays live only during a callback).
#pragma once

#include "snmplink.h"

#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <vector>

struct ReceivedBinding {
    QString oid;
    int32_t type = 0;
    qint64 number = 0;
    QByteArray octets; // pointer types: the counted bytes
};

struct Received {
    QString community;
    int32_t requestId = 0;
    int32_t errorStatus = 0;
    int32_t errorIndex = 0;
    int32_t messageType = -1;
    QString sender;
    uint16_t senderPort = 0;
    std::vector<ReceivedBinding> bindings;
    // traps
    QString enterprise;
    QString agent;
    int32_t generic = 0;
    int32_t specific = 0;
    uint32_t timeStamp = 0;
};

class Peer {
public:
    explicit Peer(const char* localAddress = "127.0.0.1", uint16_t port = 0, int32_t flags = 0);
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    SnmpHandle handle = 0;
    bool connected = false;
    QString localAddress;
    uint16_t localPort = 0;
    uint32_t bufferSize = 0;
    std::vector<Received> responses;
    std::vector<Received> traps;
    std::vector<int32_t> sent;
    std::vector<std::pair<int32_t, QString>> errors;
    // Optional hooks run inside the callbacks (after recording).
    std::function<void(Peer&, const Received&)> onResponse;
    std::function<void(Peer&, int32_t code)> onError;
    std::function<void(Peer&, int32_t dataTag)> onSent;

    bool waitConnected(int ms = 5000) {
        return QTest::qWaitFor([this] { return connected; }, ms);
    }
    bool waitResponses(size_t n, int ms = 5000) {
        return QTest::qWaitFor([this, n] { return responses.size() >= n; }, ms);
    }
    bool waitTraps(size_t n, int ms = 5000) {
        return QTest::qWaitFor([this, n] { return traps.size() >= n; }, ms);
    }
    bool waitSent(size_t n, int ms = 5000) {
        return QTest::qWaitFor([this, n] { return sent.size() >= n; }, ms);
    }
};

// Answers every request with its own bindings echoed back as INTEGER 7, `answers` times,
// carrying the error status and index it was told to use.
struct Responder {
    Peer peer;
    int32_t errorStatus = 0;
    int32_t errorIndex = 0;
    int answers = 1;
    Responder();
};

// Owns the texts and records of a binding list to send.
class OutBindings {
public:
    void integer(const char* oid, int32_t type, qint64 value);
    void octets(const char* oid, int32_t type, const QByteArray& bytes);
    void null(const char* oid);

    int32_t count() const { return int32_t(ids_.size()); }
    SnmpObjectId* ids() { return ids_.data(); }
    SnmpObjectValue* values() { return values_.data(); }
    SnmpObjectType* types() { return types_.data(); }

private:
    void add(const char* oid, int32_t type, SnmpObjectValue v);
    std::vector<QByteArray> texts_;
    std::vector<QByteArray> records_;
    std::vector<SnmpObjectId> ids_;
    std::vector<SnmpObjectValue> values_;
    std::vector<SnmpObjectType> types_;
};

// Hand-built SNMPv1 datagrams for raw senders: community "public", definite lengths.
QByteArray berTlv(uint8_t tag, const QByteArray& content);
QByteArray berInteger(int32_t value);
// A message with the PDU tag (0xA0 GetRequest, 0xA2 GetResponse …) and encoded bindings.
QByteArray rawMessage(uint8_t pduTag, int32_t requestId, const QByteArray& bindings);
// A trap from enterprise 1.3.6.1.4.1.4242, agent 10.1.2.3, generic 6, specific 3, time 1234.
QByteArray rawTrap(const QByteArray& bindings);
// One binding of sysLocation.0 (1.3.6.1.2.1.1.6.0) with an OCTET STRING.
QByteArray rawTextBinding(const QByteArray& text);

// A plain UDP socket on 127.0.0.1 for raw datagrams.
class RawSocket {
public:
    RawSocket();
    ~RawSocket();
    uint16_t port() const { return port_; }
    int fd() const { return fd_; }
    void sendTo(uint16_t port, const QByteArray& datagram);
    // Sends all datagrams with as few system calls as the kernel takes; returns how many left.
    int sendBurst(uint16_t port, const std::vector<QByteArray>& datagrams);
    // Waits (pumping events) for one datagram; empty on timeout.
    QByteArray receive(int ms = 3000);

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};
