#include "manager/main/reading/unitreader.h"

#include "manager/main/core/widgetops.h"
#include "manager/session/windowservices.h"
#include "manager/session/maincomponents.h"
#include "manager/main/mainstate.h"
#include "manager/main/viewlogic/idleview.h"
#include "manager/platform/dialogs.h"
#include "manager/platform/timesource.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QTabWidget>
#include <QTimer>

namespace {

constexpr int kCycleHalfMs = 200;
constexpr int kCycleMs = 2 * kCycleHalfMs;
constexpr int kFirstBatchCycles = 16;
constexpr int kRestCycles = 11;
// A wait that ran past this many cycles counts as slow: no beep, no counters.
constexpr int kQuickCycles = 10;
constexpr int kBatchWaitMs = 500;
constexpr int kBatchSends = 4;

} // namespace

UnitReader::UnitReader(MainState& state, const MainView& view, vtx::Dialogs& dialogs,
                       WindowServices& services, OperationGate& gate, MainComponents& components,
                       RequestBindings& bindings, QTimer& TimerForCounters, QObject* parent)
    : QObject(parent), m_session(state, view, dialogs, services, components, bindings),
      m_gate(gate), m_timerForCounters(TimerForCounters), m_first(m_session),
      m_second(m_session), m_third(m_session), m_trapCommunities(m_session) {
    connectComponents(components);
}

void UnitReader::connectComponents(MainComponents& c) {
    const auto recorder = [this](Batch batch) {
        return [this, batch](TSnmpPlus*, const QString&, int RequestID, int SnmpError, int, int,
                             int nObjects, SnmpObjectId* ObjectID, SnmpObjectValue* ObjectValue,
                             SnmpObjectType* ObjectType, const QString& RemoteDotAddr,
                             quint16 RemotePort) {
            record(batch, RequestID, SnmpError, nObjects, ObjectID, ObjectValue, ObjectType,
                   RemoteDotAddr, RemotePort);
        };
    };
    c.SnmpPlusGetreadParams.OnRecv = recorder(Batch::First);
    c.SnmpPlus2.OnRecv = recorder(Batch::Second);
    c.SnmpPlus3.OnRecv = recorder(Batch::Third);
    c.SnmpPlusTrapCommunity.OnRecv = recorder(Batch::TrapCommunities);
}

void UnitReader::record(Batch batch, int requestId, int snmpError, int nObjects,
                        SnmpObjectId* ids, SnmpObjectValue* values, SnmpObjectType* types,
                        const QString& from, quint16 port) {
    // Only the answer to a request of the running selection counts, and only once.
    if (!m_session.unit.pending(batch).accept(requestId, from, port))
        return;
    m_inbox[std::size_t(batch)] =
        ReadReply::copy(requestId, snmpError, nObjects, ids, values, types, from);
    m_replyArrived.wake();
}

void UnitReader::selectUnit(const QString& address, const QString& typeText) {
    m_gate.start(selectTask(address, typeText));
}

QCoro::Task<> UnitReader::selectTask(QString address, QString typeText) {
    std::optional<OperationGate::Run> run = m_gate.begin(OperationGate::Operation::Read);
    if (!run)
        co_return;
    co_await read(*run, std::move(address), std::move(typeText));
}

QCoro::Task<bool> UnitReader::read(OperationGate::Run& run, QString address, QString typeText) {
    if (m_session.state.window.multipleConfiguration())
        co_return !run.ended();
    m_reading = true;
    begin(address, typeText);

    const std::optional<int> firstCycles = co_await firstBatch(run.waits());
    bool going = firstCycles.has_value();
    const bool firstQuick = going && *firstCycles <= kQuickCycles;
    if (going && answered(Batch::First))
        going = co_await theRest(run.waits(), !firstQuick);
    forgetRequests();
    if (!going) {
        // Ended from outside (closing, another operation): leave the window usable.
        finish();
        co_return false;
    }

    if (firstQuick && m_restQuick) {
        m_session.dialogs.beep();
        emit unitAnswered(m_session.unit.address());
        startCountersIfShowing();
    }
    m_session.services.clearChangeMarks();
    if (m_session.failed())
        m_session.lockAfterFailure();
    else
        decideEditability();
    finish();
    emit readFinished();
    co_return true;
}

void UnitReader::begin(const QString& address, const QString& typeText) {
    ReadSession& s = m_session;
    s.reset();
    m_inbox = {};
    m_restQuick = false;
    // A fresh session: requests of the previous selection are answered by nothing from now on.
    s.unit.beginSelection(address, s.ui.units.EditCommunity->text(),
                          mib::unitKindFromLabel(typeText));
    widgetops::setEnabled({s.ui.units.AliGrid, s.ui.main.b_refresh, s.ui.units.b_CommunityChange,
                           s.ui.main.b_hide},
                          false);
    s.state.loading = true;

    s.services.closeCounterGraphs();
    s.ui.window.setWindowTitle(QString::fromLatin1(idleview::kCaption));
    m_timerForCounters.stop();
    s.services.clearView();
    s.services.applyUnitKindLayout(s.unit.isAccessPoint());
}

QCoro::Task<std::optional<int>> UnitReader::firstBatch(vtx::SequenceWaits& waits) {
    ReadSession& s = m_session;
    int cycles = 0;
    // Batch #1 goes out again every cycle until its answer is in.
    while (!answered(Batch::First)) {
        s.requests.send(mib::ReadBatch::First, s.unit.context());
        for (int half = 0; half < 2 && !answered(Batch::First); ++half) {
            const bool going = co_await waits.sleep(kCycleHalfMs, m_replyArrived);
            if (!going)
                co_return std::nullopt;
        }
        ++cycles;
        if (!answered(Batch::First) && cycles >= kFirstBatchCycles) {
            s.unit.pending(Batch::First).clear();
            s.giveUp(QStringLiteral("Could not get responce from device."));
            break;
        }
    }
    co_return cycles;
}

QCoro::Task<bool> UnitReader::theRest(vtx::SequenceWaits& waits, bool slow) {
    ReadSession& s = m_session;
    m_restWaitedMs = 0;
    const bool firstValid = m_first.takeApart(reply(Batch::First));
    // After a failure every further batch goes out once: what it brings stays read-only.
    const auto sends = [&] { return s.failed() ? 1 : kBatchSends; };
    // Only a selection that keeps waiting (not slow, nothing failed) gives a late batch up.
    const auto mayWaitLate = [&] { return !slow && !s.failed(); };

    Wait second = co_await exchange(waits, mib::ReadBatch::Second, sends());
    m_first.finish();
    if (second == Wait::Unanswered && mayWaitLate())
        second = co_await lateAnswer(waits, Batch::Second);
    if (second == Wait::Ended)
        co_return false;
    bool complete = second == Wait::Answered;
    if (complete) {
        m_second.takeApart(reply(Batch::Second));
        // A reply of one value ends the read here.
        complete = reply(Batch::Second).bindings.size() != 1;
    }

    if (complete) {
        Wait third = co_await exchange(waits, mib::ReadBatch::Third, sends());
        if (third == Wait::Unanswered && mayWaitLate())
            third = co_await lateAnswer(waits, Batch::Third);
        if (third == Wait::Ended)
            co_return false;
        if (third == Wait::Answered)
            m_third.takeApart(reply(Batch::Third));
        complete = third == Wait::Answered;
    }

    if (complete && s.unit.firmware5() && s.unit.accessLevel() != mib::AccessLevel::User &&
        !s.failed()) {
        // Asked like the batches, so that a lost datagram does not leave the column empty.
        const Wait communities =
            co_await exchange(waits, mib::ReadBatch::TrapCommunity, kBatchSends);
        if (communities == Wait::Ended)
            co_return false;
        if (communities == Wait::Answered)
            m_trapCommunities.takeApart(reply(Batch::TrapCommunities));
    }

    if (!complete && !slow && firstValid && !s.failed())
        s.giveUp(QStringLiteral("Could not locate device."));
    m_restQuick = m_restWaitedMs <= kQuickCycles * kCycleMs;
    co_return true;
}

QCoro::Task<UnitReader::Wait> UnitReader::exchange(vtx::SequenceWaits& waits,
                                                   mib::ReadBatch batch, int sends) {
    ReadSession& s = m_session;
    const Batch session = ReadRequests::sessionBatch(batch);
    // Every batch gets the same time to answer; `sends` says how often it is asked meanwhile.
    for (int slot = 0; slot < kBatchSends && !answered(session); ++slot) {
        if (slot < sends)
            s.requests.send(batch, s.unit.context());
        // Only this batch's requests are pending, so a wake-up is its answer.
        const bool going = co_await restWait(waits, kBatchWaitMs);
        if (!going)
            co_return Wait::Ended;
    }
    co_return answered(session) ? Wait::Answered : Wait::Unanswered;
}

QCoro::Task<UnitReader::Wait> UnitReader::lateAnswer(vtx::SequenceWaits& waits, Batch batch) {
    while (!answered(batch)) {
        const qint64 left = kRestCycles * kCycleMs - m_restWaitedMs;
        if (left <= 0)
            co_return Wait::Unanswered;
        const bool going = co_await restWait(waits, int(qMin<qint64>(kCycleMs, left)));
        if (!going)
            co_return Wait::Ended;
    }
    co_return Wait::Answered;
}

QCoro::Task<bool> UnitReader::restWait(vtx::SequenceWaits& waits, int ms) {
    QElapsedTimer clock;
    clock.start();
    const bool going = co_await waits.sleep(ms, m_replyArrived);
    // Counted in the time source's milliseconds, up to the wait's length: a wait that a reply
    // ended early counts what it lasted, a late timer on a busy machine no more than asked.
    m_restWaitedMs += qMin<qint64>(ms, qint64(double(clock.elapsed()) / vtx::timeScale()));
    co_return going;
}

void UnitReader::forgetRequests() {
    for (Batch batch : {Batch::First, Batch::Second, Batch::Third, Batch::TrapCommunities})
        m_session.unit.pending(batch).clear();
}

void UnitReader::startCountersIfShowing() {
    const QWidget* page = m_session.ui.main.PageControl1->currentWidget();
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
    QWidget* front = s.state.window.unitGridInFront() ? static_cast<QWidget*>(s.ui.units.AliGrid)
                                             : s.ui.units.lbHosts;
    front->setFocus();
    s.state.loading = false;
    m_reading = false;
}
