#include "manager/main/mainwindowservices.h"

#include "manager/main/parameterview.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/main/viewlogic/changetracker.h"
#include "manager/main/viewlogic/viewlayouts.h"
#include "manager/main/viewlogic/windowmodes.h"

void MainWindowServices::clearView() {
    m_parameters.clearView();
}

void MainWindowServices::setEditable(bool on) {
    m_parameters.setEditable(on);
}

void MainWindowServices::applyUnitKindLayout(bool accessPoint) {
    m_layouts.applyUnitKindLayout(accessPoint);
}

void MainWindowServices::applyLevelLayout(mib::AccessLevel level) {
    m_layouts.applyLevelLayout(int(level));
}

void MainWindowServices::applyInstallerLayout() {
    m_layouts.applyInstallerLayout();
}

void MainWindowServices::applyContentionGroup(bool on) {
    m_layouts.applyContentionGroup(on);
}

void MainWindowServices::applyActiveIpGroup(bool on, bool accessPoint) {
    m_layouts.applyActiveIpGroup(on, accessPoint);
}

void MainWindowServices::clearChangeMarks() {
    m_window.changeTracker().clearMarks();
}

void MainWindowServices::setUnitGridSortColumn(std::optional<int> column) {
    m_window.units().unitList().setSortColumn(column);
}

void MainWindowServices::runLocalDiscovery() {
    m_window.units().discovery().RunLocalDiscovery();
}

void MainWindowServices::enterMultipleConfiguration() {
    m_window.modes().CellClick();
}

void MainWindowServices::rebuildMultipleList() {
    m_window.modes().fillMultipleConfigurationList();
}

void MainWindowServices::stopCountersTimer() {
    m_window.TimerForCounters().stop();
}
