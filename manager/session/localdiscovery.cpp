/*
 * Runs local discovery and the single-address identification queries over SnmpPlus1. run() is a
 * coroutine: it prunes the list, broadcasts the identification query twice, then waits while the
 * answers arrive as OnRecv events, and afterwards refreshes the views and counts lost answers.
 * sendIdentification records each query in a PendingRequests before sending it. The broadcasts
 * share one of these, while each single-address query gets its own per address. SnmpPlus1Recv
 * takes an answer only if one of them accepts it, then interprets it and lists the unit.
 */
#include "manager/session/localdiscovery.h"

#include "manager/mib/mib.h"
#include "manager/platform/sequencewaits.h"
#include "manager/session/replybindings.h"
#include "manager/session/unitlistmodel.h"
#include "manager/session/unitsession.h"
#include "manager/session/windowservices.h"
#include "manager/session/windowstate.h"
#include "manager/snmp/requestbindings.h"

namespace {

constexpr int kBetweenBroadcastsMs = 100;
constexpr int kAfterBroadcastsMs = 100;
constexpr int kAnswerWindowMs = 500;

} // namespace

LocalDiscovery::LocalDiscovery(UnitListModel& units, WindowState& window, UnitSession& unit,
                               OperationGate& gate, WindowServices& services,
                               TSnmpPlus& SnmpPlus1, RequestBindings& bindings, QObject* parent)
    : QObject(parent), m_units(units), m_window(window), m_unit(unit), m_gate(gate),
      m_services(services), m_snmp(SnmpPlus1), m_bindings(bindings),
      m_dropped([this] { return m_snmp.droppedDatagrams(); }) {
    // Both events are forwarded to the members; the default drop counter reads SnmpPlus1's own
    // count of dropped datagrams.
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
    // m_running is true only while run() is suspended in a wait, and only then is the gate ended
    // here.
    if (m_running)
        m_gate.endRunning();
}

QString LocalDiscovery::community() const {
    // Without a source set, the community comes from the current unit.
    return m_community ? m_community() : m_unit.community();
}

void LocalDiscovery::sendIdentification(const QString& address, int requestId) {
    // The OIDs are bound into slots 0..n-1 of the shared bindings for this send only, and freed
    // right after GetRequest.
    const QStringList oids = mib::batchOids(mib::ReadBatch::Identification, mib::UnitContext());
    for (int i = 0; i < oids.size(); ++i)
        m_bindings.SetRequestOid(oids[i], i);
    // The broadcast set is not cleared per send, so the answers to both broadcasts of one run are
    // awaited together.
    if (address == QLatin1String(kBroadcastAddress)) {
        m_broadcastPending.sent(requestId, address, kAgentPort);
    } else {
        PendingRequests& pending = m_unitPending[address];
        // A newer query to the same unit replaces the older one, so only the newest is answered.
        pending.clear();
        pending.sent(requestId, address, kAgentPort);
    }
    m_snmp.GetRequest(address, kAgentPort, community(), requestId, int(oids.size()),
                      m_bindings.ObjectID());
    m_bindings.FreeRequestOids(int(oids.size()));
}

void LocalDiscovery::IdentifyAndReset(const QString& address) {
    // Read before clear(), since without a source it comes from m_unit; it is set back afterwards
    // so the unit keeps the community the query carried.
    const QString queried = community();
    m_unit.clear();
    emit unitReset();
    sendIdentification(address, m_identifyAndResetId++);
    m_unit.setCommunity(queried);
}

void LocalDiscovery::IdentifyQuiet(const QString& address) {
    sendIdentification(address, m_identifyQuietId++);
}

QCoro::Task<bool> LocalDiscovery::run(vtx::SequenceWaits& waits) {
    // A discovery asked for during another one's waits adds nothing.
    if (m_running)
        co_return true;
    m_running = true;
    // Resets m_running on every exit of the coroutine, including the early false returns.
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{m_running};
    // Busy: a click in the unit grid selects nothing meanwhile.
    m_window.setStartupInProgress(true);
    m_units.PruneUnitList();
    m_localSegment.clear();
    // Late answers to an earlier discovery no longer count.
    m_broadcastPending.clear();
    emit started();

    // Every unit answers both broadcasts at once: a buffer for the largest segment's burst.
    m_snmp.SetReceiveBuffer();
    const quint32 droppedBefore = dropped();
    const QString everyone = QLatin1String(kBroadcastAddress);
    IdentifyAndReset(everyone);
    // After the second broadcast the answers get 100 ms plus 500 ms; a false wait means the window
    // is closing, and nothing more is touched.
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

    emit answersCollected();
    if (m_window.multipleConfiguration())
        m_services.enterMultipleConfiguration();
    m_window.setStartupInProgress(false);
    if (!m_window.unitConfiguration())
        m_services.rebuildMultipleList();
    m_services.rebuildSeedView();

    // Answers the socket's full receive buffer dropped meanwhile.
    m_lostAnswers = dropped() - droppedBefore;
    co_return true;
}

void LocalDiscovery::SnmpPlus1Recv(TSnmpPlus*, const QString&, int RequestID, int, int, int,
                                   int nObjects, SnmpObjectId*, SnmpObjectValue* ObjectValue,
                                   SnmpObjectType* ObjectType, const QString& RemoteDotAddr,
                                   quint16 RemotePort) {
    // Only answers to a query sent here, from port 161 of any unit for a broadcast, of the
    // queried unit otherwise.
    const auto asked = m_unitPending.find(RemoteDotAddr);
    // An accepted single-address query is erased so a second answer to it is dropped. A broadcast
    // stays waiting and accepts one answer per unit.
    if (asked != m_unitPending.end() && asked->accept(RequestID, RemoteDotAddr, RemotePort)) {
        m_unitPending.erase(asked);
    } else if (!m_broadcastPending.waiting() ||
               !m_broadcastPending.accept(RequestID, RemoteDotAddr, RemotePort)) {
        return;
    }
    // Answers to other requests (a Set-IP answer, say) and answers of other devices do not
    // identify a unit and are dropped here.
    const std::optional<mib::IdentifiedUnit> unit = mib::interpretIdentification(
        RemoteDotAddr, copyReplyBindings(nObjects, ObjectValue, ObjectType));
    if (!unit)
        return;
    // The segment list stops at 100 entries, but the unit is still added to or refreshed in the
    // unit list.
    m_localSegment.add(unit->address);
    m_units.AddOrRefreshUnit(unit->address, unit->typeLabel, unit->location,
                             MonitorState::Monitored, false);
    m_services.tellSeedView(unit->address);
}

void LocalDiscovery::SnmpPlus1Send(TSnmpPlus*, int RequestID) {
    m_runningRequestId = RequestID;
}
