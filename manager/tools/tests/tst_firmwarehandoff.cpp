// The firmware hand-off with the stand-in firmware program (tests/fixtures/tftp_vt): the start
// and the automatic hand-off, the "in use" warning, and the Send Message window. Block and
// channel have names of this test's own; the program is a copy in a temporary folder, so its
// lock is this test's alone.
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/session/windowstate.h"
#include "manager/tools/core/handoffblock.h"
#include "manager/tools/core/notification.h"
#include "manager/tools/core/sendlist.h"
#include "manager/tools/core/tsharedmemory.h"
#include "manager/tools/installertools.h"
#include "manager/tools/tsendsmessage.h"
#include "manager/views/mainwindowview.h"
#include "manager/views/widgets/unitgrid.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace {

const QString kA = QStringLiteral("10.0.0.5");
const QString kB = QStringLiteral("10.0.0.12");

QString uniqueName(const char* what) {
    return QStringLiteral("tst_firmwarehandoff-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QLatin1String(what));
}

// Whether a process has ended; the program is not our child, so it may stay a zombie for a
// while, but its share of the block is gone then.
bool exited(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(") ");
    return end < 0 || line.mid(end + 2, 1) == "Z";
}

// What the stand-in received with one notification.
struct Received {
    qint64 sender = 0;
    QString text;
    QByteArray block; // the block's text with the NUL that ended it
};

struct Fixture {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("tftp_vt"));
    const QString recordPath = dir.filePath(QStringLiteral("record"));
    QMainWindow window;
    Ui::TMainSnmpManagerForm ui;
    vtx::RecordingDialogs dialogs;
    WindowState windowState;
    std::unique_ptr<InstallerTools> tools;
    // The pauses the hand-off asked for, and how many notifications had gone out at each.
    QList<int> pauses;
    QList<int> notifiedAtPause;
    vtx::Wakeup programReady;
    QTimer readyPoll;

    Fixture() {
        ui.setupUi(&window);
        showModels();
        if (!QFile::copy(QStringLiteral(VTX_STANDIN_BINARY), program) ||
            !QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            qFatal("cannot copy the stand-in program");
        qputenv("VTX_HANDOFF_RECORD", recordPath.toLocal8Bit());
        tools = std::make_unique<InstallerTools>(
            InstallerTools::Context{dialogs, window, ui, windowState},
            FirmwareHandOff::Names{uniqueName("block"), uniqueName("channel"), program});
        tools->handOff().setPause([this](vtx::SequenceWaits& waits, int ms) {
            pauses << ms;
            notifiedAtPause << int(received().size());
            // The 2 s promise nothing on a busy test machine: that pause lasts until the program
            // listens.
            if (ms == FirmwareHandOff::kStartWaitMs)
                return waits.sleep(600000, programReady);
            return waits.sleep(ms);
        });
        // Woken again and again: a wake-up before the pause began would be lost.
        QObject::connect(&readyPoll, &QTimer::timeout, &programReady, [this] {
            if (!programPids().isEmpty())
                programReady.wake();
        });
        readyPoll.start(20);
    }
    ~Fixture() {
        // The program goes first, so that the block goes with this process's release of it.
        for (qint64 pid : programPids()) {
            ::kill(pid_t(pid), SIGTERM);
            if (!QTest::qWaitFor([pid] { return exited(pid); }, 20000))
                qWarning("the stand-in program %lld did not end", pid);
        }
        tools.reset();
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    FirmwareHandOff& handOff() { return tools->handOff(); }
    TSendsMessage& window2() { return tools->sendsMessage(); }
    const Ui::UnitsPanel& units() const { return ui.p_Units->ui(); }
    // What the unit grid and the list view show.
    QStandardItemModel gridRows{0, 4};
    QStringListModel hostLines;
    void showModels() {
        units().AliGrid->setModel(&gridRows);
        units().lbHosts->setModel(&hostLines);
    }

    QList<QByteArrayList> records() const {
        QFile file(recordPath);
        QList<QByteArrayList> lines;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.isEmpty())
                    lines << line.split(' ');
            }
        }
        return lines;
    }
    QList<qint64> programPids() const {
        QList<qint64> pids;
        for (const QByteArrayList& r : records()) {
            if (r.value(0) == "ready")
                pids << r.value(1).toLongLong();
        }
        return pids;
    }
    QList<Received> received() const {
        QList<Received> all;
        for (const QByteArrayList& r : records()) {
            if (r.value(0) != "notification" || r.size() != 5)
                continue;
            QByteArray block = QByteArray::fromBase64(r[3]);
            if (r[4] == "1")
                block += '\0';
            all << Received{r[1].toLongLong(), QString::fromLatin1(r[2]), block};
        }
        return all;
    }

    // Starts the program as the tests' own, before the window hands units over.
    bool startProgram() {
        if (!QProcess::startDetached(program, {}))
            return false;
        return QTest::qWaitFor([this] { return !programPids().isEmpty(); }, 60000);
    }
    void listUnits(const QList<std::pair<QString, QString>>& rows) {
        gridRows.setRowCount(0);
        for (const auto& [address, type] : rows)
            gridRows.appendRow({new QStandardItem(address), new QStandardItem(type),
                                new QStandardItem(), new QStandardItem()});
    }
    // Lets the event loop run until the sequence has ended.
    static bool runToEnd(QCoro::Task<> sequence) {
        return QTest::qWaitFor([&sequence] { return sequence.isReady(); }, 60000);
    }
    void setCommunity(const QString& community) { units().EditCommunity->setText(community); }
    // The bytes the block holds after handing over `lines` with community `community`.
    static QByteArray expectedBlock(const QStringList& lines, const QString& community) {
        return handoff::blockText(lines, community) + '\0';
    }
};

QStringList fourUnits() {
    return {handoff::gridLine("10.0.0.1", "(AP)"), handoff::gridLine("10.0.0.2", "(ST-1)"),
            handoff::gridLine("10.0.0.3", "(WB)"), handoff::gridLine("10.0.0.4", "(ST-4)")};
}

} // namespace

class TestFirmwareHandOff : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void firmwareUpgradeHandsTheUnitsOver();
    void emptyListSendsNoNotification();
    void programInUseIsNotStartedAgain();
    void blockThatCannotBeMappedIsShownAtCreation();

    void captionCountsTheLines();
    void sendHandsOver_data();
    void sendHandsOver();
    void sendWithoutSelectionWritesNothing();
};

void TestFirmwareHandOff::initTestCase() {
    vtx::setTimeScale(0.02);
    // The program inherits where to look; it quits by itself should this test die.
    qputenv("VTX_HANDOFF_BLOCK", uniqueName("block").toLocal8Bit());
    qputenv("VTX_HANDOFF_CHANNEL", uniqueName("channel").toLocal8Bit());
    qputenv("VTX_STANDIN_SECONDS", "120");
}

void TestFirmwareHandOff::cleanup() {
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

// Two units and community C: the program is started, and after the 2 s and 1 s pauses one
// notification tells it of a block holding exactly the two send-list lines and C.
void TestFirmwareHandOff::firmwareUpgradeHandsTheUnitsOver() {
    Fixture f;
    f.listUnits({{kA, "(AP)"}, {kB, "(ST-1)"}});
    f.setCommunity(QStringLiteral("C"));

    QVERIFY(f.handOff().startProgram());
    QVERIFY(f.runToEnd(f.handOff().handOffAfterStart()));

    QCOMPARE(f.pauses, QList<int>({2000, 1000}));
    QCOMPARE(f.notifiedAtPause, QList<int>({0, 0}));
    QCOMPARE(f.programPids().size(), 1);
    const QList<Received> received = f.received();
    QCOMPARE(received.size(), 1);
    QCOMPARE(received[0].block, QByteArray("10.0.0.5             (AP)  \r\n"
                                           "10.0.0.12            (ST-1)\r\n"
                                           "C\r\n") +
                                    '\0');
    QCOMPARE(received[0].sender, QCoreApplication::applicationPid());
    QCOMPARE(received[0].text, QStringLiteral("7777.77"));
    QVERIFY(f.dialogs.messages().isEmpty());
}

void TestFirmwareHandOff::emptyListSendsNoNotification() {
    Fixture f;
    f.setCommunity(QStringLiteral("C"));
    QVERIFY(f.handOff().startProgram());
    QVERIFY(f.runToEnd(f.handOff().handOffAfterStart()));
    QCOMPARE(f.pauses, QList<int>({2000}));
    QCOMPARE(f.programPids().size(), 1);
    QVERIFY(f.received().isEmpty());
}

void TestFirmwareHandOff::programInUseIsNotStartedAgain() {
    Fixture f;
    f.listUnits({{kA, "(AP)"}});
    QVERIFY(f.startProgram());
    // The menu item, as the window wires it.
    f.ui.firmware->trigger();
    QCOMPARE(f.dialogs.log(),
             QStringList("message warning: Application " + f.program + " in use "));
    QVERIFY(f.pauses.isEmpty());
    QVERIFY(f.received().isEmpty());
    QCOMPARE(f.programPids().size(), 1);
}

void TestFirmwareHandOff::blockThatCannotBeMappedIsShownAtCreation() {
    QSharedMemory small(handoff::userScoped(uniqueName("small")));
    QVERIFY(small.create(64));
    QMainWindow window;
    Ui::TMainSnmpManagerForm ui;
    ui.setupUi(&window);
    vtx::RecordingDialogs dialogs;
    const WindowState windowState;
    InstallerTools tools(InstallerTools::Context{dialogs, window, ui, windowState},
                         FirmwareHandOff::Names{uniqueName("small"), uniqueName("none"), {}});
    QCOMPARE(dialogs.log(), QStringList("message error: Tfilemapping map view error"));
    // Nothing can be handed over: Send All says so again and closes.
    QCOMPARE(tools.sendsMessage().lines(), QStringList());
    tools.sendsMessage().b_sendallClick();
    QCOMPARE(dialogs.messages().size(), 2);
}

void TestFirmwareHandOff::captionCountsTheLines() {
    Fixture f;
    f.listUnits({{"10.0.0.1", "(AP)"},
                 {"10.0.0.2", "(ST-1)"},
                 {"10.0.0.3", "(WB)"},
                 {"10.0.0.4", "(ST-4)"},
                 {"10.0.0.9", ""}});
    TSendsMessage& w = f.window2();
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Send 4  devices"));
    QCOMPARE(w.lines(), fourUnits());
    w.b_cancelClick();
    QVERIFY(!w.isVisible());
}

void TestFirmwareHandOff::sendHandsOver_data() {
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QStringList>("listed"); // grid addresses, or lbHosts lines
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QByteArray>("block");

    const QStringList four = fourUnits();
    QTest::newRow("Send, second and fourth of four")
        << false << QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"} << QList<int>{1, 3}
        << false << Fixture::expectedBlock({four[1], four[3]}, "C");
    QTest::newRow("Send All, empty list")
        << false << QStringList{} << QList<int>{} << true << Fixture::expectedBlock({}, "C");
    const QStringList hosts{"10.0.0.1       \t(AP)    \tRoof", "10.0.0.2       \t(WB)    \t"};
    QTest::newRow("Send All, multiple configuration: the list view's lines")
        << true << hosts << QList<int>{0} << true << Fixture::expectedBlock(hosts, "C");

    QStringList many;
    for (int i = 0; i < 1200; ++i)
        many << QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
    QStringList manyLines;
    for (const QString& address : many)
        manyLines << handoff::gridLine(address, "(AP)");
    QTest::newRow("Send All, longer than the block: cut at 32766")
        << false << many << QList<int>{} << true
        << handoff::blockText(manyLines, "C").left(handoff::kBlockSize - 1) + '\0';
}

// The window shows the send list; the chosen lines and the community reach the program, and
// the window closes once the notification is out.
void TestFirmwareHandOff::sendHandsOver() {
    QFETCH(bool, multiple);
    QFETCH(QStringList, listed);
    QFETCH(QList<int>, selected);
    QFETCH(bool, all);
    QFETCH(QByteArray, block);

    Fixture f;
    if (multiple)
        f.windowState.setMode(WindowState::Mode::MultipleConfiguration);
    if (multiple) {
        f.hostLines.setStringList(listed + QStringList{QString()});
    } else {
        QList<std::pair<QString, QString>> rows;
        const QStringList types{"(AP)", "(ST-1)", "(WB)", "(ST-4)"};
        for (int i = 0; i < listed.size(); ++i)
            rows.append({listed[i], listed.size() > 4 ? QStringLiteral("(AP)") : types[i % 4]});
        f.listUnits(rows);
    }
    f.setCommunity(QStringLiteral("C"));
    QVERIFY(f.startProgram());

    TSendsMessage& w = f.window2();
    w.show();
    QListWidget& list = *w.findChild<QListWidget*>(QStringLiteral("lb_sndaddr"));
    for (int row : selected)
        list.item(row)->setSelected(true);
    w.findChild<QPushButton*>(all ? QStringLiteral("b_sendall") : QStringLiteral("b_sendaddr"))
        ->click();
    QVERIFY(w.sending());
    // Closing during the hand-off waits for it.
    w.reject();
    QVERIFY(w.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 30000);

    QCOMPARE(f.pauses, QList<int>({1000}));
    const QList<Received> received = f.received();
    QCOMPARE(received.size(), 1);
    QCOMPARE(received[0].block, block);
    QCOMPARE(received[0].sender, QCoreApplication::applicationPid());
}

void TestFirmwareHandOff::sendWithoutSelectionWritesNothing() {
    Fixture f;
    f.listUnits({{kA, "(AP)"}, {kB, "(ST-1)"}});
    // What the block held before.
    TSharedMemory other;
    other.setBlockSize(handoff::kBlockSize);
    other.setBlockName(uniqueName("block"));
    QVERIFY(other.write("earlier\r\n") > 0);

    TSendsMessage& w = f.window2();
    w.show();
    w.b_sendaddrClick();
    QVERIFY(!w.isVisible());
    QVERIFY(!w.sending());
    QCOMPARE(other.read(), QByteArray("earlier\r\n"));
    // No pause, so no notification: it would come after the 1 s.
    QVERIFY(f.pauses.isEmpty());
}

QTEST_MAIN(TestFirmwareHandOff)
#include "tst_firmwarehandoff.moc"
