/*
 * Runs the local broadcast discovery and the single-address identification queries, and turns
 * SnmpPlus1's answers into unit-list entries. Each query puts the identification OIDs into the
 * shared request bindings, records the request as pending and sends a Get. The broadcast's pending
 * set accepts answers from every unit, while a per-address entry is erased after its first
 * accepted answer. run() prunes the list, broadcasts twice with waits, then updates the views and
 * warns when the socket dropped answers. m_running stops a second run from starting during the
 * waits.
 */
#include "manager/main/unitlist/localdiscovery.h"

#include "manager/views/mainview.h"
#include "manager/session/windowservices.h"
#include "manager/main/mainstate.h"
#include "manager/session/replybindings.h"
#include "manager/main/unitlist/unitlist.h"
#include "manager/main/viewlogic/idleview.h"
#include "manager/mib/mib.h"
#include "manager/platform/dialogs.h"
#include "manager/platform/sequencewaits.h"
#include "manager/snmp/requestbindings.h"
#include "manager/views/widgets/ledgauge.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// After the first broadcast, a run waits 100 + 100 + 500 = 700 ms in all before the views are
// updated.
constexpr int kBetweenBroadcastsMs = 100;
constexpr int kAfterBroadcastsMs = 100;
constexpr int kAnswerWindowMs = 500;

// Puts the RSSI label and gauge back to their look without a unit.
void resetRssiDisplay(const Ui::CountersPage& counters) {
    counters.LabelRSSIText->setAutoFillBackground(false);
    QPalette palette = counters.LabelRSSIText->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    counters.LabelRSSIText->setPalette(palette);
    counters.LabelRSSIText->setText(QStringLiteral("RSSI"));
    counters.MMLEDGaugeRSSI->setValue(0);
}

} // namespace

LocalDiscovery::LocalDiscovery(const MainView& view, MainState& state, OperationGate& gate,
                               WindowServices& services, vtx::Dialogs& dialogs, UnitList& units,
                               TSnmpPlus& SnmpPlus1, RequestBindings& bindings)
    : m_view(view), m_state(state), m_gate(gate), m_services(services), m_dialogs(dialogs),
      m_units(units), m_snmp(SnmpPlus1), m_bindings(bindings),
      m_dropped([this] { return m_snmp.droppedDatagrams(); }) {
    // Replaces whatever OnRecv and OnSend handlers SnmpPlus1 had.
    m_snmp.OnRecv = [this](TSnmpPlus* sender, const QString& community, int requestId,
                           int snmpError, int errorIndex, int messageType, int nObjects,
                           SnmpObjectId* ids, SnmpObjectValue* values, SnmpObjectType* types,
                           const QString& remote, quint16 remotePort) {
        SnmpPlus1Recv(sender, community, requestId, snmpError, errorIndex, messageType, nObjects,
                      ids, values, types, remote, remotePort);
    };
    m_snmp.OnSend = [this](TSnmpPlus* sender, int requestId) { SnmpPlus1Send(sender, requestId); };
}

LocalDiscovery::~LocalDiscovery() {
    if (m_running)
        m_gate.endRunning();
}

void LocalDiscovery::sendIdentification(const QString& address, int requestId) {
    const QStringList oids = mib::batchOids(mib::ReadBatch::Identification, mib::UnitContext());
    // OIDs go to indices 0..n-1; the same count is freed after the send.
    for (int i = 0; i < oids.size(); ++i)
        m_bindings.SetRequestOid(oids[i], i);
    // The broadcast set is not cleared here, so both broadcasts of one run stay accepted. run()
    // clears it before the first.
    if (address == QLatin1String(kBroadcastAddress)) {
        m_broadcastPending.sent(requestId, address, kAgentPort);
    } else {
        PendingRequests& pending = m_unitPending[address];
        // Clearing first means a newer query replaces the older one, and an answer to the older
        // request number is dropped.
        pending.clear();
        pending.sent(requestId, address, kAgentPort);
    }
    // The community is read from the field at send time.
    m_snmp.GetRequest(address, kAgentPort, m_view.units.EditCommunity->text(), requestId,
                      int(oids.size()), m_bindings.ObjectID());
    m_bindings.FreeRequestOids(int(oids.size()));
}

void LocalDiscovery::resetToNoUnit() {
    m_services.closeCounterGraphs();
    QTabWidget* pages = m_view.main.PageControl1;
    pages->setTabVisible(pages->indexOf(m_view.main.TabSheet11), false);
    m_view.window.setWindowTitle(QString::fromLatin1(idleview::kCaption));
    m_services.stopCountersTimer();
    m_state.unit.clear();
    m_view.main.ButtonApply->setEnabled(false);
    resetRssiDisplay(m_view.counters);
    m_services.applyInstallerLayout();
}

void LocalDiscovery::IdentifyAndReset(const QString& address) {
    resetToNoUnit();
    // Post-increment: the first query carries 0 and the next 1.
    sendIdentification(address, m_identifyAndResetId++);
    m_state.unit.setCommunity(m_view.units.EditCommunity->text());
    m_services.clearView();
    m_services.setEditable(false);
    m_view.stationControl.ButtonDefault->setEnabled(false);
    m_view.stationControl.ButtonExport->setEnabled(false);
    // In multiple configuration the access controls stay usable after the reset.
    if (m_state.window.multipleConfiguration()) {
        m_view.units.b_access->setEnabled(true);
        m_view.units.g_access->setEnabled(true);
    }
}

void LocalDiscovery::IdentifyQuiet(const QString& address) {
    sendIdentification(address, m_identifyQuietId++);
}

QCoro::Task<bool> LocalDiscovery::run(vtx::SequenceWaits& waits) {
    // A discovery asked for during another one's waits adds nothing.
    if (m_running)
        co_return true;
    m_running = true;
    // Done's destructor clears m_running on every co_return, the early false returns included.
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{m_running};
    // Busy: a click in the unit grid selects nothing meanwhile.
    m_state.window.setStartupInProgress(true);
    {
        // The keep-alive worker changes the list too.
        const QMutexLocker lock(&m_state.UnitListLock);
        m_units.PruneUnitList();
    }
    m_localSegment.clear();
    // Late answers to an earlier discovery no longer count.
    m_broadcastPending.clear();
    m_view.units.StaticTextAccess->setText(QString::fromLatin1(mib::kNoAccessLevelText));
    m_view.main.b_GetIPs->setEnabled(false);
    m_view.main.ButtonApply->setEnabled(false);

    // Every unit answers both broadcasts at once: a buffer for the largest segment's burst.
    m_snmp.SetReceiveBuffer();
    // Read before the broadcasts, so only drops during this run count.
    const quint32 droppedBefore = dropped();
    const QString everyone = QLatin1String(kBroadcastAddress);
    IdentifyAndReset(everyone);
    const bool between = co_await waits.sleep(kBetweenBroadcastsMs);
    if (!between)
        co_return false;
    IdentifyAndReset(everyone);
    const bool after = co_await waits.sleep(kAfterBroadcastsMs);
    if (!after)
        co_return false;
    const bool answered = co_await waits.sleep(kAnswerWindowMs);
    if (!answered)
        co_return false;

    StringAlignGrid* grid = m_view.units.AliGrid;
    // With more than one row, row 1 becomes current, keeping the current column, or column 0 when
    // none is current.
    if (grid->rowCount() > 1)
        grid->setCurrentCell(1, grid->currentColumn() < 0 ? 0 : grid->currentColumn());
    if (m_state.window.multipleConfiguration())
        m_services.enterMultipleConfiguration();
    m_view.main.b_GetIPs->setEnabled(true);
    m_state.window.setStartupInProgress(false);
    if (!m_state.window.unitConfiguration())
        m_services.rebuildMultipleList();
    m_services.rebuildSeedView();

    // The socket's receive buffer overflowed: say so rather than show a short list as whole.
    m_lostAnswers = dropped() - droppedBefore;
    if (m_lostAnswers > 0)
        m_dialogs.warning(QString::fromLatin1(kLostAnswersText).arg(m_lostAnswers));
    co_return true;
}

QCoro::Task<> LocalDiscovery::b_GetIPsClickTask() {
    std::optional<OperationGate::Run> run = m_gate.begin(OperationGate::Operation::Discovery);
    // begin gives no run while another operation holds the gate.
    if (!run)
        co_return; // another operation keeps the window: ignored
    co_await this->run(run->waits());
}

void LocalDiscovery::b_GetIPsClick() {
    m_gate.start(b_GetIPsClickTask());
}

void LocalDiscovery::SnmpPlus1Recv(TSnmpPlus*, const QString&, int RequestID, int, int, int,
                                   int nObjects, SnmpObjectId*, SnmpObjectValue* ObjectValue,
                                   SnmpObjectType* ObjectType, const QString& RemoteDotAddr,
                                   quint16 RemotePort) {
    // Only answers to a query sent here, from port 161 of any unit for a broadcast, of the
    // queried unit otherwise.
    const auto asked = m_unitPending.find(RemoteDotAddr);
    if (asked != m_unitPending.end() && asked->accept(RequestID, RemoteDotAddr, RemotePort)) {
        // Erased, so a repeated answer to the same query is dropped.
        m_unitPending.erase(asked);
    } else if (!m_broadcastPending.waiting() ||
               !m_broadcastPending.accept(RequestID, RemoteDotAddr, RemotePort)) {
        return;
    }
    // Answers to other requests (a Set-IP answer, say) and answers of other devices do not
    // identify a unit and are dropped here.
    const std::optional<mib::IdentifiedUnit> unit = mib::interpretIdentification(
        RemoteDotAddr, copyReplyBindings(nObjects, ObjectValue, ObjectType));
    // Answers that do not identify a unit add nothing.
    if (!unit)
        return;
    m_localSegment.add(unit->address);
    {
        // The same lock as pruning, because the keep-alive worker also changes the list.
        const QMutexLocker lock(&m_state.UnitListLock);
        m_units.AddOrRefreshUnit(unit->address, unit->typeLabel, unit->location,
                                 MonitorState::Monitored, false);
    }
    m_services.tellSeedView(unit->address);
}

void LocalDiscovery::SnmpPlus1Send(TSnmpPlus*, int RequestID) {
    // Only the last request number sent is kept; runningRequestId reports it.
    m_runningRequestId = RequestID;
}
