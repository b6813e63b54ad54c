// Sites on the main window against the unit simulator (inside the private test network): a
// site's units are listed as members without a request, and browsing them with the arrows
// reads only the unit the space key asks for, told by the units' request log.
#include "manager/main/reading/tests/readingfixture.h"

#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/platform/timesource.h"

#include <QAction>
#include <QTemporaryDir>

using namespace reading;

namespace {

// Both the application's time source and the simulator's network get this scale, so their timings
// agree.
constexpr double kTimeScale = 0.1;

// The site's units in the order the site file lists them; unitsRead reports in this order.
const QStringList kSiteUnits = {"10.77.3.6", "10.77.3.5", "10.77.3.9", "10.77.3.1"};

} // namespace

class TestSitesE2E : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_sim.stop(); }
    void cleanup();

    void threeDownsAndASpaceReadOnlyTheLastRowsUnit();
    void closingAfterDiscoveryKeepsTheMemberThatAnswered();
    void reportRightAfterAReadSaysWhatWasNotPolled_data();
    void reportRightAfterAReadSaysWhatWasNotPolled();

private:
    QStringList unitsRead(qsizetype mark) const;
    QString writeSite(const char* name, const QByteArray& content);

    SimProcess m_sim;
    QTemporaryDir m_dir;
};

// Skipped unless VTX_NETNS is "1", since the units are reached over the private test network.
void TestSitesE2E::initTestCase() {
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    QVERIFY(m_dir.isValid());
    vtx::setTimeScale(kTimeScale);
    QVERIFY(m_sim.startNetwork(QStringLiteral(VTX_READING_NETWORK), kTimeScale));
}

// Every test must leave all top-level windows hidden; a visible one is named in the failure.
void TestSitesE2E::cleanup() {
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

// A unit counts as read when getsTo finds a request to it in the simulator's log after mark.
QStringList TestSitesE2E::unitsRead(qsizetype mark) const {
    QStringList units;
    for (const QString& unit : kSiteUnits) {
        if (!getsTo(m_sim, unit, mark).isEmpty())
            units << unit;
    }
    return units;
}

// Returns the file's path, or an empty string when the file cannot be opened or fully written.
QString TestSitesE2E::writeSite(const char* name, const QByteArray& content) {
    const QString site = m_dir.filePath(QLatin1String(name));
    QFile file(site);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return site;
}

void TestSitesE2E::threeDownsAndASpaceReadOnlyTheLastRowsUnit() {
    Fixture f;
    f.setCommunity(QStringLiteral("writers"));
    QVERIFY(f.showAndWait());
    // The mark is taken after the window is up, so requests made before it are not counted.
    const qsizetype mark = logMark(m_sim);

    f.dialogs.queueFile(writeSite(
        "roof.ste", "10.77.3.6 (ST-1)\r\n10.77.3.5 (AP)\r\n10.77.3.9 (WB)\r\n10.77.3.1 (AP)\r\n"));
    f.control<QAbstractButton>("b_OpenSite")->click();

    // Listed in the order of the sort column, the address.
    QTRY_VERIFY(!f.form.units().model().sortPending());
    UnitGrid* grid = f.grid();
    const QStringList sorted{"10.77.3.1", "10.77.3.5", "10.77.3.6", "10.77.3.9"};
    // The grid's data rows are addressed as 1 to 4 here; each is a member and shows the mark.
    for (int row = 1; row <= 4; ++row) {
        QCOMPARE(f.gridIndex(row, 0).data().toString(), sorted[row - 1]);
        QCOMPARE(f.gridIndex(row, 3).data().toString(), QStringLiteral("+"));
    }
    // Opening the site sent no request to any member.
    QVERIFY(unitsRead(mark).isEmpty());

    grid->setCurrentIndex(f.gridIndex(1));
    grid->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    // Three downs from the first row reach the fourth, still without a read.
    QCOMPARE(f.gridRow(), 4);
    QVERIFY(unitsRead(mark).isEmpty());
    // readAfter is given the key press; the space reads only the current row's unit, and its
    // location field is filled from that read.
    QVERIFY(f.readAfter([&] { QTest::keyClick(grid, Qt::Key_Space); }));
    QCOMPARE(unitsRead(mark), QStringList{QStringLiteral("10.77.3.9")});
    QCOMPARE(f.control<QLineEdit>("EditLocation")->text(), QStringLiteral("Shed 9"));
}

// Each unit type has its own expected report file, named in the row.
void TestSitesE2E::reportRightAfterAReadSaysWhatWasNotPolled_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("golden");
    QTest::newRow("access point") << "10.77.3.5"
                                  << "(AP)"
                                  << "ap-right-after-read.Vtx";
    QTest::newRow("station") << "10.77.3.6"
                             << "(ST-1)"
                             << "station-right-after-read.Vtx";
}

// Exported the moment the read ends, on a page that polls nothing: the unit's stations and
// counters were never polled, and the report says so instead of showing empty lists and zeros.
void TestSitesE2E::reportRightAfterAReadSaysWhatWasNotPolled() {
    QFETCH(QString, unit);
    QFETCH(QString, type);
    QFETCH(QString, golden);
    Fixture f;
    f.setCommunity(QStringLiteral("writers"));
    QVERIFY(f.showQuietAndWait());
    f.listUnits({{unit, type}});
    QVERIFY(f.clickRow(1));
    const QString path = m_dir.filePath(golden);
    f.dialogs.queueFile(path);
    // The export writes to the queued path; the result is compared as UTF-8 text with the expected
    // file.
    f.control<QAction>("Exportunitparameters1")->trigger();

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QFile expected(QStringLiteral(VTX_REPORT_FIXTURES "/") + golden);
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), QString::fromUtf8(expected.readAll()));
}

// The silent unit never answers discovery; the other one does, and stays once the site closes.
void TestSitesE2E::closingAfterDiscoveryKeepsTheMemberThatAnswered() {
    Fixture f;
    QVERIFY(f.showAndWait());
    const QString answering = QStringLiteral("10.77.3.5");
    const QString silent = QStringLiteral("10.77.3.20");
    f.dialogs.queueFile(writeSite("two.ste", "10.77.3.5 (AP)\r\n10.77.3.20 (ST-1)\r\n"));
    f.control<QAbstractButton>("b_OpenSite")->click();
    UnitListModel& list = f.form.units().model();
    // Both members are listed as soon as the site opens.
    QCOMPARE(list.count(), 2);

    f.control<QAbstractButton>("b_GetIPs")->click();
    // Discovery must finish, then the answering unit must become monitored, each within
    // kDeadlineMs.
    QTRY_VERIFY_WITH_TIMEOUT(!f.form.units().discovery().isRunning(), kDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(list.monitorState(answering), std::optional(MonitorState::Monitored),
                              kDeadlineMs);
    // Pruning at the start of discovery kept both members.
    QCOMPARE(list.monitorState(silent), std::optional(MonitorState::NotResponding));
    // The answering member keeps its site mark while the site is open.
    QVERIFY(list.siteMark(answering));

    // Closing keeps the member that answered, without its mark, and drops the silent one from the
    // list and the grid.
    f.control<QAbstractButton>("b_CloseSite")->click();
    QVERIFY(list.isListed(answering));
    QVERIFY(!list.siteMark(answering));
    QVERIFY(!list.isListed(silent));
    UnitGrid* grid = f.grid();
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        QVERIFY(grid->cellText(row, 0) != silent);
        QCOMPARE(grid->cellText(row, 3), QString());
    }
    // The site label reads None again.
    check(f, "l_SiteFile text=None");
}

QTEST_MAIN(TestSitesE2E)
#include "tst_sites_e2e.moc"
