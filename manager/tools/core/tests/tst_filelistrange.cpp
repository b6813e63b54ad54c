// "Create File List" without its window: which ranges are written, their lines, and appending
// to a site file so that a failed write keeps the old content.
#include "manager/tools/core/filelistrange.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Splits a dotted text into four octet texts without checking them; a missing part becomes an
// empty string through value().
filelist::Octets octets(const QString& address) {
    const QStringList parts = address.split(QLatin1Char('.'));
    return {parts.value(0), parts.value(1), parts.value(2), parts.value(3)};
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as "<missing>", which no expected content equals, so a
    // vanished file fails the comparison instead of passing as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // A failed check here returns from this helper only; the calling test goes on and fails at its
    // own comparison.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// Files of this process cannot grow past `bytes` while it lives: writes beyond fail (EFBIG).
class FileSizeLimit {
public:
    // SIGXFSZ is ignored first so that going past the limit makes the write fail with EFBIG
    // instead of ending the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Only the soft limit is lowered and the hard one stays, so the destructor may raise the
        // soft limit back.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

} // namespace

// Registers Refusal with the meta-type system so that it can serve as a data column and be read by
// QFETCH.
Q_DECLARE_METATYPE(filelist::Refusal)

class TestFileListRange : public QObject {
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
    void rangeLines_data();
    void rangeLines();
    void linesAreAppended_data();
    void linesAreAppended();
    void failedWriteKeepsTheOldContent();
};

void TestFileListRange::refusals_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("type");
    QTest::addColumn<filelist::Refusal>("refusal");
    using R = filelist::Refusal;
    QTest::newRow("same network") << "10.0.0.5"
                                  << "10.0.0.7"
                                  << "SA" << R::None;
    // The first octets are equal as numbers but differ as text, so the networks count as
    // different.
    QTest::newRow("networks differ by text") << "010.0.0.5"
                                             << "10.0.0.9"
                                             << "SA" << R::DifferentNetworks;
    // The type is empty here too, yet DifferentNetworks is expected, so the network check comes
    // before the type check.
    QTest::newRow("third octet differs") << "10.0.1.5"
                                         << "10.0.0.9"
                                         << "" << R::DifferentNetworks;
    QTest::newRow("octet past 255") << "10.0.0.5"
                                    << "10.0.0.300"
                                    << "AP" << R::NotAnAddress;
    QTest::newRow("not a number") << "10.0.0.ab"
                                  << "10.0.0.9"
                                  << "AP" << R::NotAnAddress;
    // Edits left at "00" still form a valid one-address range; nothing refuses them.
    QTest::newRow("edits left at 00") << "00.00.00.00"
                                      << "00.00.00.00"
                                      << "WB" << R::None;
    QTest::newRow("no type") << "10.0.0.5"
                             << "10.0.0.7"
                             << "" << R::NoType;
}

void TestFileListRange::refusals() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, type);
    QFETCH(filelist::Refusal, refusal);
    QCOMPARE(filelist::check(octets(from), octets(to), type), refusal);
    // The user is told why, except for the silent case.
    const bool told =
        refusal == filelist::Refusal::NotAnAddress || refusal == filelist::Refusal::NoType;
    QCOMPARE(!filelist::refusalText(refusal).isEmpty(), told);
}

void TestFileListRange::rangeLines_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("three") << "10.0.0.5"
                           << "10.0.0.7"
                           << QStringList{"10.0.0.5 SA", "10.0.0.6 SA", "10.0.0.7 SA"};
    QTest::newRow("one") << "10.0.0.5"
                         << "10.0.0.5" << QStringList{"10.0.0.5 SA"};
    QTest::newRow("To smaller") << "10.0.0.9"
                                << "10.0.0.5" << QStringList{};
    // Octets 1 to 3 keep their typed text while the fourth becomes a number: "08" to "010" give 8,
    // 9 and 10, read as decimal and not octal.
    QTest::newRow("octets as typed")
        << "010.00.0.08"
        << "010.00.0.010" << QStringList{"010.00.0.8 SA", "010.00.0.9 SA", "010.00.0.10 SA"};
}

void TestFileListRange::rangeLines() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, lines);
    QCOMPARE(filelist::rangeLines(octets(from), octets(to), QStringLiteral("SA")), lines);
}

void TestFileListRange::linesAreAppended_data() {
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray added = "10.0.0.5 SA\r\n10.0.0.6 SA\r\n";
    // Every row appends the same two lines; only the old content and whether the file exists
    // change.
    QTest::newRow("existing site")
        << QByteArray("10.0.0.1 AP\r\n") << true << "10.0.0.1 AP\r\n" + added;
    QTest::newRow("last line without its end")
        << QByteArray("10.0.0.1 AP") << true << "10.0.0.1 AP\r\n" + added;
    QTest::newRow("empty file") << QByteArray() << true << added;
    QTest::newRow("new file") << QByteArray() << false << added;
}

void TestFileListRange::linesAreAppended() {
    QFETCH(QByteArray, old);
    QFETCH(bool, exists);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.ste"));
    if (exists)
        writeFile(path, old);
    // An empty result means the append worked.
    QCOMPARE(filelist::appendLines(path, {"10.0.0.5 SA", "10.0.0.6 SA"}), QString());
    QCOMPARE(readAll(path), expected);
}

void TestFileListRange::failedWriteKeepsTheOldContent() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.ste"));
    const QByteArray old = "10.0.0.1 AP\r\n10.0.0.2 AP\r\n";
    writeFile(path, old);
    // These lines come to 9 × 13 + 90 × 14 + 155 × 15 = 3702 bytes, far past the 1024-byte limit,
    // while the 26-byte old content fits under it.
    QStringList lines;
    for (int n = 1; n <= 254; ++n)
        lines << QStringLiteral("10.0.1.%1 SA").arg(n);
    QString failure;
    {
        // The limit is put back when this scope ends, before the checks below read the files.
        const FileSizeLimit limit(1024);
        failure = filelist::appendLines(path, lines);
    }
    // The failure text is the system's message for EFBIG.
    QCOMPARE(failure, QStringLiteral("File too large"));
    QCOMPARE(readAll(path), old);
    // Only the site file remains: no copy made for the replacement is left behind in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"site.ste"});
}

QTEST_GUILESS_MAIN(TestFileListRange)
#include "tst_filelistrange.moc"
