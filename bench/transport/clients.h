// The two clients under measurement and what a run reports. Both send GetRequests for the same
// three objects to the same responder, keeping `window` requests outstanding.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct RunSpec {
    uint16_t port = 0;     // the responder, on 127.0.0.1
    int window = 32;       // outstanding requests
    long requests = 20000; // replies wanted
    double timeLimitSeconds = 60;
};

struct RunResult {
    long sent = 0;
    long replies = 0;
    long badReplies = 0; // wrong type, error status or binding count
    double wallSeconds = 0;
    double cpuSeconds = 0;  // this process, user + system
    double userSeconds = 0; // the user part of it
    std::string failure;    // set when the run could not start or stopped early
    bool complete(const RunSpec& s) const { return failure.empty() && replies >= s.requests; }
};

// The three objects every request asks for.
extern const char* const kRequestOids[3];

// Process CPU time (all threads) in seconds.
struct CpuTime {
    double user = 0;
    double system = 0;
};
CpuTime processCpu();
double wallClockSeconds();

// Our client, through snmplink's exports; needs a QCoreApplication on this thread.
RunResult runSnmplink(const RunSpec& spec);
// net-snmp's asynchronous single-session client API.
RunResult runNetSnmp(const RunSpec& spec);
// Reference floor: plain socket calls, no SNMP library.
RunResult runRaw(const RunSpec& spec);

} // namespace bench
