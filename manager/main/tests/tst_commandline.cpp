// The program's arguments: technician word and community.
#include "manager/main/commandline.h"

#include <QTest>

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void reads_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("technician");
        QTest::addColumn<QString>("community"); // "-" when none is given

        QTest::newRow("none") << QStringList{} << false << "-";
        QTest::newRow("community") << QStringList{"public"} << false << "public";
        QTest::newRow("technician") << QStringList{"Zolk"} << true << "-";
        QTest::newRow("technician first") << QStringList{"Zolk", "private"} << true << "private";
        QTest::newRow("technician second") << QStringList{"private", "Zolk"} << true << "private";
        QTest::newRow("three communities") << QStringList{"one", "two", "three"} << false << "two";
        QTest::newRow("technician third is ignored")
            << QStringList{"one", "two", "Zolk"} << false << "two";
        QTest::newRow("lower case is a community") << QStringList{"zolk"} << false << "zolk";
        QTest::newRow("upper case is a community") << QStringList{"ZOLK"} << false << "ZOLK";
        QTest::newRow("trailing blank is a community") << QStringList{"Zolk "} << false << "Zolk ";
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
        if (community == QLatin1String("-"))
            QVERIFY(!commandLine.community().has_value());
        else
            QCOMPARE(commandLine.community().value_or(QStringLiteral("<none>")), community);
    }
};

QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
