// The control channel's line protocol: tests switch faults, read and write values and ask for
// traps and restarts while the simulator runs. Commands are listed in sim/README.md.
#pragma once

#include "unitfile.h"

#include <QByteArray>
#include <QList>

namespace vtxsim {

struct ControlResult {
    QList<QByteArray> lines; // the answer; the last line is "ok" or begins with "error"
    // Work for the network side.
    QList<int> trapUnits;
    int trapGeneric = 0;
    int trapSpecific = 0;
    QList<int> restartUnits; // restarts begun; the network side completes them
    bool quit = false;
};

ControlResult runControlCommand(UnitList& units, const QByteArray& line, qint64 now);

} // namespace vtxsim
