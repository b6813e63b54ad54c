/*
 * Holds the unit commands as one constant table and finds a row by its Id. Each row carries
 * everything a button click needs: the confirmation, the one or two objects to write, the wait
 * that follows, and the texts used in multiple configuration.
 */
#include "manager/main/commands/commandtable.h"

namespace commands {
namespace {

using Id = UnitCommand::Id;
using Wait = UnitCommand::Wait;
using Kind = vtx::MessageKind;

// Shared by the two defaults rows, whose second write is sysReset.
constexpr std::string_view kResettingChanges = "Resetting unit to activate recent changes";

// clang-format off
constexpr UnitCommand kCommands[] = {
    {Id::FullDefaults, "ButtonDefaultClick",
     "Note: When setting full factory defaults you WILL LOSE ALL your\n\rsettings, including ESSID and IP address\n\rPress OK to continue.",
     Kind::Information, "sysFactoryDefaults", "sysReset", Wait::Reset, kResettingChanges, kResetTickMs,
     "Set factory defaults", true, false},
    {Id::PartialDefaults, "ButtonPartialDefClick",
     "Note: When setting partial factory defaults you will lose some of yours\n\rlow level settings. You will NOT lose your ESSID and IP address\n\rPress OK to continue.",
     Kind::Information, "sysPartialDefaults", "sysReset", Wait::Reset, kResettingChanges, kResetTickMs,
     "Set partial defaults", true, false},
    {Id::Reset, "ButtonResetClick", "Press OK to reset the unit",
     Kind::Information, "sysReset", "", Wait::Reset, "Resetting unit", kResetTickMs,
     "Reset units", true, true},
    {Id::ResetCounters, "ButtonResetCountersClick", "",
     Kind::Information, "sysResetCounters", "", Wait::None, "", 0,
     "Reset counters", false, false},
    {Id::RunNonActive, "ButtonRunClick", "Are you sure?, Press OK to continue.",
     Kind::Confirmation, "sysRunNonActiveCode", "", Wait::ShadowCode, "Switching to the shadow code, please wait", 1200,
     "Run from non-active code", false, false},
};
// clang-format on

} // namespace

std::span<const UnitCommand> table() {
    return kCommands;
}

// Linear search over the five rows. Each Id of the enum has a row, so the fallback to the first
// row is not reached for any of them.
const UnitCommand& command(UnitCommand::Id id) {
    for (const UnitCommand& c : kCommands) {
        if (c.id == id)
            return c;
    }
    return kCommands[0];
}

} // namespace commands
