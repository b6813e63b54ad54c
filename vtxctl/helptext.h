#pragma once

#include <QString>

struct Command;

// The texts made from the command table: `--help`, the man page and the bash completion, so
// that a new command's row brings all three.
namespace helptext {

QString usage();
QString commandHelp(const Command& command);
QString manPage();
QString bashCompletion();

} // namespace helptext
