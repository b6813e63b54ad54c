#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;
struct MainState;

namespace vtx {
class Dialogs;
class SequenceWaits;
}

// The old-firmware notice: shown while reading a firmware 5 unit older than the current release,
// unless the user asked not to see it again (the marker file "SkipMsg.Dat" in the working
// directory, looked up at start-up and after each notice).
class FirmwareNotice {
public:
    // `parent`: the main window, over which the notice opens.
    FirmwareNotice(MainState& state, vtx::Dialogs& dialogs, QWidget& parent);

    // Shows the notice for a unit with this vtxFirmwareVersion text when it is due, and returns
    // when it was closed (at once when `waits` end meanwhile).
    [[nodiscard]] QCoro::Task<> showIfDue(vtx::SequenceWaits& waits, QString firmware);

private:
    MainState& m_state;
    vtx::Dialogs& m_dialogs;
    QWidget& m_parent;
};
