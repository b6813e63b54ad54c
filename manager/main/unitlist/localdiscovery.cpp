#include "manager/main/unitlist/localdiscovery.h"

#include "manager/main/mainstate.h"
#include "manager/main/unitlist/replybindings.h"
#include "manager/main/unitlist/unitlist.h"
#include "manager/main/viewlogic/idleview.h"
#include "manager/main/viewlogic/runhook.h"
#include "manager/mib/mib.h"
#include "manager/platform/timesource.h"
#include "manager/snmp/requestbindings.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QTimer>

namespace {

constexpr int kBetweenBroadcastsMs = 100;
constexpr int kAfterBroadcastsMs = 100;
constexpr int kAnswerWindowMs = 500;

} // namespace

LocalDiscovery::LocalDiscovery(QWidget& window, MainState& state, UnitList& units,
                               TSnmpPlus& SnmpPlus1, RequestBindings& bindings,
                               QTimer& TimerForCounters)
    : m_controls(window), m_state(state), m_units(units), m_snmp(SnmpPlus1), m_bindings(bindings),
      m_timerForCounters(TimerForCounters) {
    m_snmp.OnRecv = [this](TSnmpPlus* sender, const QString& community, int requestId,
                           int snmpError, int errorIndex, int messageType, int nObjects,
                           SnmpObjectId* ids, SnmpObjectValue* values, SnmpObjectType* types,
                           const QString& remote, quint16 remotePort) {
        SnmpPlus1Recv(sender, community, requestId, snmpError, errorIndex, messageType, nObjects,
                      ids, values, types, remote, remotePort);
    };
    m_snmp.OnSend = [this](TSnmpPlus* sender, int requestId) { SnmpPlus1Send(sender, requestId); };
}

void LocalDiscovery::sendIdentification(const QString& address, int requestId) {
    const QStringList oids = mib::batchOids(mib::ReadBatch::Identification, mib::UnitContext());
    for (int i = 0; i < oids.size(); ++i)
        m_bindings.SetRequestOid(oids[i], i);
    const auto* community = m_controls.get<QLineEdit>("EditCommunity");
    m_snmp.GetRequest(address, kAgentPort, community ? community->text() : QString(), requestId,
                      int(oids.size()), m_bindings.ObjectID());
    m_bindings.FreeRequestOids(int(oids.size()));
}

void LocalDiscovery::resetToNoUnit() {
    runHook(m_hooks.closeCounterGraphs);
    m_controls.setPageVisible({"TabSheet11"}, false);
    m_controls.root().setWindowTitle(QString::fromLatin1(idleview::kCaption));
    m_timerForCounters.stop();
    m_state.unit.clear();
    m_controls.setEnabled({"ButtonApply"}, false);
    idleview::resetRssiDisplay(m_controls);
    runHook(m_hooks.applyInstallerLayout);
}

void LocalDiscovery::IdentifyAndReset(const QString& address) {
    resetToNoUnit();
    sendIdentification(address, m_identifyAndResetId++);
    if (const auto* community = m_controls.get<QLineEdit>("EditCommunity"))
        m_state.unit.setCommunity(community->text());
    runHook(m_hooks.clearView);
    runHook(m_hooks.setEditable, false);
    m_controls.setEnabled({"ButtonDefault", "ButtonExport"}, false);
    if (m_state.windowMode == MainState::MultipleConfiguration)
        m_controls.setEnabled({"b_access", "g_access"}, true);
}

void LocalDiscovery::IdentifyQuiet(const QString& address) {
    sendIdentification(address, m_identifyQuietId++);
}

void LocalDiscovery::RunLocalDiscovery() {
    if (m_running)
        return;
    m_running = true;
    m_state.startupInProgress = true;
    {
        // The keep-alive worker changes the list too.
        const QMutexLocker lock(&m_state.UnitListLock);
        m_units.PruneUnitList();
    }
    m_localSegment.clear();
    m_controls.setText("StaticTextAccess", QString::fromLatin1(mib::kNoAccessLevelText));
    m_controls.setEnabled({"b_GetIPs", "ButtonApply"}, false);

    const QString everyone = QLatin1String(kBroadcastAddress);
    IdentifyAndReset(everyone);
    // A wait that ends early means the application is quitting: nothing more is sent.
    bool running = vtx::PumpedWait(kBetweenBroadcastsMs);
    if (running) {
        IdentifyAndReset(everyone);
        running = vtx::PumpedWait(kAfterBroadcastsMs) && vtx::PumpedWait(kAnswerWindowMs);
    }

    if (running) {
        if (auto* grid = m_controls.get<StringAlignGrid>("AliGrid"); grid && grid->rowCount() > 1)
            grid->setCurrentCell(1, grid->currentColumn() < 0 ? 0 : grid->currentColumn());
        if (m_state.windowMode == MainState::MultipleConfiguration)
            runHook(m_hooks.enterMultipleConfiguration);
    }
    m_controls.setEnabled({"b_GetIPs"}, true);
    m_state.startupInProgress = false;
    if (running) {
        if (m_state.windowMode != MainState::UnitConfiguration)
            runHook(m_hooks.rebuildMultipleList);
        runHook(m_hooks.rebuildSeedView);
        runHook(m_hooks.recountSeedStatistics);
    }
    m_running = false;
}

void LocalDiscovery::SnmpPlus1Recv(TSnmpPlus*, const QString&, int, int, int, int, int nObjects,
                                   SnmpObjectId*, SnmpObjectValue* ObjectValue,
                                   SnmpObjectType* ObjectType, const QString& RemoteDotAddr,
                                   quint16) {
    // Answers to other requests (a Set-IP answer, say) and answers of other devices do not
    // identify a unit and are dropped here.
    const std::optional<mib::IdentifiedUnit> unit = mib::interpretIdentification(
        RemoteDotAddr, copyReplyBindings(nObjects, ObjectValue, ObjectType));
    if (!unit)
        return;
    m_localSegment.add(unit->address);
    {
        const QMutexLocker lock(&m_state.UnitListLock);
        m_units.AddOrRefreshUnit(unit->address, unit->typeLabel, unit->location,
                                 MonitorState::Monitored, false);
    }
    runHook(m_hooks.tellSeedView, unit->address);
}

void LocalDiscovery::SnmpPlus1Send(TSnmpPlus*, int RequestID) {
    m_state.runningRequestId = RequestID;
}
