// Firmware tests on the vtxFirmwareVersion text.

#include "firmware.h"

#include <QTest>

using namespace mib;

// Data-driven test of the firmware text helpers. Each *_data slot fills a table, and the matching
// slot runs once per row, reading the columns with QFETCH.
class TestFirmwareText : public QObject {
    Q_OBJECT

private slots:
    void majorDigit_data();
    void majorDigit();
    void above_data();
    void above();
    void activeVersion_data();
    void activeVersion();
    void nonActiveVersion_data();
    void nonActiveVersion();
    void oldFirmware_data();
    void oldFirmware();
};

// Only the first digit in the text counts, so "V10.2" gives "1", while a text with no digit, or an
// empty text, gives "0".
void TestFirmwareText::majorDigit_data() {
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("digit");
    QTest::newRow("5") << "Version: 5.1.3"
                       << "5";
    QTest::newRow("4") << "Version: 4.2.1"
                       << "4";
    QTest::newRow("first digit only") << "V10.2"
                                      << "1";
    QTest::newRow("no digit") << "Version: x"
                              << "0";
    QTest::newRow("empty") << ""
                           << "0";
}

void TestFirmwareText::majorDigit() {
    QFETCH(QString, firmware);
    QFETCH(QString, digit);
    QCOMPARE(QString(firmwareMajorDigit(firmware)), digit);
}

// Both checks expect strictly greater versions, so "5.1" and "5.0.200" themselves give false. A
// lower-case "version:" still passes, and "Version: 5" alone gives false for both thresholds.
void TestFirmwareText::above_data() {
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("above5_1");
    QTest::addColumn<bool>("above5_0_200");

    QTest::newRow("5.1.0") << "Version: 5.1.0" << true << true;
    QTest::newRow("5.1 itself") << "Version: 5.1" << false << true;
    QTest::newRow("5.0.31") << "Version: 5.0.31" << false << true;
    QTest::newRow("5.0.200 itself") << "Version: 5.0.200" << false << false;
    QTest::newRow("5.0.120") << "Version: 5.0.120" << false << false;
    QTest::newRow("letters folded") << "version: 5.1.3" << true << true;
    QTest::newRow("4.9") << "Version: 4.9" << false << false;
    QTest::newRow("6.0") << "Version: 6.0" << true << true;
    QTest::newRow("proper prefix") << "Version: 5" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void TestFirmwareText::above() {
    QFETCH(QString, firmware);
    QFETCH(bool, above5_1);
    QFETCH(bool, above5_0_200);
    QCOMPARE(firmwareAbove(firmware, kVersion5_1), above5_1);
    QCOMPARE(firmwareAbove(firmware, kVersion5_0_200), above5_0_200);
}

// The expected text starts after "Version: " (or at the start when there is no marker) and stops
// at the first blank. "Version" with nothing after it gives an empty text.
void TestFirmwareText::activeVersion_data() {
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<QString>("active");
    QTest::newRow("plain") << "Version: 5.0.120"
                           << "5.0.120";
    QTest::newRow("cut at blank") << "Version: 5.1.3 Jan 12 2002"
                                  << "5.1.3";
    QTest::newRow("text before") << "Firmware Version: 4.2"
                                 << "4.2";
    QTest::newRow("no marker") << "5.1.3 beta"
                               << "5.1.3";
    QTest::newRow("marker at end") << "Version"
                                   << "";
}

void TestFirmwareText::activeVersion() {
    QFETCH(QString, firmware);
    QFETCH(QString, active);
    QCOMPARE(activeVersionText(firmware), active);
}

// For example, "NonActive Code Version: 5.0.120" loses its first 24 characters, leaving "5.0.120".
// Text before the marker goes too, and a value shorter than the cut gives an empty text.
void TestFirmwareText::nonActiveVersion_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // The marker and the 23 characters after its start go.
    QTest::newRow("typical") << "NonActive Code Version: 5.0.120"
                             << "5.0.120";
    QTest::newRow("text before") << "xx NonActive Code Version: 4.2"
                                 << "4.2";
    QTest::newRow("too short") << "NonActive"
                               << "";
    QTest::newRow("no marker") << "5.0.120"
                               << "5.0.120";
}

void TestFirmwareText::nonActiveVersion() {
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(nonActiveVersionText(value), shown);
}

// The rows expect old for 5.0 builds 120 and 133 but not from 134 upward, and not for 5.1.3 or
// 4.0.100. A build part that is not a number gives false.
void TestFirmwareText::oldFirmware_data() {
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("old");
    QTest::newRow("5.0.120") << "Version: 5.0.120" << true;
    QTest::newRow("5.0.133") << "Version: 5.0.133" << true;
    QTest::newRow("5.0.134") << "Version: 5.0.134" << false;
    QTest::newRow("5.0.200") << "Version: 5.0.200" << false;
    QTest::newRow("5.1.3") << "Version: 5.1.3" << false;
    QTest::newRow("4.0.100") << "Version: 4.0.100" << false;
    QTest::newRow("not a number") << "Version: 5.0.1x0" << false;
}

void TestFirmwareText::oldFirmware() {
    QFETCH(QString, firmware);
    QFETCH(bool, old);
    QCOMPARE(isOldFirmware(firmware), old);
}

// Builds a main without an application object that runs every private slot. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestFirmwareText)
#include "tst_firmwaretext.moc"
