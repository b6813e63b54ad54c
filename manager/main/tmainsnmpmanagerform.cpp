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
#include "manager/tools/addresstools.h"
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
      m_colClick(m_colClickTimer), m_tray(nullptr, tray) {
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
    wireUnitList();
    m_startup = std::make_unique<StartupSequence>(
        m_state, *m_view, *m_services, m_gate, m_components,
        StartupSequence::Timers{m_timerForCounters, m_postShowTimer}, m_monitoring->traps,
        *m_units, std::move(arguments));
    m_closing = std::make_unique<ClosingSequence>(dialogs, m_state, *m_view, m_gate, m_components,
                                                  std::move(terminate));
    m_startup->create();
    wireControls();
    wireReading();
    wireModes();
    m_files =
        std::make_unique<FileActions>(*m_view, m_dialogs, m_units->unitList(), m_state.UnitListLock,
                                      m_colClick, *m_services, m_state.unit);
    m_services->attach(*m_units, *m_files, *m_modes);
    m_writes = std::make_unique<UnitWrites>(*this, m_dialogs);
    m_tools = std::make_unique<InstallerTools>(
        InstallerTools::Context{m_dialogs, *this, *ui, m_state.window});
    m_addressTools = std::make_unique<AddressTools>(AddressTools::Context{
        m_dialogs, m_gate, m_state.window, *this, *ui, m_components.SnmpPlus1,
        [this] { return int(++m_state.requestCounter); },
        [this](vtx::SequenceWaits& waits) { return m_units->discovery().run(waits); },
        [this](const QString& address) { return m_units->unitList().FindUnitRow(address) > 0; },
        [this](const QString& address) { selectListedUnit(address); },
        [this](const QString& address) { m_units->discovery().IdentifyAndReset(address); }});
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

// Locate Device found the unit listed: its row in the displayed grid becomes the current one and
// is read, as after a click on it.
void TMainSnmpManagerForm::selectListedUnit(const QString& address) {
    StringAlignGrid& grid = *m_view->units.AliGrid;
    for (int row = grid.fixedRows(); row < grid.rowCount(); ++row) {
        if (grid.cell(0, row) == address) {
            grid.setCurrentCell(row, 0);
            m_gridSelection->AliGridClick();
            return;
        }
    }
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
    m_units->unitList().setColumnClickBlock([this] { m_colClick.start(); });
}

void TMainSnmpManagerForm::wireReading() {
    m_reader = std::make_unique<UnitReader>(m_state, *m_view, *m_mibControls, m_dialogs,
                                            *m_services, m_gate, m_components, m_requestBindings,
                                            m_timerForCounters);
    m_gridSelection =
        std::make_unique<UnitGridSelection>(m_state, *m_view->units.AliGrid, m_colClick, *m_reader);
    const auto selectionAction = [this] { m_gridSelection->AliGridClick(); };
    m_community = std::make_unique<CommunityControls>(m_state, *m_view, selectionAction);
    m_hideToTray->selectionAction = selectionAction;
}

void TMainSnmpManagerForm::wireModes() {
    m_modes = std::make_unique<WindowModes>(*m_view, m_state.window, m_state.unit,
                                            m_state.UnitListLock, *m_layouts, *m_changeTracker,
                                            *m_services);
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
