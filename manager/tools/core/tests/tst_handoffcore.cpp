// The hand-off's pieces without a window: send-list lines, the block's text, the shared block
// itself, the notification channel and the program lock.
#include "manager/tools/core/handoffblock.h"
#include "manager/tools/core/notification.h"
#include "manager/tools/core/notificationlistener.h"
#include "manager/tools/core/notificationsender.h"
#include "manager/tools/core/programlock.h"
#include "manager/tools/core/sendlist.h"
#include "manager/tools/core/tsharedmemory.h"

#include <QCoreApplication>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Names of this process only: tests run side by side.
QString uniqueName(const char* what) {
    // For pid 1234 and "shared" this gives "tst_handoffcore-1234-shared".
    return QStringLiteral("tst_handoffcore-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QLatin1String(what));
}

} // namespace

class TestHandOffCore : public QObject {
    Q_OBJECT

private slots:
    void gridLinesArePadded_data();
    void gridLinesArePadded();
    void sendListsSkipIncompleteRows();
    void blockTextEndsEveryLineWithCrLf_data();
    void blockTextEndsEveryLineWithCrLf();
    void blockIsSharedByName();
    void longTextIsCutAtBlockSizeLessOne();
    void smallerExistingBlockCannotBeMapped();
    void anotherUsersBlockAndChannelAreNotMet();
    void notificationLines_data();
    void notificationLines();
    void notificationIsDeliveredToTheListener();
    void notificationWithoutListenerEndsAtOnce();
    void programLockIsSeenByOthers();
};

void TestHandOffCore::gridLinesArePadded_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("line");
    QTest::newRow("access point") << "10.0.0.5"
                                  << "(AP)"
                                  << QStringLiteral("10.0.0.5") + QString(13, u' ') + "(AP)  ";
    // 15 characters plus 6 blanks fill the address width of 21, and the 6-character type needs no
    // blank, so the line is exactly 27 characters.
    QTest::newRow("full width") << "192.168.100.200"
                                << "(ST-4)"
                                << QStringLiteral("192.168.100.200") + QString(6, u' ') + "(ST-4)";
    // Texts longer than their width are not cut, so the two run together with no blank between
    // them.
    QTest::newRow("longer texts stay whole") << "10.0.0.5 and more text!"
                                             << "(LONGER)"
                                             << "10.0.0.5 and more text!(LONGER)";
}

void TestHandOffCore::gridLinesArePadded() {
    QFETCH(QString, address);
    QFETCH(QString, type);
    QFETCH(QString, line);
    QCOMPARE(handoff::gridLine(address, type), line);
}

void TestHandOffCore::sendListsSkipIncompleteRows() {
    const QStringList grid = handoff::gridSendList(
        {{"10.0.0.5", "(AP)"}, {"10.0.0.6", ""}, {"", "(WB)"}, {"10.0.0.7", "(WB)"}});
    QCOMPARE(grid, QStringList({handoff::gridLine("10.0.0.5", "(AP)"),
                                handoff::gridLine("10.0.0.7", "(WB)")}));
    const QString hosts = QStringLiteral("10.0.0.5       \t(AP)    \tRoof");
    // Host lines keep their blanks and tabs; only the empty string goes, while a single blank
    // stays.
    QCOMPARE(handoff::hostsSendList({hosts, "", " "}), QStringList({hosts, " "}));
}

void TestHandOffCore::blockTextEndsEveryLineWithCrLf_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("community");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("two units") << QStringList{"A", "B"} << "C" << QByteArray("A\r\nB\r\nC\r\n");
    QTest::newRow("no units") << QStringList{} << "C" << QByteArray("C\r\n");
    QTest::newRow("empty community") << QStringList{"A"} << "" << QByteArray("A\r\n\r\n");
    // "é" lies in Latin-1 and becomes the byte 0xE9, while "€" lies outside it and becomes "?".
    QTest::newRow("8-bit text") << QStringList{QStringLiteral("Caf\u00e9 \u20ac")} << "C"
                                << QByteArray("Caf\xe9 ?\r\nC\r\n");
}

void TestHandOffCore::blockTextEndsEveryLineWithCrLf() {
    QFETCH(QStringList, lines);
    QFETCH(QString, community);
    QFETCH(QByteArray, text);
    QCOMPARE(handoff::blockText(lines, community), text);
    const handoff::BlockContent back = handoff::readBlockText(text);
    // The community read back must be the last line before the final CR LF; section(-2, -2) picks
    // it because the part after the final CR LF is empty.
    QCOMPARE(back.community, QString::fromLatin1(text).section(QStringLiteral("\r\n"), -2, -2));
    // For "A\r\n\r\n" the trailing empty part goes, the empty line before it becomes the
    // community, and "A" stays the one unit line.
    QCOMPARE(back.unitLines.size(), lines.size());
}

void TestHandOffCore::blockIsSharedByName() {
    TSharedMemory first;
    first.setBlockSize(handoff::kBlockSize);
    first.setBlockName(uniqueName("shared"));
    QVERIFY2(first.isOpen(), qPrintable(first.error() + first.reason()));
    // The first object makes the block, so BlockExists() is false; the second below, with the same
    // name and size, finds it and reports true.
    QVERIFY(!first.BlockExists());

    TSharedMemory second;
    second.setBlockSize(handoff::kBlockSize);
    second.setBlockName(uniqueName("shared"));
    QVERIFY(second.isOpen());
    QVERIFY(second.BlockExists());
    QVERIFY(second.error().isEmpty());

    // write returns the count of text bytes, 6 here, without the NUL that follows them.
    QCOMPARE(first.write("A\r\nC\r\n"), 6);
    QCOMPARE(second.read(), QByteArray("A\r\nC\r\n"));
    // A shorter text later: the NUL ends it, whatever stood after it before.
    QCOMPARE(second.write("C\r\n"), 3);
    QCOMPARE(first.read(), QByteArray("C\r\n"));
}

void TestHandOffCore::longTextIsCutAtBlockSizeLessOne() {
    QStringList units;
    for (int i = 0; i < 1200; ++i)
        units << handoff::gridLine(QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1),
                                   QStringLiteral("(AP)"));
    const QByteArray text = handoff::blockText(units, QStringLiteral("C"));
    // 1200 lines of 27 characters plus CR LF make 34,800 bytes, and "C\r\n" adds 3, past the
    // 32,767-byte block.
    QVERIFY(text.size() > handoff::kBlockSize);

    TSharedMemory block;
    block.setBlockSize(handoff::kBlockSize);
    block.setBlockName(uniqueName("long"));
    // Only kBlockSize − 1 = 32,766 text bytes fit, because the last byte is kept for the NUL.
    QCOMPARE(block.write(text), handoff::kBlockSize - 1);

    // The other side's view of the bytes.
    QSharedMemory raw(handoff::userScoped(uniqueName("long")));
    QVERIFY(raw.attach(QSharedMemory::ReadOnly));
    const QByteArray bytes(static_cast<const char*>(raw.constData()), handoff::kBlockSize);
    QCOMPARE(bytes.left(handoff::kBlockSize - 1), text.left(handoff::kBlockSize - 1));
    QCOMPARE(bytes.at(handoff::kBlockSize - 1), '\0');
    // read() stops at the NUL and so returns the 32,766 bytes written.
    QCOMPARE(block.read().size(), handoff::kBlockSize - 1);
}

void TestHandOffCore::smallerExistingBlockCannotBeMapped() {
    QSharedMemory small;
    small.setKey(handoff::userScoped(uniqueName("small")));
    // A 100-byte block is made under the key first, so the later open at kBlockSize finds an
    // existing block too small to map.
    QVERIFY(small.create(100));
    TSharedMemory block;
    block.setBlockName(uniqueName("small"));
    QVERIFY(block.error().isEmpty()); // nothing is opened before the size is set
    block.setBlockSize(handoff::kBlockSize);
    QVERIFY(!block.isOpen());
    QCOMPARE(block.error(), QStringLiteral("Tfilemapping map view error"));
    // A block that is not open refuses the write with -1.
    QCOMPARE(block.write("C\r\n"), -1);
}

// Another user (another runtime folder) with a block of the same name, too small for ours, and
// a listener on the same channel name: neither is met.
void TestHandOffCore::anotherUsersBlockAndChannelAreNotMet() {
    // The caller's runtime folder is saved so that it can be restored, or unset again, before the
    // checks below, which may return early.
    const QByteArray ownRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir other;
    QTemporaryDir own;
    QVERIFY(other.isValid() && own.isValid());
    // Both folders are given owner-only permissions, as QStandardPaths expects of a runtime
    // folder.
    QFile::setPermissions(other.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(own.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // All that is made while XDG_RUNTIME_DIR points at the other folder stands for another user's
    // block and listener.
    qputenv("XDG_RUNTIME_DIR", other.path().toLocal8Bit());
    TSharedMemory theirs;
    theirs.setBlockName(uniqueName("users"));
    theirs.setBlockSize(100);
    QVERIFY(theirs.isOpen());
    NotificationListener theirListener;
    QVERIFY(theirListener.listen(uniqueName("users-channel")));

    qputenv("XDG_RUNTIME_DIR", own.path().toLocal8Bit());
    TSharedMemory ours;
    ours.setBlockName(uniqueName("users"));
    ours.setBlockSize(handoff::kBlockSize);
    // Results are kept in variables and checked only after the variable is restored.
    const bool opened = ours.isOpen();
    NotificationSender sender;
    QSignalSpy done(&sender, &NotificationSender::finished);
    sender.send(uniqueName("users-channel"), 1);
    // qgetenv gives a null array for an unset variable, which tells unset apart from set but
    // empty.
    if (ownRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", ownRuntime);

    QVERIFY2(opened, qPrintable(ours.error()));
    // A block of our size is made anew in our folder instead of failing on their 100-byte block.
    QVERIFY(!ours.BlockExists()); // made anew, not theirs
    // QTRY_COMPARE runs the event loop until finished arrives; no channel of that name exists in
    // our folder.
    QTRY_COMPARE(done.size(), 1);
    QVERIFY(!sender.delivered()); // nobody of ours listens
}

void TestHandOffCore::notificationLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");
    // notificationLine ends with LF, and chopped(1) gives the form that parseNotification takes.
    QTest::newRow("as sent") << handoff::notificationLine(4242).chopped(1) << true;
    QTest::newRow("no text") << QByteArray("4242") << false;
    QTest::newRow("no number") << QByteArray("x 7777.77") << false;
    // Splitting on blanks gives three parts, so one more word makes the line invalid.
    QTest::newRow("three parts") << QByteArray("1 7777.77 more") << false;
    // An empty line splits into a single empty part and is refused.
    QTest::newRow("empty") << QByteArray() << false;
}

void TestHandOffCore::notificationLines() {
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    const auto notification = handoff::parseNotification(line);
    QCOMPARE(notification.has_value(), valid);
    if (valid) {
        QCOMPARE(notification->senderId, 4242);
        QCOMPARE(notification->text, QStringLiteral("7777.77"));
    }
    // Whatever the row, the line sent for id 4242 is the same.
    QCOMPARE(handoff::notificationLine(4242), QByteArray("4242 7777.77\n"));
}

void TestHandOffCore::notificationIsDeliveredToTheListener() {
    NotificationListener listener;
    QVERIFY(listener.listen(uniqueName("channel")));
    QList<handoff::Notification> received;
    connect(&listener, &NotificationListener::notified, this,
            [&](const handoff::Notification& n) { received << n; });

    NotificationSender sender;
    QSignalSpy finished(&sender, &NotificationSender::finished);
    sender.send(uniqueName("channel"), 31337);
    // finished comes only after the listener has closed the connection, so in this one process
    // notified has been emitted by then.
    QVERIFY(finished.wait(10000));
    QVERIFY(sender.delivered());
    // The listener closes the connection after it has handled the line.
    QCOMPARE(received.size(), 1);
    QCOMPARE(received[0].senderId, 31337);
    QCOMPARE(received[0].text, QStringLiteral("7777.77"));
    // Only one finished comes for the whole exchange, as finish() keeps its flag.
    QCOMPARE(finished.size(), 1);
}

void TestHandOffCore::notificationWithoutListenerEndsAtOnce() {
    NotificationSender sender;
    QSignalSpy finished(&sender, &NotificationSender::finished);
    // With no listener, finished has come by the time send returns, without the event loop being
    // run.
    sender.send(uniqueName("nobody"), 1);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!sender.delivered());
    // A later abort adds no second finished, since the sender has already ended.
    sender.abort();
    QCOMPARE(finished.size(), 1);
}

void TestHandOffCore::programLockIsSeenByOthers() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tftp_vt"));
    // A missing file cannot be opened and so counts as not in use.
    QVERIFY(!ProgramLock::inUse(path)); // missing
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // An existing file that nobody locks is free; the probe's own lock ends when inUse closes its
    // descriptor.
    QVERIFY(!ProgramLock::inUse(path));
    {
        ProgramLock lock;
        QVERIFY(lock.lock(path));
        // inUse from the same process still sees the lock: flock locks belong to open file
        // descriptions, so the probe's separate open conflicts with the held one.
        QVERIFY(ProgramLock::inUse(path));
        ProgramLock second;
        // A second ProgramLock opens its own description and is refused, just as another process
        // would be.
        QVERIFY(!second.lock(path));
    }
    // Leaving the scope closes the descriptor, and that frees the lock.
    QVERIFY(!ProgramLock::inUse(path));
}

QTEST_GUILESS_MAIN(TestHandOffCore)
#include "tst_handoffcore.moc"
