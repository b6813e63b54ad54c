#pragma once

#include "manager/views/mainview.h"
#include "manager/main/reading/firmwarenotice.h"
#include "manager/main/reading/readrequests.h"
#include "manager/main/reading/readview.h"

#include <QList>

struct MainComponents;
struct MainState;
class UnitSession;
class RequestBindings;
class WindowServices;

namespace vtx {
class Dialogs;
}

// What the read sequence and the take-apart steps of its replies share: the window's state,
// typed controls and services, the requests and the dialogs, and how the running read has
// gone so far.
class ReadSession {
public:
    // Every reference must outlive the session.
    ReadSession(MainState& state, const MainView& mainView, vtx::Dialogs& dialogs,
                WindowServices& services, MainComponents& components, RequestBindings& bindings);

    MainState& state;
    UnitSession& unit;
    const MainView& ui;
    const ReadView view;
    vtx::Dialogs& dialogs;
    WindowServices& services;
    ReadRequests requests;
    FirmwareNotice notice;

    // A new selection: nothing failed yet.
    void reset();

    // Set by an invalid reply or a give-up: the read ends read-only.
    bool failed() const { return m_failed; }
    // An invalid reply: "Invalid response from host." (once per read), the view read-only, the
    // error sound; `commands` are the unit commands that stay usable, so that a unit with a
    // broken configuration can still be reset.
    void reportInvalid(std::initializer_list<QWidget*> commands);
    // A give-up: the message, the view cleared and read-only.
    void giveUp(const QString& message);
    // The end of a failed read: every parameter control read-only, whatever a reply taken apart
    // after the failure enabled, except the unit commands the failure left usable.
    void lockAfterFailure();

private:
    bool m_failed = false;
    bool m_invalidShown = false;
    QList<QWidget*> m_commandsLeft;
};
