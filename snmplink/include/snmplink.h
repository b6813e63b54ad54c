/*
 * snmplink: SNMPv1 over UDP, driven by the event loop of the thread that opens a connection.
 *
 * A caller opens a connection with ConnectSnmp (or ConnectSnmp1, the same operation), sends
 * requests, responses and traps to any host, and receives everything through five callbacks.
 *
 * Threads: the library starts no thread. Every export for one connection must be called on the
 * thread that opened it, and every callback runs on that thread, from its Qt event loop. That
 * thread needs a QCoreApplication (or QApplication) and a running event loop. Callbacks may run
 * before the opening call returns (ConnectCallback, ErrorCallback) and may call any export,
 * including CloseSnmp on their own connection.
 *
 * Lifetimes: every text and binding array handed to a callback belongs to the library and is
 * valid only until the callback returns; copy what you keep.
 *
 * Bindings: three parallel arrays and a count. ObjectID[i] is a NUL-terminated dotted OID text;
 * ObjectType[i] is the BER tag of the value (SNMP_TYPE_*); ObjectValue[i] is pointer-sized and
 * holds either the number itself (INTEGER, Counter, Gauge, TimeTicks, NULL, UInteger32) or a
 * pointer to a counted value (OCTET STRING, Opaque, OBJECT IDENTIFIER, IpAddress):
 *   bytes 0..1  length, little-endian
 *   bytes 2..   the octets; in decoded values a NUL follows them, so OID and IpAddress values
 *               read as text two bytes into the record.
 * When supplying a value: OCTET STRING/Opaque use exactly the counted octets; OBJECT IDENTIFIER
 * takes the NUL-terminated dotted text after the length field (the length is ignored);
 * IpAddress takes dotted-quad text of `length` characters.
 */
#ifndef SNMPLINK_H
#define SNMPLINK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(SNMPLINK_BUILDING)
#define SNMPLINK_API __attribute__((visibility("default")))
#else
#define SNMPLINK_API
#endif

typedef uint32_t SnmpHandle; /* 0 means none */

enum SnmpTypeCode {
    SNMP_TYPE_INTEGER = 2,
    SNMP_TYPE_OCTETS = 4,
    SNMP_TYPE_NULL = 5,
    SNMP_TYPE_OID = 6,
    SNMP_TYPE_IPADDRESS = 64,
    SNMP_TYPE_COUNTER = 65,
    SNMP_TYPE_GAUGE = 66,
    SNMP_TYPE_TIMETICKS = 67,
    SNMP_TYPE_OPAQUE = 68,
    SNMP_TYPE_UINTEGER32 = 71
};

enum SnmpMessageType {
    SNMP_MSG_GET = 0,
    SNMP_MSG_GETNEXT = 1,
    SNMP_MSG_RESPONSE = 2,
    SNMP_MSG_SET = 3,
    SNMP_MSG_TRAP = 4
};

enum SnmpState {
    SNMP_STATE_CLOSED = 1,
    SNMP_STATE_CONNECTING = 2,
    SNMP_STATE_CONNECTED = 4,
    SNMP_STATE_CLOSING = 16
};

enum SnmpFlags {
    SNMP_FLAG_CAPTURE_AND_TRACE = 1, /* capture file LXNK<n>.DBG plus trace */
    SNMP_FLAG_TRACE_ONLY = 8
};

/* The binding arrays. */
typedef char* SnmpObjectId;
typedef intptr_t SnmpObjectValue;
typedef int32_t SnmpObjectType;

typedef void (*SnmpConnectCallback)(SnmpHandle handle, intptr_t userValue, const char* localAddress,
                                    uint32_t localPort, const char* localHostName,
                                    uint32_t bufferSize);
typedef void (*SnmpResponseCallback)(SnmpHandle handle, intptr_t userValue, const char* community,
                                     int32_t requestId, int32_t errorStatus, int32_t errorIndex,
                                     int32_t messageType, int32_t nObjects,
                                     SnmpObjectId* objectId, SnmpObjectValue* objectValue,
                                     SnmpObjectType* objectType, const char* senderAddress,
                                     uint32_t senderPort);
typedef void (*SnmpTrapCallback)(SnmpHandle handle, intptr_t userValue, const char* community,
                                 const char* enterprise, const char* agentAddress,
                                 int32_t genericTrap, int32_t specificTrap, uint32_t timeStamp,
                                 int32_t nObjects, SnmpObjectId* objectId,
                                 SnmpObjectValue* objectValue, SnmpObjectType* objectType,
                                 const char* senderAddress, uint32_t senderPort);
/* dataTag: the request ID of a request or response, the time stamp of a trap. */
typedef void (*SnmpSentCallback)(SnmpHandle handle, intptr_t userValue, int32_t dataTag);
typedef void (*SnmpErrorCallback)(SnmpHandle handle, intptr_t userValue, int32_t code,
                                  const char* text);

/* Opens a connection bound to localAddress (NULL, "" or a non-dotted text: any) and localPort
 * (0: the system chooses). errorCallback is required. Returns the handle or 0. */
SNMPLINK_API SnmpHandle ConnectSnmp(intptr_t userValue, int32_t flags, const char* localAddress,
                                    uint32_t localPort, SnmpConnectCallback connectCallback,
                                    SnmpResponseCallback responseCallback,
                                    SnmpTrapCallback trapCallback, SnmpSentCallback sentCallback,
                                    SnmpErrorCallback errorCallback);
SNMPLINK_API SnmpHandle ConnectSnmp1(intptr_t userValue, int32_t flags, const char* localAddress,
                                     uint32_t localPort, SnmpConnectCallback connectCallback,
                                     SnmpResponseCallback responseCallback,
                                     SnmpTrapCallback trapCallback, SnmpSentCallback sentCallback,
                                     SnmpErrorCallback errorCallback);

/* immediate: 0 graceful (queued datagrams still leave), any other value immediate.
 * Returns 1 if the connection was open, else 0. */
SNMPLINK_API int32_t CloseSnmp(SnmpHandle handle, int32_t immediate);

/* host: dotted quad, "255.255.255.255", a host name, or NULL/"" for the last destination.
 * Each send returns 1 if accepted, 0 if the handle is unknown or not Connected. */
SNMPLINK_API int32_t SendGetRequestSnmp(SnmpHandle handle, const char* host, uint32_t port,
                                        const char* community, int32_t requestId,
                                        int32_t nObjects, SnmpObjectId* objectId);
SNMPLINK_API int32_t SendGetNextRequestSnmp(SnmpHandle handle, const char* host, uint32_t port,
                                            const char* community, int32_t requestId,
                                            int32_t nObjects, SnmpObjectId* objectId);
SNMPLINK_API int32_t SendSetRequestSnmp(SnmpHandle handle, const char* host, uint32_t port,
                                        const char* community, int32_t requestId,
                                        int32_t nObjects, SnmpObjectId* objectId,
                                        SnmpObjectValue* objectValue, SnmpObjectType* objectType);
SNMPLINK_API int32_t SendGetResponseSnmp(SnmpHandle handle, const char* host, uint32_t port,
                                         const char* community, int32_t requestId,
                                         int32_t errorStatus, int32_t errorIndex,
                                         int32_t nObjects, SnmpObjectId* objectId,
                                         SnmpObjectValue* objectValue,
                                         SnmpObjectType* objectType);
SNMPLINK_API int32_t SendTrapSnmp(SnmpHandle handle, const char* host, uint32_t port,
                                  const char* community, const char* enterprise,
                                  const char* agentAddress, int32_t genericTrap,
                                  int32_t specificTrap, uint32_t timeStamp, int32_t nObjects,
                                  SnmpObjectId* objectId, SnmpObjectValue* objectValue,
                                  SnmpObjectType* objectType);

/* 1 Closed (also for an unknown handle), 2 Connecting, 4 Connected, 16 Closing. */
SNMPLINK_API int32_t StateSnmp(SnmpHandle handle);

/* Receive buffers for connections that take bursts: answers to a broadcast, keep-alive
 * answers, a trap listener. Datagrams that arrive while the socket's buffer is full are
 * dropped by the kernel, before the library can read them.
 *
 * SNMP_BURST_RECEIVE_BUFFER is sized for 10,000 units answering at once. An answer carries
 * 100-150 octets, but the kernel charges each datagram's whole buffer (its truesize: about
 * 768 octets on loopback, up to 1280 from a network driver) against the socket's limit, so
 * the burst takes up to 10,000 x 1280 = 12.8 MB even if the reader gets no turn meanwhile.
 * Linux doubles the size asked for and charges against the doubled figure: 8 MiB asked gives
 * 16 MiB, the whole burst with a quarter to spare. The memory is only used while datagrams
 * wait. */
#define SNMP_BURST_RECEIVE_BUFFER (8 * 1024 * 1024)

/* Asks for a receive buffer of `bytes` octets for the connection's socket. SO_RCVBUFFORCE is
 * tried first (it needs CAP_NET_ADMIN), then SO_RCVBUF, which the kernel caps at
 * net.core.rmem_max. bytes <= 0 asks nothing and only reads the size back.
 * Returns the size the kernel granted, read back from the socket (Linux reports twice what was
 * asked, the figure it charges datagrams against), or 0 for an unknown handle or a connection
 * without a socket (closed).
 * Thread: the connection's thread, like every export. Lifetime: any time from ConnectSnmp
 * (also inside ConnectCallback) until CloseSnmp; the size stays until the socket closes. */
SNMPLINK_API int32_t SetReceiveBufferSnmp(SnmpHandle handle, int32_t bytes);

/* The running count of datagrams the kernel dropped for this connection because its receive
 * buffer was full (SO_RXQ_OVFL). The kernel tells of drops with the next datagram that does
 * arrive, so the count stands as of the last datagram read. 0 for an unknown handle.
 * Thread: the connection's thread. Lifetime: readable until the connection is released after
 * CloseSnmp (then 0 like any unknown handle). */
SNMPLINK_API uint32_t DroppedDatagramsSnmp(SnmpHandle handle);

#ifdef __cplusplus
}
#endif

#endif
