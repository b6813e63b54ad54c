// The signal bar and its text: position, colours and caption for firmware 5 (dBm text) and
// other firmware (raw level).
#include "manager/monitor/signaldisplay.h"
#include "manager/session/signallevel.h"
#include "manager/views/widgets/ledgauge.h"

#include <QLabel>
#include <QTest>

// Each test builds its own QLabel and LedGauge, so no colour, text or fill carries over from
// another row or slot.
class TestSignalDisplay : public QObject {
    Q_OBJECT

private slots:
    void shows_data();
    void shows();
    void dbmText_data();
    void dbmText();
    void idle();
};

void TestSignalDisplay::shows_data() {
    QTest::addColumn<bool>("firmware5");
    QTest::addColumn<int>("level"); // dBm for firmware 5, raw level otherwise
    QTest::addColumn<int>("position");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QString>("caption");
    const QColor red(0xFF, 0, 0), white(0xFF, 0xFF, 0xFF), lime(0, 0xFF, 0), navy(0, 0, 0x80),
        yellow(0xFF, 0xFF, 0);
    // Firmware 5 rows pass dBm through forDbm, and the caption keeps a trailing space. Other rows
    // pass a raw level through forRaw, and the caption shows a dBm figure with the raw level in
    // brackets: raw 82 reads as -64dBm (82).
    QTest::newRow("-85 dBm") << true << -85 << 0 << red << white << "RSSI -85 dBm ";
    QTest::newRow("-60 dBm") << true << -60 << 45 << lime << navy << "RSSI -60 dBm ";
    // -10 dBm is out of range, as the row name says, and shows like the weakest level: an empty
    // bar, red with white text.
    QTest::newRow("-10 dBm beyond 120") << true << -10 << 0 << red << white << "RSSI -10 dBm ";
    QTest::newRow("-70 dBm yellow") << true << -70 << 27 << yellow << navy << "RSSI -70 dBm ";
    QTest::newRow("raw 82") << false << 82 << 46 << lime << navy << "RSSI -64dBm (82)";
    QTest::newRow("raw 40") << false << 40 << 0 << red << white << "RSSI -99dBm (40)";
    QTest::newRow("raw 200 full bar") << false << 200 << 100 << lime << navy << "RSSI -30dBm (200)";
}

void TestSignalDisplay::shows() {
    QFETCH(bool, firmware5);
    QFETCH(int, level);
    QFETCH(int, position);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QFETCH(QString, caption);
    QLabel label;
    LedGauge gauge;
    // One call sets both widgets. The label's window colour must match the gauge colour, and its
    // background fill must be on, or that colour would not show.
    signaldisplay::show(firmware5 ? signaldisplay::forDbm(level) : signaldisplay::forRaw(level),
                        label, gauge);
    QCOMPARE(gauge.value(), position);
    QCOMPARE(gauge.color(), background);
    QCOMPARE(label.text(), caption);
    QVERIFY(label.autoFillBackground());
    QCOMPARE(label.palette().color(QPalette::Window), background);
    QCOMPARE(label.palette().color(QPalette::WindowText), text);
}

void TestSignalDisplay::dbmText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("dbm");
    QTest::newRow("unit text") << "-64.2dBm" << -64;
    QTest::newRow("blanks around") << "  -60.0dBm " << -60;
    // Rounding is half to even, so -64.5 and -63.5 both give -64. Text that holds no number, or no
    // text at all, yields 0.
    QTest::newRow("half to even down") << "-64.5dBm" << -64;
    QTest::newRow("half to even up") << "-63.5dBm" << -64;
    QTest::newRow("minus zero") << "- 0.0dBm" << 0;
    QTest::newRow("dash only") << "-dBm" << 0;
    QTest::newRow("unreadable") << "weakdBm" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestSignalDisplay::dbmText() {
    QFETCH(QString, text);
    QFETCH(int, dbm);
    QCOMPARE(SignalLevel::dbmOfText(text), dbm);
}

void TestSignalDisplay::idle() {
    QLabel label;
    LedGauge gauge;
    signaldisplay::show(signaldisplay::forDbm(-60), label, gauge);
    // A value is shown first to prove that showIdle undoes it: the caption goes back to plain
    // RSSI, the fill turns off and the bar empties.
    signaldisplay::showIdle(label, gauge);
    QCOMPARE(label.text(), QStringLiteral("RSSI"));
    QVERIFY(!label.autoFillBackground());
    QCOMPARE(gauge.value(), 0);
}

QTEST_MAIN(TestSignalDisplay)
#include "tst_signaldisplay.moc"
