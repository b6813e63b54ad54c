#include "manager/main/startupsequence.h"

#include "manager/main/commandline.h"
#include "manager/main/parameterview.h"
#include "manager/main/viewlogic/idleview.h"
#include "manager/main/viewlogic/runhook.h"
#include "manager/platform/timesource.h"
#include "manager/remote/tf_nad.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kCountersIntervalMs = 2000;
constexpr int kPostShowDelayMs = 10;
constexpr int kFirstShowSettleMs = 500;
constexpr quint16 kTrapPort = 162;

void writeHeaders(const NamedControls& controls, const char* grid,
                  std::initializer_list<const char*> titles) {
    auto* target = controls.get<StringAlignGrid>(grid);
    if (!target)
        return;
    int col = 0;
    for (const char* title : titles)
        target->setCell(col++, 0, QString::fromLatin1(title));
}

} // namespace

StartupSequence::StartupSequence(MainState& state, const NamedControls& controls,
                                 const ViewLayouts& layouts, MainComponents& components,
                                 Timers timers, QStringList arguments, QObject* parent)
    : QObject(parent), m_state(state), m_controls(controls), m_layouts(layouts),
      m_components(components), m_timers(timers), m_arguments(std::move(arguments)) {
    m_timers.PostShowTimer.stop();
    vtx::setScaledInterval(m_timers.PostShowTimer, kPostShowDelayMs);
    connect(&m_timers.PostShowTimer, &QTimer::timeout, this, &StartupSequence::PostShowTimerTimer);
}

void StartupSequence::create() {
    m_state.ipMessageChannel = QString::fromLatin1(kVeyraIpMessage);
    m_state.sentSetCategories.reset();
    m_state.acknowledgedSetCategories.reset();
    m_state.batchReceived.fill(false);
    m_state.windowMode = MainState::UnitConfiguration;
    m_state.skipOldFirmwareNotice = QFileInfo::exists(QDir::current().filePath(kSkipMsgFile));
    if (auto* community = m_controls.get<QLineEdit>("EditCommunity"))
        m_state.communityInUse = community->text();
}

void StartupSequence::show() {
    if (m_state.firstShowDone)
        everyShow();
    else if (!m_firstShowRunning)
        firstShow();
}

void StartupSequence::firstShow() {
    m_firstShowRunning = true;
    m_controls.root().setWindowTitle(QString::fromLatin1(idleview::kCaption));

    const ParameterView view(m_controls, m_state);
    m_state.isAccessPoint = false;
    view.clearView();
    view.setEditable(false);

    m_controls.setEnabled({"b_refresh", "b_CommunityChange"}, false);
    m_state.sentSetCategories.reset();
    m_state.acknowledgedSetCategories.reset();

    writeHeaders(m_controls, "StringGrid1", {"  #", "Mac-address", "RSSI", "Type"});
    writeHeaders(m_controls, "StringGrid2",
                 {" #", "Mac-address", "1 MBPS", "2 MBPS", "3 MBPS", "Retry"});
    writeHeaders(m_controls, "StringGridNbrs", {"  #", "Mac-address", "RSSI"});

    m_controls.setEnabled({"ButtonApply"}, false);

    connectComponents();

    vtx::setScaledInterval(m_timers.TimerForCounters, kCountersIntervalMs);
    m_controls.setPageVisible({"TabSheet8"}, true);

    const CommandLine commandLine(m_arguments);
    if (commandLine.technician())
        m_state.technicianSwitch = true;
    if (commandLine.community()) {
        if (auto* edit = m_controls.get<QLineEdit>("EditCommunity")) {
            // The edit's limit is for typing; a community given to the program stays whole.
            edit->setMaxLength(std::max(edit->maxLength(), int(commandLine.community()->size())));
            edit->setText(*commandLine.community());
        }
    }

    m_controls.bringToFront("TabSheet6");
    runHook(m_hooks.setSeedFilterToAll);
    m_controls.bringToFront("tab_Performance");
    m_controls.bringToFront("TabSheet14");

    m_layouts.applyInstallerLayout();
    runHook(m_hooks.markSortColumn, 0);

    m_controls.setEnabled({"b_OpenSite", "b_NewSite", "b_DelSite"}, true);
    m_controls.setEnabled({"b_AddUnit", "b_addAll", "b_DelUnit", "b_DelAll", "b_CloseSite"}, false);

    if (m_nad)
        m_nad->presetKeepAlivePeriod(QStringLiteral("0"), 5);

    // Qt shows tool tips without being asked.
    m_controls.setHint("NADLed",
                       QStringLiteral("Remote Network Auto-Discovery process status indication"));

    // A close that started during the wait ends the start-up here: nothing may start after it.
    if (!vtx::PumpedWait(kFirstShowSettleMs) || m_state.ClosingFlag) {
        m_firstShowRunning = false;
        return;
    }

    m_state.firstShowDone = true;
    m_firstShowRunning = false;
    m_timers.PostShowTimer.start();
    runHook(m_hooks.clearChangeMarks);
    if (QWidget* grid = m_controls.get("AliGrid"))
        grid->setFocus();
    runHook(m_hooks.zeroSeedStatistics);
    everyShow();
}

void StartupSequence::everyShow() {
    m_state.ClosingFlag = false;
    runHook(m_hooks.clearTrapCounter);
}

void StartupSequence::connectComponents() {
    MainComponents& c = m_components;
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
}

void StartupSequence::PostShowTimerTimer() {
    m_timers.PostShowTimer.stop();
    runHook(m_hooks.startKeepAlive);
    runHook(m_hooks.startRemoteDiscovery);
    runHook(m_hooks.runLocalDiscoveryIfAsked);
    m_state.startupInProgress = false;
    emit startupFinished();
}
