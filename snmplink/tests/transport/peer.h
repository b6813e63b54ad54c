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
    // Optional hook run inside the response callback (after recording).
    std::function<void(Peer&, const Received&)> onResponse;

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

// A plain UDP socket on 127.0.0.1 for raw datagrams.
class RawSocket {
public:
    RawSocket();
    ~RawSocket();
    uint16_t port() const { return port_; }
    void sendTo(uint16_t port, const QByteArray& datagram);
    // Waits (pumping events) for one datagram; empty on timeout.
    QByteArray receive(int ms = 3000);

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};
