#pragma once

#include "manager/main/reading/firmwarenotice.h"
#include "manager/views/mainview.h"

#include <QList>

class MibControls;
class UnitSession;
class WindowServices;
struct MainState;

namespace vtx {
class Dialogs;
}

// What the steps that show a read share: the window's state, typed controls, the MIB
// controls, services and dialogs, and the unit commands a failed read left usable.
class ReadSession {
public:
    // Every reference must outlive the session.
    ReadSession(MainState& state, const MainView& mainView, const MibControls& controls,
                vtx::Dialogs& dialogs, WindowServices& services);

    MainState& state;
    UnitSession& unit;
    const MainView& ui;
    const MibControls& controls;
    vtx::Dialogs& dialogs;
    WindowServices& services;
    FirmwareNotice notice;

    // A new selection: nothing failed yet.
    void reset() { m_commandsLeft.clear(); }

    // An invalid reply: the view read-only and the error sound; `commands` are the unit
    // commands that stay usable, so that a unit with a broken configuration can still be reset.
    void lockAsInvalid(std::initializer_list<QWidget*> commands);
    // The end of a failed read: every parameter control read-only, whatever a reply taken apart
    // after the failure enabled, except the unit commands the failure left usable.
    void lockAfterFailure();

private:
    QList<QWidget*> m_commandsLeft;
};
