#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <span>

struct Options;

// Exit statuses of every command.
enum ExitStatus : int {
    kAllDone = 0,
    kSomeFailed = 1, // some unit failed; each is named on standard error
    kBadUsage = 2,   // bad usage or a bad file, with a one-line reason
};

// One command of vtxctl. Adding a command is a file with its run function and one row of
// the table (commandtable.cpp).
struct Command {
    const char* name;
    const char* arguments; // the synopsis after the name
    const char* summary;   // one line for the command list
    const char* help;      // what `vtxctl NAME --help` adds below the synopsis
    // The options it takes beyond the common ones (--json, --help), for parsing and completion.
    QStringList options;
    using Run = QCoro::Task<int> (*)(const Options& options);
    Run run;
};

std::span<const Command> commands();
const Command* findCommand(const QString& name);
