#pragma once

#include "manager/main/maincomponents.h"
#include "manager/main/mainstate.h"
#include "manager/main/viewlogic/namedcontrols.h"
#include "manager/platform/dialogs.h"

#include <functional>

class Tf_NAD;

// Ends the process with the given exit code; the program's one calls QApplication::exit.
using Terminator = std::function<void(int exitCode)>;

// Takes the application down: the close query of the main window (asking first when changes
// have not been applied), the connections closed with the window, and the menu item "Exit".
// Every way ends the process with exit code 1.
class ClosingSequence {
public:
    enum class Source { CloseButton, CloseCommand };
    static constexpr int kExitCode = 1;
    static QString unappliedChangesText();

    ClosingSequence(vtx::Dialogs& dialogs, MainState& state, const NamedControls& controls,
                    MainComponents& components, Terminator terminate);

    void setDiscoveryWindow(Tf_NAD* window) { m_nad = window; }
    // The access-rights window is freed with the main window once it has been created.
    std::function<void()> freeAccessRightsWindow;

    // True when the window may close; the closing steps have run by then. A second request
    // while one is on its way is refused.
    bool closeQuery(Source source);
    // The main window has closed: closes its connections in order and ends the process.
    void windowClosed();
    // Menu item "Exit": no question asked.
    void Exit1Click();

    bool isClosing() const { return m_closing; }

private:
    vtx::Dialogs& m_dialogs;
    MainState& m_state;
    const NamedControls& m_controls;
    MainComponents& m_components;
    Terminator m_terminate;
    Tf_NAD* m_nad = nullptr;
    bool m_closing = false;
};
