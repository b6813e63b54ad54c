#include "manager/main/closingsequence.h"

#include "manager/platform/timesource.h"
#include "manager/remote/tf_nad.h"

#include <QWidget>

namespace {
constexpr int kClosingWaitMs = 300;
}

QString ClosingSequence::unappliedChangesText() {
    return QStringLiteral("Closing the application without pressing the Apply button,\n\r"
                          "will cause all changes to be discarded");
}

ClosingSequence::ClosingSequence(vtx::Dialogs& dialogs, MainState& state,
                                 const NamedControls& controls, MainComponents& components,
                                 Terminator terminate)
    : m_dialogs(dialogs), m_state(state), m_controls(controls), m_components(components),
      m_terminate(std::move(terminate)) {}

bool ClosingSequence::closeQuery(Source source) {
    if (m_closing)
        return false;
    const QWidget* apply = m_controls.get("ButtonApply");
    if (apply && apply->isEnabled() && !m_dialogs.confirm(unappliedChangesText()))
        return false;

    m_closing = true;
    m_controls.setEnabled({"b_close"}, false);
    m_state.ClosingFlag = true;
    // The two locks are not closed: the keep-alive worker may still hold one, so they live on
    // with the window's state.
    vtx::PumpedWait(kClosingWaitMs);
    if (source == Source::CloseCommand)
        m_dialogs.beep();
    return true;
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
    if (m_closing)
        return;
    m_closing = true;
    m_state.ClosingFlag = true;
    vtx::PumpedWait(kClosingWaitMs);
    m_terminate(kExitCode);
}
