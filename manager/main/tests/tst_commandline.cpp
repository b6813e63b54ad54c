// The program's arguments: technician word and community.
#include "manager/main/commandline.h"

#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // A row names the technician word as "Zolk" only in exact case and spelling, and only within
    // the first two arguments; the community is the other of those two, and anything after the
    // second is not read.
    void reads_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("technician");
        QTest::addColumn<QString>("community"); // "-" when none is given

        QTest::newRow("none") << QStringList{} << false << "-";
        QTest::newRow("community") << QStringList{"public"} << false << "public";
        QTest::newRow("technician") << QStringList{"Zolk"} << true << "-";
        QTest::newRow("technician first") << QStringList{"Zolk", "private"} << true << "private";
        QTest::newRow("technician second") << QStringList{"private", "Zolk"} << true << "private";
        // With three communities the second one wins and the third is dropped, so the result is
        // "two".
        QTest::newRow("three communities") << QStringList{"one", "two", "three"} << false << "two";
        // "Zolk" in third place is past the two arguments read, so it neither sets technician nor
        // becomes the community.
        QTest::newRow("technician third is ignored")
            << QStringList{"one", "two", "Zolk"} << false << "two";
        QTest::newRow("lower case is a community") << QStringList{"zolk"} << false << "zolk";
        QTest::newRow("upper case is a community") << QStringList{"ZOLK"} << false << "ZOLK";
        // The match is exact: a trailing blank makes it an ordinary community, kept with its
        // blank.
        QTest::newRow("trailing blank is a community") << QStringList{"Zolk "} << false << "Zolk ";
        // An empty second argument still replaces "public", so the community is present but empty,
        // which differs from the "-" case.
        QTest::newRow("empty argument is a community") << QStringList{"public", ""} << false << "";
        QTest::newRow("longer than the edit")
            << QStringList{"community12"} << false << "community12";
    }
    void reads() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, technician);
        QFETCH(QString, community);

        const CommandLine commandLine(arguments);
        QCOMPARE(commandLine.technician(), technician);
        // "-" stands for no community at all, so no row can expect a literal "-" community;
        // value_or with a placeholder makes a missing value fail with readable output.
        if (community == QLatin1String("-"))
            QVERIFY(!commandLine.community().has_value());
        else
            QCOMPARE(commandLine.community().value_or(QStringLiteral("<none>")), community);
    }

    // Help and version instead of the window; every other list starts the program as before.
    void information_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reply"); // "help", "version" or "" (the program starts)

        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("community and technician") << QStringList{"public", "Zolk"} << "";
        QTest::newRow("--help") << QStringList{"--help"} << "help";
        QTest::newRow("-h") << QStringList{"-h"} << "help";
        QTest::newRow("-?") << QStringList{"-?"} << "help";
        QTest::newRow("--version") << QStringList{"--version"} << "version";
        QTest::newRow("-v") << QStringList{"-v"} << "version";
        QTest::newRow("help after a community") << QStringList{"public", "--help"} << "help";
        // Help is looked for only in the first two arguments, like the community and technician
        // word.
        QTest::newRow("third argument is ignored") << QStringList{"one", "two", "--help"} << "";
        // A single dash followed by a word is not an option here, so the list starts the program.
        QTest::newRow("community with a dash") << QStringList{"-public"} << "";
        // Once an unknown long option comes first, the following --help is not honoured.
        QTest::newRow("unknown long option") << QStringList{"--public", "--help"} << "";
        // "--" ends the options, so the --help after it is not treated as a request.
        QTest::newRow("after the end of options") << QStringList{"--", "--help"} << "";
    }
    void information() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reply);

        const std::optional<QString> text = informationRequested(arguments);
        if (reply.isEmpty()) {
            QVERIFY2(!text.has_value(), qPrintable(text.value_or(QString())));
        } else if (reply == QLatin1String("help")) {
            QVERIFY(text.has_value());
            QVERIFY2(
                text->startsWith(QLatin1String("Usage: VtxMgr [options] [community] [Zolk]\n")),
                qPrintable(*text));
            QVERIFY(text->contains(QLatin1String("--version")));
        } else {
            // Adjacent string literals join with the macro, so VTX_EXPECTED_VERSION must expand to
            // a string literal supplied by the build.
            QCOMPARE(text.value_or(QString()), QStringLiteral("VtxMgr " VTX_EXPECTED_VERSION "\n"));
        }
    }
};

// No QApplication is created, so nothing tested here may need one.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
