#include "manager/main/unitlist/localdiscovery.h"

#include "manager/main/mainstate.h"
#include "manager/main/unitlist/replybindings.h"
#include "manager/main/unitlist/unitlist.h"
#include "manager/mib/mib.h"
#include "manager/platform/timesource.h"
#include "manager/snmp/requestbindings.h"
#include "manager/views/widgets/ledgauge.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QTabWidget>
#include <QTimer>

#include <initializer_list>

namespace {

constexpr int kBetweenBroadcastsMs = 100;
constexpr int kAfterBroadcastsMs = 100;
constexpr int kAnswerWindowMs = 500;

template <class T = QWidget> T* control(QWidget& window, const char* name) {
    return window.findChild<T*>(QLatin1String(name));
}

void setEnabled(QWidget& window, std::initializer_list<const char*> names, bool on) {
    for (const char* name : names) {
        if (QWidget* widget = control(window, name))
            widget->setEnabled(on);
    }
}

void hidePage(QWidget& window, const char* name) {
    QWidget* page = control(window, name);
    for (QWidget* up = page ? page->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
            if (const int index = tabs->indexOf(page); index >= 0)
                tabs->setTabVisible(index, false);
            return;
        }
    }
}

template <class Hook, class... Args> void run(const Hook& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace

LocalDiscovery::LocalDiscovery(QWidget& window, MainState& state, UnitList& units,
                               TSnmpPlus& SnmpPlus1, RequestBindings& bindings,
                               QTimer& TimerForCounters)
    : m_window(window), m_state(state), m_units(units), m_snmp(SnmpPlus1), m_bindings(bindings),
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
    const auto* community = control<QLineEdit>(m_window, "EditCommunity");
    m_snmp.GetRequest(address, kAgentPort, community ? community->text() : QString(), requestId,
                      int(oids.size()), m_bindings.ObjectID());
    m_bindings.FreeRequestOids(int(oids.size()));
}

void LocalDiscovery::resetToNoUnit() {
    run(m_hooks.closeCounterGraphs);
    hidePage(m_window, "TabSheet11");
    m_window.setWindowTitle(QStringLiteral("TamlinCONFIG Veyra "));
    m_timerForCounters.stop();
    m_state.currentUnitAddress = QStringLiteral("None");
    setEnabled(m_window, {"ButtonApply"}, false);
    if (auto* label = control<QLabel>(m_window, "LabelRSSIText")) {
        label->setAutoFillBackground(false);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
        label->setText(QStringLiteral("RSSI"));
    }
    if (auto* gauge = control<LedGauge>(m_window, "MMLEDGaugeRSSI"))
        gauge->setValue(0);
    run(m_hooks.applyInstallerLayout);
}

void LocalDiscovery::IdentifyAndReset(const QString& address) {
    resetToNoUnit();
    sendIdentification(address, m_identifyAndResetId++);
    if (const auto* community = control<QLineEdit>(m_window, "EditCommunity"))
        m_state.communityInUse = community->text();
    run(m_hooks.clearView);
    run(m_hooks.setEditable, false);
    setEnabled(m_window, {"ButtonDefault", "ButtonExport"}, false);
    if (m_state.windowMode == MainState::MultipleConfiguration)
        setEnabled(m_window, {"b_access", "g_access"}, true);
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
    if (auto* access = control<QLabel>(m_window, "StaticTextAccess"))
        access->setText(QStringLiteral("N/A"));
    setEnabled(m_window, {"b_GetIPs", "ButtonApply"}, false);

    const QString everyone = QLatin1String(kBroadcastAddress);
    IdentifyAndReset(everyone);
    // A wait that ends early means the application is quitting: nothing more is sent.
    bool running = vtx::PumpedWait(kBetweenBroadcastsMs);
    if (running) {
        IdentifyAndReset(everyone);
        running = vtx::PumpedWait(kAfterBroadcastsMs) && vtx::PumpedWait(kAnswerWindowMs);
    }

    if (running) {
        if (auto* grid = control<StringAlignGrid>(m_window, "AliGrid");
            grid && grid->rowCount() > 1)
            grid->setCurrentCell(1, grid->currentColumn() < 0 ? 0 : grid->currentColumn());
        if (m_state.windowMode == MainState::MultipleConfiguration)
            run(m_hooks.enterMultipleConfiguration);
    }
    setEnabled(m_window, {"b_GetIPs"}, true);
    m_state.startupInProgress = false;
    if (running) {
        if (m_state.windowMode != MainState::UnitConfiguration)
            run(m_hooks.rebuildMultipleList);
        run(m_hooks.rebuildSeedView);
        run(m_hooks.recountSeedStatistics);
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
    run(m_hooks.tellSeedView, unit->address);
}

void LocalDiscovery::SnmpPlus1Send(TSnmpPlus*, int RequestID) {
    m_state.runningRequestId = RequestID;
}
