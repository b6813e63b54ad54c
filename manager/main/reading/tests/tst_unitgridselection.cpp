// The unit grid's selection actions and the community controls, on the main window against the
// unit simulator (inside the private test network): which unit each action reads, and with
// which community, told by the units' request log.
#include "readingfixture.h"

#include "manager/main/reading/unitgridselection.h"
#include "manager/main/reading/unitreader.h"
#include "manager/platform/timesource.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace reading;

namespace {

// One factor for vtx::setTimeScale and for the simulator's start, so the application and the
// simulated units run on the same scale.
constexpr double kTimeScale = 0.1;

// After init the grid lists kCart in row 1, kRoof in row 2 and kShed in row 3; rows count from 1.
const QString kCart = QStringLiteral("10.77.3.6");
const QString kRoof = QStringLiteral("10.77.3.5");
const QString kShed = QStringLiteral("10.77.3.9");

} // namespace

class TestUnitGridSelection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_sim.stop(); }
    void init();
    void cleanup();

    void clickReadsTheUnitOfTheRow();
    void arrowsBrowseWithoutReadingAndSpaceReads();
    void clicksAreBlockedWhileColClickTimerRuns();
    void nothingIsReadDuringStartUpOrInMultipleConfiguration();
    void communityActionsReadWithTheTypedCommunity_data();
    void communityActionsReadWithTheTypedCommunity();
    void leavingTheCommunityEditTakesItsText();

private:
    // Addresses that received a GetRequest since `mark`, in order, each once.
    QStringList unitsRead(qsizetype mark) const;

    // Started once in initTestCase and stopped in cleanupTestCase, so its request log spans all
    // tests and each test reads only the part after its own mark.
    SimProcess m_sim;
    // A fresh fixture for each test: built in init, destroyed in cleanup.
    std::unique_ptr<Fixture> m_f;
    // Taken at the end of init, after the units are listed and the community set, so
    // unitsRead(m_mark) sees only requests caused by the test body.
    qsizetype m_mark = 0;
};

void TestUnitGridSelection::initTestCase() {
    // Without VTX_NETNS set to exactly "1" every test of the class is skipped, and the simulator
    // is never started.
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    vtx::setTimeScale(kTimeScale);
    QVERIFY(m_sim.startNetwork(QStringLiteral(VTX_READING_NETWORK), kTimeScale));
}

void TestUnitGridSelection::init() {
    m_f = std::make_unique<Fixture>();
    // Blanks around the cells do not count.
    m_f->listUnits({{kCart, QStringLiteral("(ST-1)")},
                    {QStringLiteral("  ") + kRoof + QStringLiteral(" "), QStringLiteral(" (AP) ")},
                    {kShed, QStringLiteral("(WB)")}});
    m_f->setCommunity(QStringLiteral("writers"));
    m_mark = logMark(m_sim);
}

void TestUnitGridSelection::cleanup() {
    // The fixture goes first, so its windows are gone before the check that no top-level window is
    // still visible.
    m_f.reset();
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

QStringList TestUnitGridSelection::unitsRead(qsizetype mark) const {
    QStringList units;
    // The order is this fixed list, Cart, Roof, Shed, not the order the requests arrived in; a
    // unit with several requests is still listed once.
    for (const QString& unit : {kCart, kRoof, kShed}) {
        if (!getsTo(m_sim, unit, mark).isEmpty())
            units << unit;
    }
    return units;
}

void TestUnitGridSelection::clickReadsTheUnitOfTheRow() {
    Fixture& f = *m_f;
    QVERIFY(f.showAndWait());
    // Row 2 is kRoof; only that unit is read, and its "(AP)" type makes the unit an access point.
    QVERIFY(f.clickRow(2));
    QCOMPARE(unitsRead(m_mark), QStringList{kRoof});
    QCOMPARE(f.form.state().unit.address(), kRoof);
    // The type label of the row makes it an access point.
    QVERIFY(f.form.state().unit.isAccessPoint());
    check(f, "TabSheet11 tab-shown");
    // After the read, focus is back on the grid.
    QCOMPARE(f.form.focusWidget(), f.grid());
}

void TestUnitGridSelection::arrowsBrowseWithoutReadingAndSpaceReads() {
    Fixture& f = *m_f;
    QVERIFY(f.showAndWait());
    QVERIFY(f.clickRow(1));
    QCOMPARE(unitsRead(m_mark), QStringList{kCart});

    const qsizetype mark = logMark(m_sim);
    // Down arrows move the current row and start ColClickTimer, but no request goes out.
    QTest::keyClick(f.grid(), Qt::Key_Down);
    QTest::keyClick(f.grid(), Qt::Key_Down);
    QCOMPARE(f.gridRow(), 3);
    // From row 3 a further Down has nowhere to go.
    QTest::keyClick(f.grid(), Qt::Key_Down); // stays on the last row
    QCOMPARE(f.gridRow(), 3);
    QVERIFY(f.form.ColClickTimer().isActive());
    QVERIFY(unitsRead(mark).isEmpty());

    // Space reads the current row, kShed, and stops ColClickTimer.
    QVERIFY(f.readAfter([&] { QTest::keyClick(f.grid(), Qt::Key_Space); }));
    QCOMPARE(unitsRead(mark), QStringList{kShed});
    QVERIFY(!f.form.ColClickTimer().isActive());

    // Four Up presses from row 3: two reach row 1 and the other two stay there; nothing new is
    // read, so the list is still only kShed.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(f.grid(), Qt::Key_Up);
    QCOMPARE(f.gridRow(), 1); // the title row is not reached
    QCOMPARE(unitsRead(mark), QStringList{kShed});
}

void TestUnitGridSelection::clicksAreBlockedWhileColClickTimerRuns() {
    Fixture& f = *m_f;
    QVERIFY(f.showAndWait());
    QTimer& timer = f.form.ColClickTimer();
    // The interval is stretched so the timer is still running when the click below lands.
    timer.setInterval(vtx::scaledInterval(20000)); // long enough for the click below
    f.grid()->setFocus();
    // This Down key starts ColClickTimer; while it runs, the click on row 2 must read nothing.
    QTest::keyClick(f.grid(), Qt::Key_Down);
    f.click(2);
    // The wait gives a read, if one had started, time to reach the simulator's log.
    QTest::qWait(100);
    QVERIFY(unitsRead(m_mark).isEmpty());

    // Once the timer has fired it stops itself and clicks select again.
    timer.setInterval(1);
    timer.start();
    QTRY_VERIFY(!timer.isActive());
    QVERIFY(f.clickRow(2));
    QCOMPARE(unitsRead(m_mark), QStringList{kRoof});
}

void TestUnitGridSelection::nothingIsReadDuringStartUpOrInMultipleConfiguration() {
    Fixture& f = *m_f;
    // Before the first show has run its course.
    f.grid()->setCurrentIndex(f.gridIndex(1));
    f.form.unitGridSelection().AliGridClick();
    QVERIFY(unitsRead(m_mark).isEmpty());

    QVERIFY(f.showAndWait());
    // In MultipleConfiguration mode three routes are tried: Space on the grid, AliGridClick and
    // selectUnit; none may reach a unit, and the selected unit must not become kRoof.
    f.form.state().window.setMode(WindowState::Mode::MultipleConfiguration);
    f.grid()->setFocus();
    QTest::keyClick(f.grid(), Qt::Key_Space);
    f.form.unitGridSelection().AliGridClick();
    f.form.reader().selectUnit(kRoof, QStringLiteral("(AP)"));
    QTest::qWait(100);
    QVERIFY(unitsRead(m_mark).isEmpty());
    QVERIFY(f.form.state().unit.address() != kRoof);
}

void TestUnitGridSelection::communityActionsReadWithTheTypedCommunity_data() {
    QTest::addColumn<QString>("action");
    // Each row names the objectName of the control that triggers the read; for the line edit
    // itself the test presses Return instead of clicking.
    QTest::newRow("Refresh") << "b_refresh";
    QTest::newRow("community change") << "b_CommunityChange";
    QTest::newRow("Enter in the community edit") << "EditCommunity";
}

void TestUnitGridSelection::communityActionsReadWithTheTypedCommunity() {
    QFETCH(QString, action);
    Fixture& f = *m_f;
    QVERIFY(f.showAndWait());
    f.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    QVERIFY(f.clickRow(2));
    // Row 2's read has filled EditLocation, so the community actions below act on a loaded unit.
    QCOMPARE(f.control<QLineEdit>("EditLocation")->text(), QStringLiteral("Roof E"));

    const qsizetype mark = logMark(m_sim);
    auto* edit = f.control<QLineEdit>("EditCommunity");
    edit->setFocus();
    QVERIFY(f.control<QPushButton>("b_refresh")->isDefault());
    // selectAll and then typing replaces the old text with "viewer".
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("viewer"));
    QVERIFY(f.readAfter([&] {
        if (action == u"EditCommunity")
            QTest::keyClick(edit, Qt::Key_Return);
        else
            f.control<QAbstractButton>(action.toLatin1().constData())->click();
    }));

    const QList<LoggedGet> gets = getsTo(m_sim, kRoof, mark);
    QVERIFY(!gets.isEmpty());
    // Every request since the mark must carry the typed community, not just the first one.
    QVERIFY(std::all_of(gets.begin(), gets.end(),
                        [](const LoggedGet& g) { return g.community == u"viewer"; }));
    QCOMPARE(f.form.state().unit.community(), QStringLiteral("viewer"));
    // Read with its read community, the unit keeps its ESS ID to itself.
    check(f, "EditESSID text=*******");
}

void TestUnitGridSelection::leavingTheCommunityEditTakesItsText() {
    Fixture& f = *m_f;
    QVERIFY(f.showAndWait());
    f.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    auto* edit = f.control<QLineEdit>("EditCommunity");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("other"));
    // Typing alone does not change the unit's community in the state.
    QCOMPARE(f.form.state().unit.community(), QStringLiteral("viewer"));
    f.grid()->setFocus();
    // Moving focus away from the edit takes its text, and does so without reading any unit.
    QCOMPARE(f.form.state().unit.community(), QStringLiteral("other"));
    QVERIFY(unitsRead(m_mark).isEmpty());
}

QTEST_MAIN(TestUnitGridSelection)
#include "tst_unitgridselection.moc"
