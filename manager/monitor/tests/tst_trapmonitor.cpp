// The trap monitor's lines: texts by trap number, repeats within one second, quick view,
// "&Clear List", the errors of the second component, the filter and the daily trap files with
// their limits (off, age, size).
#include "manager/monitor/trapline.h"
#include "manager/monitor/trapmonitor.h"
#include "manager/snmp/tsnmpplus.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The settings of a test: a file of its own, never the user's.
struct TestSettings {
    // Declared before settings so the directory exists when the file is made in it; members are
    // destroyed in reverse order, so the settings go before their directory is removed.
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("VtxMgr.conf")), QSettings::IniFormat};

    // Each key and value given is written into the fresh file before the code under test reads it,
    // e.g. {"TrapFiles/Enabled", false} to start with trap files off.
    explicit TestSettings(const QVariantMap& values = {}) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings.setValue(it.key(), it.value());
    }
};

// Bases are built before members, so the view from WindowFixture and the settings from
// TestSettings already exist when monitor is constructed from them below.
struct Fixture : WindowFixture, TestSettings {
    // rxTrap drives the listener message through its exceptions and connects; trap is the second
    // component whose exceptions become lines of their own.
    TSnmpPlus rxTrap;
    TSnmpPlus trap;
    // Each fixture gets its own empty folder for the daily trap files.
    QTemporaryDir history;
    TrapMonitor monitor;

    explicit Fixture(const QVariantMap& values = {})
        : TestSettings(values), monitor(view, rxTrap, trap, history.path(), &settings) {
        // From here on the monitor's time is the fixture's now, so tests move time by changing
        // now. Although now is declared after monitor, the clock is only set in the constructor
        // body, by which point every member is initialized.
        monitor.setClock([this] { return now; });
    }
    // Every expected line's "at 14:03:27" and every record's date come from this value.
    QDateTime now{QDate(2026, 12, 12), QTime(14, 3, 27)};

    // Use this to flush pending lines before looking; memo() reads only what is already in the
    // memo, for waits on the event loop.
    QStringList shown() {
        monitor.showPending(); // lines reach the memo from the event loop, in bursts
        return memo();
    }
    QStringList memo() const {
        const QString text = view.traps.MemoTrapList->toPlainText();
        // Splitting an empty text would give one empty string, so an empty list is returned
        // instead and "nothing shown" can be checked with isEmpty.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    void trapFrom(const char* agent, int generic, int specific = 0) {
        monitor.SnmpPlusRxTrapRecvTrap(QString::fromLatin1(agent), generic, specific);
    }
    // Reads the file for the fixture's date; an empty list means there is no file. A file ending
    // in a newline splits into its records plus an empty last entry, so n records give n + 1
    // entries.
    QList<QByteArray> trapFile() {
        monitor.showPending(); // written in bursts
        QFile file(monitor.history().fileOf(now.date()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().split('\n');
    }
};

// Creates an empty file or empties an existing one; a failed open records a test failure and ends
// only this helper.
void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestTrapMonitor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lineByTrapNumber_data();
    void lineByTrapNumber();
    void repeatsWithinOneSecondShownOnce();
    void clearListKeepsTheTrapFile();
    void hiddenTrapsDoNothing();
    void quickViewOnlyInUnitConfiguration();
    void exceptionLines();
    void lostTrapsAreTold_data();
    void lostTrapsAreTold();
    void filterByAddressOrText();
    void listenerFailureIsSaidOnPageAndStatusBar();
    void trapFileSettings_data();
    void trapFileSettings();
    void trapFilesTurnedOff();
    void oldTrapFilesRemoved_data();
    void oldTrapFilesRemoved();
    void oldTrapFilesRemovedAtStart();
    void dayFileStopsAtItsLimit();
};

void TestTrapMonitor::initTestCase() {
    // Fixes the default locale so any locale-dependent text is the same on every machine running
    // the tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

// Generic numbers 0 to 5 add ", " and then a text with a leading space, hence the two spaces;
// generic 6 with specific 1 to 6 adds a prefixed text; any pair not listed leaves only the head.
void TestTrapMonitor::lineByTrapNumber_data() {
    QTest::addColumn<int>("generic");
    QTest::addColumn<int>("specific");
    QTest::addColumn<QString>("line");
    const QString head = QStringLiteral("Trap from 10.0.0.5 at 14:03:27");
    QTest::newRow("cold start") << 0 << 0 << head + ",  Cold Start";
    QTest::newRow("warm start") << 1 << 0 << head + ",  Warm Start";
    QTest::newRow("link down") << 2 << 0 << head + ",  Link Down";
    QTest::newRow("link up") << 3 << 0 << head + ",  Link UP";
    QTest::newRow("authentication") << 4 << 0 << head + ",  Authentication failure";
    QTest::newRow("neighbour loss") << 5 << 0 << head + ",  Neighbor Loss";
    QTest::newRow("roamed in") << 6 << 1 << head + ", AP: Station roamed in";
    QTest::newRow("associated") << 6 << 2 << head + ", AP: New Station Associated";
    QTest::newRow("disassociated") << 6 << 3 << head + ", AP: Station Disassociated";
    QTest::newRow("aged out") << 6 << 4 << head + ", AP: Station aged out";
    QTest::newRow("roamed out") << 6 << 5 << head + ", AP: Station roamed out";
    QTest::newRow("new AP") << 6 << 6 << head + ", SA: Roamed/Associated to a new AP";
    QTest::newRow("unlisted specific") << 6 << 9 << head;
    QTest::newRow("unlisted generic") << 9 << 0 << head;
}

// Each row sends one trap from one agent and expects exactly that line and one counted trap line.
void TestTrapMonitor::lineByTrapNumber() {
    QFETCH(int, generic);
    QFETCH(int, specific);
    QFETCH(QString, line);
    Fixture f;
    f.trapFrom("10.0.0.5", generic, specific);
    QCOMPARE(f.shown(), QStringList{line});
    QCOMPARE(f.monitor.trapLineCount(), 1);
}

// Same agent, same numbers and same second give one line: the two cold starts from .5 collapse
// into one, while .6 and the warm start add two, for 3.
void TestTrapMonitor::repeatsWithinOneSecondShownOnce() {
    Fixture f;
    f.trapFrom("10.0.0.5", 0);
    f.trapFrom("10.0.0.5", 0);
    f.trapFrom("10.0.0.6", 0); // another agent is another line
    f.trapFrom("10.0.0.5", 1);
    QCOMPARE(f.shown().size(), 3);
    // One second later the same trap is new again: 4 lines, the last with 14:03:28 in its text.
    f.now = f.now.addSecs(1);
    f.trapFrom("10.0.0.5", 0);
    QCOMPARE(f.shown().size(), 4);
    QCOMPARE(f.shown().last(), QStringLiteral("Trap from 10.0.0.5 at 14:03:28,  Cold Start"));
    // The same time of day on another day is a new trap.
    f.now = f.now.addDays(1);
    f.trapFrom("10.0.0.5", 0);
    QCOMPARE(f.shown().size(), 5);
}

// Clearing empties the list and resets the count only; the day file keeps all three records, the
// repeat sent after the clear included.
void TestTrapMonitor::clearListKeepsTheTrapFile() {
    Fixture f;
    f.trapFrom("10.0.0.5", 0);
    f.trapFrom("10.0.0.7", 6, 2);
    QTest::mouseClick(f.view.traps.ButtonClearLog, Qt::LeftButton);
    QVERIFY(f.shown().isEmpty());
    QCOMPARE(f.monitor.trapLineCount(), 0);
    // The next trap is shown even though it repeats the last line shown before.
    f.trapFrom("10.0.0.7", 6, 2);
    QCOMPARE(f.shown(), QStringList{"Trap from 10.0.0.7 at 14:03:27, AP: New Station Associated"});

    const QList<QByteArray> lines = f.trapFile();
    QCOMPARE(lines.size(), 4); // three records and the end of the last line
    // A record is tab-separated: ISO time, agent, generic, specific, then the line as shown.
    QCOMPARE(lines[0], QByteArray("2026-12-12T14:03:27\t10.0.0.5\t0\t0\t"
                                  "Trap from 10.0.0.5 at 14:03:27,  Cold Start"));
    // lines[2] is the trap sent after the clear and matches lines[1] field for field.
    QCOMPARE(lines[2], QByteArray("2026-12-12T14:03:27\t10.0.0.7\t6\t2\t"
                                  "Trap from 10.0.0.7 at 14:03:27, AP: New Station Associated"));
}

// Generic 6 with specific 7 or 8 is expected to give no line, no page switch even with quick view
// marked, and no day file, unlike 6/9 in lineByTrapNumber, which still shows its head.
void TestTrapMonitor::hiddenTrapsDoNothing() {
    Fixture f;
    f.showUnitPage(f.form.TabSheet4);
    f.form.Trapquickview1->setChecked(true);
    f.trapFrom("10.0.0.5", 6, 7);
    f.trapFrom("10.0.0.5", 6, 8);
    QVERIFY(f.shown().isEmpty());
    QCOMPARE(f.form.PageControl1->currentWidget(), f.form.TabSheet4);
    QVERIFY(!QFile::exists(f.monitor.history().fileOf(f.now.date())));
}

// Quick view brings the trap page TabSheet7 to the front only while its mark is set and Normal is
// checked; the first trap arrives before the mark is set, so the page stays.
void TestTrapMonitor::quickViewOnlyInUnitConfiguration() {
    Fixture f;
    f.showUnitPage(f.form.TabSheet4);
    f.trapFrom("10.0.0.5", 0);
    QCOMPARE(f.form.PageControl1->currentWidget(), f.form.TabSheet4);
    f.form.Trapquickview1->trigger(); // the menu item toggles its mark
    QVERIFY(f.form.Trapquickview1->isChecked());
    f.trapFrom("10.0.0.5", 1);
    QCOMPARE(f.form.PageControl1->currentWidget(), f.form.TabSheet7);

    f.form.PageControl1->setCurrentWidget(f.form.TabSheet4);
    // Checking Cell unchecks Normal, as the next line verifies, so the third trap leaves the page
    // where it is.
    f.form.Cell->setChecked(true); // multiple configuration
    QVERIFY(!f.form.Normal->isChecked());
    f.trapFrom("10.0.0.5", 2);
    QCOMPARE(f.form.PageControl1->currentWidget(), f.form.TabSheet4);
}

// Errors of the second component become "<message>(Trap): <code>" lines, shown even when repeated,
// and are not counted as trap lines.
void TestTrapMonitor::exceptionLines() {
    Fixture f;
    f.trap.OnException(&f.trap, 8, QStringLiteral("Address Already in Use"));
    f.trap.OnException(&f.trap, 8, QStringLiteral("Address Already in Use"));
    QCOMPARE(f.shown(), QStringList(2, "Address Already in Use(Trap): 8"));
    QCOMPARE(f.monitor.trapLineCount(), 0);
}

// The kernel's drop count comes with the datagrams read and is looked at as the lines are
// shown: what was lost since the last look is one line, after the traps that came with it.
void TestTrapMonitor::lostTrapsAreTold_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("told");
    QTest::addColumn<quint64>("lostInAll");
    const QString lost = QStringLiteral(" traps were lost: the receive buffer was full. Raise "
                                        "the system's limit with: sudo sysctl -w "
                                        "net.core.rmem_max=16777216, then restart VtxMgr");
    QTest::newRow("none lost") << 0 << 0 << QString() << quint64(0);
    QTest::newRow("37 lost") << 0 << 37 << "37" + lost << quint64(37);
    QTest::newRow("lost before, none now") << 12 << 12 << QString() << quint64(12);
    QTest::newRow("5 more") << 12 << 17 << "5" + lost << quint64(17);
    QTest::newRow("reopened, counted from 0") << 50 << 4 << "4" + lost << quint64(54);
}

// The first trap shows with the count at before; the repeat brings after, and the only new text
// expected is one line for the difference.
void TestTrapMonitor::lostTrapsAreTold() {
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, told);
    Fixture f;
    quint32 dropped = quint32(before);
    // The monitor reads the drop count through this lambda, and the test changes dropped between
    // traps to stand for the kernel's count.
    f.monitor.setDropCounter([&dropped] { return dropped; });
    f.trapFrom("10.0.0.5", 0);
    const QStringList first = f.shown();
    // Once the first burst is done, the line that the repeat brings is the only text still to
    // come.
    QTest::qWait(2 * TrapMonitor::kShowEveryMs); // nothing left waiting to be shown
    dropped = quint32(after);
    f.trapFrom("10.0.0.5", 0); // a repeat: not shown, but it brings the count
    // Shown from the event loop.
    QTRY_COMPARE(f.memo().mid(first.size()), told.isEmpty() ? QStringList() : QStringList{told});
    QCOMPARE(f.monitor.trapLineCount(), 1);
    // The total adds each increase: 12 rising to 17 gives 17, while a fall from 50 to 4 counts as
    // a count begun again, so 50 + 4 = 54.
    QTEST(f.monitor.lostTraps(), "lostInAll");
    // Told once.
    f.trapFrom("10.0.0.6", 0);
    QCOMPARE(f.shown().last(), QStringLiteral("Trap from 10.0.0.6 at 14:03:27,  Cold Start"));
}

void TestTrapMonitor::filterByAddressOrText() {
    Fixture f;
    f.trapFrom("10.0.0.5", 0);
    f.trapFrom("10.0.0.6", 2);
    f.trapFrom("10.0.0.15", 3);
    f.view.traps.e_TrapFilter->setText(QStringLiteral("10.0.0.5"));
    QCOMPARE(f.shown(), QStringList{"Trap from 10.0.0.5 at 14:03:27,  Cold Start"});
    f.trapFrom("10.0.0.6", 4); // filtered out as it comes
    f.trapFrom("10.0.0.5", 4);
    QCOMPARE(f.shown().size(), 2);
    f.view.traps.e_TrapFilter->setText(QStringLiteral("link"));
    QCOMPARE(f.shown(), (QStringList{"Trap from 10.0.0.6 at 14:03:27,  Link Down",
                                     "Trap from 10.0.0.15 at 14:03:27,  Link UP"}));
    f.view.traps.e_TrapFilter->clear();
    QCOMPARE(f.shown().size(), 5);
}

// The page label lives on the trap page and can be visible only when that page is in front; the
// status bar label is looked up by object name because the fixture has no typed handle to it.
void TestTrapMonitor::listenerFailureIsSaidOnPageAndStatusBar() {
    Fixture f;
    f.window.show();
    QVERIFY(!f.view.traps.l_TrapListener->isVisible());
    f.rxTrap.OnException(&f.rxTrap, 8, QStringLiteral("Address Already in Use"));
    QVERIFY(f.monitor.listenerMessage().contains(QLatin1String("162 is in use")));
    f.form.PageControl1->setCurrentWidget(f.form.TabSheet7);
    QVERIFY(f.view.traps.l_TrapListener->isVisible());
    QCOMPARE(f.view.traps.l_TrapListener->text(), f.monitor.listenerMessage());
    auto* status = f.window.findChild<QLabel*>(QStringLiteral("l_TrapListenerStatus"));
    QVERIFY(status && status->isVisible());
    QCOMPARE(status->text(), f.monitor.listenerMessage());

    // Code 2 with "Error not defined" is expected to name the setcap command for this very
    // executable.
    f.rxTrap.OnException(&f.rxTrap, 2, QStringLiteral("Error not defined"));
    QVERIFY(f.monitor.listenerMessage().contains(
        QStringLiteral("sudo setcap cap_net_bind_service=+ep ") +
        QCoreApplication::applicationFilePath()));

    // A successful connect clears the message and hides both labels.
    f.rxTrap.OnConnect(&f.rxTrap, QStringLiteral("0.0.0.0"), 162, 4096);
    QVERIFY(f.monitor.listenerMessage().isEmpty());
    QVERIFY(!f.view.traps.l_TrapListener->isVisible());
    QVERIFY(!status->isVisible());
}

// With nothing set, the defaults are enabled, 30 days and 64 MiB; 0 turns off either limit; a
// non-number and a negative number both fall back to the defaults. Values are strings, as an INI
// file holds them.
void TestTrapMonitor::trapFileSettings_data() {
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("keepDays");
    QTest::addColumn<qint64>("maxBytes");
    const qint64 mib = TrapFileSettings::kMiB;
    QTest::newRow("none: the defaults") << QVariantMap() << true << 30 << 64 * mib;
    QTest::newRow("set") << QVariantMap{{"TrapFiles/Enabled", "false"},
                                        {"TrapFiles/KeepDays", "7"},
                                        {"TrapFiles/MaxMiBPerDay", "2"}}
                         << false << 7 << 2 * mib;
    QTest::newRow("0: keep all, no limit")
        << QVariantMap{{"TrapFiles/KeepDays", "0"}, {"TrapFiles/MaxMiBPerDay", "0"}} << true << 0
        << qint64(0);
    QTest::newRow("not numbers, negative: the defaults")
        << QVariantMap{{"TrapFiles/KeepDays", "a month"}, {"TrapFiles/MaxMiBPerDay", "-1"}} << true
        << 30 << 64 * mib;
}

void TestTrapMonitor::trapFileSettings() {
    QFETCH(QVariantMap, values);
    TestSettings s(values);
    const TrapFileSettings read = TrapFileSettings::read(s.settings);
    QTEST(read.enabled, "enabled");
    QTEST(read.keepDays, "keepDays");
    QTEST(read.maxBytesPerDay, "maxBytes");
}

// The check box is set from the setting at start and writes the setting back on each click; a trap
// shown while files are off is not written to a file later on.
void TestTrapMonitor::trapFilesTurnedOff() {
    Fixture f({{"TrapFiles/Enabled", false}});
    QCheckBox& files = *f.view.traps.cb_TrapFiles;
    QVERIFY(!files.isChecked());
    f.trapFrom("10.0.0.5", 0);
    QCOMPARE(f.shown().size(), 1); // shown, not written
    QVERIFY(!QFile::exists(f.monitor.history().fileOf(f.now.date())));
    QVERIFY(f.trapFile().isEmpty());

    files.click();
    QCOMPARE(f.settings.value("TrapFiles/Enabled").toBool(), true);
    f.trapFrom("10.0.0.6", 0);
    QCOMPARE(f.trapFile().size(), 2); // one record and the end of its line
    files.click();
    QCOMPARE(f.settings.value("TrapFiles/Enabled").toBool(), false);
    f.trapFrom("10.0.0.7", 0);
    // Still the one record from while files were on.
    QCOMPARE(f.trapFile().size(), 2);
    QCOMPARE(f.shown().size(), 3);
    // The choice holds for the next start.
    QSettings again(f.settings.fileName(), QSettings::IniFormat);
    QVERIFY(!TrapFileSettings::read(again).enabled);
}

void TestTrapMonitor::oldTrapFilesRemoved_data() {
    QTest::addColumn<int>("keepDays");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("kept");
    QTest::newRow("today") << 30 << 0 << true;
    QTest::newRow("30 days old") << 30 << 30 << true;
    QTest::newRow("31 days old") << 30 << 31 << false;
    QTest::newRow("a year old") << 30 << 365 << false;
    // Age counts whole days before today: with keepDays 30 a file 30 days old stays and one 31
    // days old goes, so with 1 kept a 2-day-old file goes.
    QTest::newRow("2 days old, 1 kept") << 1 << 2 << false;
    QTest::newRow("KeepDays 0 keeps all") << 0 << 3650 << true;
}

void TestTrapMonitor::oldTrapFilesRemoved() {
    QFETCH(int, keepDays);
    QFETCH(int, age);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    TrapFileSettings settings;
    settings.keepDays = keepDays;
    TrapHistory history(dir.path(), settings);
    const QDate today(2026, 12, 12);
    // The name for a day comes from TrapHistory itself rather than being written out here.
    const QString file = history.fileOf(today.addDays(-age));
    touch(file);
    // Files that only look alike are not the program's.
    const QStringList others{"traps-notes.log", "traps-2016-01-01.log.bak", "2016-01-01.log"};
    for (const QString& other : others)
        touch(dir.filePath(other));
    // removeOldFiles returns how many files it deleted: 1 when the dated file is too old,
    // otherwise 0, and the look-alikes are never counted.
    QCOMPARE(history.removeOldFiles(today), kept ? 0 : 1);
    QCOMPARE(QFile::exists(file), kept);
    for (const QString& other : others)
        QVERIFY2(QFile::exists(dir.filePath(other)), qPrintable(other));
}

// The monitor's constructor is expected to clear out old files by the real date, so the files are
// dated from QDate::currentDate and no clock is set; 400 days is past the default 30, while 1 day
// falls within it.
void TestTrapMonitor::oldTrapFilesRemovedAtStart() {
    WindowFixture w;
    TSnmpPlus rxTrap;
    TSnmpPlus trap;
    TestSettings s;
    QTemporaryDir dir;
    // Made with the default settings and used here only for file names.
    const TrapHistory names(dir.path());
    const QDate today = QDate::currentDate();
    const QString old = names.fileOf(today.addDays(-400));
    const QString recent = names.fileOf(today.addDays(-1));
    touch(old);
    touch(recent);
    TrapMonitor monitor(w.view, rxTrap, trap, dir.path(), &s.settings);
    QVERIFY(!QFile::exists(old));
    QVERIFY(QFile::exists(recent));
}

void TestTrapMonitor::dayFileStopsAtItsLimit() {
    QTemporaryDir dir;
    TrapFileSettings settings;
    // Each record here is 77 bytes, so 3 make 231 and fit, while a 4th would make 308 and is
    // refused.
    settings.maxBytesPerDay = 300;
    const QDate day(2026, 12, 12);
    // The second is padded to two digits, so every record has the same length.
    const auto trap = [day](TrapHistory& history, int second) {
        const QString when =
            QStringLiteral("2026-12-12T14:03:%1").arg(second, 2, 10, QLatin1Char('0'));
        history.append(day, when, QStringLiteral("10.0.0.5"), 0, 0,
                       QStringLiteral("Trap from 10.0.0.5 at 14:03:") + when.right(2) +
                           QStringLiteral(",  Cold Start"));
    };
    const QString path = TrapHistory(dir.path()).fileOf(day);
    const auto lines = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
    };
    {
        TrapHistory history(dir.path(), settings);
        for (int second = 0; second < 10; ++second)
            trap(history, second);
        // Records are buffered, so the file is read only after a flush.
        history.flush();
        // Three records of 77 bytes fit in 300, a fourth would not.
        const QList<QByteArray> written = lines();
        QCOMPARE(written.size(), 5); // three records, the limit line, the end of the last line
        QVERIFY(written[2].startsWith("2026-12-12T14:03:02\t"));
        // The limit line takes the time of the first refused trap, with its agent and number
        // fields left empty.
        QCOMPARE(written[3],
                 QByteArray("2026-12-12T14:03:03\t\t\t\t") + TrapHistory::limitLine(300).toUtf8());
        for (int second = 10; second < 20; ++second)
            trap(history, second);
        history.flush();
        // Once the limit line is there, more traps on the same day add nothing.
        QCOMPARE(lines(), written);
    }
    // Started again the same day, the full file stays as it is.
    TrapHistory again(dir.path(), settings);
    const QList<QByteArray> before = lines();
    trap(again, 30);
    again.flush();
    QCOMPARE(lines(), before);
    // The next day has a file of its own.
    again.append(day.addDays(1), QStringLiteral("2026-12-13T00:00:01"), QStringLiteral("10.0.0.5"),
                 0, 0, QStringLiteral("Trap from 10.0.0.5 at 00:00:01,  Cold Start"));
    again.flush();
    QVERIFY(QFile::exists(again.fileOf(day.addDays(1))));
}

QTEST_MAIN(TestTrapMonitor)
#include "tst_trapmonitor.moc"
