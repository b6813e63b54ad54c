#pragma once

#include "manager/platform/dialogs.h"

#include <span>
#include <string_view>

// The unit commands as data: every one is a SetRequest of the INTEGER 1 to one or two
// objects; the unit acts on the write.
struct UnitCommand {
    enum class Id { FullDefaults, PartialDefaults, Reset, ResetCounters, RunNonActive };
    enum class Wait {
        None,      // no wait and no new read
        Reset,     // the reset wait ("Reset progress bar" decides how it is shown)
        ShadowCode // always the wait window
    };

    Id id;
    std::string_view handler;      // the button's click handler
    std::string_view confirmation; // empty: none
    vtx::MessageKind confirmationKind;
    std::string_view object;       // written first
    std::string_view secondObject; // written after kBetweenWritesMs; empty: none
    Wait wait;
    std::string_view waitText;
    int waitTickMs;
    std::string_view title; // the changes summary in multiple configuration
    bool resetBoxChecked;   // "Reset units after setting parameters" in multiple configuration
    bool resetOnly;         // multiple configuration writes nothing but the reset
};

namespace commands {
inline constexpr int kBetweenWritesMs = 500;
inline constexpr int kResetTickMs = 400;
inline constexpr int kAfterResetNoticeMs = 1500;

std::span<const UnitCommand> table();
const UnitCommand& command(UnitCommand::Id id);
} // namespace commands
