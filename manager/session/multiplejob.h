#pragma once

#include "manager/platform/sequencewaits.h"
#include "manager/snmp/setbindings.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// What a caller hands the multiple-configuration window for one run. Everything of it, the
// reset-only flag included, lives only as long as that run.
struct MultipleJob {
    using LogLine = std::function<void(const QString&)>;
    // Serves the unit at `address` and logs its lines through the log it is given; none when
    // the waits ended meanwhile, else whether the unit is to be reset afterwards.
    using ServeUnit = std::function<QCoro::Task<std::optional<bool>>(vtx::SequenceWaits& waits,
                                                                     QString address, LogLine log)>;

    QStringList summary; // the changes, one line each, or the command's title
    QStringList devices; // the device lines, served from the first to the last
    QList<SetBinding> variables;
    // Nothing is written, the units are only reset (Reset in multiple configuration).
    bool resetOnly = false;
    // "Reset units after setting parameters" set and locked for the run; none: as the user
    // left it.
    std::optional<bool> resetUnits;
    // A job that serves each unit its own way (a backup, a restore) instead of writing
    // `variables`. Such a job leaves the main window's changes and its Apply alone, and only
    // the units it asks for are reset.
    ServeUnit serveUnit;
};
