// Which lines of a site file describe a unit, and which unit.
#include "manager/session/sitefile.h"

#include <QTest>

class TestSiteFile : public QObject {
    Q_OBJECT

private slots:
    void unitOfLine_data();
    void unitOfLine();
};

// Each row gives a line, whether sitefile::unitOf should take it as a unit, and the address and
// type label expected when it does; rows that are not units leave both empty.
void TestSiteFile::unitOfLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("isUnit");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("type");

    QTest::newRow("access point") << "10.0.0.5 (AP)" << true << "10.0.0.5"
                                  << "(AP)";
    QTest::newRow("bridge") << "10.0.0.5 (WB)" << true << "10.0.0.5"
                            << "(WB)";
    QTest::newRow("station") << "10.0.0.5 (ST-1)" << true << "10.0.0.5"
                             << "(ST-1)";
    QTest::newRow("multi-station") << "10.0.0.5 (ST-4)" << true << "10.0.0.5"
                                   << "(ST-4)";
    QTest::newRow("surrounding blanks") << "  1.2.3.4 (AP)  " << true << "1.2.3.4"
                                        << "(AP)";
    QTest::newRow("text after the label") << "1.2.3.4 (AP) roof" << true << "1.2.3.4"
                                          << "(AP)";
    // With two blanks after the address the label comes out empty, yet the line still counts as a
    // unit, so the label alone does not decide it.
    QTest::newRow("two blanks: empty label") << "1.2.3.4  (AP)" << true << "1.2.3.4"
                                             << "";
    // An upper-case A after the address is enough for a unit, even outside parentheses, while
    // "(ap)" below is refused.
    QTest::newRow("upper-case A anywhere") << "1.2.3.4 xAx" << true << "1.2.3.4"
                                           << "xAx";
    QTest::newRow("lower-case only") << "1.2.3.4 (ap)" << false << ""
                                     << "";
    QTest::newRow("station of another kind") << "1.2.3.4 (ST-2)" << false << ""
                                             << "";
    QTest::newRow("blank") << "   " << false << ""
                           << "";
    QTest::newRow("words") << "Building A" << false << ""
                           << "";
    // Each of the four parts is checked as a number: 256 is one above the largest a part may be.
    QTest::newRow("number above 255") << "1.2.3.256 (AP)" << false << ""
                                      << "";
    QTest::newRow("three numbers") << "1.2.3 (AP)" << false << ""
                                   << "";
    // A part is refused at four digits even when its value, 4, is in range.
    QTest::newRow("four digits") << "1.2.3.0004 (AP)" << false << ""
                                 << "";
    QTest::newRow("no blank") << "1.2.3.4(AP)" << false << ""
                              << "";
    QTest::newRow("sign") << "1.2.+3.4 (AP)" << false << ""
                          << "";
    // Only a space separates address and label; a tab makes the line no unit.
    QTest::newRow("tab") << "1.2.3.4\t(AP)" << false << ""
                         << "";
}

void TestSiteFile::unitOfLine() {
    QFETCH(QString, line);
    QFETCH(bool, isUnit);
    QFETCH(QString, address);
    QFETCH(QString, type);
    // unitOf answers with an optional; address and label are compared only when it holds a unit.
    const auto unit = sitefile::unitOf(line);
    QCOMPARE(unit.has_value(), isUnit);
    if (unit) {
        QCOMPARE(unit->address, address);
        QCOMPARE(unit->typeLabel, type);
    }
}

QTEST_APPLESS_MAIN(TestSiteFile)
#include "tst_sitefile.moc"
