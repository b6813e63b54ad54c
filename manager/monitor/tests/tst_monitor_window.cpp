// The monitoring inside the main window, against simulated units (private test network): a
// unit read on the "Counters" page is polled, and its graph windows close when a unit is
// selected again.
#include "manager/main/reading/unitreader.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/monitor/monitoring.h"
#include "manager/monitor/tf_graph.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/views/mainwindowview.h"
#include "manager/views/widgets/stringaligngrid.h"
#include "manager/views/widgets/unitgrid.h"
#include "sim/tests/simprocess.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {
constexpr double kTimeScale = 0.1;
constexpr int kWaitMs = 15000;
} // namespace

class TestMonitorWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_sim.stop(); }
    void readUnitIsPolledAndSelectionClosesGraphs();

private:
    SimProcess m_sim;
};

void TestMonitorWindow::initTestCase() {
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    vtx::setTimeScale(kTimeScale);
    QVERIFY(m_sim.startNetwork(QStringLiteral(VTX_MONITOR_NETWORK), kTimeScale));
}

void TestMonitorWindow::readUnitIsPolledAndSelectionClosesGraphs() {
    vtx::RecordingDialogs dialogs;
    TMainSnmpManagerForm form{dialogs, [](int) {}, {}};
    QSignalSpy started(&form.startup(), &StartupSequence::startupFinished);
    form.show();
    QVERIFY(started.wait(kWaitMs));
    const Ui::TMainSnmpManagerForm& ui = form.view().main;
    // The listener on port 162 works: nothing is said.
    QVERIFY(form.monitoring().traps.listenerMessage().isEmpty());

    UnitGrid* grid = form.view().units.AliGrid;
    form.units().model().AddOrRefreshUnit(QStringLiteral("10.77.5.1"), QStringLiteral("(AP)"),
                                          QString(), MonitorState::NotMonitored, false);
    // A unit added to the sorted list holds row clicks back for a moment.
    QTRY_VERIFY(!form.colClick().isSuppressing());
    form.view().units.EditCommunity->setText(QStringLiteral("writers"));
    ui.PageControl1->setCurrentWidget(ui.TabSheet4);
    const auto clickRow = [&] {
        QSignalSpy done(&form.reader(), &UnitReader::readFinished);
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        return done.wait(kWaitMs);
    };
    QVERIFY(clickRow());
    QVERIFY(form.TimerForCounters().isActive());
    // The counters of the unit read arrive and are shown.
    QTRY_VERIFY_WITH_TIMEOUT(form.view().counters.lbCounter11->text().toUInt() > 0, kWaitMs);
    QVERIFY(!m_sim.waitForLog({"10.77.5.1 in", " get ", "1.3.6.1.4.1.4242.3.2.4.1.8.0"}, kWaitMs)
                 .isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!form.view().stationStatus.StringGrid1->cell(1, 1).isEmpty(), kWaitMs);

    Tf_Graph* graph = form.monitoring().graphs.openGraph(*form.view().counters.lbCounter5);
    QPointer<Tf_Graph> watched(graph);
    QVERIFY(graph->isVisible());
    QVERIFY(clickRow());
    QTRY_VERIFY(watched.isNull());
    QVERIFY(form.monitoring().graphs.openGraphs().isEmpty());
    form.hide();
}

QTEST_MAIN(TestMonitorWindow)
#include "tst_monitor_window.moc"
