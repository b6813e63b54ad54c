// The window modes as the main window wires them, without a first show (no connection is
// opened, nothing leaves the process): the mode menu items reach the window's own unit list,
// parameter pages, change marks, counters timer and local discovery; and the unit grid's click
// suppression.
#include "manager/main/reading/unitgridselection.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/main/viewlogic/changetracker.h"
#include "manager/main/viewlogic/windowmodes.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/views/widgets/unitgrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

namespace {

struct Fixture {
    vtx::RecordingDialogs dialogs;
    TMainSnmpManagerForm form{dialogs, [](int) {}, {}};
    UnitListModel& list = form.units().model();

    template <class T = QWidget> T& control(const char* name) {
        T* found = form.findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return *found;
    }
    void add(const char* address, const char* type) {
        list.AddOrRefreshUnit(QLatin1String(address), QLatin1String(type), QStringLiteral("Hall"),
                              MonitorState::Monitored, false);
    }
    QString front() { return control<QStackedWidget>("UnitViews").currentWidget()->objectName(); }
    QStringList hostAddresses() {
        QStringList addresses;
        const UnitListLines& lines = form.units().lines();
        for (int i = 0; i < lines.rowCount(); ++i)
            addresses << UnitListLines::addressField(lines.lineText(i));
        return addresses;
    }
};

// Multiple configuration lists access points first, each group in numeric address order.
const QStringList kMultipleOrder{"10.0.0.9", "10.0.0.10", "10.0.0.2", "10.0.0.3"};

} // namespace

class TestMainFormModes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { vtx::setTimeScale(0.05); }

    void cleanup() {
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    void modeMenuItemsSwitchTheWindow() {
        Fixture f;
        f.add("10.0.0.3", "(ST-1)");
        f.add("10.0.0.10", "(AP)");
        f.add("10.0.0.2", "(ST-4)");
        f.add("10.0.0.9", "(AP)");
        // Pruning at the start of a discovery keeps them (as the open site would).
        f.list.setKeepTests({}, [](const QString&) { return true; });
        f.list.setSortColumn(0);
        f.form.TimerForCounters().start(2000);
        auto& location = f.control<QLineEdit>("EditLocation");
        location.setText(QStringLiteral("Hall"));
        f.form.changeTracker().markChanged(&location);

        f.control<QAction>("Cell").trigger();

        const MainState& s = f.form.state();
        QVERIFY(s.window.multipleConfiguration());
        QVERIFY(f.control<QAction>("Cell").isChecked());
        QVERIFY(!f.control<QAction>("Normal").isChecked());
        QCOMPARE(f.front(), QStringLiteral("lbHosts"));
        QVERIFY(!s.window.unitGridInFront());
        QCOMPARE(f.hostAddresses(), kMultipleOrder);
        QCOMPARE(f.list.sortColumn(), std::nullopt);
        QVERIFY(!f.form.TimerForCounters().isActive());
        // The window's parameter pages: cleared and editable, but every unit keeps its address.
        QCOMPARE(location.text(), QString());
        QVERIFY(location.isEnabled());
        QVERIFY(!f.control("EditIp1").isEnabled());
        QVERIFY(f.form.changeTracker().markedControls().isEmpty());

        // A unit added now is listed in the mode's order; so it stays when a local discovery
        // enters the mode again.
        f.add("10.0.0.1", "(AP)");
        QCOMPARE(f.hostAddresses(), QStringList{"10.0.0.1"} + kMultipleOrder);
        f.control<QAbstractButton>("b_GetIPs").click();
        QTRY_VERIFY(!f.form.units().discovery().isRunning());
        QCOMPARE(f.hostAddresses(), QStringList{"10.0.0.1"} + kMultipleOrder);
        QCOMPARE(f.form.units().discovery().identifyAndResetRequestId(), 2);
        QCOMPARE(f.front(), QStringLiteral("lbHosts"));

        f.control<QAction>("Normal").trigger();

        QVERIFY(s.window.unitConfiguration());
        QVERIFY(f.control<QAction>("Normal").isChecked());
        QVERIFY(!f.control<QAction>("Cell").isChecked());
        QCOMPARE(f.front(), QStringLiteral("AliGrid"));
        QVERIFY(s.window.unitGridInFront());
        QCOMPARE(f.list.sortColumn(), std::optional<int>(0));
        // Entering unit configuration runs a local discovery (two broadcasts).
        QTRY_VERIFY(!f.form.units().discovery().isRunning());
        QCOMPARE(f.form.units().discovery().identifyAndResetRequestId(), 4);
    }

    void technicianSwitchTakesTheUnitForAStation() {
        Fixture f;
        f.form.state().window.setTechnicianSwitch(true);
        f.form.state().unit.setKind(mib::UnitKind::AccessPoint);
        f.control<QAction>("Cell").trigger();
        QVERIFY(!f.form.state().unit.isAccessPoint());
        QVERIFY(!f.control("ne_MaxNoOfScanning").isHidden());
        QVERIFY(!f.control("ne_neighboringBeacons").isHidden());
    }

    void rowAddedToTheSortedListSuppressesRowClicks() {
        Fixture f;
        f.form.state().window.setStartupInProgress(false);
        f.add("10.0.0.5", "(AP)");
        f.list.setSortColumn(0);
        f.form.ColClickTimer().setInterval(vtx::scaledInterval(20000)); // outlasts the click
        f.add("10.0.0.4", "(AP)");
        QVERIFY(f.form.colClick().isSuppressing());
        QVERIFY(f.form.ColClickTimer().isActive());

        auto& grid = f.control<UnitGrid>("AliGrid");
        grid.setCurrentIndex(grid.model()->index(0, 0));
        f.form.unitGridSelection().AliGridClick();
        QCOMPARE(f.form.state().unit.address(), QString());

        // The timer lifts it when it fires.
        f.form.ColClickTimer().start(1);
        QTRY_VERIFY(!f.form.colClick().isSuppressing());
        QVERIFY(!f.form.ColClickTimer().isActive());
    }
};

QTEST_MAIN(TestMainFormModes)
#include "tst_mainform_modes.moc"
