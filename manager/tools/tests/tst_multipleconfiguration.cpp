// Multiple configuration end to end: Apply in multiple configuration mode hands the changed
// parameters to Tf_multiple, which serves three simulated units (one answering, one silent,
// one refusing) one after the other and then resets them.
#include "manager/main/applying/tests/writefixture.h"

#include "manager/main/applying/unitapply.h"
#include "manager/main/commands/unitcommands.h"
#include "manager/platform/timesource.h"

using namespace writes;

namespace {

constexpr double kTimeScale = 0.1;
const QString kAnswering = QStringLiteral("10.77.4.1"); // Technician level
const QString kRefusing = QStringLiteral("10.77.4.3");  // Installer: no RTS threshold
const QString kSilent = QStringLiteral("10.77.4.5");
const QString kResetting = QStringLiteral("Resetting unit to activate recent changes");

} // namespace

class TestMultipleConfiguration : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void threeUnits();
    void lateAnswerDecidesOnlyItsOwnUnit();
    void cancelBeforeApplyKeepsTheMainApply();
    void cancelledResetLeavesTheNextApplyWhole();
    void closingTheMainWindowMeanwhileEndsCleanly();
    void everyWayOfClosingEndsAlike_data();
    void everyWayOfClosingEndsAlike();

private:
    void prepare(Fixture& f);

    SimProcess m_sim;
};

void TestMultipleConfiguration::initTestCase() {
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    QVERIFY(writes::startUnits(m_sim, kTimeScale));
    QCOMPARE(m_sim.control("fault 10.77.4.5 silent on").value(0), QByteArray("ok"));
}

void TestMultipleConfiguration::cleanupTestCase() {
    m_sim.stop();
}

void TestMultipleConfiguration::cleanup() {
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

// All three units listed and selected; a location, an address and an RTS threshold typed.
void TestMultipleConfiguration::prepare(Fixture& f) {
    QVERIFY(f.showAndWait());
    const QString ap = QStringLiteral("(AP)");
    enterMultiple(f, {{kAnswering, ap}, {kRefusing, ap}, {kSilent, ap}}, {0, 1, 2});
    typeInto(f, "EditLocation", QStringLiteral("Yard"));
    typeInto(f, "EditIp1", QStringLiteral("10.77.9.9"));
    typeInto(f, "ne_RTSThreshold", QStringLiteral("500"));
}

void TestMultipleConfiguration::threeUnits() {
    Fixture f;
    prepare(f);
    const qsizetype mark = logMark(m_sim);
    f.dialogs.clear();
    MultipleSeen seen;
    answerMultiple(f, seen);

    QVERIFY(applyAndWait(f, 60000));

    // No line and no binding for the address: it is never written to many units.
    QCOMPARE(seen.summary, (QStringList{QStringLiteral("System location = Yard"),
                                        QStringLiteral("RTS Threshold = 500")}));
    QStringList devices;
    for (const QString& line : seen.devices)
        devices << Tf_multiple::unitAddress(line);
    QCOMPARE(devices, (QStringList{kSilent, kRefusing, kAnswering}));
    QCOMPARE(seen.resultLog,
             (QStringList{kSilent + " - Device doesn't respond, Check device status and "
                                    "community string",
                          kRefusing + " - SNMP Error, Check unit type and access rights",
                          kAnswering + " - Success", "Resetting: " + kSilent,
                          "Resetting: " + kRefusing, "Resetting: " + kAnswering}));
    QCOMPARE(seen.closeCaption, QStringLiteral("Close"));
    QCOMPARE(f.dialogs.log().mid(1),
             (QStringList{"wait 400: " + kResetting, "wait 400: " + kResetting,
                          "wait 400: " + kResetting}));

    const QStringList written{QStringLiteral("1.3.6.1.2.1.1.6.0=s:Yard"), oid("6.2.1.3.0=i:500")};
    for (const QString& unit : {kSilent, kRefusing, kAnswering}) {
        QTRY_COMPARE(setsTo(m_sim, unit, mark).size(), 2);
        const QList<LoggedSet> sets = setsTo(m_sim, unit, mark);
        QCOMPARE(sets[0].requestId, 6);
        QCOMPARE(sets[0].bindings, written);
        QCOMPARE(sets[1].requestId, 5);
        QCOMPARE(sets[1].bindings, QStringList{oid("1.1.1.0=i:1")});
    }
    // The silent unit costs its ten seconds before the next one is served.
    const QDateTime silentSent = setsTo(m_sim, kSilent, mark)[0].time;
    const QDateTime nextSent = setsTo(m_sim, kRefusing, mark)[0].time;
    QVERIFY(silentSent.msecsTo(nextSent) >= 10000 * kTimeScale * 0.9);
    // After Close the main window's changes are gone.
    QVERIFY(!f.control<QWidget>("ButtonApply")->isEnabled());
    QVERIFY(f.form.changeTracker().markedControls().isEmpty());
}

void TestMultipleConfiguration::lateAnswerDecidesOnlyItsOwnUnit() {
    Fixture f;
    QVERIFY(f.showAndWait());
    const QString ap = QStringLiteral("(AP)");
    const QString slow = QStringLiteral("10.77.4.6");
    enterMultiple(f, {{kSilent, ap}, {slow, ap}}, {0, 1});
    typeInto(f, "EditLocation", QStringLiteral("Late"));
    // The slow unit answers after its ten seconds, while the silent one is waited for.
    QCOMPARE(m_sim.control("fault 10.77.4.6 slow 11000").value(0), QByteArray("ok"));
    const qsizetype mark = logMark(m_sim);
    MultipleSeen seen;
    answerMultiple(f, seen);

    const bool applied = applyAndWait(f, 60000);
    m_sim.control("fault 10.77.4.6 clear");
    QVERIFY(applied);

    const QString noAnswer =
        QStringLiteral(" - Device doesn't respond, Check device status and community string");
    QCOMPARE(seen.resultLog.mid(0, 2), (QStringList{slow + noAnswer, kSilent + noAnswer}));
    QCOMPARE(setsTo(m_sim, slow, mark).value(0).result, QStringLiteral("ok"));
}

void TestMultipleConfiguration::cancelBeforeApplyKeepsTheMainApply() {
    Fixture f;
    prepare(f);
    const qsizetype mark = logMark(m_sim);
    MultipleSeen seen;
    answerMultiple(f, seen, false);

    QVERIFY(applyAndWait(f));

    QVERIFY(seen.shown);
    QCOMPARE(seen.closeCaption, QStringLiteral("Cancel"));
    QVERIFY(f.control<QWidget>("ButtonApply")->isEnabled());
    QVERIFY(!f.form.changeTracker().markedControls().isEmpty());
    QTest::qWait(100);
    for (const QString& unit : {kSilent, kRefusing, kAnswering})
        QVERIFY(setsTo(m_sim, unit, mark).isEmpty());
}

// Reset in multiple configuration, then Cancel in its window: the reset-only choice belonged to
// that Reset alone, so the next Apply writes the changes (and nothing was reset meanwhile).
void TestMultipleConfiguration::cancelledResetLeavesTheNextApplyWhole() {
    Fixture f;
    prepare(f);
    const qsizetype mark = logMark(m_sim);
    f.dialogs.clear();
    f.dialogs.queueAnswer(vtx::Answer::Ok); // "Press OK to reset the unit"
    MultipleSeen reset;
    answerMultiple(f, reset, false);
    UnitWrites& writes = unitWrites(f);
    writes.commands().ButtonResetClick();
    QVERIFY(waitUntil([&] { return writes.gate().idle(); }, 20000));
    QVERIFY(reset.shown);
    QVERIFY(reset.resetOnly);
    QCOMPARE(reset.summary, QStringList{QStringLiteral("Reset units")});

    MultipleSeen seen;
    answerMultiple(f, seen);
    QVERIFY(applyAndWait(f, 60000));

    // The changes went out, then the reset.
    QTRY_COMPARE(setsTo(m_sim, kAnswering, mark).size(), 2);
    const QList<LoggedSet> sets = setsTo(m_sim, kAnswering, mark);
    QCOMPARE(sets[0].requestId, 6);
    QCOMPARE(sets[0].bindings,
             (QStringList{QStringLiteral("1.3.6.1.2.1.1.6.0=s:Yard"), oid("6.2.1.3.0=i:500")}));
    QCOMPARE(sets[1].requestId, 5);
    QCOMPARE(seen.resultLog.value(2), kAnswering + QStringLiteral(" - Success"));
    QCOMPARE(seen.summary, (QStringList{QStringLiteral("System location = Yard"),
                                        QStringLiteral("RTS Threshold = 500")}));
    QVERIFY(!seen.resetOnly);
}

void TestMultipleConfiguration::closingTheMainWindowMeanwhileEndsCleanly() {
    auto f = std::make_unique<Fixture>();
    prepare(*f);
    const qsizetype mark = logMark(m_sim);
    bool closedWithTheWindow = false;
    f->dialogs.queueModal([&](QDialog& dialog) {
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("B_Apply")),
                          Qt::LeftButton);
        // The first unit (silent) is being waited for.
        (void)waitUntil([&] { return !setsTo(m_sim, kSilent, mark).isEmpty(); }, 5000);
        f->form.close();
        closedWithTheWindow = waitUntil([&] { return !dialog.isVisible(); }, 5000);
        return dialog.result();
    });
    QTest::mouseClick(f->control<QAbstractButton>("ButtonApply"), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !f->form.isVisible(); }, 10000));
    QVERIFY(closedWithTheWindow);
    QVERIFY(unitWrites(*f).gate().idle());
    const qsizetype afterClose = logMark(m_sim);
    f.reset();
    // Longer than the silent unit's ten seconds: nobody else is served.
    QTest::qWait(int(10000 * kTimeScale) + 500);
    for (const QString& unit : {kSilent, kRefusing, kAnswering})
        QCOMPARE(requestsTo(m_sim, unit, afterClose), 0);
}

namespace {
enum class Close { CancelButton, EscKey, TitleBar };
} // namespace
Q_DECLARE_METATYPE(Close)

void TestMultipleConfiguration::everyWayOfClosingEndsAlike_data() {
    QTest::addColumn<Close>("how");
    QTest::addColumn<bool>("duringRun");
    QTest::newRow("Esc before Apply") << Close::EscKey << false;
    QTest::newRow("title bar before Apply") << Close::TitleBar << false;
    QTest::newRow("Cancel while the first unit is waited for") << Close::CancelButton << true;
    QTest::newRow("Esc while the first unit is waited for") << Close::EscKey << true;
    QTest::newRow("title bar while the first unit is waited for") << Close::TitleBar << true;
}

// However the window goes, the main Apply stays usable for the changes that were not served
// and the log names every unit the run left.
void TestMultipleConfiguration::everyWayOfClosingEndsAlike() {
    QFETCH(Close, how);
    QFETCH(bool, duringRun);
    Fixture f;
    prepare(f);
    const qsizetype mark = logMark(m_sim);
    QStringList log;
    bool closed = false;
    f.dialogs.queueModal([&](QDialog& dialog) {
        auto& window = static_cast<Tf_multiple&>(dialog);
        dialog.show();
        if (duringRun) {
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("B_Apply")),
                              Qt::LeftButton);
            (void)waitUntil([&] { return !setsTo(m_sim, kSilent, mark).isEmpty(); }, 5000);
        }
        switch (how) {
        case Close::CancelButton:
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("b_cancel")),
                              Qt::LeftButton);
            break;
        case Close::EscKey:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case Close::TitleBar:
            dialog.close(); // what the window manager's close asks for
            break;
        }
        closed = waitUntil([&] { return !dialog.isVisible(); }, 5000);
        log = window.resultLog();
        return dialog.result();
    });
    QVERIFY(applyAndWait(f));

    QVERIFY(closed);
    QVERIFY(f.control<QWidget>("ButtonApply")->isEnabled());
    QVERIFY(!f.form.changeTracker().markedControls().isEmpty());
    if (duringRun) {
        QCOMPARE(log.value(log.size() - 1),
                 Tf_multiple::notServedLine().arg(
                     QStringList{kSilent, kRefusing, kAnswering}.join(QStringLiteral(", "))));
    } else {
        QCOMPARE(log, QStringList());
    }
    // Longer than the silent unit's ten seconds: nobody else is served.
    QTest::qWait(int(10000 * kTimeScale) + 500);
    for (const QString& unit : {kRefusing, kAnswering})
        QCOMPARE(setsTo(m_sim, unit, mark).size(), 0);
    QCOMPARE(setsTo(m_sim, kSilent, mark).size(), duringRun ? 1 : 0);
}

QTEST_MAIN(TestMultipleConfiguration)
#include "tst_multipleconfiguration.moc"
