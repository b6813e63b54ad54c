// The unit commands end to end, in both modes: what the simulated units received (request
// log), the confirmations and waits shown, and whether the unit was read again.
#include "manager/main/applying/tests/writefixture.h"

#include "manager/main/applying/unitapply.h"
#include "manager/main/commands/unitcommands.h"
#include "manager/main/core/busycontrols.h"
#include "manager/main/reading/unitreader.h"
#include "manager/platform/timesource.h"

using namespace writes;

namespace {

// Expected intervals are multiplied by this, as in the gap and read-after checks. For example, an
// 8000 ms minimum becomes 8000 × 0.1 × 0.9 − 20 = 700 ms.
constexpr double kTimeScale = 0.1;
// Three units at fixed addresses on the simulated network. B is never selected in multiple
// configuration, so it must receive nothing.
const QString kUnitA = QStringLiteral("10.77.4.1");
const QString kUnitB = QStringLiteral("10.77.4.4");
const QString kUnitC = QStringLiteral("10.77.4.6");
// The wait text of both defaults rows, as the command table has it.
const QString kResetting = QStringLiteral("Resetting unit to activate recent changes");

// Builds the binding text the request log shows for a command's write of INTEGER 1 to the object
// under `tail`.
QString set(const char* tail) {
    return oid(tail) + QStringLiteral("=i:1");
}

} // namespace

class TestUnitCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void unitConfiguration_data();
    void unitConfiguration();
    void cancelSendsNothing();
    void multipleConfiguration_data();
    void multipleConfiguration();
    void multipleConfigurationWithoutSelection();
    void clickDuringAReadIsNotActedOnAndShowsIt();

private:
    // One simulator process shared by every test: it is started in initTestCase and stopped in
    // cleanupTestCase.
    SimProcess m_sim;
};

void TestUnitCommands::initTestCase() {
    // The units listen only on the private network, so outside it the whole case is skipped rather
    // than failed.
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    QVERIFY(writes::startUnits(m_sim, kTimeScale));
}

void TestUnitCommands::cleanupTestCase() {
    m_sim.stop();
}

void TestUnitCommands::cleanup() {
    // Restores the scale a test may have changed, then requires that no window (confirmation, wait
    // or multiple configuration) was left open. A failure names the window's objectName.
    vtx::setTimeScale(kTimeScale);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

void TestUnitCommands::unitConfiguration_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("progressBar");
    QTest::addColumn<QStringList>("dialogs"); // before the new read
    QTest::addColumn<QStringList>("sets");    // all with request identifier 5
    QTest::addColumn<int>("minGapMs"); // between the first two sets; checked at real speed only
    QTest::addColumn<int>("minReadAfterMs"); // from the last set to the new read; -1 none
    QTest::addColumn<double>("scale");       // of the time source

    const QString fullNote = QStringLiteral(
        "message information: Note: When setting full factory defaults you WILL LOSE ALL "
        "your\n\rsettings, including ESSID and IP address\n\rPress OK to continue.");
    const QString partialNote = QStringLiteral(
        "message information: Note: When setting partial factory defaults you will lose some "
        "of yours\n\rlow level settings. You will NOT lose your ESSID and IP address\n\rPress "
        "OK to continue.");
    const QString resetNote = QStringLiteral("message information: Press OK to reset the unit");
    const QString runNote =
        QStringLiteral("message confirmation: Are you sure?, Press OK to continue.");
    const QString shadow = QStringLiteral("wait 1200: Switching to the shadow code, please wait");

    QTest::newRow("full defaults")
        << "ButtonDefault" << true << QStringList{fullNote, "wait 400: " + kResetting}
        << QStringList{set("1.1.2.0"), set("1.1.1.0")} << 0 << 8000 << kTimeScale;
    QTest::newRow("partial defaults")
        << "ButtonPartialDef" << true << QStringList{partialNote, "wait 400: " + kResetting}
        << QStringList{set("1.1.8.0"), set("1.1.1.0")} << 0 << 8000 << kTimeScale;
    QTest::newRow("reset") << "ButtonReset" << true
                           << QStringList{resetNote, QStringLiteral("wait 400: Resetting unit")}
                           << QStringList{set("1.1.1.0")} << 0 << 8000 << kTimeScale;
    // 1500 is kAfterResetNoticeMs, the sleep after the notice that replaces the wait window when
    // the progress bar is off.
    QTest::newRow("reset without progress bar")
        << "ButtonReset" << false
        << QStringList{resetNote, "message information: " + UnitApply::tryingToResetText()}
        << QStringList{set("1.1.1.0")} << 0 << 1500 << kTimeScale;
    // Reset counters has no confirmation and uses Wait::None, so the row expects no dialog and no
    // new read (-1).
    QTest::newRow("reset counters") << "ButtonResetCounters" << true << QStringList{}
                                    << QStringList{set("1.1.3.0")} << 0 << -1 << kTimeScale;
    QTest::newRow("run") << "ButtonRun" << true << QStringList{runNote, shadow}
                         << QStringList{set("1.1.9.0")} << 0 << 24000 << kTimeScale;
    // Both run rows expect the same wait window, because Wait::ShadowCode opens it whatever the
    // progress-bar setting.
    QTest::newRow("run without progress bar")
        << "ButtonRun" << false << QStringList{runNote, shadow} << QStringList{set("1.1.9.0")} << 0
        << 24000 << kTimeScale;
}

void TestUnitCommands::unitConfiguration() {
    QFETCH(QString, button);
    QFETCH(bool, progressBar);
    QFETCH(QStringList, dialogs);
    QFETCH(QStringList, sets);
    QFETCH(int, minGapMs);
    QFETCH(int, minReadAfterMs);
    QFETCH(double, scale);
    Fixture f;
    QVERIFY(f.showQuietAndWait());
    f.listUnits({{kUnitA, QStringLiteral("(AP)")}});
    f.setCommunity(QStringLiteral("writers"));
    QVERIFY(f.clickRow(1));
    // The menu action that toUnit checks to choose between the wait window and the notice for
    // Wait::Reset.
    f.control<QAction>("Resetprogressbar1")->setChecked(progressBar);
    f.dialogs.clear();
    const qsizetype mark = logMark(m_sim);
    // The row's scale applies only around the click, so the command's waits run at that speed. It
    // goes back to kTimeScale before the log is read.
    vtx::setTimeScale(scale);

    auto* pressed = f.control<QAbstractButton>(button.toLatin1().constData());
    // Enabled by force so the click reaches the handler whatever state the page left the button
    // in.
    pressed->setEnabled(true);
    QTest::mouseClick(pressed, Qt::LeftButton);
    // Waits until the gate reports idle, so that the command's run has ended before the log is
    // read.
    QVERIFY(waitUntil([&] { return unitWrites(f).gate().idle(); }, 30000));
    vtx::setTimeScale(kTimeScale);

    // Polls until the simulator has logged as many sets as the row expects, since its log can lag
    // behind the gate.
    QTRY_COMPARE(setsTo(m_sim, kUnitA, mark).size(), sets.size());
    const QList<LoggedSet> received = setsTo(m_sim, kUnitA, mark);
    for (qsizetype i = 0; i < received.size(); ++i) {
        QCOMPARE(received[i].requestId, 5);
        QCOMPARE(received[i].bindings, QStringList{sets[i]});
    }
    // Every row passes 0, so the gap is not checked here. A row with 500 at scale 0.1 would need
    // at least 45 ms between the two sets.
    if (minGapMs > 0)
        QVERIFY(received[0].time.msecsTo(received[1].time) >= minGapMs * scale * 0.9);
    // Only the leading entries are compared; dialogs logged after those the row lists are not
    // checked.
    QCOMPARE(f.dialogs.log().mid(0, dialogs.size()), dialogs);

    // The gets that came after the last set: the new read.
    const auto readAfter = [&] {
        QList<reading::LoggedGet> gets = reading::getsTo(m_sim, kUnitA, mark);
        // Gets logged before the last set cannot belong to the new read, so they are dropped.
        gets.removeIf([&](const reading::LoggedGet& g) { return g.time < received.last().time; });
        return gets;
    };
    const QList<reading::LoggedGet> gets = readAfter();
    if (minReadAfterMs < 0) {
        // When no read is expected, the check is repeated after 200 ms so that a late read is
        // still caught.
        QTest::qWait(200);
        QVERIFY(readAfter().isEmpty());
    } else {
        QVERIFY(!gets.isEmpty());
        // The minimum has 20 ms of slack. For example, the 1500 ms row at scale 0.1 needs 1500 ×
        // 0.1 × 0.9 − 20 = 115 ms.
        QVERIFY(received.last().time.msecsTo(gets.first().time) >=
                minReadAfterMs * scale * 0.9 - 20);
    }
}

void TestUnitCommands::cancelSendsNothing() {
    Fixture f;
    QVERIFY(f.showQuietAndWait());
    f.listUnits({{kUnitB, QStringLiteral("(AP)")}});
    f.setCommunity(QStringLiteral("writers"));
    QVERIFY(f.clickRow(1));
    const qsizetype mark = logMark(m_sim);
    // The queued Cancel answers the reset confirmation, so run returns before any write.
    f.dialogs.queueAnswer(vtx::Answer::Cancel);
    // Called directly instead of through the button. The gate must be idle right afterwards, since
    // the run ends at the confirmation.
    unitWrites(f).commands().ButtonResetClick();
    QVERIFY(unitWrites(f).gate().idle());
    QTest::qWait(200);
    QVERIFY(setsTo(m_sim, kUnitB, mark).isEmpty());
}

void TestUnitCommands::multipleConfiguration_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("resetChecked");
    QTest::addColumn<bool>("resetOnly");
    QTest::addColumn<QStringList>("writes"); // identifier 6, to C and then A
    QTest::addColumn<QStringList>("resultLog");

    const QStringList success{kUnitC + " - Success", kUnitA + " - Success"};
    // Reset lines follow the success lines in the result log, one per unit in the same C-then-A
    // order.
    const QStringList resets{"Resetting: " + kUnitC, "Resetting: " + kUnitA};
    QTest::newRow("full defaults") << "ButtonDefault"
                                   << "Set factory defaults" << true << false
                                   << QStringList{set("1.1.2.0")} << success + resets;
    QTest::newRow("partial defaults") << "ButtonPartialDef"
                                      << "Set partial defaults" << true << false
                                      << QStringList{set("1.1.8.0")} << success + resets;
    // Reset is resetOnly: no identifier-6 write and no success lines, only the resets.
    QTest::newRow("reset") << "ButtonReset"
                           << "Reset units" << true << true << QStringList{} << resets;
    QTest::newRow("reset counters")
        << "ButtonResetCounters"
        << "Reset counters" << false << false << QStringList{set("1.1.3.0")} << success;
    // A unit restarting from its other image cannot answer.
    QTest::newRow("run") << "ButtonRun"
                         << "Run from non-active code" << false << false
                         << QStringList{set("1.1.9.0")}
                         << QStringList{kUnitC + " - Instruction sent to device",
                                        kUnitA + " - Instruction sent to device"};
}

void TestUnitCommands::multipleConfiguration() {
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(bool, resetChecked);
    QFETCH(bool, resetOnly);
    QFETCH(QStringList, writes);
    QFETCH(QStringList, resultLog);
    Fixture f;
    QVERIFY(f.showQuietAndWait());
    const QString ap = QStringLiteral("(AP)");
    // Rows 0 and 2 (A and C) are selected and B is left out.
    enterMultiple(f, {{kUnitA, ap}, {kUnitB, ap}, {kUnitC, ap}}, {0, 2});
    const qsizetype mark = logMark(m_sim);
    MultipleSeen seen;
    answerMultiple(f, seen);

    auto* pressed = f.control<QAbstractButton>(button.toLatin1().constData());
    pressed->setEnabled(true);
    pressed->click();
    QVERIFY(waitUntil([&] { return unitWrites(f).gate().idle(); }, 60000));

    QVERIFY(seen.shown);
    QCOMPARE(seen.summary, QStringList{title});
    QStringList devices;
    for (const QString& line : seen.devices)
        devices << Tf_multiple::unitAddress(line);
    QCOMPARE(devices, (QStringList{kUnitC, kUnitA})); // from the last selected line up
    QCOMPARE(seen.resetChecked, resetChecked);
    QVERIFY(!seen.resetEnabled);
    QCOMPARE(seen.resetOnly, resetOnly);
    QCOMPARE(seen.resultLog, resultLog);
    QCOMPARE(seen.closeCaption, QStringLiteral("Close"));
    // The reset box, locked while the job's window was shown, is enabled again once the job has
    // ended.
    QVERIFY(unitWrites(f).multiple().resetBox().isEnabled());

    QDateTime previous;
    for (const QString& unit : {kUnitC, kUnitA}) {
        // Each unit gets the command's writes plus one reset when the reset box was checked.
        QTRY_COMPARE(setsTo(m_sim, unit, mark).size(), writes.size() + (resetChecked ? 1 : 0));
        const QList<LoggedSet> sets = setsTo(m_sim, unit, mark);
        for (qsizetype i = 0; i < writes.size(); ++i) {
            QCOMPARE(sets[i].requestId, 6);
            QCOMPARE(sets[i].bindings, QStringList{writes[i]});
        }
        if (resetChecked) {
            // The reset goes out with identifier 5, while the command's writes use 6.
            QCOMPARE(sets.last().requestId, 5);
            QCOMPARE(sets.last().bindings, QStringList{set("1.1.1.0")});
        }
        // C is served before A.
        QVERIFY(!previous.isValid() || previous <= sets.first().time);
        previous = sets.first().time;
    }
    // B was not selected, so it must have no sets at all.
    QVERIFY(setsTo(m_sim, kUnitB, mark).isEmpty());
}

void TestUnitCommands::multipleConfigurationWithoutSelection() {
    Fixture f;
    QVERIFY(f.showQuietAndWait());
    // With no row selected, the command only reports that devices must be selected.
    enterMultiple(f, {{kUnitA, QStringLiteral("(AP)")}}, {});
    f.dialogs.clear();
    unitWrites(f).commands().ButtonResetCountersClick();
    QCOMPARE(f.dialogs.log(),
             QStringList{QStringLiteral("message information: ") + UnitApply::selectDevicesText()});
    // The notice must not remain open as a modal.
    QVERIFY(f.dialogs.modals().isEmpty());
}

// A command clicked while a read runs would be ignored: the button (and Apply) shows the busy
// cursor meanwhile, nothing is sent or asked, and a discovery, which may take over a read, keeps
// its cursor.
void TestUnitCommands::clickDuringAReadIsNotActedOnAndShowsIt() {
    Fixture f;
    QVERIFY(f.showQuietAndWait());
    f.listUnits({{kUnitA, QStringLiteral("(AP)")}, {kUnitC, QStringLiteral("(AP)")}});
    f.setCommunity(QStringLiteral("writers"));
    QVERIFY(f.clickRow(1));
    auto* reset = f.control<QPushButton>("ButtonReset");
    QVERIFY(reset->isEnabled());
    QVERIFY(!BusyControls::showsBusy(*reset));
    f.dialogs.clear();
    // Every answer of the second unit comes late: its read lasts.
    QCOMPARE(m_sim.control("fault 10.77.4.6 slow 2000").value(0), QByteArray("ok"));
    const qsizetype mark = logMark(m_sim);
    QSignalSpy readDone(&f.form.reader(), &UnitReader::readFinished);
    // Row 2 is unit C.
    f.click(2);
    const bool reading = waitUntil(
        [&] { return unitWrites(f).gate().running() == OperationGate::Operation::Read; }, 5000);
    // These states are captured during the read and verified only after the slowdown is cleared. A
    // failing check therefore cannot leave the simulator slowed for later tests.
    const bool cannotAct = BusyControls::showsBusy(*reset) &&
                           BusyControls::showsBusy(*f.control<QWidget>("ButtonApply"));
    const bool discoveryFree = !BusyControls::showsBusy(*f.control<QWidget>("b_GetIPs"));
    // The gate is held by the read, so it refuses the command: nothing is asked and nothing is
    // sent.
    QTest::mouseClick(reset, Qt::LeftButton);
    const bool read = readDone.wait(30000);
    m_sim.control("fault 10.77.4.6 clear");
    QVERIFY(reading);
    QVERIFY(read);
    QVERIFY(cannotAct);
    QVERIFY(discoveryFree);
    // Once the read has finished, the button's busy cursor is gone.
    QVERIFY(!BusyControls::showsBusy(*reset));
    QCOMPARE(f.dialogs.log(), QStringList());
    QTest::qWait(200);
    QVERIFY(setsTo(m_sim, kUnitA, mark).isEmpty());
    QVERIFY(setsTo(m_sim, kUnitC, mark).isEmpty());
}

QTEST_MAIN(TestUnitCommands)
#include "tst_unitcommands.moc"
