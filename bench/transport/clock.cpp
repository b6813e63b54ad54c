/*
 * Holds the three object identifiers every benchmark request asks for, and reads the process CPU
 * time and a monotonic wall clock in seconds so a run's cost can be measured as differences.
 */
#include "clients.h"

#include <sys/resource.h>
#include <time.h>

namespace bench {

const char* const kRequestOids[3] = {
    "1.3.6.1.4.1.4242.3.2.1.1.1.0",
    "1.3.6.1.4.1.4242.3.2.1.1.4.0",
    "1.3.6.1.4.1.4242.3.2.2.1.0",
};

CpuTime processCpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return {seconds(u.ru_utime), seconds(u.ru_stime)};
}

double wallClockSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // The monotonic clock keeps wall-time differences unaffected by changes to the system time.
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace bench
