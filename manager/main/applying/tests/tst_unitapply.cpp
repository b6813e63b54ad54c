// Apply end to end: the main window reads a simulated unit (inside the private test network),
// the test edits controls as the user does and presses Apply, and compares the SetRequests the
// unit received (request log) and the messages shown.
#include "writefixture.h"

#include "manager/main/applying/applycollector.h"
#include "manager/main/applying/unitapply.h"
#include "manager/main/commands/unitcommands.h"
#include "manager/platform/timesource.h"

#include <QAction>
#include <QDialog>

using namespace writes;

namespace {

// The simulated units run at a tenth of real time, and expected gaps are scaled to match. A 3100
// ms gap is checked as at least 3100 × 0.1 × 0.9 = 279 ms.
constexpr double kTimeScale = 0.1;
// The standard MIB-II sysLocation object, written as a string when EditLocation changes.
const QString kLocationOid = QStringLiteral("1.3.6.1.2.1.1.6.0");
// The reset object. Each successful Apply writes integer 1 to it after the configuration set.
const QString kResetOid = oid("1.1.1.0");

} // namespace

class TestUnitApply : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void oneLocationChangeIsWrittenResetAndReadAgain();
    void encodings_data();
    void encodings();
    void ipStackCancelSendsNothingAndReadsAgain();
    void equalCommunitiesAreRefused();
    void badInputStopsApplyAndSendsNothing_data();
    void badInputStopsApplyAndSendsNothing();
    void errorAnswerShowsBothMessagesAndStillResets();
    void lostCommandReplyIsReportedByTheNextApply();
    void withoutProgressBarTheResetIsOnlyAnnounced();
    void closingDuringTheWaitWindowEndsCleanly();

private:
    qsizetype read(Fixture& f, const QString& address, const QString& type);

    SimProcess m_sim;
};

void TestUnitApply::initTestCase() {
    // Skips the whole suite unless it runs inside the private test network. The units are then
    // started once for every test, with the scaled clock.
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    QVERIFY(writes::startUnits(m_sim, kTimeScale));
}

void TestUnitApply::cleanupTestCase() {
    m_sim.stop();
}

// Each test must leave no visible top-level window. A leftover dialog fails with its object name.
void TestUnitApply::cleanup() {
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

// Lists one unit, reads it with community "writers" by clicking its row, and returns the
// request-log position afterwards. Later checks therefore see only requests the test itself
// caused. A read that does not finish only warns, and the test's own checks then fail.
qsizetype TestUnitApply::read(Fixture& f, const QString& address, const QString& type) {
    f.listUnits({{address, type}});
    f.setCommunity(QStringLiteral("writers"));
    if (!f.clickRow(1))
        qWarning("the read of %s did not finish", qPrintable(address));
    return logMark(m_sim);
}

void TestUnitApply::oneLocationChangeIsWrittenResetAndReadAgain() {
    Fixture f;
    QVERIFY(f.showAndWait());
    const QString unit = QStringLiteral("10.77.4.1");
    const qsizetype mark = read(f, unit, QStringLiteral("(AP)"));
    typeInto(f, "EditLocation", QStringLiteral("Dock 9"));
    f.dialogs.clear();

    QVERIFY(applyAndWait(f));

    const QList<LoggedSet> sets = setsTo(m_sim, unit, mark);
    QCOMPARE(sets.size(), 2);
    // The configuration set is logged with request id 6 and the reset with id 5.
    QCOMPARE(sets[0].requestId, 6);
    // The string value appears in the log with its space escaped as %20.
    QCOMPARE(sets[0].bindings, QStringList{kLocationOid + QStringLiteral("=s:Dock%209")});
    QCOMPARE(sets[0].result, QStringLiteral("ok"));
    QCOMPARE(sets[1].requestId, 5);
    QCOMPARE(sets[1].bindings, QStringList{kResetOid + QStringLiteral("=i:1")});
    // 100 ms per binding and 3 s before the reset.
    QVERIFY(sets[0].time.msecsTo(sets[1].time) >= 3100 * kTimeScale * 0.9);
    // Then the read's own beep.
    QCOMPARE(f.dialogs.log(),
             (QStringList{QStringLiteral("beep default"),
                          QStringLiteral("wait 650: ") + UnitApply::resettingText(),
                          QStringLiteral("beep default")}));
    // The read after the wait window finds the restarted unit with the new value.
    QVERIFY(!reading::getsTo(m_sim, unit, mark).isEmpty());
    // The read after the restart shows the new location in the control.
    QCOMPARE(f.control<QLineEdit>("EditLocation")->text(), QStringLiteral("Dock 9"));
    // The unit list follows the unit: its row and its list line show the new location.
    QCOMPARE(f.gridIndex(1, 2).data().toString(), QStringLiteral("Dock 9"));
    // The list line holds space-padded, tab-separated columns of address, type and location.
    QCOMPARE(f.form.units().lines().lineText(0),
             QStringLiteral("10.77.4.1      \t(AP)    \tDock 9"));
    QCOMPARE(m_sim.control("get 10.77.4.1 1.3.6.1.2.1.1.6.0").value(0),
             QByteArray("value s:Dock%209"));
    // A successful Apply clears every change mark and leaves no set waiting for an acknowledgment.
    QVERIFY(f.form.changeTracker().markedControls().isEmpty());
    QVERIFY(!unitWrites(f).sets().unacknowledged());
    // Back on "Station Status" with a unit loaded: the counters run again.
    QCOMPARE(f.control<QTabWidget>("PageControl1")->currentWidget()->objectName(),
             QStringLiteral("TabSheet6"));
    QVERIFY(f.form.TimerForCounters().isActive());
}

void TestUnitApply::encodings_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("input"); // text, or "#n" for combo item n
    QTest::addColumn<QString>("binding");

    // The dashed MAC text becomes six raw bytes, not the text itself.
    QTest::newRow("preferred AP as six bytes")
        << "10.77.4.2"
        << "(ST-1)"
        << "EditPreferred"
        << "0a-1b-2c-3d-4e-5f" << oid("3.3.3.0") + "=x:0a1b2c3d4e5f";
    // The item index is not the value written: item 2 writes 31.
    QTest::newRow("contention window 31") << "10.77.4.4"
                                          << "(AP)"
                                          << "ComboBoxContationWindow"
                                          << "#2" << oid("6.2.1.9.0") + "=i:31";
    QTest::newRow("prefix ESSID on") << "10.77.4.4"
                                     << "(AP)"
                                     << "UsePrefixEssId"
                                     << "#1" << oid("1.2.29.0") + "=i:1";
    // Off is item 0 but writes 2, while on writes 1.
    QTest::newRow("prefix ESSID off") << "10.77.4.4"
                                      << "(AP)"
                                      << "UsePrefixEssId"
                                      << "#0" << oid("1.2.29.0") + "=i:2";
}

void TestUnitApply::encodings() {
    QFETCH(QString, unit);
    QFETCH(QString, type);
    QFETCH(QString, control);
    QFETCH(QString, input);
    QFETCH(QString, binding);
    Fixture f;
    QVERIFY(f.showAndWait());
    const qsizetype mark = read(f, unit, type);
    const QByteArray name = control.toLatin1();
    // "#n" selects combo item n. Anything else is typed into the control as text.
    if (input.startsWith(QLatin1Char('#')))
        pick(f, name.constData(), input.mid(1).toInt());
    else
        typeInto(f, name.constData(), input);

    QVERIFY(applyAndWait(f));

    const QList<LoggedSet> sets = setsTo(m_sim, unit, mark);
    QVERIFY(!sets.isEmpty());
    // Only the first set is compared, because the reset that follows is the same in every row.
    QCOMPARE(sets[0].requestId, 6);
    QCOMPARE(sets[0].bindings, QStringList{binding});
}

void TestUnitApply::ipStackCancelSendsNothingAndReadsAgain() {
    Fixture f;
    QVERIFY(f.showAndWait());
    const QString unit = QStringLiteral("10.77.4.4");
    const qsizetype mark = read(f, unit, QStringLiteral("(AP)"));
    typeInto(f, "EditLocation", QStringLiteral("Never"));
    pick(f, "c_IpStack", 1); // "Disabled"
    f.dialogs.clear();
    // The queued Cancel answers the IP-stack question that Apply asks before writing.
    f.dialogs.queueAnswer(vtx::Answer::Cancel);

    QVERIFY(applyAndWait(f));

    QCOMPARE(f.dialogs.log().value(0),
             QStringLiteral("message confirmation: ") + ApplyChanges::ipStackQuestion());
    // Cancel sends nothing, not even the valid location change typed before it.
    QVERIFY(setsTo(m_sim, unit, mark).isEmpty());
    // Read again: every edit is gone.
    QVERIFY(!reading::getsTo(m_sim, unit, mark).isEmpty());
    // "Roof D" is the location the unit already holds, so the read replaced the typed "Never".
    QCOMPARE(f.control<QLineEdit>("EditLocation")->text(), QStringLiteral("Roof D"));
}

void TestUnitApply::equalCommunitiesAreRefused() {
    Fixture f;
    QVERIFY(f.showAndWait());
    const QString unit = QStringLiteral("10.77.4.4");
    const qsizetype mark = read(f, unit, QStringLiteral("(AP)"));
    typeInto(f, "EditReadCommunity", QStringLiteral("same"));
    typeInto(f, "EditWriteCommunity", QStringLiteral("same"));
    f.dialogs.clear();

    QVERIFY(applyAndWait(f));

    QCOMPARE(f.dialogs.log(),
             QStringList{QStringLiteral("message warning: ") + UnitApply::sameCommunityText()});
    // Nothing reaches the unit, because the check happens before any set.
    QVERIFY(setsTo(m_sim, unit, mark).isEmpty());
    // Refused: Apply and the counters stay off until the next change or selection.
    QVERIFY(!f.control<QWidget>("ButtonApply")->isEnabled());
    QVERIFY(!f.form.TimerForCounters().isActive());
}

void TestUnitApply::badInputStopsApplyAndSendsNothing_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");

    QTest::newRow("number with a letter")
        << "10.77.4.4"
        << "(AP)"
        << "ne_RTSThreshold"
        << "12a"
        << "message error: RTS Threshold: \"12a\" is not a whole number";
    // A value beyond the signed 32-bit INTEGER range gets the same whole-number message as a
    // malformed one.
    QTest::newRow("number too big for an INTEGER")
        << "10.77.4.4"
        << "(AP)"
        << "ne_RTSThreshold"
        << "99999999999"
        << "message error: RTS Threshold: \"99999999999\" is not a whole number";
    QTest::newRow("preferred AP pair not hexadecimal")
        << "10.77.4.2"
        << "(ST-1)"
        << "EditPreferred"
        << "0g-1b-2c-3d-4e-5f"
        << "message error: Preferred AP: \"0g-1b-2c-3d-4e-5f\" is not six hexadecimal byte pairs";
    // A MAC with too few pairs gets a warning rather than the pair-format error.
    QTest::newRow("preferred AP too short") << "10.77.4.2"
                                            << "(ST-1)"
                                            << "EditPreferred"
                                            << "0a-1b"
                                            << "message warning: Invalid preferred AP MAC address";
    QTest::newRow("subnet mask not an address")
        << "10.77.4.4"
        << "(AP)"
        << "EditSub1"
        << "255.255.0"
        << "message error: Subnet mask: \"255.255.0\" is not an IP address";
    // Each part of an address must be at most 255.
    QTest::newRow("address piece above 255")
        << "10.77.4.4"
        << "(AP)"
        << "EditRouter1"
        << "10.0.0.256"
        << "message error: Default gateway: \"10.0.0.256\" is not an IP address";
}

void TestUnitApply::badInputStopsApplyAndSendsNothing() {
    QFETCH(QString, unit);
    QFETCH(QString, type);
    QFETCH(QString, control);
    QFETCH(QString, input);
    QFETCH(QString, message);
    Fixture f;
    QVERIFY(f.showAndWait());
    const qsizetype mark = read(f, unit, type);
    // A valid change before the bad row is not sent either.
    typeInto(f, "EditLocation", QStringLiteral("Never"));
    typeInto(f, control.toLatin1().constData(), input);
    f.dialogs.clear();

    QVERIFY(applyAndWait(f));

    QCOMPARE(f.dialogs.log(), QStringList{message});
    // Waiting 100 ms gives any late set time to appear in the log before checking that none was
    // sent.
    QTest::qWait(100);
    QVERIFY(setsTo(m_sim, unit, mark).isEmpty());
}

void TestUnitApply::errorAnswerShowsBothMessagesAndStillResets() {
    Fixture f;
    QVERIFY(f.showAndWait());
    // An installer may not write the RTS threshold: the unit refuses the set.
    const QString unit = QStringLiteral("10.77.4.3");
    const qsizetype mark = read(f, unit, QStringLiteral("(AP)"));
    typeInto(f, "ne_RTSThreshold", QStringLiteral("500"));
    f.dialogs.clear();

    QVERIFY(applyAndWait(f));

    const QList<LoggedSet> sets = setsTo(m_sim, unit, mark);
    QCOMPARE(sets.size(), 2);
    QVERIFY2(sets[0].result.startsWith(QLatin1String("err:")), qPrintable(sets[0].result));
    QCOMPARE(sets[1].requestId, 5);
    // Only the first three entries are checked: the error comes before the beep and the reset
    // wait.
    QCOMPARE(f.dialogs.log().mid(0, 3),
             (QStringList{QStringLiteral("message error: ") + UnitApply::snmpErrorText(),
                          QStringLiteral("beep default"),
                          QStringLiteral("wait 650: ") + UnitApply::resettingText()}));
}

void TestUnitApply::lostCommandReplyIsReportedByTheNextApply() {
    Fixture f;
    QVERIFY(f.showAndWait());
    const QString unit = QStringLiteral("10.77.4.6");
    const qsizetype mark = read(f, unit, QStringLiteral("(AP)"));
    // The counters reset finds the unit deaf: its answer never comes.
    m_sim.control("fault 10.77.4.6 silent on");
    UnitWrites& writes = unitWrites(f);
    writes.commands().ButtonResetCountersClick();
    // Waits until the write gate is idle again, which happens after the unanswered command is
    // given up.
    QTRY_VERIFY(writes.gate().idle());
    // The command did reach the unit. Only its reply was withheld.
    QTRY_COMPARE(setsTo(m_sim, unit, mark).size(), 1);
    m_sim.control("fault 10.77.4.6 silent off");
    typeInto(f, "EditLocation", QStringLiteral("Roof F2"));
    f.dialogs.clear();

    QVERIFY(applyAndWait(f));

    const QList<LoggedSet> sets = setsTo(m_sim, unit, mark);
    QCOMPARE(sets.size(), 2); // the command, then the configuration set: no reset
    QCOMPARE(sets[1].requestId, 6);
    QCOMPARE(sets[1].result, QStringLiteral("ok"));
    // Because the earlier command was never acknowledged, Apply ends with this notice instead of
    // resetting the unit.
    QCOMPARE(f.dialogs.log(), QStringList{QStringLiteral("message information: ") +
                                          UnitApply::noAcknowledgmentText()});
    // The marks stay and Apply may be pressed again.
    QVERIFY(f.control<QWidget>("ButtonApply")->isEnabled());
    QCOMPARE(f.form.changeTracker().mark(QStringLiteral("EditLocation")), 1);
}

void TestUnitApply::withoutProgressBarTheResetIsOnlyAnnounced() {
    Fixture f;
    QVERIFY(f.showAndWait());
    const QString unit = QStringLiteral("10.77.4.6");
    const qsizetype mark = read(f, unit, QStringLiteral("(AP)"));
    // Turning the reset progress bar off makes Apply announce the reset instead of opening the
    // wait window.
    f.form.findChild<QAction*>(QStringLiteral("Resetprogressbar1"))->setChecked(false);
    typeInto(f, "EditLocation", QStringLiteral("Roof F3"));
    f.dialogs.clear();

    QVERIFY(applyAndWait(f));

    // The reset is still sent, as the second set.
    QTRY_COMPARE(setsTo(m_sim, unit, mark).size(), 2);
    QCOMPARE(f.dialogs.log(),
             (QStringList{QStringLiteral("beep default"), QStringLiteral("message information: ") +
                                                              UnitApply::tryingToResetText()}));
    // No read follows the reset in this mode.
    QVERIFY(reading::getsTo(m_sim, unit, mark).isEmpty());
}

void TestUnitApply::closingDuringTheWaitWindowEndsCleanly() {
    // The fixture lives on the heap so it can be destroyed in the middle of the wait window.
    auto f = std::make_unique<Fixture>();
    QVERIFY(f->showAndWait());
    const QString unit = QStringLiteral("10.77.4.4");
    const qsizetype mark = read(*f, unit, QStringLiteral("(AP)"));
    typeInto(*f, "EditLocation", QStringLiteral("Roof D"));
    UnitWrites& writes = unitWrites(*f);
    // Clicks Apply directly instead of calling applyAndWait, so the test can act while the wait
    // window is open.
    QTest::mouseClick(f->control<QAbstractButton>("ButtonApply"), Qt::LeftButton);
    // The reset went out: the 13-second wait window is open.
    QTRY_COMPARE_WITH_TIMEOUT(setsTo(m_sim, unit, mark).size(), 2, 10000);
    QVERIFY(!writes.gate().idle());

    f->form.close();
    QVERIFY(waitUntil([&] { return !f->form.isVisible(); }, 5000));
    // Closing the main window ends the wait, and the write gate is idle again.
    QVERIFY(writes.gate().idle());
    const qsizetype afterClose = logMark(m_sim);
    // Destroys the fixture only after taking a fresh log mark, so any later request to the unit
    // would show up.
    f.reset();
    // Longer than the rest of the wait window: no read follows.
    QTest::qWait(int(13000 * kTimeScale) + 500);
    // Not a single request reaches the unit after the close, so no read fires when the wait would
    // have ended.
    QCOMPARE(requestsTo(m_sim, unit, afterClose), 0);
}

QTEST_MAIN(TestUnitApply)
#include "tst_unitapply.moc"
