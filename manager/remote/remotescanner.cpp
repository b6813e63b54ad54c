/*
 * Walks the seeds' address ranges one step per NadTimer tick. Each tick runs as a coroutine in
 * m_sequences, probes the current address of each seed that is not yet listed, and awaits only
 * each probe's send notice. Probes are remembered by request identifier, so a unit is listed only
 * from the probed address's port 161. The timer is stopped during a tick and started again after
 * it.
 */
#include "manager/remote/remotescanner.h"

#include "manager/platform/timesource.h"
#include "manager/remote/discoverysettings.h"
#include "manager/remote/identificationquery.h"
#include "manager/session/listedunits.h"
#include "manager/session/replybindings.h"
#include "manager/snmp/tsnmpplus.h"

#include <QTimer>

#include <limits>
#include <vector>

namespace {

// Probes older than this many are forgotten: a reply to them no longer lists a unit.
constexpr int kRememberedProbes = 4096;

} // namespace

QString RemoteScanner::stoppedHint() {
    return QStringLiteral("Remote Network Auto-Discovery process status indication");
}

QString RemoteScanner::hintFor(const QString& address) {
    return QStringLiteral("Last handled IP address: ") + address;
}

RemoteScanner::RemoteScanner(ListedUnits& units, TSnmpPlus& SnmpPlus1, QTimer& NadTimer,
                             std::function<QString()> community, QObject* parent)
    : QObject(parent), m_units(units), m_component(SnmpPlus1), m_timer(NadTimer),
      m_community(std::move(community)) {
    m_timer.stop();
    m_timer.setSingleShot(false);
    // Each timeout starts a new tick as a sequence of m_sequences.
    connect(&m_timer, &QTimer::timeout, this, [this] { m_sequences.start(NadTimerTimer()); });
    m_component.OnSend = [this](TSnmpPlus*, int RequestID) { SnmpPlus1Send(RequestID); };
    m_component.OnRecv = [this](TSnmpPlus*, const QString&, int RequestID, int SnmpError, int, int,
                                int nObjects, SnmpObjectId*, SnmpObjectValue* values,
                                SnmpObjectType* types, const QString& from, quint16 port) {
        const std::vector<mib::ReplyBinding> bindings = copyReplyBindings(nObjects, values, types);
        SnmpPlus1Recv(RequestID, SnmpError, from, port, bindings);
    };
}

RemoteScanner::~RemoteScanner() {
    // Ending the sequences first stops any tick under way before the component's events are
    // released.
    m_sequences.end();
    m_component.OnSend = nullptr;
    m_component.OnRecv = nullptr;
}

void RemoteScanner::start(const DiscoverySettings& settings, bool rebuildAddressSet) {
    for (std::size_t i = 0; i < m_seeds.size(); ++i)
        m_seeds[i] = {settings.seed[i], settings.mask[i]};
    m_broadcast = settings.Broadcast;
    if (!settings.Enable) {
        stop();
        return;
    }
    if (rebuildAddressSet)
        m_addressSet.rebuild(m_seeds);
    m_enabled = true;
    emit lampChanged(true);
    // A query interval of 0 leaves the timer without effect.
    const qint64 interval = settings.queryIntervalMs;
    // With an interval of 0, a negative one or one beyond int's range, the lamp stays lit but no
    // tick runs.
    if (interval <= 0 || interval > std::numeric_limits<int>::max()) {
        m_timer.stop();
        return;
    }
    vtx::setScaledInterval(m_timer, int(interval));
    m_timer.start();
}

void RemoteScanner::stop() {
    m_enabled = false;
    m_timer.stop();
    emit hintChanged(stoppedHint());
    emit lampChanged(false);
}

QCoro::Task<> RemoteScanner::NadTimerTimer() {
    // The time a step takes adds to the interval.
    m_timer.stop();
    // start() may restart the timer while a tick awaits; a tick started then returns at once.
    if (m_ticking)
        co_return;
    m_ticking = true;
    // A completed pass spends its tick on the broadcast and on starting the next pass; probing
    // resumes on the next tick.
    if (m_position.phase() == ScanPosition::Phase::PassComplete) {
        if (m_broadcast)
            emit broadcastDue();
        m_position.startNextPass();
    } else {
        for (const QString& address : m_position.probeAddresses(m_seeds)) {
            if (m_units.isListed(address))
                continue;
            co_await CheckDevice(address);
            // Once the sequences have ended, the tick stops at once, leaving m_ticking set and the
            // timer stopped.
            if (m_sequences.ended())
                co_return;
        }
        m_position.advance();
    }
    m_ticking = false;
    // Restarted only if scanning was not stopped during the awaits.
    if (m_enabled && m_timer.interval() > 0)
        m_timer.start();
}

QCoro::Task<> RemoteScanner::CheckDevice(QString address) {
    const int requestId = m_requestId++;
    // Reset so that the notice of an earlier probe cannot end this wait.
    m_sentId = -1;
    // Remembered before sending, so the reply finds its probe however soon it comes.
    rememberProbe(requestId, address);
    sendProbe(address, m_community ? m_community() : QString(), requestId);
    // The probe waits for its send notice only, never for the reply.
    for (int waited = 0; m_sentId != requestId && waited < kSendWaitMs; waited += kSendStepMs) {
        const bool going = co_await m_sequences.waits().sleep(kSendStepMs, m_sent);
        if (!going)
            co_return;
    }
    emit hintChanged(hintFor(address));
}

void RemoteScanner::sendProbe(const QString& address, const QString& community, int requestId) {
    sendIdentificationQuery(m_component, address, community, requestId);
}

void RemoteScanner::rememberProbe(int requestId, const QString& address) {
    m_probes.insert(requestId, address);
    m_probeOrder.push_back(requestId);
    // Bounded: the 4097th probe drops the oldest, and a later reply to that one is ignored.
    while (int(m_probeOrder.size()) > kRememberedProbes) {
        m_probes.remove(m_probeOrder.front());
        m_probeOrder.pop_front();
    }
}

void RemoteScanner::SnmpPlus1Send(int requestId) {
    m_sentId = requestId;
    m_sent.wake();
}

void RemoteScanner::SnmpPlus1Recv(int requestId, int snmpError, const QString& from,
                                  quint16 port, std::span<const mib::ReplyBinding> bindings) {
    // Only one answer, from the probed unit's port 161, to a probe this scanner sent.
    const auto probe = m_probes.constFind(requestId);
    if (probe == m_probes.cend() || *probe != from || port != kAgentPort || snmpError != 0)
        return;
    const std::optional<mib::IdentifiedUnit> unit = mib::interpretIdentification(from, bindings);
    // An answer that identifies nothing leaves the probe remembered, so a later answer can still
    // count.
    if (!unit)
        return;
    // Erased so that only the first identifying answer counts. Its identifier stays in
    // m_probeOrder until trimmed, and removing it then finds nothing.
    m_probes.erase(probe);
    m_units.refreshUnit(unit->address, unit->typeLabel, unit->location);
    emit unitFound(unit->address);
}
