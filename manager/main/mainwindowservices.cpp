/*
 * Implements the window services by forwarding each call to the concern that owns the step:
 * parameter view, layouts, change tracker, monitoring, unit list, file actions, window modes or
 * remote discovery. The constructor takes the concerns that exist first. attach supplies the ones
 * that call services themselves, and attachRemoteDiscovery sets or clears remote discovery later.
 * Each method except inUnitConfigurationMode first emits called() with its own name and only then
 * forwards, so the signal order matches the call order.
 */
#include "manager/main/mainwindowservices.h"

#include "manager/files/fileactions.h"
#include "manager/main/parameterview.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/main/viewlogic/changetracker.h"
#include "manager/main/viewlogic/viewlayouts.h"
#include "manager/main/viewlogic/windowmodes.h"
#include "manager/monitor/monitoring.h"
#include "manager/remote/remotediscovery.h"
#include "manager/session/windowstate.h"

MainWindowServices::MainWindowServices(const WindowState& window,
                                       const ParameterView& parameterView,
                                       const ViewLayouts& layouts, ChangeTracker& changeTracker,
                                       Monitoring& monitoring)
    : m_window(window), m_parameterView(parameterView), m_layouts(layouts),
      m_changeTracker(changeTracker), m_monitoring(monitoring) {}

// The pointers stored here are dereferenced without checks by setUnitGridSortColumn,
// enterMultipleConfiguration and rebuildMultipleList, so attach must run before any of those.
void MainWindowServices::attach(UnitListAndDiscovery& units, FileActions& files,
                                WindowModes& modes) {
    m_units = &units;
    m_files = &files;
    m_modes = &modes;
}

// Passing null detaches it again; restartRemoteDiscovery then does nothing.
void MainWindowServices::attachRemoteDiscovery(RemoteDiscovery* remote) {
    m_remote = remote;
}

void MainWindowServices::clearView() {
    emit called(QStringLiteral("clearView"));
    m_parameterView.clearView();
}

void MainWindowServices::setEditable(bool on) {
    emit called(QStringLiteral("setEditable"));
    m_parameterView.setEditable(on);
}

void MainWindowServices::applyUnitKindLayout(bool accessPoint) {
    emit called(QStringLiteral("applyUnitKindLayout"));
    m_layouts.applyUnitKindLayout(accessPoint);
}

void MainWindowServices::applyLevelLayout(mib::AccessLevel level) {
    emit called(QStringLiteral("applyLevelLayout"));
    m_layouts.applyLevelLayout(level);
}

void MainWindowServices::applyInstallerLayout() {
    emit called(QStringLiteral("applyInstallerLayout"));
    m_layouts.applyInstallerLayout();
}

void MainWindowServices::applyContentionGroup(bool on) {
    emit called(QStringLiteral("applyContentionGroup"));
    m_layouts.applyContentionGroup(on);
}

void MainWindowServices::applyActiveIpGroup(bool on, bool accessPoint) {
    emit called(QStringLiteral("applyActiveIpGroup"));
    m_layouts.applyActiveIpGroup(on, accessPoint);
}

void MainWindowServices::clearChangeMarks() {
    emit called(QStringLiteral("clearChangeMarks"));
    m_changeTracker.clearMarks();
}

// The same optional goes to the model and to the grid-sort display; an empty one is passed on as
// well, but only a set column refreshes the site button states.
void MainWindowServices::setUnitGridSortColumn(std::optional<int> column) {
    emit called(QStringLiteral("setUnitGridSortColumn"));
    m_units->model().setSortColumn(column);
    m_files->gridSort().showSortColumn(column);
    // Unit configuration has just enabled every site button: keep them in line with the site,
    // so that no button acts on a site that is not open.
    if (column)
        m_files->sites().showButtonStates();
}

// Not announced through called(): it only reads the window state and changes nothing.
bool MainWindowServices::inUnitConfigurationMode() const {
    return m_window.unitConfiguration();
}

void MainWindowServices::enterMultipleConfiguration() {
    emit called(QStringLiteral("enterMultipleConfiguration"));
    m_modes->CellClick();
}

void MainWindowServices::rebuildMultipleList() {
    emit called(QStringLiteral("rebuildMultipleList"));
    m_modes->fillMultipleConfigurationList();
}

void MainWindowServices::stopCountersTimer() {
    emit called(QStringLiteral("stopCountersTimer"));
    m_monitoring.stopCountersTimer();
}

void MainWindowServices::closeCounterGraphs() {
    emit called(QStringLiteral("closeCounterGraphs"));
    m_monitoring.closeCounterGraphs();
}

void MainWindowServices::restartRemoteDiscovery() {
    emit called(QStringLiteral("restartRemoteDiscovery"));
    // Skipped while no remote discovery is attached.
    if (m_remote)
        m_remote->startScanning(false);
}

// Still announced, so a test sees the step in its place even though it has no other effect.
void MainWindowServices::rebuildSeedView() {
    emit called(QStringLiteral("rebuildSeedView"));
    // The grid shows the units through its filter: nothing to copy.
}

void MainWindowServices::tellSeedView(const QString& address) {
    emit called(QStringLiteral("tellSeedView"));
    // The grid shows the units through its filter: nothing to copy.
    Q_UNUSED(address);
}
