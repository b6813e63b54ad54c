// The registry of live handles. A handle is a non-zero 32-bit id; ids are not reused while a
// connection holds them.
#pragma once

#include "snmplink.h"

namespace snmplink {

class SnmpConnection;

SnmpHandle reserveHandle();
void addConnection(SnmpHandle handle, SnmpConnection* connection);
void removeConnection(SnmpHandle handle);
SnmpConnection* findConnection(SnmpHandle handle);

} // namespace snmplink
