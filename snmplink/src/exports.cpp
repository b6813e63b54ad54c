// The plain C interface. No exception crosses it: every failure is a 0 result or an error
// callback.
#include "registry.h"
#include "snmpconnection.h"
#include "snmplink.h"

using namespace snmplink;

namespace {

SnmpHandle connect(intptr_t userValue, int32_t flags, const char* localAddress, uint32_t localPort,
                   SnmpConnectCallback onConnect, SnmpResponseCallback onResponse,
                   SnmpTrapCallback onTrap, SnmpSentCallback onSent, SnmpErrorCallback onError) {
    // A connection needs an error callback; without one the call returns 0 before any handle is
    // reserved.
    if (!onError)
        return 0;
    try {
        // The handle is registered before open, so callbacks run during open can already find the
        // connection by handle.
        const SnmpHandle handle = reserveHandle();
        // From here the registry holds the connection; it is deleted only by
        // SnmpConnection::leaveEvent once it is closed.
        auto* connection = new SnmpConnection(
            handle, Callbacks{userValue, onConnect, onResponse, onTrap, onSent, onError});
        addConnection(handle, connection);
        bool usable;
        {
            SnmpConnection::Busy busy(connection); // a closed connection is released on leaving
            // This is evaluated while Busy still holds the connection. A failed open has already
            // set Closed through finishClose, so leaving the block removes the handle and deletes
            // the connection.
            usable = connection->open(flags, localAddress, uint16_t(localPort)) &&
                     connection->state() != UdpEndpoint::Closed; // a callback may have closed it
        }
        // The handle is returned only when the connection survived the block; otherwise it is
        // already released and 0 is returned.
        return usable ? handle : 0;
    } catch (...) {
        return 0;
    }
}

// The connection behind a handle, if it can send now.
SnmpConnection* sender(SnmpHandle handle) {
    SnmpConnection* c = findConnection(handle);
    // Connecting does not count: the endpoint refuses to queue until becomeConnected has run.
    return c && c->state() == UdpEndpoint::Connected ? c : nullptr;
}

codec::Bindings bindings(int32_t n, SnmpObjectId* ids, SnmpObjectValue* values,
                         SnmpObjectType* types) {
    // The caller's arrays are passed through as given; get requests pass null values and types.
    return codec::Bindings{n, ids, values, types};
}

// Runs one send on a connection that can send now; 0 when the handle has none. What goes
// wrong while encoding or queueing reaches the error callback, never the caller.
template <typename Send> int32_t withSender(SnmpHandle handle, Send send) {
    // A result of 1 means only that a send was attempted. Encode and queue failures go to the
    // error callback, and any exception is swallowed.
    SnmpConnection* c = sender(handle);
    if (!c)
        return 0;
    try {
        // Busy keeps the connection alive while the send runs callbacks. If one of them closes it,
        // Busy's destructor releases it after the send returns.
        SnmpConnection::Busy busy(c);
        send(*c);
    } catch (...) {
    }
    return 1;
}

int32_t sendRequest(SnmpHandle handle, const char* host, uint32_t port, const char* community,
                    int messageType, int32_t requestId, int32_t errorStatus, int32_t errorIndex,
                    int32_t nObjects, SnmpObjectId* objectId, SnmpObjectValue* objectValue,
                    SnmpObjectType* objectType) {
    return withSender(handle, [&](SnmpConnection& c) {
        // Port and errorIndex are narrowed to 16 bits, so a larger value wraps: for example, port
        // 70000 becomes 4464.
        c.sendMessage(host, uint16_t(port), community, messageType, requestId, errorStatus,
                      uint16_t(errorIndex), bindings(nObjects, objectId, objectValue, objectType));
    });
}

} // namespace

extern "C" {

SnmpHandle ConnectSnmp(intptr_t userValue, int32_t flags, const char* localAddress,
                       uint32_t localPort, SnmpConnectCallback connectCallback,
                       SnmpResponseCallback responseCallback, SnmpTrapCallback trapCallback,
                       SnmpSentCallback sentCallback, SnmpErrorCallback errorCallback) {
    return connect(userValue, flags, localAddress, localPort, connectCallback, responseCallback,
                   trapCallback, sentCallback, errorCallback);
}

// This entry point behaves the same as ConnectSnmp; both go through connect.
SnmpHandle ConnectSnmp1(intptr_t userValue, int32_t flags, const char* localAddress,
                        uint32_t localPort, SnmpConnectCallback connectCallback,
                        SnmpResponseCallback responseCallback, SnmpTrapCallback trapCallback,
                        SnmpSentCallback sentCallback, SnmpErrorCallback errorCallback) {
    return connect(userValue, flags, localAddress, localPort, connectCallback, responseCallback,
                   trapCallback, sentCallback, errorCallback);
}

int32_t CloseSnmp(SnmpHandle handle, int32_t immediate) {
    SnmpConnection* c = findConnection(handle);
    if (!c)
        return 0;
    // With an immediate close the state becomes Closed, and this Busy's exit then releases the
    // connection. If a callback further up is still inside it, depth_ stays above 0 and the
    // outermost exit does the release.
    SnmpConnection::Busy busy(c);
    // close returns false for an endpoint already closed, so the call gives 0.
    return c->close(immediate != 0) ? 1 : 0;
}

int32_t SendGetRequestSnmp(SnmpHandle handle, const char* host, uint32_t port,
                           const char* community, int32_t requestId, int32_t nObjects,
                           SnmpObjectId* objectId) {
    // Requests carry error status and error index 0.
    return sendRequest(handle, host, port, community, SNMP_MSG_GET, requestId, 0, 0, nObjects,
                       objectId, nullptr, nullptr);
}

int32_t SendGetNextRequestSnmp(SnmpHandle handle, const char* host, uint32_t port,
                               const char* community, int32_t requestId, int32_t nObjects,
                               SnmpObjectId* objectId) {
    return sendRequest(handle, host, port, community, SNMP_MSG_GETNEXT, requestId, 0, 0, nObjects,
                       objectId, nullptr, nullptr);
}

int32_t SendSetRequestSnmp(SnmpHandle handle, const char* host, uint32_t port,
                           const char* community, int32_t requestId, int32_t nObjects,
                           SnmpObjectId* objectId, SnmpObjectValue* objectValue,
                           SnmpObjectType* objectType) {
    return sendRequest(handle, host, port, community, SNMP_MSG_SET, requestId, 0, 0, nObjects,
                       objectId, objectValue, objectType);
}

int32_t SendGetResponseSnmp(SnmpHandle handle, const char* host, uint32_t port,
                            const char* community, int32_t requestId, int32_t errorStatus,
                            int32_t errorIndex, int32_t nObjects, SnmpObjectId* objectId,
                            SnmpObjectValue* objectValue, SnmpObjectType* objectType) {
    return sendRequest(handle, host, port, community, SNMP_MSG_RESPONSE, requestId, errorStatus,
                       errorIndex, nObjects, objectId, objectValue, objectType);
}

int32_t SendTrapSnmp(SnmpHandle handle, const char* host, uint32_t port, const char* community,
                     const char* enterprise, const char* agentAddress, int32_t genericTrap,
                     int32_t specificTrap, uint32_t timeStamp, int32_t nObjects,
                     SnmpObjectId* objectId, SnmpObjectValue* objectValue,
                     SnmpObjectType* objectType) {
    return withSender(handle, [&](SnmpConnection& c) {
        // The trap's timeStamp also serves as the data tag that the sent callback reports for each
        // of its datagrams.
        c.sendTrap(host, uint16_t(port), community, enterprise, agentAddress, genericTrap,
                   specificTrap, timeStamp, bindings(nObjects, objectId, objectValue, objectType));
    });
}

int32_t StateSnmp(SnmpHandle handle) {
    SnmpConnection* c = findConnection(handle);
    // An unknown handle reads as closed, the same as one already released.
    return c ? c->state() : SNMP_STATE_CLOSED;
}

int32_t SetReceiveBufferSnmp(SnmpHandle handle, int32_t bytes) {
    SnmpConnection* c = findConnection(handle);
    // The result is the size the socket reports after the request, or 0 for an unknown handle or a
    // closed socket.
    return c ? c->setReceiveBuffer(bytes) : 0;
}

uint32_t DroppedDatagramsSnmp(SnmpHandle handle) {
    SnmpConnection* c = findConnection(handle);
    // The count is the kernel's drop count, taken from the overflow notes on received datagrams.
    return c ? c->droppedDatagrams() : 0;
}

} // extern "C"
