#pragma once

#include "manager/views/mainview.h"
#include "manager/session/operationgate.h"
#include "manager/session/maincomponents.h"
#include "manager/main/mainstate.h"
#include "manager/platform/dialogs.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>

class Tf_NAD;

// Ends the process with the given exit code; the program's one calls QApplication::exit.
using Terminator = std::function<void(int exitCode)>;

// Takes the application down: the close query of the main window (asking first when changes
// have not been applied), the connections closed with the window, and the menu item "Exit".
// Closing ends whatever operation runs; every way ends the process with exit code 1.
class ClosingSequence : public QObject {
    Q_OBJECT

public:
    enum class Source { CloseButton, CloseCommand };
    static constexpr int kExitCode = 1;
    static QString unappliedChangesText();

    ClosingSequence(vtx::Dialogs& dialogs, MainState& state, const MainView& view,
                    OperationGate& gate, MainComponents& components, Terminator terminate,
                    QObject* parent = nullptr);

    void setDiscoveryWindow(Tf_NAD* window) { m_nad = window; }
    // The access-rights window is freed with the main window once it has been created.
    std::function<void()> freeAccessRightsWindow;

    // The window's close event: true when it may close now (the closing steps have run);
    // otherwise the closing starts, unless one is already on its way, and closes the window
    // when its steps are done.
    bool closeQuery(Source source);
    // The main window has closed: closes its connections in order and ends the process.
    void windowClosed();
    // Menu item "Exit": no question asked, also not while the close's question is up.
    void Exit1Click();

private:
    enum class Stage { Open, Asking, Closing, Closed };
    [[nodiscard]] QCoro::Task<> closeTask(Source source);
    [[nodiscard]] QCoro::Task<> exitTask();
    // Ends the running operation and waits a moment; false when the window went meanwhile.
    [[nodiscard]] QCoro::Task<bool> stopEverything();

    vtx::Dialogs& m_dialogs;
    MainState& m_state;
    const MainView& m_view;
    OperationGate& m_gate;
    MainComponents& m_components;
    Terminator m_terminate;
    Tf_NAD* m_nad = nullptr;
    Stage m_stage = Stage::Open;
};
