// RNAD.CFG: every key with its default, the computed intervals, malformed and binary files, the
// text written, and where the file is read and saved (the program's folder or the user's
// configuration folder).
#include "manager/remote/discoverysettings.h"
#include "manager/remote/discoverysettingsfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Root writes into any folder: for the read-only cases the permission bits must count, so the
// test gives up the override (for good; it needs it nowhere else).
bool permissionBitsCount() {
    // A process that is not root already obeys the permission bits.
    if (geteuid() != 0)
        return true;
    // A version 3 header takes two data words, covering capabilities 0..63; pid 0 means the
    // calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned bit = 1u << (CAP_DAC_OVERRIDE % 32);
    data[CAP_DAC_OVERRIDE / 32].effective &= ~bit;
    // Removing the capability from permitted as well as effective means this process cannot raise
    // it again.
    data[CAP_DAC_OVERRIDE / 32].permitted &= ~bit;
    // False when the kernel refuses; location then skips its read-only rows.
    return syscall(SYS_capset, &header, data) == 0;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Success needs every byte written, so a short write counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDiscoverySettings : public QObject {
    Q_OBJECT

private slots:
    void missingFileGivesDefaults() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The configuration path names a folder that does not exist inside the empty temporary
        // folder, so neither location has a file.
        const DiscoverySettings s =
            DiscoverySettingsFile(dir.path(), dir.filePath(QStringLiteral("config"))).load();
        for (int n = 0; n < DiscoverySettings::kSeeds; ++n) {
            QVERIFY(s.seed[size_t(n)].isEmpty());
            QVERIFY(s.mask[size_t(n)].isEmpty());
        }
        QCOMPARE(s.responseTimeoutMs, 1500);
        QCOMPARE(s.queryCount, 0);
        QCOMPARE(s.queryUnit, 5);
        QCOMPARE(s.Broadcast, true);
        QCOMPARE(s.Enable, false);
        QCOMPARE(s.KeepEnable, false);
        QCOMPARE(s.keepCount, 0);
        QCOMPARE(s.keepUnit, 5);
        QCOMPARE(s.keepTimeoutMs, 1500);
        // Both intervals are 0 because both counts default to 0, whatever their units are.
        QCOMPARE(s.queryIntervalMs, 0);
        QCOMPARE(s.keepIntervalMs, 0);
    }

    void fileInProgramDirectory() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("RNAD.CFG")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // CRLF line ends, as toIni writes them. seed2 and mask2 are present but empty, while
        // seed3, seed4 and their masks are absent.
        file.write("[RNAD]\r\nseed1=10.1.0.0\r\nmask1=255.255.0.0\r\nseed2=\r\nmask2=\r\n"
                   "seed5=192.168.7.0\r\nmask5=255.255.255.0\r\nWaitTimeout=2500\r\n"
                   "QueryInterval=3\r\nQueryInterval_s=5\r\nBroadcast=0\r\nEnable=1\r\n"
                   "KeepEnable=1\r\nKeepInterval_h=2\r\nKeepInterval_s=60\r\nKeepTimeout=800\r\n");
        file.close();
        // With and without the trailing separator of ProgramDirectory().
        for (const QString& path : {dir.path(), dir.path() + QLatin1Char('/')}) {
            // With an empty configuration path, the file can be found only in the program folder.
            const DiscoverySettings s = DiscoverySettingsFile(path, QString()).load();
            QCOMPARE(s.seed[0], QStringLiteral("10.1.0.0"));
            QCOMPARE(s.mask[0], QStringLiteral("255.255.0.0"));
            // An empty value reads the same as an absent key.
            QVERIFY(s.seed[1].isEmpty());
            QCOMPARE(s.seed[4], QStringLiteral("192.168.7.0"));
            QCOMPARE(s.mask[4], QStringLiteral("255.255.255.0"));
            QCOMPARE(s.responseTimeoutMs, 2500);
            QCOMPARE(s.Broadcast, false);
            QCOMPARE(s.Enable, true);
            QCOMPARE(s.KeepEnable, true);
            QCOMPARE(s.keepTimeoutMs, 800);
            // 3 x 5 s and 2 x 60 s.
            QCOMPARE(s.queryIntervalMs, 15000);
            QCOMPARE(s.keepIntervalMs, 120000);
        }
    }

    void values_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("queryCount");
        QTest::addColumn<int>("queryUnit");
        QTest::addColumn<bool>("broadcast");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<qint64>("queryIntervalMs");

        // Neither interval part parses, so they keep their defaults 0 and 5, and 0 × 5 s gives 0.
        QTest::newRow("not a number gets the default")
            << QByteArray("[RNAD]\nQueryInterval=abc\nQueryInterval_s=7x\n") << 0 << 5 << true
            << false << qint64(0);
        // Broadcast=2 is a number other than 1, so it turns Broadcast off instead of keeping its
        // default of true.
        QTest::newRow("boolean on only for 1") << QByteArray("[RNAD]\nBroadcast=2\nEnable=1\n") << 0
                                               << 5 << false << true << qint64(0);
        // By contrast, a value that is not a number leaves Broadcast at true and Enable at false.
        QTest::newRow("boolean that is not a number keeps its default")
            << QByteArray("[RNAD]\nBroadcast=yes\nEnable=yes\n") << 0 << 5 << true << false
            << qint64(0);
        // Section and key names match in any case, with blanks trimmed: 4 × 60 s is 240,000 ms.
        QTest::newRow("names without regard to case, blanks around")
            << QByteArray("[rnad]\n queryinterval = 4 \nQUERYINTERVAL_S=60\nbroadcast=0\n") << 4
            << 60 << false << false << qint64(240000);
        // QueryInterval=9 under [Other] and Broadcast=0 under [More] are both ignored, so only
        // QueryInterval_s=1 is taken, and 0 × 1 gives 0.
        QTest::newRow("other sections are not read")
            << QByteArray("[Other]\nQueryInterval=9\n[RNAD]\nQueryInterval_s=1\n[More]\n"
                          "Broadcast=0\n")
            << 0 << 1 << true << false << qint64(0);
        // 2,000,000 × 3,600 s is 7.2 × 10^9 s, which is 7.2 × 10^12 ms, more than 32 bits can
        // hold.
        QTest::newRow("interval beyond 32 bits")
            << QByteArray("[RNAD]\nQueryInterval=2000000\nQueryInterval_s=3600\n") << 2000000
            << 3600 << true << false << qint64(7200000000000);
        // Keys before any section header belong to no section and are ignored.
        QTest::newRow("no section at all")
            << QByteArray("QueryInterval=3\n") << 0 << 5 << true << false << qint64(0);
    }
    void values() {
        QFETCH(QByteArray, ini);
        const DiscoverySettings s = DiscoverySettings::fromIni(ini);
        QTEST(s.queryCount, "queryCount");
        QTEST(s.queryUnit, "queryUnit");
        QTEST(s.Broadcast, "broadcast");
        QTEST(s.Enable, "enable");
        QTEST(s.queryIntervalMs, "queryIntervalMs");
    }

    void binaryFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("queryCount");
        QTest::addColumn<QString>("seed1");

        // 64 KiB of random bytes; the generator's fixed seed makes them the same on every run.
        QByteArray noise(64 * 1024, '\0');
        QRandomGenerator random(20);
        for (char& c : noise)
            c = char(random.bounded(256));
        // With no '[' left, the noise cannot open a section, so only the inserted header starts
        // [RNAD].
        noise.replace('[', '(');
        QTest::newRow("random bytes") << noise << 0 << QString();
        // The literal is split after \xff because a hex escape would otherwise swallow the
        // following 0. QByteArrayLiteral keeps the null byte, which stays a character, and the
        // invalid 0xFF byte reads as U+FFFD.
        QTest::newRow("section among random bytes")
            << noise.left(999) +
                   QByteArrayLiteral("\n[RNAD]\nQueryInterval=3\nseed1=10.1.\0\xff"
                                     "0.0\n") +
                   noise.mid(999)
            << 3 << QStringLiteral("10.1.") + QChar(0) + QChar(0xfffd) + QStringLiteral("0.0");
        // The unclosed "[RNAD" opens no section, so QueryInterval=9 under it is ignored. The line
        // without '=' and the key with no name are skipped, and seed1==x splits at its first '='
        // into "=x".
        QTest::newRow("lines without equals, unclosed section, key without name")
            << QByteArray("[RNAD\nQueryInterval=9\n[RNAD]\nQueryInterval\n=4\nseed1==x\n") << 0
            << QStringLiteral("=x");
        // A repeated key keeps its first value, 2, not 7.
        QTest::newRow("first of two keys wins")
            << QByteArray("[RNAD]\nQueryInterval=2\nQueryInterval=7\n") << 2 << QString();
    }
    void binaryFiles() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFile(dir.filePath(QStringLiteral("RNAD.CFG")), bytes));
        const DiscoverySettings s = DiscoverySettingsFile(dir.path(), QString()).load();
        QTEST(s.queryCount, "queryCount");
        QTEST(s.seed[0], "seed1");
        // Keys the bytes never set keep their defaults even when most of the file is noise.
        QCOMPARE(s.queryUnit, 5);
        QCOMPARE(s.responseTimeoutMs, 1500);
        QCOMPARE(s.keepTimeoutMs, 1500);
        QCOMPARE(s.Broadcast, true);
        // What is saved again is a well-formed file: no control character survives.
        const QByteArray saved = s.toIni();
        // Reading the saved text back gives the same count, so saving loses nothing that was read.
        QCOMPARE(DiscoverySettings::fromIni(saved).queryCount, s.queryCount);
        QVERIFY(std::none_of(saved.begin(), saved.end(), [](char c) {
            // Control characters other than CR and LF, and DEL, are rejected; the section case
            // puts a null into seed1, so toIni has to leave it out.
            return (uchar(c) < 0x20 && c != '\r' && c != '\n') || c == 0x7f;
        }));
    }

    void writtenText() {
        DiscoverySettings s;
        s.seed[0] = QStringLiteral("10.1.0.0");
        s.mask[0] = QStringLiteral("255.255.0.0");
        s.seed[4] = QStringLiteral("192.168.7.0");
        s.mask[4] = QStringLiteral("255.255.255.0");
        // A line break typed into a seed must not become a key of its own.
        s.seed[1] = QStringLiteral("10.2.0.0\r\nEnable=1");
        s.responseTimeoutMs = 2500;
        s.queryCount = 3;
        s.queryUnit = 60;
        s.Broadcast = false;
        s.Enable = false;
        s.KeepEnable = true;
        s.keepCount = 2;
        s.keepUnit = 3600;
        s.keepTimeoutMs = 800;
        const QByteArray text = s.toIni();
        QCOMPARE(text, QByteArray("[RNAD]\r\nseed1=10.1.0.0\r\nmask1=255.255.0.0\r\n"
                                  "seed2=10.2.0.0Enable=1\r\nmask2=\r\nseed3=\r\nmask3=\r\n"
                                  "seed4=\r\nmask4=\r\nseed5=192.168.7.0\r\n"
                                  "mask5=255.255.255.0\r\nWaitTimeout=2500\r\n"
                                  "QueryInterval=3\r\nQueryInterval_s=60\r\nBroadcast=0\r\n"
                                  "Enable=0\r\nKeepEnable=1\r\nKeepInterval_h=2\r\n"
                                  "KeepInterval_s=3600\r\nKeepTimeout=800\r\n"));

        // Another INI reader reads it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(writeFile(dir.filePath(QStringLiteral("RNAD.CFG")), text));
        QSettings ini(dir.filePath(QStringLiteral("RNAD.CFG")), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("RNAD/mask5")).toString(),
                 QStringLiteral("255.255.255.0"));
        QCOMPARE(ini.value(QStringLiteral("RNAD/QueryInterval_s")).toInt(), 60);
        // Enable reads 0 even though seed2's text contains Enable=1, because that text stayed on
        // the seed2 line.
        QCOMPARE(ini.value(QStringLiteral("RNAD/Enable")).toInt(), 0);
        QCOMPARE(ini.value(QStringLiteral("RNAD/KeepTimeout")).toInt(), 800);
    }

    // Where the file is read and saved; what was saved is what the next start reads.
    void location_data() {
        QTest::addColumn<QByteArray>("programFile"); // empty: none
        QTest::addColumn<bool>("programFolderWritable");
        QTest::addColumn<QByteArray>("configFile"); // empty: none
        QTest::addColumn<int>("readCount");         // QueryInterval of the file read
        QTest::addColumn<QString>("savedTo");       // "program" or "config"

        const QByteArray program("[RNAD]\r\nQueryInterval=7\r\n");
        const QByteArray config("[RNAD]\r\nQueryInterval=9\r\n");
        // With no file anywhere, readCount is the default 0 and the save goes to the configuration
        // folder.
        QTest::newRow("no file anywhere") << QByteArray() << true << QByteArray() << 0 << "config";
        QTest::newRow("beside the program") << program << true << QByteArray() << 7 << "program";
        // When both files exist, the file beside the program is read and saved in place.
        QTest::newRow("beside the program and in the configuration folder")
            << program << true << config << 7 << "program";
        QTest::newRow("only in the configuration folder")
            << QByteArray() << true << config << 9 << "config";
        // The program's file is still read, but the save goes to the configuration folder because
        // the program folder cannot be written.
        QTest::newRow("read-only program folder, nothing saved yet")
            << program << false << QByteArray() << 7 << "config";
        // Once a copy exists in the configuration folder, it is read in preference to the file
        // beside a read-only program.
        QTest::newRow("read-only program folder with a saved copy")
            << program << false << config << 9 << "config";
        QTest::newRow("read-only program folder without a file")
            << QByteArray() << false << QByteArray() << 0 << "config";
    }
    void location() {
        QFETCH(QByteArray, programFile);
        QFETCH(bool, programFolderWritable);
        QFETCH(QByteArray, configFile);
        QFETCH(int, readCount);
        QFETCH(QString, savedTo);
        // Root ignores permission bits, so the read-only rows need the capability dropped, or they
        // are skipped.
        if (!programFolderWritable && !permissionBitsCount())
            QSKIP("cannot give up root's permission to write anywhere");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.filePath(QStringLiteral("bin"));
        // Both folders sit inside one temporary folder; the configuration folder is created only
        // for rows that put a file there.
        const QString config = dir.filePath(QStringLiteral("home/.config/app"));
        QVERIFY(QDir().mkpath(program));
        if (!programFile.isEmpty())
            QVERIFY(writeFile(program + QStringLiteral("/RNAD.CFG"), programFile));
        if (!configFile.isEmpty()) {
            QVERIFY(QDir().mkpath(config));
            QVERIFY(writeFile(config + QStringLiteral("/RNAD.CFG"), configFile));
        }
        QFile folder(program);
        const auto writable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        // Owner read and execute only: the folder can be listed and read, but not written.
        if (!programFolderWritable)
            QVERIFY(folder.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        // The guard is declared after dir, so it restores write permission before the temporary
        // folder is removed, letting that cleanup delete the files.
        const auto restore = qScopeGuard([&] { folder.setPermissions(writable); });

        const DiscoverySettingsFile file(program, config);
        DiscoverySettings s = file.load();
        QCOMPARE(s.queryCount, readCount);

        s.queryCount = 42;
        // An empty error text means the save succeeded.
        QCOMPARE(file.save(s), QString());
        const QString expected = (savedTo == u"program" ? program : config) + "/RNAD.CFG";
        QCOMPARE(file.savePath(), expected);
        // The saved bytes must equal toIni's text exactly, and the load below must return 42, so
        // the file just saved is the one read next.
        QCOMPARE(readFile(expected), s.toIni());
        // The file beside the program is never touched when it could not be saved in place.
        if (!programFile.isEmpty() && savedTo == u"config")
            QCOMPARE(readFile(program + QStringLiteral("/RNAD.CFG")), programFile);
        QCOMPARE(file.load().queryCount, 42);
        // The program folder holds one file when a program file existed or the save went there,
        // and none otherwise; Hidden also counts any leftover hidden file.
        QCOMPARE(QDir(program).entryList(QDir::Files | QDir::Hidden).size(),
                 programFile.isEmpty() && savedTo == u"config" ? 0 : 1);
    }

    void failedSave() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The configuration folder cannot be made: a file stands where one of its parents
        // should be. That fails for root too.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("home")), "not a folder"));
        const DiscoverySettingsFile file(dir.filePath(QStringLiteral("bin")),
                                         dir.filePath(QStringLiteral("home/.config/app")));
        const QString error = file.save(DiscoverySettings::defaults());
        QVERIFY(!error.isEmpty());
        // The blocking file keeps its content after the failed save.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("home"))), QByteArray("not a folder"));
        // No configuration folder known at all: not the working directory instead.
        const DiscoverySettingsFile nowhere(dir.filePath(QStringLiteral("bin")), QString());
        QVERIFY(!nowhere.save(DiscoverySettings::defaults()).isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("RNAD.CFG")));
    }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestDiscoverySettings)
#include "tst_discoverysettings.moc"
