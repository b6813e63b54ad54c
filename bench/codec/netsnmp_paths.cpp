/*
 * Drives libsnmp through the same two jobs as the benchmark's own codec. init must run first: it
 * sets up a version-1 session template and one packet buffer without reading MIBs or
 * configuration, and both other functions use that state. encodeGet parses each dotted text, adds
 * null bindings and builds into the shared buffer, so each message it returns is overwritten by
 * the next call. decodeAndPrintNames parses a datagram into a fresh PDU and formats every name,
 * discarding the text.
 */
#include "netsnmp_paths.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <cstdlib>
#include <cstring>

namespace netsnmp_paths {

namespace {
// Used only as a settings holder for snmp_build and snmp_parse; it is never opened.
netsnmp_session g_session;
u_char* g_packet = nullptr;
constexpr size_t kPacketSize = 65536;
} // namespace

bool init()
{
    // No MIB modules, no MIB directory, no configuration files: numeric OIDs only.
    setenv("MIBS", "", 1);
    setenv("MIBDIRS", "/nonexistent", 1);
    setenv("SNMPCONFPATH", "/nonexistent", 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    init_snmp("bench_codec");
    snmp_sess_init(&g_session);
    g_session.version = SNMP_VERSION_1;
    // The packet buffer lives for the whole run, as a session's would.
    g_packet = static_cast<u_char*>(std::malloc(kPacketSize));
    return g_packet != nullptr;
}

size_t encodeGet(const char* const* oids, int count, const char* community, long requestId,
                 const uint8_t** message)
{
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
    pdu->version = SNMP_VERSION_1;
    const size_t communityLength = std::strlen(community);
    // The community is copied without a terminating NUL; community_len carries its length.
    pdu->community = static_cast<u_char*>(std::malloc(communityLength));
    std::memcpy(pdu->community, community, communityLength);
    pdu->community_len = communityLength;
    pdu->reqid = requestId;
    for (int i = 0; i < count; ++i) {
        oid name[MAX_OID_LEN];
        size_t nameLength = MAX_OID_LEN;
        // A text that read_objid cannot parse frees the PDU and returns 0, the failure value
        // callers check.
        if (!read_objid(oids[i], name, &nameLength)) {
            snmp_free_pdu(pdu);
            return 0;
        }
        snmp_add_null_var(pdu, name, nameLength);
    }
    size_t packetLength = kPacketSize;
    size_t offset = 0;
    const int rc = snmp_build(&g_packet, &packetLength, &offset, &g_session, pdu);
    snmp_free_pdu(pdu);
    if (rc != 0)
        return 0;
    // libsnmp encodes backwards from the end of the buffer, as we do.
    *message = g_packet + packetLength - offset;
    // offset is the number of bytes snmp_build wrote, which is the message length.
    return offset;
}

int decodeAndPrintNames(const uint8_t* data, size_t length)
{
    // Zeroed so that snmp_parse starts from an empty PDU.
    auto* pdu = static_cast<netsnmp_pdu*>(std::calloc(1, sizeof(netsnmp_pdu)));
    int count = -1;
    if (snmp_parse(nullptr, &g_session, pdu, const_cast<u_char*>(data), length) == 0) {
        count = 0;
        char text[1024];
        for (netsnmp_variable_list* v = pdu->variables; v; v = v->next_variable) {
            // The formatted text is thrown away; formatting every name is part of the work being
            // timed.
            snprint_objid(text, sizeof text, v->name, v->name_length);
            ++count;
        }
    }
    snmp_free_pdu(pdu);
    return count;
}

} // namespace netsnmp_paths
