/*
 * Each function looks the handle up in the registry and returns a copy of its trace lines or its
 * capture path; an unknown or released handle gives an empty result.
 */
#include "inspect.h"

#include "registry.h"
#include "snmpconnection.h"

namespace snmplink {

std::vector<std::string> traceLines(SnmpHandle handle) {
    SnmpConnection* c = findConnection(handle);
    return c ? c->endpoint().trace().lines() : std::vector<std::string>{};
}

std::string capturePath(SnmpHandle handle) {
    SnmpConnection* c = findConnection(handle);
    return c ? c->endpoint().capturePath() : std::string{};
}

} // namespace snmplink
