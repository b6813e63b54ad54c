// The window's services as the concerns reach them: the production window provides each one
// (a service the interface declares and the window lacks does not compile), each runs the step
// of the concern that owns it, and the order the sequences run them in can be followed.
#include "manager/main/mainwindowservices.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/views/widgets/unitgrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using Call = std::function<void(WindowServices&)>;
using Check = std::function<bool(TMainSnmpManagerForm&)>;
// Both std::function types must be declared as metatypes before they can serve as QTest data
// columns.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Check)

class TestWindowServices : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the service name expected in the first emission of called, the call made
    // through the interface, and a check on the form that the step took effect.
    void eachServiceRunsItsStep_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<Call>("call");
        QTest::addColumn<Check>("done");

        // Returns the EditLocation pointer, which both the clearView and the setEditable checks
        // read.
        const auto location = [](TMainSnmpManagerForm& f) { return f.view().stationStatus.EditLocation; };
        QTest::newRow("clearView") << "clearView" << Call([](WindowServices& s) { s.clearView(); })
                                   << Check([location](TMainSnmpManagerForm& f) {
                                          return location(f)->text().isEmpty();
                                      });
        QTest::newRow("setEditable")
            << "setEditable" << Call([](WindowServices& s) { s.setEditable(true); })
            << Check([location](TMainSnmpManagerForm& f) { return location(f)->isEnabled(); });
        QTest::newRow("applyContentionGroup")
            << "applyContentionGroup"
            << Call([](WindowServices& s) { s.applyContentionGroup(true); })
            << Check([](TMainSnmpManagerForm& f) {
                   return !f.view().advanced.ComboBoxContationWindow->isHidden();
               });
        QTest::newRow("stopCountersTimer")
            << "stopCountersTimer" << Call([](WindowServices& s) { s.stopCountersTimer(); })
            << Check([](TMainSnmpManagerForm& f) { return !f.TimerForCounters().isActive(); });
        QTest::newRow("tellSeedView")
            << "tellSeedView"
            << Call([](WindowServices& s) { s.tellSeedView(QStringLiteral("10.77.9.9")); })
            << Check([](TMainSnmpManagerForm& f) {
                   // Cell (0, 0) of the unit grid must show the address passed to tellSeedView,
                   // which matches the unit added in the test body.
                   return f.view().units.AliGrid->cellText(0, 0) == u"10.77.9.9";
               });
    }

    void eachServiceRunsItsStep() {
        QFETCH(QString, service);
        QFETCH(Call, call);
        QFETCH(Check, done);

        vtx::RecordingDialogs dialogs;
        // The exit callback ignores its code, and the form gets no command-line arguments.
        TMainSnmpManagerForm form(dialogs, [](int) {}, {});
        // The location text and the running counters timer give clearView and stopCountersTimer
        // something to change. The 60-second interval keeps the timer from firing during the test.
        form.view().stationStatus.EditLocation->setText(QStringLiteral("Roof"));
        form.TimerForCounters().start(60'000);
        // A unit in the list.
        form.units().model().AddOrRefreshUnit(QStringLiteral("10.77.9.9"), QStringLiteral("(AP)"),
                                               QStringLiteral("Hall"), MonitorState::Monitored,
                                               false);
        // The spy is attached before the call, so the emission made during the call is caught.
        QSignalSpy called(&form.services(), &MainWindowServices::called);
        // Binding to a WindowServices reference makes the call go through the interface type.
        WindowServices& services = form.services();
        call(services);
        QVERIFY(!called.isEmpty());
        // Only the first emission's first argument is compared, so later service calls made by the
        // same step are not checked.
        QCOMPARE(called.first().first().toString(), service);
        QVERIFY(done(form));
    }
};

QTEST_MAIN(TestWindowServices)
#include "tst_windowservices.moc"
