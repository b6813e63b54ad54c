/*
 * Keeps the process-wide state in an object that is created on first use and never destroyed,
 * taking the socket limit from the soft open-file limit. It also picks, from a host-name look-up's
 * answers, the IPv4 address to report for this host.
 */
#include "localhost.h"

#include <QNetworkInterface>

#include <arpa/inet.h>
#include <sys/resource.h>

namespace snmplink {

ProcessState& process() {
    static ProcessState* state = [] {
        auto* s = new ProcessState; // lives as long as the process: callbacks may run at exit
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) == 0)
            s->maxSockets = uint32_t(limit.rlim_cur > 0xFFFFFFFFu ? 0xFFFFFFFFu : limit.rlim_cur);
        return s;
    }();
    return *state;
}

uint32_t firstUsableAddress(const QList<QHostAddress>& resolved) {
    // Only the first IPv4 answer decides the result; later answers are never examined.
    for (const QHostAddress& a : resolved) {
        if (a.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        if (!a.isLoopback())
            return htonl(a.toIPv4Address());
        for (const QHostAddress& own : QNetworkInterface::allAddresses())
            if (own.protocol() == QAbstractSocket::IPv4Protocol && !own.isLoopback())
                return htonl(own.toIPv4Address());
        // When no interface has a non-loopback IPv4 address, the loopback answer itself is
        // reported.
        return htonl(a.toIPv4Address());
    }
    return 0;
}

} // namespace snmplink
