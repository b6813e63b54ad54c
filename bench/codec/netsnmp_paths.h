// The same two jobs done with net-snmp's libsnmp, kept in their own translation unit so that
// net-snmp's many macros stay away from our headers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace netsnmp_paths {

// Initialises libsnmp without reading any MIB or configuration file. False on failure.
bool init();

// Builds a GetRequest of the dotted OID texts (read_objid, snmp_add_null_var, snmp_build).
// Returns the message length and its start in `message`, or 0.
size_t encodeGet(const char* const* oids, int count, const char* community, long requestId,
                 const uint8_t** message);

// Parses a datagram (snmp_parse) and prints every name with snprint_objid. Returns the number
// of bindings, or -1 when libsnmp refused the datagram.
int decodeAndPrintNames(const uint8_t* data, size_t length);

} // namespace netsnmp_paths
