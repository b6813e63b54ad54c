#pragma once

#include "manager/session/unitsession.h"
#include "manager/session/windowstate.h"

#include <QString>

#include <optional>

// The marker file in the working directory that suppresses the old-firmware notice.
inline constexpr char kSkipMsgFile[] = "SkipMsg.Dat";

// The main window's state that the logic classes share. The window owns one and hands it to
// each of them by reference; touched on the user-interface thread only.
struct MainState {
    // The mode, the technician switch, the unit view in front, start-up and closing.
    WindowState window;
    // The unit the window works on; a selection starts a fresh session.
    UnitSession unit;
    // Set while a unit is being read: values the read fills in are no user changes.
    bool loading = false;
    // Supplies the request identifiers of the reads.
    quint32 requestCounter = 0;

    bool skipOldFirmwareNotice = false;
    std::optional<int> rememberedGridRow;
};
