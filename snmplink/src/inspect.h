// Read-only views of a live connection's diagnostics, for tests of the library.
#pragma once

#include "snmplink.h"

#include <string>
#include <vector>

namespace snmplink {

std::vector<std::string> traceLines(SnmpHandle handle);
std::string capturePath(SnmpHandle handle);

} // namespace snmplink
