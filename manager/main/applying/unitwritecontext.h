#pragma once

#include "manager/session/operationgate.h"
#include "manager/session/windowstate.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <string_view>

class MibControls;
class UnitSession;
class QListView;
class Tf_multiple;
class UnitSets;
struct MainView;
namespace vtx {
class Dialogs;
}

// What Apply, the unit commands and the access rights share of the main window. The
// functions are the steps of other concerns (change marks, counters, reading).
struct UnitWriteContext {
    const MainView& view;
    const MibControls& controls;
    const UnitSession& unit;
    const WindowState& window;
    OperationGate& gate;
    vtx::Dialogs& dialogs;
    UnitSets& sets;
    Tf_multiple& multiple;

    std::function<bool(std::string_view control)> marked;
    std::function<void()> clearChangeMarks;
    std::function<void()> stopCountersTimer;
    // Runs the counters timer only where it belongs (mode 0, a unit loaded, a monitoring page).
    std::function<void()> reevaluateCountersTimer;
    // The selection action of the unit view in front, as a step of the running operation:
    // reads the current unit again when the grid is in front, does nothing for the list.
    // False when the operation was ended meanwhile.
    std::function<QCoro::Task<bool>(OperationGate::Run&)> rereadInFront;

    bool multipleMode() const { return window.multipleConfiguration(); }
};

// The unit list lines selected in `lbHosts`, each cut to its address and type columns (24
// characters), from the last line to the first or from the first to the last.
enum class DeviceOrder { LastFirst, FirstLast };
QStringList selectedDeviceLines(const QListView& lbHosts, DeviceOrder order);
