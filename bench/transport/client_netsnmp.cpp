// net-snmp's client: the single-session asynchronous API, the loop its documentation gives
// (snmp_sess_select_info, select, snmp_sess_read / snmp_sess_timeout). Each reply sends the
// next request from inside the callback. The three OIDs are parsed once, as an application
// would keep them; no MIB file and no configuration file is read.
#include "clients.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <cstdlib>
#include <string>
#include <sys/select.h>

namespace bench {

namespace {

// Holds the state shared between the send loop and the reply callback, which gets it back as its
// magic pointer. sent counts attempts, including failed ones.
struct Client {
    RunSpec spec;
    void* session = nullptr;
    oid oids[3][MAX_OID_LEN];
    size_t oidLengths[3] = {};
    RunResult result;

    // Builds a GET with the three parsed OIDs as NULL bindings. When the library refuses the send,
    // the PDU is freed here. The first failure text recorded ends the run loop.
    void sendNext() {
        netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
        for (int i = 0; i < 3; ++i)
            snmp_add_null_var(pdu, oids[i], oidLengths[i]);
        ++result.sent;
        if (!snmp_sess_async_send(session, pdu, onReply, this)) {
            snmp_free_pdu(pdu);
            if (result.failure.empty())
                result.failure = "snmp_sess_async_send failed";
        }
    }

    // Operations other than a received message, such as a timeout after the session's 5 s, record
    // a failure. A reply counts as bad unless it has no error, exactly three bindings, an octet
    // string first and an integer second. While fewer requests than asked for have been sent, each
    // reply sends the next one, keeping the window full.
    static int onReply(int operation, netsnmp_session*, int, netsnmp_pdu* pdu, void* magic) {
        auto* c = static_cast<Client*>(magic);
        if (operation != NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE) {
            if (c->result.failure.empty())
                c->result.failure =
                    "a request timed out or failed (operation " + std::to_string(operation) + ")";
            return 1;
        }
        ++c->result.replies;
        const netsnmp_variable_list* v = pdu->variables;
        int n = 0;
        for (const netsnmp_variable_list* p = v; p; p = p->next_variable)
            ++n;
        if (pdu->errstat != SNMP_ERR_NOERROR || n != 3 || v->type != ASN_OCTET_STR ||
            v->next_variable->type != ASN_INTEGER)
            ++c->result.badReplies;
        if (c->result.sent < c->spec.requests)
            c->sendNext();
        return 1;
    }
};

// Library setup runs once per process because runNetSnmp is called for both the warm-up and the
// measured run. Emptying MIBS and MIBDIRS and setting these flags keeps init_snmp from loading
// MIBs, reading configuration or storing state.
void initOnce() {
    static bool done = false;
    if (done)
        return;
    done = true;
    setenv("MIBS", "", 1);
    setenv("MIBDIRS", "", 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    init_snmp("bench");
}

} // namespace

RunResult runNetSnmp(const RunSpec& spec) {
    initOnce();
    Client c;
    c.spec = spec;
    for (int i = 0; i < 3; ++i) {
        // read_objid takes the buffer's capacity in and returns the parsed length.
        c.oidLengths[i] = MAX_OID_LEN;
        if (!read_objid(kRequestOids[i], c.oids[i], &c.oidLengths[i])) {
            c.result.failure = std::string("read_objid failed for ") + kRequestOids[i];
            return c.result;
        }
    }

    netsnmp_session s;
    snmp_sess_init(&s);
    std::string peer = "udp:127.0.0.1:" + std::to_string(spec.port);
    char community[] = "public";
    s.version = SNMP_VERSION_1;
    s.peername = peer.data();
    s.community = reinterpret_cast<u_char*>(community);
    s.community_len = sizeof community - 1;
    s.timeout = 5 * 1000 * 1000; // µs; a loss shows as an incomplete run, not a retry
    s.retries = 0;
    c.session = snmp_sess_open(&s);
    if (!c.session) {
        c.result.failure = "snmp_sess_open failed";
        return c.result;
    }

    const double wall0 = wallClockSeconds();
    const CpuTime cpu0 = processCpu();
    const double deadline = wall0 + spec.timeLimitSeconds;
    // Fills the window before the loop; after that, replies drive all later sends from the
    // callback.
    for (int i = 0; i < spec.window && c.result.sent < spec.requests && c.result.failure.empty();
         ++i)
        c.sendNext();
    while (c.result.replies < spec.requests && c.result.failure.empty()) {
        const double now = wallClockSeconds();
        if (now >= deadline) {
            c.result.failure = "time limit reached";
            break;
        }
        int fds = 0;
        int block = 0;
        fd_set readable;
        FD_ZERO(&readable);
        timeval timeout{0, 100 * 1000}; // wake now and then to check the time limit
        // The library may shorten the 100 ms timeout to its next retransmission deadline. When
        // select times out, snmp_sess_timeout expires overdue requests and reports them through
        // the callback.
        snmp_sess_select_info(c.session, &fds, &readable, &timeout, &block);
        const int count = select(fds, &readable, nullptr, nullptr, &timeout);
        if (count > 0)
            snmp_sess_read(c.session, &readable);
        else if (count == 0)
            snmp_sess_timeout(c.session);
    }
    // CPU is taken for the whole process, so it includes the library work done inside the
    // callback.
    const CpuTime cpu1 = processCpu();
    c.result.userSeconds = cpu1.user - cpu0.user;
    c.result.cpuSeconds = c.result.userSeconds + (cpu1.system - cpu0.system);
    c.result.wallSeconds = wallClockSeconds() - wall0;
    snmp_sess_close(c.session);
    return c.result;
}

} // namespace bench
