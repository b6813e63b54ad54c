/*
 * Builds the main window's logic objects and connects the form's controls, actions and events to
 * them. Each object is handed the shared state, view, gate and components, and later objects take
 * references to earlier ones, so the order of creation in the constructor matters. The
 * remote-discovery objects are optional: setDiscoveryWindow builds them or tears them down. Show
 * and close events are passed to StartupSequence and ClosingSequence. m_closeSource tells the
 * closing sequence whether the close button or another path asked the window to close.
 */
#include "manager/main/tmainsnmpmanagerform.h"

#include "manager/main/core/busycontrols.h"

#include "manager/files/fileactions.h"
#include "manager/files/unitbackups.h"
#include "manager/main/applying/unitapply.h"
#include "manager/main/applying/unitwritecontext.h"
#include "manager/main/core/mibcontrols.h"
#include "manager/main/mainwindowservices.h"
#include "manager/main/parameterview.h"
#include "manager/main/reading/communitycontrols.h"
#include "manager/main/reading/unitgridselection.h"
#include "manager/main/reading/unitreader.h"
#include "manager/main/taboutbox.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/main/unitwrites.h"
#include "manager/main/viewlogic/changetracker.h"
#include "manager/main/viewlogic/windowmodes.h"
#include "manager/monitor/monitoring.h"
#include "manager/remote/remotediscovery.h"
#include "manager/remote/tf_nad.h"
#include "manager/tools/addresstools.h"
#include "manager/tools/installertools.h"
#include "manager/tools/tf_multiple.h"
#include "manager/views/mainwindowview.h"
#include "manager/views/widgets/unitgrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QShowEvent>

#include <utility>

TMainSnmpManagerForm::TMainSnmpManagerForm(vtx::Dialogs& dialogs, Terminator terminate,
                                           QStringList arguments, vtx::TrayIcon::Availability tray,
                                           QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TMainSnmpManagerForm>()), m_dialogs(dialogs),
      m_colClick(m_colClickTimer), m_tray(nullptr, tray) {
    // setupUi must run first: MainView and every helper below keep references to the widgets it
    // creates.
    ui->setupUi(this);
    m_view = std::make_unique<MainView>(*this, *ui);
    m_mibControls = std::make_unique<MibControls>(*m_view);
    m_layouts = std::make_unique<ViewLayouts>(*m_view);
    m_parameterView = std::make_unique<ParameterView>(*m_view, m_state);
    m_hideToTray =
        std::make_unique<HideToTray>(m_state, *this, *m_view->units.AliGrid, *ui->b_hide, m_tray);
    m_changeTracker = std::make_unique<ChangeTracker>(*m_view, m_state);
    m_monitoring = std::make_unique<Monitoring>(*m_view, m_state.unit, dialogs, m_components,
                                                m_requestBindings, m_timerForCounters);
    m_services = std::make_unique<MainWindowServices>(m_state.window, *m_parameterView,
                                                      *m_layouts, *m_changeTracker, *m_monitoring);
    // Must run before StartupSequence is made, because the sequence takes *m_units; earlier it
    // would dereference an empty pointer.
    wireUnitList();
    m_startup = std::make_unique<StartupSequence>(
        m_state, *m_view, *m_services, m_gate, m_components,
        StartupSequence::Timers{m_timerForCounters, m_postShowTimer}, m_monitoring->traps,
        *m_units, std::move(arguments));
    m_closing = std::make_unique<ClosingSequence>(dialogs, m_state, *m_view, m_gate, m_components,
                                                  std::move(terminate));
    m_startup->create();
    wireControls();
    // Needs m_units, which it connects readFinished to, and m_hideToTray, whose selectionAction it
    // sets; wireBackups later takes m_reader->channels(), so this comes first.
    wireReading();
    wireModes();
    // The lambda runs only when FileActions calls it. It reports what Monitoring has gathered for
    // the current selection at that moment.
    m_files = std::make_unique<FileActions>(
        *m_view, m_dialogs, m_units->model(), m_colClick, *m_services, m_state.unit, [this] {
            const Monitoring& m = *m_monitoring;
            return UnitReport::Filled{m.countersWatch.answeredThisSelection(),
                                      m.qualityWatch.stationsWalkedThisSelection(),
                                      m.qualityWatch.neighboursWalkedThisSelection()};
        });
    // attach takes m_units, m_files and m_modes, so it can only come after all three exist.
    m_services->attach(*m_units, *m_files, *m_modes);
    // Created before wireBackups, which takes its set channel and calls it from the afterReset and
    // multiple lambdas.
    m_writes = std::make_unique<UnitWrites>(*this, m_dialogs);
    wireBackups();
    m_tools = std::make_unique<InstallerTools>(
        InstallerTools::Context{m_dialogs, *this, *ui, m_state.window});
    // The request-number lambda pre-increments the shared counter. For example, a counter at 5
    // returns 6 and leaves 6, so each call gets a fresh number.
    m_addressTools = std::make_unique<AddressTools>(AddressTools::Context{
        m_dialogs, m_gate, m_state.window, *this, *ui, m_components.SnmpPlus1,
        [this] { return int(++m_state.requestCounter); },
        [this](vtx::SequenceWaits& waits) { return m_units->discover(waits); },
        [this](const QString& address) { return m_units->model().isListed(address); },
        [this](const QString& address) { selectListedUnit(address); },
        [this](const QString& address) { m_units->discovery().IdentifyAndReset(address); }});
    using Op = OperationGate::Operation;
    const MainView& v = *m_view;
    // Each entry pairs a control with the gate operation it belongs to. Several controls may share
    // one operation, as the three Command buttons do.
    m_busy = std::make_unique<BusyControls>(
        m_gate, QList<BusyControls::Entry>{{v.main.ButtonApply, Op::Apply},
                                           {v.stationControl.ButtonReset, Op::Command},
                                           {v.stationControl.ButtonDefault, Op::Command},
                                           {v.stationControl.ButtonPartialDef, Op::Command},
                                           {v.units.b_access, Op::AccessRights},
                                           {v.units.AliGrid, Op::Read},
                                           {v.main.b_refresh, Op::Read},
                                           {ui->b_GetIPs, Op::Discovery},
                                           {ui->b_Locate, Op::Locate},
                                           {ui->b_SetIP, Op::SetIp}});
}

// File -> back up and restore: the current unit, or the units selected in multiple
// configuration, read through the window's read channels and written through its set channel.
void TMainSnmpManagerForm::wireBackups() {
    // In unit configuration the list holds at most the session's own unit, and none when its
    // address is empty or "None". Otherwise it holds every selected line of lbHosts, first to
    // last, whose address is not empty.
    const auto units = [this] {
        QList<UnitBackups::Unit> list;
        if (m_state.window.unitConfiguration()) {
            // After a discovery the session names no unit: "None".
            const QString& address = m_state.unit.address();
            if (!address.isEmpty() && address != QLatin1String("None"))
                list << UnitBackups::Unit{address, m_state.unit.kind(), {}};
            return list;
        }
        for (const QString& line :
             selectedDeviceLines(*m_view->units.lbHosts, DeviceOrder::FirstLast)) {
            const QString address = MultipleServing::unitAddress(line);
            // Takes the second tab-separated field: a line "a\tb\tc" gives "b", from which the
            // unit kind is derived.
            const QString label = line.section(QLatin1Char('\t'), 1, 1).trimmed();
            if (!address.isEmpty())
                list << UnitBackups::Unit{address, mib::unitKindFromLabel(label), line};
        }
        return list;
    };
    // The community the session uses wins; the typed one serves only when the session has none.
    const auto community = [this] {
        const QString inUse = m_state.unit.community();
        return inUse.isEmpty() ? m_view->units.EditCommunity->text() : inUse;
    };
    // As after Apply: with "Reset progress bar" the wait window while the unit restarts, then
    // a new read; without it the unit is left to restart (the log said so).
    const auto afterReset = [this](OperationGate::Run& run) -> QCoro::Task<bool> {
        // Without the reset wait, the result is true unless the run has already ended.
        if (!ui->Resetprogressbar1->isChecked())
            co_return !run.ended();
        {
            // The window is destroyed at the end of this block, so it is gone before the reread
            // starts, and also when the wait is ended early.
            const std::unique_ptr<QDialog> window =
                m_dialogs.openWait(UnitApply::resettingText(), UnitApply::kResetTickMs);
            const bool waited =
                co_await run.waits().sleep(vtx::waitWindowSpanMs(UnitApply::kResetTickMs));
            // The sleep was ended, which ends the run too: no reread.
            if (!waited)
                co_return false;
        }
        co_return co_await m_writes->rereadInFront(run);
    };
    const auto multiple = [this](vtx::SequenceWaits& waits, MultipleJob job) {
        return m_writes->multiple().run(waits, std::move(job));
    };
    // The lambdas capture this; m_backups is owned by the form, so the pointer stays valid while
    // they can be called.
    m_backups = std::make_unique<UnitBackups>(UnitBackups::Context{
        m_dialogs, m_gate, m_state.window, m_reader->channels(), m_state.requestCounter,
        m_writes->setChannel(), units, community, afterReset, multiple});
    connect(ui->BackupUnit1, &QAction::triggered, m_backups.get(), &UnitBackups::BackupClick);
    connect(ui->RestoreUnit1, &QAction::triggered, m_backups.get(), &UnitBackups::RestoreClick);
}

// The body runs before any member is destroyed, so a waiting sequence resumes while all of them
// still exist.
TMainSnmpManagerForm::~TMainSnmpManagerForm() {
    // A sequence that still waits returns now, while the window and its classes are whole.
    m_gate.endAll();
}

// Called with null to tear down, including from the goingAway connection below.
void TMainSnmpManagerForm::setDiscoveryWindow(Tf_NAD* window) {
    // Remote discovery works with the settings window's components: it goes with it.
    m_services->attachRemoteDiscovery(nullptr);
    // Services are detached first, so they never hold a pointer to the RemoteDiscovery destroyed
    // here.
    m_remote.reset();
    m_startup->setDiscoveryWindow(window);
    m_closing->setDiscoveryWindow(window);
    // Null: tear-down only, with no new remote discovery.
    if (!window)
        return;
    window->attachTriggers(*ui->NADSettings, *ui->Label23);
    const Ui::UnitsPanel& units = m_view->units;
    m_remote = std::make_unique<RemoteDiscovery>(
        m_units->model(), m_units->gridFilter(), m_units->discovery().localSegmentList(), *window,
        [this] { return m_view->units.EditCommunity->text(); },
        RemoteDiscovery::Controls{*ui->NADLed,
                                  {units.SpB_1, units.SpB_2, units.SpB_3, units.SpB_4, units.SpB_5,
                                   units.SpB_6},
                                  {units.Label_1, units.Label_2, units.Label_3, units.Label_4,
                                   units.Label_5, units.Label_6},
                                  *ui->sb_seedstatistic,
                                  *this});
    m_services->attachRemoteDiscovery(m_remote.get());
    // The settings window may go first (its owner decides): remote discovery goes with it.
    connect(window, &Tf_NAD::goingAway, this, [this] { setDiscoveryWindow(nullptr); });
    // With m_remote as the context, this connection is dropped when m_remote is destroyed.
    connect(m_startup.get(), &StartupSequence::remoteDiscoveryDue, m_remote.get(), [this] {
        m_remote->startKeepAlive();
        m_remote->startScanning(true);
    });
    // Local discovery keeps the units remote scanning covers.
    m_units->model().setSeedAddressTest(
        [this](const QString& address) { return m_remote && m_remote->inSeedAddressSet(address); });
    // A complete pass of the scan repeats the local broadcast when the settings ask for it.
    connect(m_remote.get(), &RemoteDiscovery::broadcastDue, m_units.get(),
            &UnitListAndDiscovery::b_GetIPsClick);
    connect(&m_units->discovery(), &LocalDiscovery::answersCollected, m_remote.get(),
            &RemoteDiscovery::localSegmentChanged);
    // Multiple configuration stops the scan; back in unit configuration it goes on from where
    // it stood.
    connect(&m_state.window, &WindowState::modeChanged, m_remote.get(), [this](WindowState::Mode mode) {
        // Mode changes before the first show leave the scan alone.
        if (!m_state.window.firstShowDone())
            return;
        if (mode == WindowState::Mode::MultipleConfiguration)
            m_remote->stopScanning();
        else
            m_remote->startScanning(false);
    });
}

// Locate Device found the unit listed: its row in the displayed grid becomes the current one and
// is read, as after a click on it.
void TMainSnmpManagerForm::selectListedUnit(const QString& address) {
    UnitGridFilter& shown = m_units->gridFilter();
    // A negative row means the grid filter is not showing the unit.
    int row = shown.shownRow(address);
    if (row < 0) {
        // The seed view hides the unit: every unit is shown again (no group button pressed), so
        // that its row can be.
        if (m_remote)
            m_remote->showAllUnits();
        else
            shown.showAll();
        row = shown.shownRow(address);
    }
    // Still not shown, for example when the address is not in the model: nothing is selected.
    if (row < 0)
        return;
    UnitGrid& grid = *m_view->units.AliGrid;
    grid.setCurrentIndex(grid.model()->index(row, 0));
    // The same path a click takes, so the row is read as after a click.
    m_gridSelection->AliGridClick();
}

void TMainSnmpManagerForm::wireControls() {
    connect(ui->b_close, &QAbstractButton::clicked, this, &TMainSnmpManagerForm::b_closeClick);
    connect(ui->b_hide, &QAbstractButton::clicked, m_hideToTray.get(), &HideToTray::b_hideClick);
    // Exit goes straight to the closing sequence and does not set m_closeSource.
    connect(ui->Exit1, &QAction::triggered, this, [this] { m_closing->Exit1Click(); });
    connect(ui->About1, &QAction::triggered, this, &TMainSnmpManagerForm::About1Click);
}

void TMainSnmpManagerForm::wireUnitList() {
    m_units = std::make_unique<UnitListAndDiscovery>(*m_view, m_state, m_gate, *m_services,
                                                     m_dialogs, m_components.SnmpPlus1,
                                                     m_requestBindings);
    // A row added to the sorted list moves the rows under the mouse.
    connect(&m_units->model(), &UnitListModel::sortScheduled, this, [this] { m_colClick.start(); });
}

void TMainSnmpManagerForm::wireReading() {
    m_reader = std::make_unique<UnitReader>(m_state, *m_view, *m_mibControls, m_dialogs,
                                            *m_services, m_gate, m_components, m_requestBindings,
                                            m_timerForCounters);
    // The unit list shows what a read found of the unit.
    connect(m_reader.get(), &UnitReader::readFinished, m_units.get(),
            [this] { m_units->unitRead(m_state.unit); });
    connect(m_reader.get(), &UnitReader::unitAnswered, m_units.get(),
            &UnitListAndDiscovery::unitAnswered);
    m_gridSelection =
        std::make_unique<UnitGridSelection>(m_state, *m_view->units.AliGrid, m_colClick, *m_reader);
    // Community changes and the hide-to-tray control reuse the grid's click path for selecting and
    // reading.
    const auto selectionAction = [this] { m_gridSelection->AliGridClick(); };
    m_community = std::make_unique<CommunityControls>(m_state, *m_view, selectionAction);
    m_hideToTray->selectionAction = selectionAction;
}

void TMainSnmpManagerForm::wireModes() {
    m_modes = std::make_unique<WindowModes>(*m_view, m_state.window, m_state.unit, *m_layouts,
                                            *m_changeTracker, *m_services);
    // A local discovery asked for by a mode change takes the same path as the b_GetIPs button.
    connect(m_modes.get(), &WindowModes::localDiscoveryAsked, m_units.get(),
            &UnitListAndDiscovery::b_GetIPsClick);
}

void TMainSnmpManagerForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The set-up waits: it runs once the window is on screen.
    if (!event->spontaneous())
        QMetaObject::invokeMethod(m_startup.get(), &StartupSequence::show, Qt::QueuedConnection);
}

void TMainSnmpManagerForm::closeEvent(QCloseEvent* event) {
    // Reading the source also resets it to CloseCommand, so a later close from elsewhere is not
    // taken for the button.
    const auto source = std::exchange(m_closeSource, ClosingSequence::Source::CloseCommand);
    // Refused: the event is ignored and the window stays open.
    if (!m_closing->closeQuery(source)) {
        event->ignore();
        return;
    }
    event->accept();
    // Runs only after the close has been accepted.
    m_closing->windowClosed();
}

void TMainSnmpManagerForm::b_closeClick() {
    m_closeSource = ClosingSequence::Source::CloseButton;
    close();
}

void TMainSnmpManagerForm::About1Click() {
    // The box lives on the stack for the time the modal dialog runs.
    TAboutBox box(this);
    m_dialogs.execModal(box);
}
