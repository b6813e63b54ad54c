// The SNMPv1 agent of a unit as a pure function: a request in, the unit's answer out.
#pragma once

#include "simvalue.h"
#include "unit.h"

#include <QByteArray>
#include <QList>

namespace vtxsim {

enum PduType : int { PduGet = 0, PduGetNext = 1, PduResponse = 2, PduSet = 3, PduTrap = 4 };

struct Binding {
    QByteArray oid;
    Value value;
    friend bool operator==(const Binding&, const Binding&) = default;
};

struct Request {
    QByteArray community;
    int pdu = PduGet;
    qint32 requestId = 0;
    QList<Binding> bindings;
    bool broadcast = false; // arrived on 255.255.255.255
};

struct Outcome {
    bool answer = true;
    QByteArray silentReason; // why there is no answer: community, restarting, silent, ...
    int errorStatus = NoError;
    int errorIndex = 0;
    QList<Binding> bindings;
    // After the answer has gone (or instead of it):
    bool restart = false;
    bool moved = false; // the set-IP record gave the unit a new address
};

// Handles one request for `unit` at time `now` (milliseconds on the simulator's clock),
// changing the unit as a write or command would.
Outcome handleRequest(Unit& unit, const Request& request, qint64 now);

// A trap the unit sends to each of its trap destinations.
struct TrapMessage {
    QByteArray enterprise;
    QByteArray agentAddress;
    int generic = 0;
    int specific = 0;
    quint32 timeStamp = 0;
    QList<Binding> bindings;
    struct Destination {
        QByteArray address;
        QByteArray community;
    };
    QList<Destination> destinations; // empty when the unit's traps are disabled
};
TrapMessage makeTrap(const Unit& unit, int generic, int specific, qint64 now);

} // namespace vtxsim
