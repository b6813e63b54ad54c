#include "vtxctl/command.h"
#include "vtxctl/commands.h"

#include <algorithm>

namespace {

const QStringList kUnitOptions{QStringLiteral("--community"), QStringLiteral("--parallel")};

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
};

} // namespace

std::span<const Command> commands() {
    return kCommands;
}

const Command* findCommand(const QString& name) {
    const auto found = std::ranges::find_if(
        kCommands, [&](const Command& c) { return name == QLatin1String(c.name); });
    return found == std::end(kCommands) ? nullptr : &*found;
}
