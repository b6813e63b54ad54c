// SNMPv1 message codec: pure routines over caller-owned buffers, no allocation.
//
// Messages are built backwards from the end of a packet buffer. Received datagrams are decoded
// into a binding area laid out as: n ObjectID pointers, n ObjectValue slots, n ObjectType codes,
// then, per binding, its name text with a NUL followed (for pointer types) by its counted value.
#pragma once

#include "snmplink.h"

#include <cstddef>
#include <cstdint>

namespace snmplink::codec {

// Limits of the wire format we accept and produce.
inline constexpr int kMaxSubids = 200;
inline constexpr size_t kMaxOidTextIn = 2047;  // dotted text given for encoding
inline constexpr size_t kMaxOidTextOut = 1023; // dotted text produced by decoding
inline constexpr size_t kMaxCommunity = 24;    // received community octets
inline constexpr size_t kMaxEnterpriseText = 27;
inline constexpr size_t kMaxValueOctets = 8192; // received OCTET STRING, Opaque, OID value
inline constexpr size_t kHeadroom = 48;         // octets kept free for the headers of a message

struct Bindings {
    int32_t count = 0;
    SnmpObjectId* ids = nullptr;
    const SnmpObjectValue* values = nullptr; // unused for Get/GetNext
    const SnmpObjectType* types = nullptr;   // unused for Get/GetNext
};

struct Built {
    const uint8_t* start = nullptr;
    size_t length = 0;
    int32_t nextIndex = -1; // last binding still to be encoded by the next call; -1 when done
};

enum class BuildStatus {
    Ok,
    NothingToSend,   // a request with no bindings
    BadType,         // a binding whose type code cannot be encoded
    TooLarge,        // a single binding does not fit into the buffer with the headers
    BadAgentAddress, // trap agent address not four dotted numbers
    BadOid,          // a name or OID value with more subidentifiers than we encode
    BadValue,        // a pointer-typed value that is null, or an IpAddress not four numbers
};

// The first call for a request (lastIndex == count - 1) checks every binding before anything is
// written, so a request is refused whole rather than after some of its datagrams left.
// Builds one GetRequest(0), GetNextRequest(1), GetResponse(2) or SetRequest(3) into
// [buffer, buffer + size). lastIndex is the highest binding index still to be encoded
// (count - 1 on the first call). For message types 0 and 1 every value is NULL.
BuildStatus buildMessage(uint8_t* buffer, size_t size, const char* community, int messageType,
                         int32_t requestId, int32_t errorStatus, uint16_t errorIndex,
                         const Bindings& bindings, int32_t lastIndex, Built& out);

// Builds one Trap. With a count of 0 the message carries an empty binding list.
BuildStatus buildTrap(uint8_t* buffer, size_t size, const char* community, const char* enterprise,
                      const char* agentAddress, int32_t genericTrap, int32_t specificTrap,
                      uint32_t timeStamp, const Bindings& bindings, int32_t lastIndex, Built& out);

enum class DecodeStatus {
    Message,        // a request or response with at least one binding
    Trap,           // a trap, possibly with no bindings
    VersionRefused, // error code 2 reported
    Dropped,        // malformed, or a request/response without bindings
};

// Filled by decode(); it resets what it uses, so a Decoded can be reused without clearing.
struct Decoded {
    // Both kinds
    char community[kMaxCommunity + 1];
    int32_t messageType = 0;
    int32_t count = 0;
    SnmpObjectId* ids = nullptr;
    SnmpObjectValue* values = nullptr;
    SnmpObjectType* types = nullptr;
    bool capacityExceeded = false; // error code 7 must be reported; count was forced to 0
    // Requests and responses
    int32_t requestId = 0;
    int32_t errorStatus = 0;
    int32_t errorIndex = 0;
    // Traps
    char enterprise[kMaxOidTextOut + 1];
    char agentAddress[16];
    int32_t genericTrap = 0;
    int32_t specificTrap = 0;
    uint32_t timeStamp = 0;
};

// Decodes one datagram into `area` (aligned for pointers). Never reads outside [data, data+len)
// nor writes outside [area, area + areaSize).
DecodeStatus decode(const uint8_t* data, size_t length, uint8_t* area, size_t areaSize,
                    Decoded& out);

// Primitive helpers, exposed for tests.
// Writes the dotted text as subidentifiers (`subids` holds maxSubids + 1 entries); returns the
// number parsed, 0 when there would be more than maxSubids.
int parseOidText(const char* text, uint32_t* subids, int maxSubids);
// Writes "a.b.c" for the BER content of an OBJECT IDENTIFIER; returns text length or -1.
int oidContentToText(const uint8_t* content, size_t length, char* text, size_t textSize);

inline constexpr const char* kVersionText = "SNMP packet received: Version not supported.";
inline constexpr const char* kCapacityText = "Could not allocate memory to decode received packet";

} // namespace snmplink::codec
