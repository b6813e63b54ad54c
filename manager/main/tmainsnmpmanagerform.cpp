#include "manager/main/tmainsnmpmanagerform.h"

#include "manager/main/parameterview.h"
#include "manager/main/reading/communitycontrols.h"
#include "manager/main/reading/unitgridselection.h"
#include "manager/main/reading/unitreader.h"
#include "manager/main/taboutbox.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/main/unitwrites.h"
#include "manager/main/viewlogic/changetracker.h"
#include "manager/main/viewlogic/windowmodes.h"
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
      m_controls(*this), m_layouts(*this), m_colClick(m_colClickTimer), m_tray(nullptr, tray),
      m_startup(m_state, m_controls, m_layouts, m_components, {m_timerForCounters, m_postShowTimer},
                std::move(arguments)),
      m_closing(dialogs, m_state, m_controls, m_components, std::move(terminate)),
      m_hideToTray(m_state, m_controls, m_tray) {
    ui->setupUi(this);
    m_startup.create();
    wireControls();
    wireUnitList();
    wireReading();
    wireModes();
    m_writes = std::make_unique<UnitWrites>(*this, *ui, m_dialogs);
}

ParameterView TMainSnmpManagerForm::parameterView() {
    return ParameterView(m_controls, m_state);
}

TMainSnmpManagerForm::~TMainSnmpManagerForm() = default;

void TMainSnmpManagerForm::setDiscoveryWindow(Tf_NAD* window) {
    m_startup.setDiscoveryWindow(window);
    m_closing.setDiscoveryWindow(window);
}

void TMainSnmpManagerForm::wireControls() {
    if (auto* button = m_controls.get<QAbstractButton>("b_close"))
        connect(button, &QAbstractButton::clicked, this, &TMainSnmpManagerForm::b_closeClick);
    if (auto* button = m_controls.get<QAbstractButton>("b_hide"))
        connect(button, &QAbstractButton::clicked, &m_hideToTray, &HideToTray::b_hideClick);
    if (auto* item = m_controls.get<QAction>("Exit1"))
        connect(item, &QAction::triggered, this, [this] { m_closing.Exit1Click(); });
    if (auto* item = m_controls.get<QAction>("About1"))
        connect(item, &QAction::triggered, this, &TMainSnmpManagerForm::About1Click);
}

void TMainSnmpManagerForm::wireUnitList() {
    m_units = std::make_unique<UnitListAndDiscovery>(*this, m_state, m_components.SnmpPlus1,
                                                     m_requestBindings, m_timerForCounters);
    LocalDiscovery::Hooks& hooks = m_units->discovery().hooks();
    hooks.clearView = [this] { parameterView().clearView(); };
    hooks.setEditable = [this](bool on) { parameterView().setEditable(on); };
    hooks.applyInstallerLayout = [this] { m_layouts.applyInstallerLayout(); };
    // A row added to the sorted list moves the rows under the mouse.
    m_units->unitList().setColumnClickBlock([this] { m_colClick.start(); });

    StartupHooks& startup = m_startup.hooks();
    startup.markSortColumn = [this](int column) { m_units->unitList().setSortColumn(column); };
    startup.runLocalDiscoveryIfAsked = [this] { m_units->runLocalDiscoveryIfAsked(); };
}

void TMainSnmpManagerForm::wireReading() {
    m_changeTracker = std::make_unique<ChangeTracker>(
        *this, ChangeTracker::Context{[this] { return m_state.loading; },
                                      [this] { return m_state.accessLevel; },
                                      [this] { return m_state.windowMode; }});
    m_reader = std::make_unique<UnitReader>(m_state, *this, m_dialogs, m_components,
                                            m_requestBindings, m_timerForCounters);
    ReadHooks& hooks = m_reader->hooks();
    hooks.clearView = [this] { parameterView().clearView(); };
    hooks.setEditable = [this](bool on) { parameterView().setEditable(on); };
    hooks.applyUnitKindLayout = [this](bool ap) { m_layouts.applyUnitKindLayout(ap); };
    hooks.applyLevelLayout = [this](int level) { m_layouts.applyLevelLayout(level); };
    hooks.applyContentionGroup = [this](bool on) { m_layouts.applyContentionGroup(on); };
    hooks.applyActiveIpGroup = [this](bool on, bool ap) { m_layouts.applyActiveIpGroup(on, ap); };
    hooks.clearChangeMarks = [this] { m_changeTracker->clearMarks(); };
    m_startup.hooks().clearChangeMarks = [this] { m_changeTracker->clearMarks(); };

    m_gridSelection =
        std::make_unique<UnitGridSelection>(m_state, m_reader->view(), m_colClick, *m_reader,
                                            [this] { return m_units->discovery().isRunning(); });
    const auto selectionAction = [this] { m_gridSelection->AliGridClick(); };
    m_community = std::make_unique<CommunityControls>(m_state, m_reader->view(), selectionAction);
    m_hideToTray.selectionAction = selectionAction;
}

void TMainSnmpManagerForm::wireModes() {
    WindowModes::Context c;
    c.windowMode = [this] { return m_state.windowMode; };
    c.setWindowMode = [this](int mode) { m_state.windowMode = mode; };
    c.technicianSwitch = [this] { return m_state.technicianSwitch; };
    c.unitGridInFront = [this] { return m_state.unitGridInFront; };
    c.setUnitGridInFront = [this](bool on) { m_state.unitGridInFront = on; };
    c.setAccessPoint = [this](bool on) { m_state.isAccessPoint = on; };
    // Remote discovery and the counter graphs join here once the window has them.
    c.runLocalDiscovery = [this] { m_units->discovery().RunLocalDiscovery(); };
    c.stopCountersTimer = [this] { m_timerForCounters.stop(); };
    c.setUnitGridSortColumn = [this](int column) {
        m_units->unitList().setSortColumn(column < 0 ? std::nullopt : std::optional<int>(column));
    };
    c.clearView = [this] { parameterView().clearView(); };
    c.setEditable = [this](bool on) { parameterView().setEditable(on); };
    c.unitListLock = &m_state.UnitListLock;
    m_modes = std::make_unique<WindowModes>(*this, m_layouts, *m_changeTracker, std::move(c));

    LocalDiscovery::Hooks& discovery = m_units->discovery().hooks();
    discovery.enterMultipleConfiguration = [this] { m_modes->CellClick(); };
    discovery.rebuildMultipleList = [this] { m_modes->fillMultipleConfigurationList(); };
}

void TMainSnmpManagerForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The set-up waits and processes events: it runs once the window is on screen.
    if (!event->spontaneous())
        QMetaObject::invokeMethod(&m_startup, &StartupSequence::show, Qt::QueuedConnection);
}

void TMainSnmpManagerForm::closeEvent(QCloseEvent* event) {
    const auto source = std::exchange(m_closeSource, ClosingSequence::Source::CloseCommand);
    if (!m_closing.closeQuery(source)) {
        event->ignore();
        return;
    }
    event->accept();
    m_closing.windowClosed();
}

void TMainSnmpManagerForm::b_closeClick() {
    m_closeSource = ClosingSequence::Source::CloseButton;
    close();
}

void TMainSnmpManagerForm::About1Click() {
    TAboutBox box(this);
    m_dialogs.execModal(box);
}
