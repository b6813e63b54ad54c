#include "manager/main/reading/unitreader.h"

#include "manager/main/maincomponents.h"
#include "manager/main/mainstate.h"
#include "manager/main/reading/replycursor.h"
#include "manager/main/viewlogic/idleview.h"
#include "manager/platform/dialogs.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

namespace {

constexpr int kCycleHalfMs = 200;
constexpr int kFirstBatchCycles = 16;
constexpr int kRestCycles = 11;
// A wait that ran past this many cycles counts as slow: no beep, no counters.
constexpr int kQuickCycles = 10;
constexpr int kAddressColumn = 0;
constexpr int kGridColumns = 4;

// Hands an OnRecv event to a reply handler as one value.
template <class Handler>
TNotifyRecvEvent recvEvent(Handler& handler, void (Handler::*recv)(const ReadReply&)) {
    return [&handler, recv](TSnmpPlus*, const QString&, int, int SnmpError, int, int, int nObjects,
                            SnmpObjectId*, SnmpObjectValue* ObjectValue, SnmpObjectType* ObjectType,
                            const QString& RemoteDotAddr, quint16) {
        (handler.*recv)(ReadReply{SnmpError, nObjects, ObjectValue, ObjectType, RemoteDotAddr});
    };
}

} // namespace

UnitReader::UnitReader(MainState& state, QWidget& window, vtx::Dialogs& dialogs,
                       MainComponents& components, RequestBindings& bindings,
                       QTimer& TimerForCounters, QObject* parent)
    : QObject(parent), m_session(state, window, dialogs, components, bindings),
      m_timerForCounters(TimerForCounters), m_first(m_session), m_second(m_session),
      m_third(m_session), m_trapCommunities(m_session) {
    connectComponents(components);
}

void UnitReader::connectComponents(MainComponents& c) {
    c.SnmpPlusGetreadParams.OnRecv =
        recvEvent(m_first, &FirstBatchReply::SnmpPlusGetreadParamsRecv);
    c.SnmpPlus2.OnRecv = recvEvent(m_second, &SecondBatchReply::SnmpPlus2Recv);
    c.SnmpPlus3.OnRecv = recvEvent(m_third, &ThirdBatchReply::SnmpPlus3Recv);
    c.SnmpPlusTrapCommunity.OnRecv =
        recvEvent(m_trapCommunities, &TrapCommunityReply::SnmpPlusTrapCommunityRecv);
}

void UnitReader::selectUnit(const QString& address, const QString& typeText) {
    MainState& state = m_session.state;
    if (state.windowMode == MainState::MultipleConfiguration || m_selecting)
        return;
    m_selecting = true;
    begin(address, typeText);

    std::optional<int> firstCycles = waitForFirstBatch();
    std::optional<int> restCycles;
    if (firstCycles && *firstCycles <= kQuickCycles) {
        restCycles = waitForTheRest();
        if (restCycles && *restCycles <= kQuickCycles) {
            m_session.dialogs.beep();
            markListedUnit();
        }
    }
    state.batchReceived.fill(false);

    const bool quick = restCycles && *restCycles <= kQuickCycles;
    auto* pages = m_session.view.controls().get<QTabWidget>("PageControl1");
    const QWidget* page = pages ? pages->currentWidget() : nullptr;
    if (quick && page && (page->objectName() == u"TabSheet4" || page->objectName() == u"TabSheet6"))
        m_timerForCounters.start();

    runHook(m_session.hooks.clearChangeMarks);
    // A failed read stays read-only, with the unit commands as the failure left them.
    if (!m_session.failed)
        decideEditability();
    finish();
}

void UnitReader::begin(const QString& address, const QString& typeText) {
    ReadSession& s = m_session;
    s.failed = false;
    s.state.currentUnitAddress = address;
    s.state.communityInUse = s.view.text("EditCommunity");
    s.view.controls().setEnabled({"AliGrid", "b_refresh", "b_CommunityChange", "b_hide"}, false);
    s.state.loading = true;

    runHook(s.hooks.closeCounterGraphs);
    s.view.root().setWindowTitle(QString::fromLatin1(idleview::kCaption));
    m_timerForCounters.stop();

    s.clearView();

    s.state.unitKind = int(mib::unitKindFromLabel(typeText));
    s.state.isAccessPoint = mib::isAccessPoint(mib::UnitKind(s.state.unitKind));
    runHook(s.hooks.applyUnitKindLayout, s.state.isAccessPoint);
}

std::optional<int> UnitReader::waitForFirstBatch() {
    ReadSession& s = m_session;
    int cycles = 0;
    // Batch #1 goes out again every cycle until its reply is in.
    while (!s.received(1)) {
        s.requests.send(mib::ReadBatch::First, s.unit());
        if (!s.wait(kCycleHalfMs) || (!s.received(1) && !s.wait(kCycleHalfMs))) {
            s.failed = true;
            return std::nullopt;
        }
        ++cycles;
        if (!s.received(1) && cycles >= kFirstBatchCycles) {
            giveUp(QStringLiteral("Could not get responce from device."));
        }
    }
    return cycles;
}

std::optional<int> UnitReader::waitForTheRest() {
    ReadSession& s = m_session;
    int cycles = 0;
    do {
        if (!s.wait(kCycleHalfMs) || (!s.allReceived() && !s.wait(kCycleHalfMs))) {
            s.failed = true;
            return std::nullopt;
        }
        ++cycles;
        if (!s.allReceived() && cycles >= kRestCycles) {
            giveUp(QStringLiteral("Could not locate device."));
        }
    } while (!s.allReceived());
    return cycles;
}

void UnitReader::giveUp(const QString& message) {
    ReadSession& s = m_session;
    s.dialogs.information(message);
    s.clearView();
    s.setEditable(false);
    s.setAllReceived();
    s.failed = true;
}

void UnitReader::markListedUnit() {
    const ReadView& view = m_session.view;
    StringAlignGrid* list = view.grid("StringAlignGrid_Name");
    StringAlignGrid* shown = view.grid("AliGrid");
    if (!list || !shown)
        return;
    // The listed units run from the first data row to the first row without an address.
    for (int row = list->fixedRows(); row < list->rowCount(); ++row) {
        const QString address = list->cell(kAddressColumn, row);
        if (address.isEmpty())
            return;
        if (address == m_session.state.currentUnitAddress) {
            for (int col = 0; col < kGridColumns; ++col)
                shown->setCellTextColor(col, row, QColor(0x00, 0xFF, 0x00));
            return;
        }
    }
}

void UnitReader::decideEditability() {
    ReadSession& s = m_session;
    const QString readCommunity = s.view.text("EditReadCommunity");
    const bool differs = readCommunity != s.state.communityInUse;
    const bool firmware5 = s.firmware5();
    // A unit read with its read community, or a firmware 5 unit at User level, is read-only.
    const bool editable = differs && !readCommunity.isEmpty() &&
                          (!firmware5 || s.state.accessLevel != int(mib::AccessLevel::User));
    s.setEditable(editable);
    if (editable && !firmware5)
        s.view.controls().setEnabled({"g_access", "b_access"}, false);
    else if (!editable && firmware5 && differs)
        s.view.controls().setEnabled({"g_access", "b_access"}, true);
}

void UnitReader::finish() {
    ReadSession& s = m_session;
    s.view.controls().setEnabled({"AliGrid", "b_refresh", "b_CommunityChange", "b_hide"}, true);
    s.view.controls().setEnabled({"ButtonApply"}, false);
    const char* front = s.state.unitGridInFront ? "AliGrid" : "lbHosts";
    if (QWidget* view = s.view.controls().get(front))
        view->setFocus();
    s.state.loading = false;
    m_selecting = false;
}
