#pragma once

#include "manager/main/core/currentunit.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <bitset>
#include <optional>

// The name under which the firmware-upgrade program is notified (the local notification
// channel that stands in for the registered window message).
inline constexpr char kVeyraIpMessage[] = "Veyra IP message";

// The marker file in the working directory that suppresses the old-firmware notice.
inline constexpr char kSkipMsgFile[] = "SkipMsg.Dat";

// The main window's state that the logic classes share. The window owns one and hands it to
// each of them by reference; everything but the two locks and ClosingFlag is touched on the
// user-interface thread only.
struct MainState {
    enum WindowMode { UnitConfiguration = 0, MultipleConfiguration = 1 };

    WindowMode windowMode = UnitConfiguration;
    // The unit the window works on; a selection starts a fresh session.
    CurrentUnit unit;
    // Set while a unit is being read: values the read fills in are no user changes.
    bool loading = false;
    // Supplies the request identifiers of the reads, the counters and the link quality.
    quint32 requestCounter = 0;

    // Set-request bookkeeping: bit n stands for category n.
    std::bitset<8> sentSetCategories;
    std::bitset<8> acknowledgedSetCategories;
    // The request identifier SnmpPlus1 sent last (the running request identifier).
    int runningRequestId = 0;

    bool skipOldFirmwareNotice = false;
    bool technicianSwitch = false;
    bool firstShowDone = false;
    // While set, a click in the unit grid selects nothing.
    bool startupInProgress = true;
    bool unitGridInFront = true;
    std::optional<int> rememberedGridRow;

    // The notification channel registered at creation (empty before).
    QString ipMessageChannel;

    // Guard the unit list and the mirroring into the seed view; never held together.
    QMutex UnitListLock;
    QMutex SeedViewLock;
    // Set when the application starts to close; the keep-alive worker reads it.
    std::atomic<bool> ClosingFlag{false};
};
