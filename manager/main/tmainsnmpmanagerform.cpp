#include "manager/main/tmainsnmpmanagerform.h"

#include "manager/files/fileactions.h"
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
#include "manager/remote/tf_nad.h"
#include "manager/tools/installertools.h"
#include "manager/views/mainwindowview.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QShowEvent>

#include <utility>

TMainSnmpManagerForm::TMainSnmpManagerForm(vtx::Dialogs& dialogs, Terminator terminate,
                                           QStringList arguments, vtx::TrayIcon::Availability tray,
                                           QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TMainSnmpManagerForm>()), m_dialogs(dialogs),
      m_controls(*this), m_colClick(m_colClickTimer), m_tray(nullptr, tray) {
    ui->setupUi(this);
    m_view = std::make_unique<MainView>(*this, *ui);
    m_mibControls = std::make_unique<MibControls>(*this);
    m_layouts = std::make_unique<ViewLayouts>(*m_view);
    m_parameterView = std::make_unique<ParameterView>(*m_view, m_state);
    m_hideToTray =
        std::make_unique<HideToTray>(m_state, *this, *m_view->units.AliGrid, *ui->b_hide, m_tray);
    m_services = std::make_unique<MainWindowServices>(*this);
    m_monitoring = std::make_unique<Monitoring>(*m_view, m_state.unit, dialogs, m_components,
                                                m_requestBindings, m_timerForCounters);
    m_startup = std::make_unique<StartupSequence>(
        m_state, *m_view, *m_services, m_gate, m_components,
        StartupSequence::Timers{m_timerForCounters, m_postShowTimer}, std::move(arguments));
    m_closing = std::make_unique<ClosingSequence>(dialogs, m_state, *m_view, m_gate, m_components,
                                                  std::move(terminate));
    m_startup->create();
    wireControls();
    wireUnitList();
    wireReading();
    wireModes();
    m_files =
        std::make_unique<FileActions>(*m_view, m_dialogs, m_units->model(), m_colClick,
                                      *m_services, m_state.unit);
    m_writes = std::make_unique<UnitWrites>(*this, m_dialogs);
    const auto multipleMode = [this] {
        return m_state.window.multipleConfiguration();
    };
    m_tools = std::make_unique<InstallerTools>(InstallerTools::Context{
        m_dialogs, *this, *ui, multipleMode, m_gate, m_state.window, m_components.SnmpPlus1,
        [this] { return int(++m_state.requestCounter); },
        [this](vtx::SequenceWaits& waits) { return m_units->discovery().run(waits); }});
}

TMainSnmpManagerForm::~TMainSnmpManagerForm() {
    // A sequence that still waits returns now, while the window and its classes are whole.
    m_gate.endAll();
}

void TMainSnmpManagerForm::setDiscoveryWindow(Tf_NAD* window) {
    m_startup->setDiscoveryWindow(window);
    m_closing->setDiscoveryWindow(window);
    window->attachTriggers(*ui->NADSettings, *ui->Label23);
}

void TMainSnmpManagerForm::wireControls() {
    connect(ui->b_close, &QAbstractButton::clicked, this, &TMainSnmpManagerForm::b_closeClick);
    connect(ui->b_hide, &QAbstractButton::clicked, m_hideToTray.get(), &HideToTray::b_hideClick);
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
    m_changeTracker = std::make_unique<ChangeTracker>(
        *m_view, m_state.window,
        ChangeTracker::Context{[this] { return m_state.loading; },
                               [this] { return int(m_state.unit.accessLevel()); }});
    m_reader = std::make_unique<UnitReader>(m_state, *m_view, m_dialogs, *m_services, m_gate,
                                            m_components, m_requestBindings, m_timerForCounters);
    // The unit list shows what a read found of the unit.
    connect(m_reader.get(), &UnitReader::readFinished, m_units.get(),
            [this] { m_units->unitRead(m_state.unit); });
    connect(m_reader.get(), &UnitReader::unitAnswered, m_units.get(),
            &UnitListAndDiscovery::unitAnswered);
    m_gridSelection =
        std::make_unique<UnitGridSelection>(m_state, *m_view->units.AliGrid, m_colClick, *m_reader);
    const auto selectionAction = [this] { m_gridSelection->AliGridClick(); };
    m_community = std::make_unique<CommunityControls>(m_state, *m_view, selectionAction);
    m_hideToTray->selectionAction = selectionAction;
}

void TMainSnmpManagerForm::wireModes() {
    WindowModes::Context c;
    c.setAccessPoint = [this](bool on) {
        m_state.unit.setKind(on ? mib::UnitKind::AccessPoint : mib::UnitKind::SingleStation);
    };
    m_modes = std::make_unique<WindowModes>(*m_view, m_state.window, *m_layouts, *m_changeTracker, *m_services,
                                            std::move(c));
}

void TMainSnmpManagerForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The set-up waits: it runs once the window is on screen.
    if (!event->spontaneous())
        QMetaObject::invokeMethod(m_startup.get(), &StartupSequence::show, Qt::QueuedConnection);
}

void TMainSnmpManagerForm::closeEvent(QCloseEvent* event) {
    const auto source = std::exchange(m_closeSource, ClosingSequence::Source::CloseCommand);
    if (!m_closing->closeQuery(source)) {
        event->ignore();
        return;
    }
    event->accept();
    m_closing->windowClosed();
}

void TMainSnmpManagerForm::b_closeClick() {
    m_closeSource = ClosingSequence::Source::CloseButton;
    close();
}

void TMainSnmpManagerForm::About1Click() {
    TAboutBox box(this);
    m_dialogs.execModal(box);
}
