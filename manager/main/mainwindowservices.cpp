#include "manager/main/mainwindowservices.h"

#include "manager/files/fileactions.h"
#include "manager/main/parameterview.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/main/viewlogic/changetracker.h"
#include "manager/main/viewlogic/idleview.h"
#include "manager/main/viewlogic/windowmodes.h"
#include "manager/monitor/monitoring.h"
#include "manager/remote/remotediscovery.h"

// The remote discovery, keep-alive and seed view are not part of the window yet: their
// services have no step to run until they are.

void MainWindowServices::clearView() {
    emit called(QStringLiteral("clearView"));
    m_window.parameterView().clearView();
}

void MainWindowServices::setEditable(bool on) {
    emit called(QStringLiteral("setEditable"));
    m_window.parameterView().setEditable(on);
}

void MainWindowServices::applyUnitKindLayout(bool accessPoint) {
    emit called(QStringLiteral("applyUnitKindLayout"));
    m_window.layouts().applyUnitKindLayout(accessPoint);
}

void MainWindowServices::applyLevelLayout(mib::AccessLevel level) {
    emit called(QStringLiteral("applyLevelLayout"));
    m_window.layouts().applyLevelLayout(int(level));
}

void MainWindowServices::applyInstallerLayout() {
    emit called(QStringLiteral("applyInstallerLayout"));
    m_window.layouts().applyInstallerLayout();
}

void MainWindowServices::applyContentionGroup(bool on) {
    emit called(QStringLiteral("applyContentionGroup"));
    m_window.layouts().applyContentionGroup(on);
}

void MainWindowServices::applyActiveIpGroup(bool on, bool accessPoint) {
    emit called(QStringLiteral("applyActiveIpGroup"));
    m_window.layouts().applyActiveIpGroup(on, accessPoint);
}

void MainWindowServices::clearChangeMarks() {
    emit called(QStringLiteral("clearChangeMarks"));
    m_window.changeTracker().clearMarks();
}

void MainWindowServices::setUnitGridSortColumn(std::optional<int> column) {
    emit called(QStringLiteral("setUnitGridSortColumn"));
    m_window.units().model().setSortColumn(column);
    m_window.files().gridSort().showSortColumn(column);
    // Unit configuration has just enabled every site button: keep them in line with the site,
    // so that no button acts on a site that is not open.
    if (column)
        m_window.files().sites().showButtonStates();
}

void MainWindowServices::runLocalDiscovery() {
    emit called(QStringLiteral("runLocalDiscovery"));
    m_window.units().b_GetIPsClick();
}

bool MainWindowServices::inUnitConfigurationMode() const {
    return m_window.state().window.unitConfiguration();
}

QCoro::Task<> MainWindowServices::localDiscoveryAtStart() {
    emit called(QStringLiteral("localDiscoveryAtStart"));
    co_await m_window.units().localDiscoveryAtStart();
}

void MainWindowServices::enterMultipleConfiguration() {
    emit called(QStringLiteral("enterMultipleConfiguration"));
    m_window.modes().CellClick();
}

void MainWindowServices::rebuildMultipleList() {
    emit called(QStringLiteral("rebuildMultipleList"));
    m_window.modes().fillMultipleConfigurationList();
}

void MainWindowServices::stopCountersTimer() {
    emit called(QStringLiteral("stopCountersTimer"));
    m_window.TimerForCounters().stop();
}

void MainWindowServices::reevaluateCountersTimer() {
    emit called(QStringLiteral("reevaluateCountersTimer"));
    const MainView& view = m_window.view();
    const QWidget* page = view.main.PageControl1->currentWidget();
    const bool loaded = m_window.windowTitle() != QLatin1String(idleview::kCaption);
    if (m_window.state().window.unitConfiguration() && loaded &&
        (page == view.main.TabSheet4 || page == view.main.TabSheet6))
        m_window.TimerForCounters().start();
    else
        m_window.TimerForCounters().stop();
}

void MainWindowServices::closeCounterGraphs() {
    emit called(QStringLiteral("closeCounterGraphs"));
    m_window.monitoring().closeCounterGraphs();
}

void MainWindowServices::clearTrapCounter() {
    emit called(QStringLiteral("clearTrapCounter"));
    m_window.monitoring().clearTrapCounter();
}

void MainWindowServices::startKeepAlive() {
    emit called(QStringLiteral("startKeepAlive"));
    if (RemoteDiscovery* remote = m_window.remoteDiscovery())
        remote->startKeepAlive();
}

void MainWindowServices::startRemoteDiscovery() {
    emit called(QStringLiteral("startRemoteDiscovery"));
    if (RemoteDiscovery* remote = m_window.remoteDiscovery())
        remote->startScanning(true);
}

void MainWindowServices::restartRemoteDiscovery() {
    emit called(QStringLiteral("restartRemoteDiscovery"));
    if (RemoteDiscovery* remote = m_window.remoteDiscovery())
        remote->startScanning(false);
}

void MainWindowServices::stopRemoteDiscovery() {
    emit called(QStringLiteral("stopRemoteDiscovery"));
    if (RemoteDiscovery* remote = m_window.remoteDiscovery())
        remote->stopScanning();
}

void MainWindowServices::setSeedFilterToAll() {
    emit called(QStringLiteral("setSeedFilterToAll"));
    if (RemoteDiscovery* remote = m_window.remoteDiscovery())
        remote->showAllUnits();
}

void MainWindowServices::zeroSeedStatistics() {
    emit called(QStringLiteral("zeroSeedStatistics"));
}

void MainWindowServices::rebuildSeedView() {
    emit called(QStringLiteral("rebuildSeedView"));
}

void MainWindowServices::recountSeedStatistics() {
    emit called(QStringLiteral("recountSeedStatistics"));
}

void MainWindowServices::tellSeedView(const QString& address) {
    emit called(QStringLiteral("tellSeedView"));
    // The grid shows the units through its filter: nothing to copy.
    Q_UNUSED(address);
}
