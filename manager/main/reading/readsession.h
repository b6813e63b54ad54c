#pragma once

#include "manager/main/reading/firmwarenotice.h"
#include "manager/main/reading/readhooks.h"
#include "manager/main/reading/readrequests.h"
#include "manager/main/reading/readview.h"

struct MainComponents;
struct MainState;
class RequestBindings;

namespace vtx {
class Dialogs;
}

// What the selection procedure and the reply handlers of a read share: the window's state and
// controls, the requests, the dialogs and the hooks into the window's other concerns.
class ReadSession {
public:
    // Every reference must outlive the session.
    ReadSession(MainState& state, QWidget& window, vtx::Dialogs& dialogs,
                MainComponents& components, RequestBindings& bindings);

    MainState& state;
    const ReadView view;
    vtx::Dialogs& dialogs;
    ReadHooks hooks;
    ReadRequests requests;
    FirmwareNotice notice;
    // Set by an invalid reply or a give-up during the running selection; such a read leaves
    // the view read-only.
    bool failed = false;

    // The current unit as the requests are built for it.
    mib::UnitContext unit() const;
    bool firmware5() const;

    // Batches #1, #2, #3 received (or given up).
    void setReceived(int batch) const;
    bool received(int batch) const;
    void setAllReceived() const;
    bool allReceived() const;

    // A pumped wait that also ends when the window starts to close; false when it ended early.
    bool wait(int ms) const;

    void clearView() const { runHook(hooks.clearView); }
    void setEditable(bool on) const { runHook(hooks.setEditable, on); }
    // An invalid reply: "Invalid response from host.", the view read-only, the read failed.
    void reportInvalid();
};
