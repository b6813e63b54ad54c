/*
 * Holds the table of every vtxctl command: its synopsis, summary and help text, the options it
 * takes, and its run function. It also answers lookups by name. commands() hands out the whole
 * table as a span in table order, and the help, manual page and completion builders list the
 * commands in that order. findCommand() scans the same table for an exact name. The table is a
 * static array, so the pointers and span it hands out stay valid for the whole run.
 */
#include "vtxctl/command.h"
#include "vtxctl/commands.h"

#include <algorithm>

namespace {

// The options shared by the commands that take units. set, backup and restore each add their own
// options to a copy of this list.
const QStringList kUnitOptions{QStringLiteral("--community"), QStringLiteral("--parallel")};

// Each row holds, in order: name, synopsis, summary, help, extra options and run function. Lookup
// is by exact name, so a second row with a name already used could never be found. A help text
// that contains "Exit status:" replaces the common exit paragraph in the command's help, as diff's
// does.
const Command kCommands[] = {
    {"discover",
     "[--community C] [--wait S] [--json]",
     "find the units on the local segment",
     "Broadcasts the identification query on the local segment (twice, 100 ms apart) and waits\n"
     "S seconds (default 1) for the answers, then asks each unit for its firmware and MAC\n"
     "address. Prints a line per unit: address, type, location, firmware, MAC, separated by\n"
     "tabs.",
     {QStringLiteral("--community"), QStringLiteral("--wait"), QStringLiteral("--parallel")},
     &runDiscover},
    {"show", "UNIT... [--community C] [--parallel N] [--json]", "print every parameter of units",
     "Reads each unit as VtxMgr does when it is selected and prints every parameter the window\n"
     "shows as `name = value`, with the texts the window shows (combo items by their text,\n"
     "addresses dotted, MAC addresses as 00-20-A6-11-00-01). With more than one unit each\n"
     "unit's lines follow a line `[address]`.",
     kUnitOptions, &runShow},
    {"set", "UNIT... NAME=VALUE... [--community C] [--parallel N] [--no-reset] [--json]",
     "change parameters of units",
     "Checks and encodes the values as VtxMgr's Apply does, writes them to each unit in one\n"
     "SetRequest and then resets the unit so that they take effect (not with --no-reset).\n"
     "Names are those `show` prints; choices are given by their text (`vtxMaxRate=2 Mbps`),\n"
     "check boxes as checked or unchecked. Writing needs the unit's write community.",
     kUnitOptions + QStringList{QStringLiteral("--no-reset")}, &runSet},
    {"backup", "UNIT... [--dir D] [--community C] [--parallel N] [--json]",
     "keep the configuration of units in backup files",
     "Reads each unit as VtxMgr does when it is selected and writes every parameter it gives\n"
     "back to D/ADDRESS.vtxbak (D is the current folder unless given). A file that is another\n"
     "unit's backup (another MAC address) or no backup at all is not replaced: that unit\n"
     "fails. The write community, WEP keys and passwords are never read and not kept.",
     kUnitOptions + QStringList{QStringLiteral("--dir")}, &runBackup},
    {"diff",
     "A B [--community C] [--json]",
     "compare backups and units",
     "A and B are backup files or a unit's address (a unit is read now, as backup reads it).\n"
     "Prints exactly the parameters that differ as `name: a -> b`, \"(none)\" for a side\n"
     "without the parameter.\n"
     "Exit status: 0 no differences; 1 differences, or the unit failed (named on standard\n"
     "error); 2 bad usage or a bad file, with a one-line reason.",
     {QStringLiteral("--community")},
     &runDiff},
    {"restore", "FILE UNIT... [--community C] [--parallel N] [--dry-run] [--no-reset] [--json]",
     "send a backup back to units",
     "Reads each unit first, then writes the backup's values the unit has as Apply does and\n"
     "resets the unit so that they take effect (not with --no-reset). What a unit lacks, what\n"
     "only access points take and the unit's own address (to another unit than the one read)\n"
     "are reported and not sent. With --dry-run it prints what would be sent and sends\n"
     "nothing. Writing needs the unit's write community.",
     kUnitOptions + QStringList{QStringLiteral("--dry-run"), QStringLiteral("--no-reset")},
     &runRestore},
};

} // namespace

// The array converts to a span of all its rows, six here.
std::span<const Command> commands() {
    return kCommands;
}

// A linear search over the whole table that compares full names case-sensitively. "Show" or "sho"
// gives nullptr, and the caller must check for it.
const Command* findCommand(const QString& name) {
    const auto found = std::ranges::find_if(
        kCommands, [&](const Command& c) { return name == QLatin1String(c.name); });
    return found == std::end(kCommands) ? nullptr : &*found;
}
