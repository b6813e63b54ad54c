/*
 * Turns the three signals of a LocalDiscovery into changes on the main window. The constructor
 * connects them to private slots and keeps no reference to the discovery. started shows the
 * no-access text and turns off b_GetIPs and Apply. unitReset brings the window back to showing no
 * unit, partly through WindowServices and partly by setting widgets directly. answersCollected
 * moves the grid cursor without highlighting a row and turns b_GetIPs back on.
 */
#include "manager/main/unitlist/localdiscoveryview.h"

#include "manager/main/viewlogic/idleview.h"
#include "manager/mib/mib.h"
#include "manager/session/localdiscovery.h"
#include "manager/session/windowservices.h"
#include "manager/session/windowstate.h"
#include "manager/views/mainview.h"
#include "manager/views/widgets/unitgrid.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

LocalDiscoveryView::LocalDiscoveryView(const MainView& view, const WindowState& window,
                                       WindowServices& services, LocalDiscovery& discovery,
                                       QObject* parent)
    : QObject(parent), m_view(view), m_window(window), m_services(services) {
    connect(&discovery, &LocalDiscovery::started, this, &LocalDiscoveryView::started);
    connect(&discovery, &LocalDiscovery::unitReset, this, &LocalDiscoveryView::unitReset);
    connect(&discovery, &LocalDiscovery::answersCollected, this,
            &LocalDiscoveryView::answersCollected);
}

void LocalDiscoveryView::started() {
    m_view.units.StaticTextAccess->setText(QString::fromLatin1(mib::kNoAccessLevelText));
    m_view.main.b_GetIPs->setEnabled(false);
    m_view.main.ButtonApply->setEnabled(false);
}

void LocalDiscoveryView::unitReset() {
    // The graphs close first; the services see, in order: close graphs, stop counters, installer
    // layout, clear view, editable off.
    m_services.closeCounterGraphs();
    QTabWidget* pages = m_view.main.PageControl1;
    pages->setTabVisible(pages->indexOf(m_view.main.TabSheet11), false);
    m_view.window.setWindowTitle(QString::fromLatin1(idleview::kCaption));
    m_services.stopCountersTimer();
    m_view.main.ButtonApply->setEnabled(false);
    idleview::resetRssiDisplay(m_view.counters);
    m_services.applyInstallerLayout();
    m_services.clearView();
    m_services.setEditable(false);
    m_view.stationControl.ButtonDefault->setEnabled(false);
    m_view.stationControl.ButtonExport->setEnabled(false);
    // Only multiple configuration turns the access controls back on; otherwise they keep whatever
    // state they had.
    if (m_window.multipleConfiguration()) {
        m_view.units.b_access->setEnabled(true);
        m_view.units.g_access->setEnabled(true);
    }
}

void LocalDiscoveryView::answersCollected() {
    // The cursor on the first unit, but no unit highlighted: the pages show none.
    UnitGrid* grid = m_view.units.AliGrid;
    if (QItemSelectionModel* selection = grid->selectionModel()) {
        // With no current index column() is -1, so max falls back to column 0.
        const QModelIndex first = grid->model()->index(0, std::max(grid->currentIndex().column(), 0));
        // The Clear flag drops every highlighted row while moving the cursor, so row 0 becomes
        // current but not selected.
        selection->setCurrentIndex(first, QItemSelectionModel::Clear);
    }
    m_view.main.b_GetIPs->setEnabled(true);
}
