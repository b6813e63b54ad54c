// What every connection of the process shares: the local host's name and address, the socket
// layer's limits, and the count of endpoints. Guarded by one re-entrant lock.
#pragma once

#include <QHostAddress>
#include <QList>

#include <cstdint>
#include <mutex>
#include <string>

namespace snmplink {

struct ProcessState {
    std::recursive_mutex lock;
    bool hostNameKnown = false;
    std::string hostName;
    bool hostAddressKnown = false;
    std::string hostAddress;
    uint32_t maxDatagram = 65507; // largest UDP payload over IPv4
    uint32_t maxSockets = 1024;
    int endpoints = 0;
};

ProcessState& process();

// The address to report for this host (network order), 0 when there is none. Debian maps the
// host name to 127.0.1.1; a loopback answer gives way to the first non-loopback IPv4 address
// of the machine's interfaces.
uint32_t firstUsableAddress(const QList<QHostAddress>& resolved);

} // namespace snmplink
