/*
 * Runs the main window's start-up in three stages. create records the mode, whether the
 * old-firmware notice is skipped, and the community. The first show runs firstShow as a gated
 * operation: it sets up the view and the components, then waits to settle, and on success starts
 * the one-shot PostShowTimer. Later shows run only everyShow. The timer's timeout runs
 * PostShowTimerTimer as another gated operation. It asks for remote discovery, awaits local
 * discovery and then ends start-up. A close found after any wait stops the chain there.
 */
#include "manager/main/startupsequence.h"

#include "manager/main/commandline.h"
#include "manager/main/core/widgetops.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/session/windowservices.h"
#include "manager/main/viewlogic/idleview.h"
#include "manager/monitor/trapmonitor.h"
#include "manager/platform/timesource.h"
#include "manager/remote/tf_nad.h"
#include "manager/views/widgets/ledlamp.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>
#include <initializer_list>

namespace {

// Intervals are in milliseconds and go through setScaledInterval.
constexpr int kCountersIntervalMs = 2000;
constexpr int kPostShowDelayMs = 10;
constexpr int kFirstShowSettleMs = 500;
// The standard SNMP trap port, bound only by the trap receiver.
constexpr quint16 kTrapPort = 162;

// Writes the titles into row 0, one per column from column 0 on.
void writeHeaders(StringAlignGrid* grid, std::initializer_list<const char*> titles) {
    int col = 0;
    for (const char* title : titles)
        grid->setCell(col++, 0, QString::fromLatin1(title));
}

} // namespace

StartupSequence::StartupSequence(MainState& state, const MainView& view, WindowServices& services,
                                 OperationGate& gate, MainComponents& components, Timers timers,
                                 TrapMonitor& traps, UnitListAndDiscovery& units,
                                 QStringList arguments, QObject* parent)
    : QObject(parent), m_state(state), m_view(view), m_services(services), m_gate(gate),
      m_components(components), m_timers(timers), m_traps(traps), m_units(units),
      m_arguments(std::move(arguments)) {
    // Single-shot, so the post-show step runs once. Only the end of firstShow starts it.
    m_timers.PostShowTimer.stop();
    m_timers.PostShowTimer.setSingleShot(true);
    vtx::setScaledInterval(m_timers.PostShowTimer, kPostShowDelayMs);
    connect(&m_timers.PostShowTimer, &QTimer::timeout, this,
            [this] { m_gate.start(PostShowTimerTimer()); });
}

void StartupSequence::create() {
    m_state.window.setMode(WindowState::Mode::UnitConfiguration);
    // The marker is looked up in the working directory, where Tf_oldver::markerPath also puts it.
    m_state.skipOldFirmwareNotice = QFileInfo::exists(QDir::current().filePath(kSkipMsgFile));
    m_state.unit.setCommunity(m_view.units.EditCommunity->text());
}

void StartupSequence::show() {
    // firstShowDone is set only after the settle wait, so a show that arrives before then takes
    // the firstShow path again.
    if (m_state.window.firstShowDone())
        everyShow();
    else
        m_gate.start(firstShow());
}

QCoro::Task<> StartupSequence::firstShow() {
    std::optional<OperationGate::Run> run = m_gate.begin(OperationGate::Operation::FirstShow);
    if (!run)
        co_return;
    setUp();
    // A close during the wait ends the start-up here: nothing may start after it.
    const bool going = co_await run->waits().sleep(kFirstShowSettleMs);
    if (!going || m_state.window.closing())
        co_return;

    // A start-up ended during the wait leaves this unset, and the timer and discovery never start.
    m_state.window.setFirstShowDone();
    m_timers.PostShowTimer.start();
    m_services.clearChangeMarks();
    m_view.units.AliGrid->setFocus();
    everyShow();
}

void StartupSequence::setUp() {
    const MainView& v = m_view;
    v.window.setWindowTitle(QString::fromLatin1(idleview::kCaption));

    m_state.unit.setKind(mib::UnitKind::SingleStation);
    m_services.clearView();
    m_services.setEditable(false);

    widgetops::setEnabled({v.main.b_refresh, v.units.b_CommunityChange}, false);

    writeHeaders(v.stationStatus.StringGrid1, {"  #", "Mac-address", "RSSI", "Type"});
    writeHeaders(v.counters.StringGrid2,
                 {" #", "Mac-address", "1 MBPS", "2 MBPS", "3 MBPS", "Retry"});
    writeHeaders(v.stationStatus.StringGridNbrs, {"  #", "Mac-address", "RSSI"});

    v.main.ButtonApply->setEnabled(false);

    connectComponents();

    vtx::setScaledInterval(m_timers.TimerForCounters, kCountersIntervalMs);
    widgetops::setPageVisible({v.main.TabSheet8}, true);

    const CommandLine commandLine(m_arguments);
    if (commandLine.technician())
        m_state.window.setTechnicianSwitch(true);
    if (commandLine.community()) {
        QLineEdit* edit = v.units.EditCommunity;
        // The edit's limit is for typing; a community given to the program stays whole.
        edit->setMaxLength(std::max(edit->maxLength(), int(commandLine.community()->size())));
        edit->setText(*commandLine.community());
    }

    widgetops::bringToFront(v.main.TabSheet6);
    widgetops::bringToFront(v.advanced.tab_Performance);
    widgetops::bringToFront(v.counters.TabSheet14);

    m_services.applyInstallerLayout();
    m_services.setUnitGridSortColumn(0);

    widgetops::setEnabled({v.main.b_OpenSite, v.main.b_NewSite, v.main.b_DelSite}, true);
    widgetops::setEnabled({v.main.b_AddUnit, v.main.b_addAll, v.main.b_DelUnit, v.main.b_DelAll,
                           v.main.b_CloseSite},
                          false);

    // With no m_nad, the keep-alive preset and its two components below are skipped.
    if (m_nad)
        m_nad->presetKeepAlivePeriod(QStringLiteral("0"), 5);

    // Qt shows tool tips without being asked.
    v.main.NADLed->setHint(
        QStringLiteral("Remote Network Auto-Discovery process status indication"));
}

void StartupSequence::everyShow() {
    // Every show clears the closing flag, so the later closing checks see a window that is shown
    // again as open.
    m_state.window.setClosing(false);
    m_traps.clearTrapCounter();
}

void StartupSequence::connectComponents() {
    MainComponents& c = m_components;
    // Components connect in this order. Null entries, the m_nad pair when there is none, are
    // skipped. Only the trap receiver asks for a fixed port; the others pass 0.
    const std::pair<TSnmpPlus*, quint16> order[] = {
        {&c.SnmpPlusQuality, 0},
        {&c.SnmpPlus1, 0},
        {m_nad ? &m_nad->SnmpPlus1 : nullptr, 0},
        {m_nad ? &m_nad->SnmpPlus_keep : nullptr, 0},
        {&c.SnmpPlusGetreadParams, 0},
        {&c.SnmpPlus2, 0},
        {&c.SnmpPlus3, 0},
        {&c.SnmpEventLog, 0},
        {&c.SnmpPlusSet, 0},
        {&c.SnmpPlusTrap, 0},
        {&c.SnmpPlusRxTrap, kTrapPort},
        {&c.SnmpPlusCounters, 0},
        {&c.SnmpPlusTrapCommunity, 0},
    };
    // A connection that cannot be opened reports through its own OnException; start-up goes on.
    for (const auto& [component, port] : order) {
        if (component)
            component->Connect(0, QString(), port);
    }
    // Keep-alive answers and traps come in bursts (local discovery sizes its own): their
    // sockets hold the largest burst, so that none is lost while the window is busy.
    for (TSnmpPlus* burst : {m_nad ? &m_nad->SnmpPlus_keep : nullptr, &c.SnmpPlusRxTrap}) {
        // Only a socket that actually opened gets the larger receive buffer.
        if (burst && burst->handle())
            burst->SetReceiveBuffer();
    }
}

QCoro::Task<> StartupSequence::PostShowTimerTimer() {
    m_timers.PostShowTimer.stop();
    // A close before the timer fired ends start-up with no discovery at all.
    if (m_state.window.closing())
        co_return;
    emit remoteDiscoveryDue();
    co_await m_units.localDiscoveryAtStart();
    // Start-up stays in progress until local discovery has finished, so grid clicks read no unit
    // before then.
    if (m_state.window.closing())
        co_return;
    m_state.window.setStartupInProgress(false);
    emit startupFinished();
}
