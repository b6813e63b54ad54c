/*
 * Drives a unit read for the main window. selectUnit starts a read as a gated operation of its
 * own. read runs the ReadSequence over the four component channels, and the sequence reports back
 * through this object's ReadObserver overrides. readStarts locks the grid and main buttons and
 * clears the view. batchRead and batchInvalid pass each batch to its reply object. When the
 * sequence returns, read either locks the view after a failure or decides editability. finish then
 * unlocks the buttons and clears the loading and reading flags.
 */
#include "manager/main/reading/unitreader.h"

#include "manager/main/core/widgetops.h"
#include "manager/main/mainstate.h"
#include "manager/main/viewlogic/idleview.h"
#include "manager/platform/dialogs.h"
#include "manager/session/maincomponents.h"
#include "manager/session/windowservices.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QTabWidget>
#include <QTimer>

// Members are built in declaration order, so the four channels exist before m_sequence is given
// them, and m_session exists before the reply objects that keep a reference to it.
UnitReader::UnitReader(MainState& state, const MainView& view, const MibControls& controls,
                       vtx::Dialogs& dialogs, WindowServices& services, OperationGate& gate,
                       MainComponents& components, RequestBindings& bindings,
                       QTimer& TimerForCounters, QObject* parent)
    : QObject(parent), m_session(state, view, controls, dialogs, services), m_gate(gate),
      m_timerForCounters(TimerForCounters),
      m_firstChannel(components.SnmpPlusGetreadParams, bindings),
      m_secondChannel(components.SnmpPlus2, bindings),
      m_thirdChannel(components.SnmpPlus3, bindings),
      m_trapCommunityChannel(components.SnmpPlusTrapCommunity, bindings),
      m_sequence(state.unit,
                 ReadChannels{m_firstChannel, m_secondChannel, m_thirdChannel,
                              m_trapCommunityChannel},
                 *this, state.requestCounter),
      m_first(m_session), m_second(m_session), m_third(m_session),
      m_trapCommunities(m_session) {}

void UnitReader::selectUnit(const QString& address, const QString& typeText) {
    m_gate.start(selectTask(address, typeText));
}

QCoro::Task<> UnitReader::selectTask(QString address, QString typeText) {
    // When the gate refuses a Read operation, the selection is dropped without any read.
    std::optional<OperationGate::Run> run = m_gate.begin(OperationGate::Operation::Read);
    if (!run)
        co_return;
    co_await read(*run, std::move(address), std::move(typeText));
}

QCoro::Task<bool> UnitReader::read(OperationGate::Run& run, QString address, QString typeText) {
    ReadSession& s = m_session;
    // In multiple configuration mode nothing is read; the result still reports whether the run was
    // ended.
    if (s.state.window.multipleConfiguration())
        co_return !run.ended();
    m_reading = true;
    s.reset();
    // The community comes from EditCommunity as it stands now; the unit kind is parsed from the
    // grid's type label.
    const ReadSequence::Result result =
        co_await m_sequence.read(run.waits(), address, s.ui.units.EditCommunity->text(),
                                 mib::unitKindFromLabel(typeText));
    // An ended read skips the editability decision and readFinished, but finish still unlocks the
    // grid and buttons.
    if (result.ended) {
        // Ended from outside (closing, another operation): leave the window usable.
        finish();
        co_return false;
    }

    // Only a quick read beeps, reports the unit as answered and may restart the counters timer
    // stopped in readStarts.
    if (result.quick) {
        s.dialogs.beep();
        emit unitAnswered(s.unit.address());
        startCountersIfShowing();
    }
    s.services.clearChangeMarks();
    // After a failure the session locks the view; otherwise editability follows from the
    // communities, the firmware and the access level.
    if (result.failed)
        s.lockAfterFailure();
    else
        decideEditability();
    finish();
    emit readFinished();
    co_return true;
}

void UnitReader::readStarts(const UnitSession& unit) {
    ReadSession& s = m_session;
    widgetops::setEnabled({s.ui.units.AliGrid, s.ui.main.b_refresh, s.ui.units.b_CommunityChange,
                           s.ui.main.b_hide},
                          false);
    // loading stays true until finish clears it.
    s.state.loading = true;

    s.services.closeCounterGraphs();
    s.ui.window.setWindowTitle(QString::fromLatin1(idleview::kCaption));
    m_timerForCounters.stop();
    s.services.clearView();
    s.services.applyUnitKindLayout(unit.isAccessPoint());
}

QCoro::Task<> UnitReader::batchRead(mib::ReadBatch batch, const UnitSnapshot& snapshot,
                                    vtx::SequenceWaits& waits) {
    // Only the first batch's show takes the waits and is awaited; the others fill their controls
    // at once. Any other batch shows nothing.
    switch (batch) {
    case mib::ReadBatch::First:
        co_await m_first.show(snapshot, waits);
        break;
    case mib::ReadBatch::Second:
        m_second.show(snapshot);
        break;
    case mib::ReadBatch::Third:
        m_third.show(snapshot);
        break;
    case mib::ReadBatch::TrapCommunity:
        m_trapCommunities.show(snapshot);
        break;
    default:
        break;
    }
}

QCoro::Task<> UnitReader::batchInvalid(mib::ReadBatch batch, const UnitSnapshot&,
                                       const QString& message, vtx::SequenceWaits& waits) {
    switch (batch) {
    case mib::ReadBatch::First:
        co_await m_first.showInvalid(message, waits);
        break;
    case mib::ReadBatch::Second:
        co_await m_second.showInvalid(message, waits);
        break;
    case mib::ReadBatch::Third:
    case mib::ReadBatch::TrapCommunity: // asked after batch #3: the same commands stay
        co_await m_third.showInvalid(message, waits);
        break;
    default:
        break;
    }
}

QCoro::Task<> UnitReader::gaveUp(const QString& message, vtx::SequenceWaits& waits) {
    ReadSession& s = m_session;
    // The message is awaited before the view is cleared and made read-only.
    co_await s.dialogs.tell(waits, vtx::MessageKind::Information, message);
    s.services.clearView();
    s.services.setEditable(false);
}

void UnitReader::startCountersIfShowing() {
    const QWidget* page = m_session.ui.main.PageControl1->currentWidget();
    // The counters timer runs only while TabSheet4 or TabSheet6 is the current page.
    if (page == m_session.ui.main.TabSheet4 || page == m_session.ui.main.TabSheet6)
        m_timerForCounters.start();
}

void UnitReader::decideEditability() {
    ReadSession& s = m_session;
    const QString readCommunity = s.ui.snmp.EditReadCommunity->text();
    const bool differs = readCommunity != s.unit.community();
    const bool firmware5 = s.unit.firmware5();
    // A unit read with its read community, or a firmware 5 unit at User level, is read-only.
    const bool editable = differs && !readCommunity.isEmpty() &&
                          (!firmware5 || s.unit.accessLevel() != mib::AccessLevel::User);
    s.services.setEditable(editable);
    QWidget* const access[] = {s.ui.units.g_access, s.ui.units.b_access};
    // Editable units not on firmware 5 get the access group and button disabled. Read-only
    // firmware 5 units reached with another community get them enabled. Every other case leaves
    // them as they were.
    if (editable && !firmware5) {
        for (QWidget* w : access)
            w->setEnabled(false);
    } else if (!editable && firmware5 && differs) {
        for (QWidget* w : access)
            w->setEnabled(true);
    }
}

void UnitReader::finish() {
    ReadSession& s = m_session;
    widgetops::setEnabled({s.ui.units.AliGrid, s.ui.main.b_refresh, s.ui.units.b_CommunityChange,
                           s.ui.main.b_hide},
                          true);
    s.ui.main.ButtonApply->setEnabled(false);
    // Focus goes back to the unit grid when it is in front, otherwise to the hosts list.
    QWidget* front = s.state.window.unitGridInFront() ? static_cast<QWidget*>(s.ui.units.AliGrid)
                                                      : s.ui.units.lbHosts;
    front->setFocus();
    s.state.loading = false;
    m_reading = false;
}
