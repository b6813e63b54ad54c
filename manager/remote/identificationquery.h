#pragma once

#include <QString>

class TSnmpPlus;

// The small identification query (sysObjectID, sysLocation) to port 161 of `address`, in
// binding arrays of its own: the shared RequestBindings belong to the window's builders, and
// the keep-alive's probe may be built while they fill them.
void sendIdentificationQuery(TSnmpPlus& component, const QString& address,
                             const QString& community, int requestId);
