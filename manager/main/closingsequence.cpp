#include "manager/main/closingsequence.h"

#include "manager/remote/tf_nad.h"

#include <QWidget>

namespace {
constexpr int kClosingWaitMs = 300;
}

QString ClosingSequence::unappliedChangesText() {
    return QStringLiteral("Closing the application without pressing the Apply button,\n\r"
                          "will cause all changes to be discarded");
}

ClosingSequence::ClosingSequence(vtx::Dialogs& dialogs, MainState& state, const MainView& view,
                                 OperationGate& gate, MainComponents& components,
                                 Terminator terminate, QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_state(state), m_view(view), m_gate(gate),
      m_components(components), m_terminate(std::move(terminate)) {}

bool ClosingSequence::closeQuery(Source source) {
    if (m_stage == Stage::Closed)
        return true;
    // Asked again while the question is up or the closing runs: one closing is enough.
    if (m_stage == Stage::Open)
        m_gate.start(closeTask(source));
    return false;
}

QCoro::Task<> ClosingSequence::closeTask(Source source) {
    if (m_view.main.ButtonApply->isEnabled()) {
        // The question is awaited: the window runs on meanwhile, a second close is refused,
        // and when the program goes while it is up the question is cancelled and this
        // sequence ends here.
        m_stage = Stage::Asking;
        vtx::SequenceWaits& waits = m_gate.scopeWaits();
        const bool discard = co_await m_dialogs.confirmIn(waits, unappliedChangesText());
        if (waits.ended() || m_stage != Stage::Asking)
            co_return;
        m_stage = Stage::Open;
        if (!discard)
            co_return;
    }
    m_view.main.b_close->setEnabled(false);
    const bool going = co_await stopEverything();
    if (!going)
        co_return;
    if (source == Source::CloseCommand)
        m_dialogs.beep();
    m_stage = Stage::Closed;
    m_view.window.close();
}

QCoro::Task<bool> ClosingSequence::stopEverything() {
    m_stage = Stage::Closing;
    m_state.window.setClosing(true);
    // Ends whatever runs: its waits return and it touches nothing more.
    std::optional<OperationGate::Run> run = m_gate.begin(OperationGate::Operation::Closing);
    // The two locks are not closed: the keep-alive worker may still hold one, so they live on
    // with the window's state.
    if (!run)
        co_return false;
    const bool waited = co_await run->waits().sleep(kClosingWaitMs);
    co_return waited;
}

void ClosingSequence::windowClosed() {
    MainComponents& c = m_components;
    TSnmpPlus* const order[] = {
        &c.SnmpPlus1,
        m_nad ? &m_nad->SnmpPlus1 : nullptr,
        &c.SnmpEventLog,
        &c.SnmpPlus2,
        &c.SnmpPlus3,
        &c.SnmpPlusSet,
        &c.SnmpPlusGetreadParams,
        &c.SnmpPlusCounters,
        &c.SnmpPlusTrapCommunity,
    };
    for (TSnmpPlus* component : order) {
        if (component)
            component->Disconnect(0);
    }
    if (freeAccessRightsWindow)
        freeAccessRightsWindow();
    m_terminate(kExitCode);
}

void ClosingSequence::Exit1Click() {
    if (m_stage == Stage::Open || m_stage == Stage::Asking)
        m_gate.start(exitTask());
}

QCoro::Task<> ClosingSequence::exitTask() {
    const bool going = co_await stopEverything();
    if (!going)
        co_return;
    m_stage = Stage::Closed;
    m_terminate(kExitCode);
}
