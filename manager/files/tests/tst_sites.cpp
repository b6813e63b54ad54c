// Sites: opening, creating, deleting, adding and removing units, closing; the site file on disk
// and the marks in the unit list and the grid.
#include "filesfixture.h"

#include "manager/files/sites.h"
#include "tests/fixtures/scratchdisks.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <cstring>

using namespace files;

namespace {

// Addresses used throughout: most site files here list the first with the label (AP) and the
// second with (ST-1).
const QString kAp = QStringLiteral("10.0.0.5");
const QString kStation = QStringLiteral("10.0.0.7");

} // namespace

// init builds a fresh temporary folder, fixture and Sites for every test, and cleanup drops them,
// so no test sees another's files, dialogs or list.
class TestSites : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void twoLineSiteOpenedOnAnEmptyList();
    void siteFilesOpenWithoutHarm_data();
    void siteFilesOpenWithoutHarm();
    void binaryFileOpensWithoutHarm();
    void siteNameInTheLabel_data();
    void siteNameInTheLabel();
    void openingAMissingOrHugeFileFails_data();
    void openingAMissingOrHugeFileFails();
    void createEmptiesTheFileAndOpensIt();
    void createFailsInAMissingFolder();
    void addingTwiceWritesOnce();
    void addAllWritesTheGridOrder();
    void removingAUnitNotInTheSiteDoesNotRewriteTheFile();
    void removeAllClearsEveryMarkAndLine();
    void closingKeepsTheAnsweredMemberAndRemovesTheOther();
    void deletingTheOpenSitesFileThenAddingWritesItAgain();
    void deleteReportsAFileItCannotDelete();
    void failedSaveKeepsTheListInMemory();
    void saveOnAFullOrReadOnlyDiskIsSaidAndLosesNothing_data();
    void saveOnAFullOrReadOnlyDiskIsSaidAndLosesNothing();
    void closedSiteFileIsNotOverwrittenByEnabledButtons();
    void menuItemsActOnlyWhileTheirButtonIsEnabled();
    void pruningKeepsTheOpenSitesUnits();

private:
    QString path(const char* name) const { return m_dir->filePath(QLatin1String(name)); }
    // Opens `content` as the site file `name` through b_OpenSite.
    void openSite(const char* name, const QByteArray& content);
    // Add and Delete act on the grid's current row, so tests pick a unit by its address in column
    // 0; an address not in the grid fails the test.
    void selectGridRow(const QString& address);
    // With a site open, Open, New and Delete are disabled and the four unit buttons and Close are
    // enabled; with none open it is the reverse.
    void checkButtons(bool open);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Fixture> m_f;
    std::unique_ptr<Sites> m_sites;
};

void TestSites::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_f = std::make_unique<Fixture>();
    // Sites is given the fixture's view, dialogs, list and services, so the fixture must exist
    // first.
    m_sites = std::make_unique<Sites>(m_f->view, m_f->dialogs, m_f->list, m_f->services);
}

void TestSites::cleanup() {
    // Released in reverse order of creation: Sites before the fixture whose parts it was given,
    // and the folder last.
    m_sites.reset();
    m_f.reset();
    m_dir.reset();
}

void TestSites::openSite(const char* name, const QByteArray& content) {
    // The file's path is queued as the answer to the next file dialog, which the Open click then
    // shows.
    QVERIFY(writeAll(path(name), content));
    m_f->dialogs.queueFile(path(name));
    m_f->ui.b_OpenSite->click();
    QVERIFY(m_sites->site().isOpen());
}

void TestSites::selectGridRow(const QString& address) {
    UnitGrid& g = m_f->grid();
    for (int row = 0; row < g.model()->rowCount(); ++row) {
        if (g.cellText(row, 0) == address) {
            g.setCurrentIndex(g.model()->index(row, 0));
            return;
        }
    }
    QFAIL(qPrintable(address + QStringLiteral(" is not in the grid")));
}

void TestSites::checkButtons(bool open) {
    const Ui::TMainSnmpManagerForm& ui = m_f->ui;
    for (QToolButton* b : {ui.b_OpenSite, ui.b_NewSite, ui.b_DelSite})
        QVERIFY2(b->isEnabled() == !open, qPrintable(b->objectName()));
    for (QToolButton* b : {ui.b_AddUnit, ui.b_addAll, ui.b_DelUnit, ui.b_DelAll, ui.b_CloseSite})
        QVERIFY2(b->isEnabled() == open, qPrintable(b->objectName()));
}

// Opening a two-line file on an empty list lists both units as members without contacting them,
// and shows the file dialog once.
void TestSites::twoLineSiteOpenedOnAnEmptyList() {
    checkButtons(false);
    openSite("two.ste", "10.0.0.5 (AP)\r\n10.0.0.7 (ST-1)\r\n");

    Fixture& f = *m_f;
    QCOMPARE(f.list.count(), 2);
    for (const QString& unit : {kAp, kStation}) {
        // Members read from the file start as not responding and carry the "+" site mark.
        QCOMPARE(f.list.monitorState(unit), std::optional(MonitorState::NotResponding));
        QCOMPARE(f.mark(unit), QStringLiteral("+"));
    }
    // Grid column 3 holds the mark, column 0 the address and column 1 the type label, in file
    // order.
    QCOMPARE(Fixture::column(f.grid(), 3), (QStringList{"+", "+"}));
    QCOMPARE(Fixture::column(f.grid(), 0), (QStringList{kAp, kStation}));
    QCOMPARE(Fixture::column(f.grid(), 1), (QStringList{"(AP)", "(ST-1)"}));
    QCOMPARE(f.list.unit(0).location, QString());
    // The services are told each member's address, in file order.
    QCOMPARE(f.services.told, (QStringList{kAp, kStation}));
    // The label shows the file's base name without ".ste".
    QCOMPARE(f.ui.l_SiteFile->text(), QStringLiteral("two"));
    QCOMPARE(f.dialogs.fileDialogs().size(), 1);
    const vtx::FileDialogRequest& request = f.dialogs.fileDialogs()[0].request;
    QCOMPARE(request.title, QStringLiteral("Select site"));
    QCOMPARE(request.filter, QStringLiteral("Korvane site file|*.ste"));
    QCOMPARE(request.defaultSuffix, QStringLiteral("ste"));
    // The dialog starts in the process's current folder.
    QCOMPARE(request.directory, QDir::currentPath());
    checkButtons(true);
    QVERIFY(f.dialogs.messages().isEmpty());
}

// Each row opens a site file, checks which units it lists, then adds one unit and compares the
// bytes written back.
void TestSites::siteFilesOpenWithoutHarm_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("units");
    // What the file holds after the open site got one more unit (10.9.9.9 (WB)).
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("CR LF") << QByteArray("10.0.0.5 (AP)\r\n10.0.0.7 (ST-1)\r\n")
                           << QStringList{kAp, kStation}
                           << QByteArray("10.0.0.5 (AP)\r\n10.0.0.7 (ST-1)\r\n10.9.9.9 (WB)\r\n");
    // Every line is written back ending in CR LF, including the last one, which had no end in the
    // file.
    QTest::newRow("LF, no end") << QByteArray("10.0.0.5 (AP)\n10.0.0.7 (ST-1)")
                                << QStringList{kAp, kStation}
                                << QByteArray("10.0.0.5 (AP)\r\n10.0.0.7 (ST-1)\r\n"
                                              "10.9.9.9 (WB)\r\n");
    // A lone CR ends a line just as CR LF and LF do.
    QTest::newRow("CR") << QByteArray("10.0.0.5 (AP)\r10.0.0.7 (ST-1)\r")
                        << QStringList{kAp, kStation}
                        << QByteArray("10.0.0.5 (AP)\r\n10.0.0.7 (ST-1)\r\n10.9.9.9 (WB)\r\n");
    // Blank and padded lines are kept in place; "\n\r" is read as two line ends, so two empty
    // lines come back, each ending in CR LF.
    QTest::newRow("blank and padded lines")
        << QByteArray("\r\n   \r\n  10.0.0.5 (AP) extra\r\n\n\r10.0.0.7 (ST-4)")
        << QStringList{kAp, kStation}
        << QByteArray("\r\n   \r\n  10.0.0.5 (AP) extra\r\n\r\n\r\n10.0.0.7 (ST-4)\r\n"
                      "10.9.9.9 (WB)\r\n");
    // Only the station line is a unit: the others are a word line, a '#' line, a part above 255,
    // three parts, no blank before the label, or a lower-case label; all are still written back
    // unchanged.
    QTest::newRow("garbage lines")
        << QByteArray("Building A\r\n# WB units\r\n300.1.1.1 (AP)\r\n10.0.0 (AP)\r\n"
                      "10.0.0.5(AP)\r\n10.0.0.7 (ST-1)\r\n10.0.0.8 (xx)\r\n")
        << QStringList{kStation}
        << QByteArray("Building A\r\n# WB units\r\n300.1.1.1 (AP)\r\n10.0.0 (AP)\r\n"
                      "10.0.0.5(AP)\r\n10.0.0.7 (ST-1)\r\n10.0.0.8 (xx)\r\n10.9.9.9 (WB)\r\n");
}

void TestSites::siteFilesOpenWithoutHarm() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, units);
    QFETCH(QByteArray, written);
    openSite("odd.ste", content);
    Fixture& f = *m_f;
    QCOMPARE(f.listColumn(0), units);

    // The extra unit is put in the grid, made current and added, which appends its line after
    // everything read.
    f.listUnits({{QStringLiteral("10.9.9.9"), QStringLiteral("(WB)")}});
    selectGridRow(QStringLiteral("10.9.9.9"));
    f.ui.b_AddUnit->click();
    QCOMPARE(readAll(path("odd.ste")), written);
}

void TestSites::binaryFileOpensWithoutHarm() {
    QByteArray content;
    // Every byte value from 0 to 255, four times over: 1024 bytes in which no line is a unit.
    for (int round = 0; round < 4; ++round) {
        for (int byte = 0; byte < 256; ++byte)
            content += char(byte);
    }
    openSite("bin.ste", content);
    Fixture& f = *m_f;
    QCOMPARE(f.list.count(), 0);
    // Such a file opens with no message, just as an empty site would.
    QVERIFY(f.dialogs.messages().isEmpty());

    f.listUnits({{QStringLiteral("10.9.9.9"), QStringLiteral("(WB)")}});
    selectGridRow(QStringLiteral("10.9.9.9"));
    f.ui.b_AddUnit->click();
    // Written back byte for byte but for the line ends, and the new line at the end.
    QByteArray written = readAll(path("bin.ste"));
    QVERIFY(written.endsWith("\r\n10.9.9.9 (WB)\r\n"));
    // The chop leaves the CR LF that ended the data's last line; the comparison drops all line-end
    // bytes anyway, since CR and LF inside the data come back rewritten as CR LF.
    written.chop(int(qstrlen("10.9.9.9 (WB)\r\n")));
    const auto withoutLineEnds = [](QByteArray bytes) {
        return bytes.replace('\r', QByteArray()).replace('\n', QByteArray());
    };
    QCOMPARE(withoutLineEnds(written), withoutLineEnds(content));
}

// A name of up to 14 characters is shown whole; a longer one is cut to 13 plus an ellipsis, so the
// 16-character name keeps its first 13. Only ".ste" is dropped.
void TestSites::siteNameInTheLabel_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short") << "north.ste"
                           << "north";
    QTest::newRow("14 characters") << "abcdefghijklmn.ste"
                                   << "abcdefghijklmn";
    QTest::newRow("longer") << "abcdefghijklmnop.ste" << QStringLiteral("abcdefghijklm\u2026");
    QTest::newRow("other extension") << "north.txt"
                                     << "north.txt";
}

void TestSites::siteNameInTheLabel() {
    QFETCH(QString, file);
    QFETCH(QString, shown);
    // The file is empty; the label shows the short name and its tooltip the full path.
    openSite(file.toLatin1().constData(), "");
    QCOMPARE(m_f->ui.l_SiteFile->text(), shown);
    QCOMPARE(m_f->ui.l_SiteFile->toolTip(), path(file.toLatin1().constData()));
}

void TestSites::openingAMissingOrHugeFileFails_data() {
    QTest::addColumn<qint64>("size"); // -1: no file
    QTest::newRow("missing") << qint64(-1);
    // A file this large is refused like a missing one.
    QTest::newRow("larger than a site file can be") << qint64(5 * 1024 * 1024);
}

void TestSites::openingAMissingOrHugeFileFails() {
    QFETCH(qint64, size);
    if (size >= 0)
        QVERIFY(writeAll(path("big.ste"), QByteArray(size, 'A')));
    m_f->dialogs.queueFile(path("big.ste"));
    m_f->ui.b_OpenSite->click();
    // The log records the open dialog and then the error, and nothing is opened or listed.
    QCOMPARE(m_f->dialogs.log(),
             (QStringList{"file open: Select site", "message error: Unable to open site"}));
    QVERIFY(!m_sites->site().isOpen());
    QCOMPARE(m_f->list.count(), 0);
    QCOMPARE(m_f->ui.l_SiteFile->text(), QStringLiteral("None"));
    checkButtons(false);
}

void TestSites::createEmptiesTheFileAndOpensIt() {
    Fixture& f = *m_f;
    // The chosen file already holds a unit line, and the station is already listed.
    QVERIFY(writeAll(path("old.ste"), "10.0.0.5 (AP)\r\n"));
    f.listUnits({{kStation, QStringLiteral("(ST-1)")}});
    f.dialogs.queueFile(path("old.ste"));
    QSignalSpy changed(m_sites.get(), &Sites::siteChanged);
    f.ui.b_NewSite->click();
    // The name warning comes first; the dialog only after the wait.
    QCOMPARE(f.dialogs.log(), QStringList{"message warning: Name should be up to 10 characters"});
    // siteChanged is awaited for up to two seconds, since the dialog and the opening come after
    // the warning.
    QVERIFY(changed.wait(2000));
    QCOMPARE(f.dialogs.log().last(), QStringLiteral("file save: Select site"));
    const vtx::FileDialogRequest& request = f.dialogs.fileDialogs()[0].request;
    // Choosing an existing file does not ask before replacing it, and the request asks for short
    // names.
    QVERIFY(!request.overwritePrompt);
    QVERIFY(request.shortNames);
    QCOMPARE(request.filter, QStringLiteral("Korvane site file|*.ste"));

    // Creating a site empties the chosen file, so its old unit is never listed.
    QCOMPARE(readAll(path("old.ste")), QByteArray());
    QVERIFY(m_sites->site().isOpen());
    QCOMPARE(f.list.count(), 1); // the old content listed nothing
    QCOMPARE(f.ui.l_SiteFile->text(), QStringLiteral("old"));
    checkButtons(true);

    selectGridRow(kStation);
    f.ui.b_AddUnit->click();
    // The first unit added is the file's only line.
    QCOMPARE(readAll(path("old.ste")), QByteArray("10.0.0.7 (ST-1)\r\n"));
}

void TestSites::createFailsInAMissingFolder() {
    Fixture& f = *m_f;
    // The folder in this path does not exist, so the save fails after the dialog.
    f.dialogs.queueFile(path("nowhere/new.ste"));
    m_sites->b_NewSiteClick();
    // The warning, the dialog and the error come after the call returns, hence the wait for three
    // entries.
    QTRY_COMPARE(f.dialogs.log().size(), 3);
    QCOMPARE(f.dialogs.log(),
             (QStringList{"message warning: Name should be up to 10 characters",
                          "file save: Select site", "message error: Unable to create site"}));
    QVERIFY(!m_sites->site().isOpen());
    checkButtons(false);

    // Cancelled: nothing but the warning and the dialog.
    f.dialogs.clear();
    m_sites->b_NewSiteClick();
    // With no file queued the dialog is cancelled, so only the warning and the dialog are logged.
    QTRY_COMPARE(f.dialogs.log().size(), 2);
    QVERIFY(!m_sites->site().isOpen());
}

void TestSites::addingTwiceWritesOnce() {
    Fixture& f = *m_f;
    openSite("s.ste", "");
    f.listUnits({{kAp, QStringLiteral("(AP)")}, {kStation, QStringLiteral("(ST-1)")}});
    selectGridRow(kStation);
    f.ui.b_AddUnit->click();
    // ageFile sets the file's time back, so an unchanged modification year below shows the second
    // Add wrote nothing.
    QVERIFY(ageFile(path("s.ste")));
    // Letter case does not make another line.
    f.list.AddOrRefreshUnit(kStation, QStringLiteral("(st-1)"), QStringLiteral("loc"),
                            MonitorState::Monitored, false);
    f.ui.b_AddUnit->click();
    // Adding the same unit again, even with its label in other case, leaves the file, the site's
    // lines and the marks as they were after the first Add.
    QCOMPARE(readAll(path("s.ste")), QByteArray("10.0.0.7 (ST-1)\r\n"));
    QCOMPARE(QFileInfo(path("s.ste")).lastModified().date().year(), 2001);
    QCOMPARE(m_sites->site().lines(), QStringList{"10.0.0.7 (ST-1)"});
    // Only the station row carries the mark; the access point row was never added.
    QCOMPARE(Fixture::column(f.grid(), 3), (QStringList{"", "+"}));
    QCOMPARE(f.mark(kStation), QStringLiteral("+"));
}

void TestSites::addAllWritesTheGridOrder() {
    Fixture& f = *m_f;
    openSite("all.ste", "");
    // The addresses end in 9, 12 and 2, in neither text nor numeric order, so the file shows the
    // grid's own order.
    f.listUnits({{QStringLiteral("10.0.0.9"), QStringLiteral("(WB)")},
                 {QStringLiteral("10.0.0.12"), QStringLiteral("(AP)")},
                 {QStringLiteral("10.0.0.2"), QStringLiteral("(ST-4)")}});
    f.ui.b_addAll->click();
    QCOMPARE(readAll(path("all.ste")),
             QByteArray("10.0.0.9 (WB)\r\n10.0.0.12 (AP)\r\n10.0.0.2 (ST-4)\r\n"));
    QCOMPARE(Fixture::column(f.grid(), 3), (QStringList{"+", "+", "+"}));
    // listColumn reads the list's marks, Fixture::column the grid's; both must agree.
    QCOMPARE(f.listColumn(3), (QStringList{"+", "+", "+"}));
}

void TestSites::removingAUnitNotInTheSiteDoesNotRewriteTheFile() {
    Fixture& f = *m_f;
    openSite("r.ste", "10.0.0.5 (AP)\r\n");
    f.listUnits({{kStation, QStringLiteral("(ST-1)")}});
    // Marked, but not in the site's lines.
    f.list.setSiteMark(kStation, true);
    // The file's time is set back so the year check below proves Delete did not rewrite it.
    QVERIFY(ageFile(path("r.ste")));
    selectGridRow(kStation);
    f.ui.b_DelUnit->click();
    // Delete still clears the mark in the list and in the grid row.
    QCOMPARE(f.mark(kStation), QString());
    QCOMPARE(f.grid().cellText(f.grid().currentRow(), 3), QString());
    QCOMPARE(QFileInfo(path("r.ste")).lastModified().date().year(), 2001);
    QCOMPARE(readAll(path("r.ste")), QByteArray("10.0.0.5 (AP)\r\n"));

    // A member's line goes.
    selectGridRow(kAp);
    f.ui.b_DelUnit->click();
    // Removing the only unit line leaves an empty file.
    QCOMPARE(readAll(path("r.ste")), QByteArray());
    QCOMPARE(f.mark(kAp), QString());
}

void TestSites::removeAllClearsEveryMarkAndLine() {
    Fixture& f = *m_f;
    openSite("ra.ste", "# north\r\n10.0.0.5 (AP)\r\n10.0.0.7 (ST-1)\r\n10.0.0.99 (AP)\r\n");
    // Delete All removes every unit line and clears the marks of all three listed units.
    f.ui.b_DelAll->click();
    // The plain line stays.
    QCOMPARE(readAll(path("ra.ste")), QByteArray("# north\r\n"));
    QCOMPARE(Fixture::column(f.grid(), 3), (QStringList{"", "", ""}));
    QCOMPARE(f.listColumn(3), (QStringList{"", "", ""}));
}

void TestSites::closingKeepsTheAnsweredMemberAndRemovesTheOther() {
    Fixture& f = *m_f;
    // This unit is listed before the site opens and is not a member.
    f.listUnits({{QStringLiteral("10.0.0.1"), QStringLiteral("(AP)")}});
    openSite("c.ste", "10.0.0.5 (AP)\r\n10.0.0.7 (ST-1)\r\n");
    // The station answers since.
    f.list.AddOrRefreshUnit(kStation, QStringLiteral("(ST-1)"), QStringLiteral("Cart"),
                            MonitorState::Monitored, false);
    // Clearing the record leaves only what closing tells the services.
    f.services.told.clear();

    f.ui.b_CloseSite->click();
    // The station answered and stays, the access point never did and goes, and the unit listed
    // before the site stays; no mark is left.
    QCOMPARE(f.listColumn(0), (QStringList{"10.0.0.1", kStation}));
    QCOMPARE(f.listColumn(3), (QStringList{"", ""}));
    QCOMPARE(f.list.monitorState(kStation), std::optional(MonitorState::Monitored));
    QCOMPARE(Fixture::column(f.grid(), 0), (QStringList{"10.0.0.1", kStation}));
    QCOMPARE(Fixture::column(f.grid(), 3), (QStringList{"", ""}));
    // Closing tells the services both members' addresses, whether they stay or not.
    QCOMPARE(f.services.told, (QStringList{kAp, kStation}));
    QCOMPARE(f.ui.l_SiteFile->text(), QStringLiteral("None"));
    checkButtons(false);
    // The file is not touched.
    QCOMPARE(readAll(path("c.ste")), QByteArray("10.0.0.5 (AP)\r\n10.0.0.7 (ST-1)\r\n"));
    // A lock that can be taken after close shows closing did not leave it held; the unlock
    // releases it again.
    QVERIFY(f.list.UnitListLock().try_lock());
    f.list.UnitListLock().unlock();
}

void TestSites::deletingTheOpenSitesFileThenAddingWritesItAgain() {
    Fixture& f = *m_f;
    openSite("d.ste", "10.0.0.5 (AP)\r\n");
    // Delete is disabled with a site open; the menu item follows it, the action itself works.
    f.dialogs.queueFile(path("d.ste"));
    // The action is called directly because its button is disabled while a site is open; the file
    // goes but the site stays open.
    m_sites->b_DelSiteClick();
    QVERIFY(!QFile::exists(path("d.ste")));
    QVERIFY(m_sites->site().isOpen());
    checkButtons(true);

    f.listUnits({{kStation, QStringLiteral("(ST-1)")}});
    selectGridRow(kStation);
    f.ui.b_AddUnit->click();
    // The next change writes the whole list kept in memory, so the deleted file comes back with
    // its old line as well.
    QCOMPARE(readAll(path("d.ste")), QByteArray("10.0.0.5 (AP)\r\n10.0.0.7 (ST-1)\r\n"));
}

void TestSites::deleteReportsAFileItCannotDelete() {
    Fixture& f = *m_f;
    // No such file exists, so deleting it is reported as an error.
    f.dialogs.queueFile(path("none.ste"));
    f.ui.b_DelSite->click();
    QCOMPARE(f.dialogs.log(),
             (QStringList{"file open: Select site", "message error: Unable to delete site"}));
    f.dialogs.clear();
    f.ui.b_DelSite->click(); // cancelled
    QCOMPARE(f.dialogs.log(), QStringList{"file open: Select site"});
}

void TestSites::failedSaveKeepsTheListInMemory() {
    Fixture& f = *m_f;
    // The site lives in a subfolder that is removed after opening, so the next save has nowhere to
    // write.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    openSite("sub/f.ste", "10.0.0.5 (AP)\r\n");
    QVERIFY(QDir(path("sub")).removeRecursively());
    f.listUnits({{kStation, QStringLiteral("(ST-1)")}});
    selectGridRow(kStation);
    f.ui.b_AddUnit->click();
    // The failure is said, naming the file (it once passed in silence).
    QCOMPARE(f.dialogs.messages().size(), 1);
    QVERIFY2(f.dialogs.messages().first().text.contains(path("sub/f.ste")),
             qPrintable(f.dialogs.messages().first().text));
    // The added line is kept in memory and the row stays marked though nothing was written.
    QCOMPARE(m_sites->site().lines(), (QStringList{"10.0.0.5 (AP)", "10.0.0.7 (ST-1)"}));
    QCOMPARE(f.grid().cellText(f.grid().currentRow(), 3), QStringLiteral("+"));
    QVERIFY(!QFile::exists(path("sub/f.ste")));
    // No temporary file is left where a save failed half way.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());

    // Once the folder is back, the next change writes the whole list.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    selectGridRow(kAp);
    // With the folder back, deleting the access point saves the whole list, which now holds only
    // the station.
    f.ui.b_DelUnit->click();
    QCOMPARE(readAll(path("sub/f.ste")), QByteArray("10.0.0.7 (ST-1)\r\n"));
}

void TestSites::saveOnAFullOrReadOnlyDiskIsSaidAndLosesNothing_data() {
    QTest::addColumn<bool>("full");   // else read-only
    QTest::addColumn<QString>("why"); // what the reason says, as Qt and the system word it
    // The system's own text for a full disk, in the local 8-bit encoding, which the message must
    // contain.
    QTest::newRow("full disk") << true << QString::fromLocal8Bit(std::strerror(ENOSPC));
    QTest::newRow("read-only folder") << false << QStringLiteral("is not writable");
}

// Add, Delete, Delete All and Close each try to save; every failure names the file and the
// reason, the site keeps what the user did and stays open, and the file keeps its old content.
void TestSites::saveOnAFullOrReadOnlyDiskIsSaidAndLosesNothing() {
    QFETCH(bool, full);
    QFETCH(QString, why);
    Fixture& f = *m_f;
    // A line that names no unit stays through Delete All: every save has something to write.
    const QByteArray old("Roof\r\n10.0.0.5 (AP)\r\n");
    ScratchDisks disks;
    // setUp is given s.ste with the old content for each of its two folders; where it cannot set
    // them up the test is skipped and says why.
    if (!disks.setUp(m_dir->path(), {{QStringLiteral("s.ste"), old}},
                     {{QStringLiteral("s.ste"), old}}))
        QSKIP(qPrintable(QStringLiteral("no scratch disks: ") + disks.error()));
    // The row picks the full or the read-only folder.
    const QString file = (full ? disks.full() : disks.readOnly()) + QStringLiteral("/s.ste");
    f.dialogs.queueFile(file);
    f.ui.b_OpenSite->click();
    QVERIFY(m_sites->site().isOpen());
    f.listUnits({{kStation, QStringLiteral("(ST-1)")}});

    // Each failing step must add exactly one message, and that message must name the file and the
    // reason.
    const auto failedOnce = [&](const char* step, qsizetype before) {
        const QList<vtx::RecordingDialogs::MessageRecord>& m = f.dialogs.messages();
        QVERIFY2(m.size() == before + 1, step);
        QVERIFY2(m.last().text.contains(file) && m.last().text.contains(why),
                 qPrintable(m.last().text));
    };
    selectGridRow(kStation);
    f.ui.b_AddUnit->click();
    failedOnce("add", 0);
    // The Add is kept in memory and the row stays marked though the save failed.
    QCOMPARE(m_sites->site().lines(), (QStringList{"Roof", "10.0.0.5 (AP)", "10.0.0.7 (ST-1)"}));
    QCOMPARE(f.grid().cellText(f.grid().currentRow(), 3), QStringLiteral("+"));
    selectGridRow(kAp);
    f.ui.b_DelUnit->click();
    failedOnce("delete", 1);
    QCOMPARE(m_sites->site().lines(), (QStringList{"Roof", "10.0.0.7 (ST-1)"}));
    // Close saves first; when that fails the site stays open with its lines.
    f.ui.b_CloseSite->click();
    failedOnce("close", 2);
    QVERIFY(m_sites->site().isOpen());
    QCOMPARE(m_sites->site().lines(), (QStringList{"Roof", "10.0.0.7 (ST-1)"}));
    f.ui.b_DelAll->click();
    failedOnce("delete all", 3);
    QCOMPARE(m_sites->site().lines(), QStringList{"Roof"});
    // After four failed saves the file on disk still holds what it held at the start.
    QCOMPARE(readAll(file), old);
    // Nothing half written is left beside it.
    QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files).filter(QStringLiteral(".ste")),
             QStringList{"s.ste"});
}

// Once closed, the site is not written: even with the buttons forced on, clicking each one leaves
// the closed file and the row's mark alone.
void TestSites::closedSiteFileIsNotOverwrittenByEnabledButtons() {
    Fixture& f = *m_f;
    openSite("keep.ste", "10.0.0.5 (AP)\r\n10.0.0.7 (ST-1)\r\n");
    f.ui.b_CloseSite->click();
    // Unit configuration mode enables every site button.
    for (QToolButton* b : {f.ui.b_AddUnit, f.ui.b_addAll, f.ui.b_DelUnit, f.ui.b_DelAll})
        b->setEnabled(true);
    f.listUnits({{QStringLiteral("10.0.0.1"), QStringLiteral("(AP)")}});
    selectGridRow(QStringLiteral("10.0.0.1"));
    for (QToolButton* b : {f.ui.b_AddUnit, f.ui.b_addAll, f.ui.b_DelUnit, f.ui.b_DelAll})
        b->click();
    QCOMPARE(readAll(path("keep.ste")), QByteArray("10.0.0.5 (AP)\r\n10.0.0.7 (ST-1)\r\n"));
    QCOMPARE(f.grid().cellText(f.grid().currentRow(), 3), QString());
}

void TestSites::menuItemsActOnlyWhileTheirButtonIsEnabled() {
    Fixture& f = *m_f;
    // With no site open these items do nothing and show no dialog.
    f.ui.AddDeviceToSite1->trigger();
    f.ui.CloseSite1->trigger();
    QVERIFY(f.dialogs.log().isEmpty());
    QVERIFY(writeAll(path("m.ste"), "10.0.0.5 (AP)\r\n"));
    f.dialogs.queueFile(path("m.ste"));
    f.ui.OpenSiteFile1->trigger();
    QVERIFY(m_sites->site().isOpen());
    // With a site open, Open and Delete do nothing, so only the first Open's dialog is recorded.
    f.ui.OpenSiteFile1->trigger();
    f.ui.DeleteSiteFile1->trigger();
    QCOMPARE(f.dialogs.fileDialogs().size(), 1);
    // Close is enabled now, so its item closes the site.
    f.ui.CloseSite1->trigger();
    QVERIFY(!m_sites->site().isOpen());
}

void TestSites::pruningKeepsTheOpenSitesUnits() {
    Fixture& f = *m_f;
    f.listUnits({{QStringLiteral("10.0.0.1"), QStringLiteral("(AP)")}});
    openSite("p.ste", "10.0.0.5 (AP)\r\n");
    // Pruning drops the unit that is not a member and keeps the member, though it never answered.
    f.list.PruneUnitList();
    QCOMPARE(f.listColumn(0), QStringList{kAp});
}

QTEST_MAIN(TestSites)
#include "tst_sites.moc"
