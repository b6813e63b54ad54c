// Test fixture: an SNMP client of our library inside the private test network, collecting the
// replies and traps that arrive.
#pragma once

#include "snmplink.h"

#include <QByteArray>
#include <QList>
#include <QTest>

#include <vector>

// One answer as onResponse records it; `texts` holds one entry per entry of `oids`, in the same
// order.
struct Reply {
    QByteArray sender;
    quint32 port = 0;
    int errorStatus = 0;
    QList<QByteArray> oids;
    QList<QByteArray> texts; // OID, text and address values; numbers as decimal text
};

// One trap as onTrap records it; the varbinds it carried are not kept.
struct Trap {
    QByteArray agent;
    int generic = 0;
    int specific = 0;
    QByteArray sender; // the datagram's source address
};

// A client connection of our SNMP library, collecting what arrives.
struct Client {
    // Stays 0 when ConnectSnmp fails, and the destructor closes only a nonzero handle.
    SnmpHandle handle = 0;
    bool connected = false;
    QList<Reply> replies;
    QList<Trap> traps;

    // Passes `this` as the user value, so the static callbacks can find this object; the Client
    // must stay at one address while the handle is open. Returns false when no handle comes back
    // or onConnect does not fire within 5 s.
    bool open(const char* address, uint32_t port) {
        handle = ConnectSnmp(reinterpret_cast<intptr_t>(this), 0, address, port, &onConnect,
                             &onResponse, &onTrap, &onSent, &onError);
        return handle && QTest::qWaitFor([this] { return connected; }, 5000);
    }
    ~Client() {
        if (handle)
            CloseSnmp(handle, 1);
    }

    static Client* self(intptr_t v) { return reinterpret_cast<Client*>(v); }
    static void onConnect(SnmpHandle, intptr_t v, const char*, uint32_t, const char*, uint32_t) {
        self(v)->connected = true;
    }
    static void onResponse(SnmpHandle, intptr_t v, const char*, int32_t, int32_t status, int32_t,
                           int32_t, int32_t n, SnmpObjectId* ids, SnmpObjectValue* values,
                           SnmpObjectType* types, const char* sender, uint32_t port) {
        Reply r{sender, port, status, {}, {}};
        for (int32_t i = 0; i < n; ++i) {
            r.oids.append(ids[i]);
            // For text-like types the characters start two bytes past the value pointer and run to
            // the first zero byte. The set-IP test builds the same layout: a length byte and a
            // zero byte before the data. Every other type carries its number in the value itself.
            if (types[i] == SNMP_TYPE_OCTETS || types[i] == SNMP_TYPE_OID ||
                types[i] == SNMP_TYPE_IPADDRESS)
                r.texts.append(QByteArray(reinterpret_cast<const char*>(values[i]) + 2));
            else
                r.texts.append(QByteArray::number(qint64(values[i])));
        }
        self(v)->replies.append(r);
    }
    static void onTrap(SnmpHandle, intptr_t v, const char*, const char*, const char* agent,
                       int32_t generic, int32_t specific, uint32_t, int32_t, SnmpObjectId*,
                       SnmpObjectValue*, SnmpObjectType*, const char* sender, uint32_t) {
        self(v)->traps.append({agent, generic, specific, sender});
    }
    // Send results and errors are dropped, so a failed request shows up in a test only as a reply
    // that never arrives.
    static void onSent(SnmpHandle, intptr_t, int32_t) {}
    static void onError(SnmpHandle, intptr_t, int32_t, const char*) {}

    // Always uses port 161 and request id 77, which is the id the broadcast tests look for in the
    // simulator's log. The list is copied so that `data()` gives non-const pointers that stay
    // valid through the send.
    bool get(const char* host, const QList<QByteArray>& oids, const char* community = "viewer") {
        std::vector<char*> ids;
        QList<QByteArray> copies = oids;
        for (QByteArray& o : copies)
            ids.push_back(o.data());
        return SendGetRequestSnmp(handle, host, 161, community, 77, int32_t(ids.size()),
                                  ids.data());
    }
};
