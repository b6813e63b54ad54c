#pragma once

#include "manager/mib/unitidentity.h"
#include "snmplink.h"

#include <vector>

// The bindings of a reply as the client component hands them over (valid only while its event
// runs), copied: counted values (OCTET STRING, OBJECT IDENTIFIER, IpAddress, Opaque) as their
// octets, numbers without octets.
std::vector<mib::ReplyBinding> copyReplyBindings(int nObjects, const SnmpObjectValue* values,
                                                 const SnmpObjectType* types);
