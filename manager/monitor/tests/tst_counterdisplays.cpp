// The counter displays: formatting by position and the two percentages worked out from the
// displays, as a reply shows them.
#include "manager/monitor/counterdisplays.h"
#include "manager/views/pages/pages.h"

#include <QLabel>
#include <QTest>

using Values = CounterDisplays::Values;
// Registered so QTest data columns can carry it. Values is indexed by position, and its entries
// can be reset, so each position may hold no value.
Q_DECLARE_METATYPE(Values)

class TestCounterDisplays : public QObject {
    Q_OBJECT

private slots:
    void formatsByPosition_data();
    void formatsByPosition();
    void percentages_data();
    void percentages();
    void missingPositionsKeepTheirText();
};

void TestCounterDisplays::formatsByPosition_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("shown");
    // Position 0 shows the largest 32-bit count unsigned, in all ten digits.
    QTest::newRow("largest counter, not negative") << 0 << 4294967295u << "4294967295";
    QTest::newRow("four digits") << 0 << 7u << "0007";
    QTest::newRow("five digits unpadded") << 3 << 12345u << "12345";
    // Positions 13 and 16 are percentages and pad to two digits, not four.
    QTest::newRow("bad packets: two digits") << 13 << 7u << "07";
    QTest::newRow("retransmissions: two digits") << 16 << 7u << "07";
    QTest::newRow("rate at 3 Mbps") << 19 << 0u << "0000";
}

void TestCounterDisplays::formatsByPosition() {
    QFETCH(int, position);
    QFETCH(quint32, value);
    QFETCH(QString, shown);
    QCOMPARE(CounterDisplays::format(position, value), shown);
    // Through a reply on the page (positions 13 and 16 are then worked out, see below).
    CountersPage page;
    // Binds the displays to the page's labels, so a show writes into the same widgets the test
    // reads back.
    CounterDisplays displays(page.ui());
    Values values;
    values[std::size_t(position)] = value;
    // Firmware '5' keeps position 16 as sent. Position 13 is recomputed from the packet counters,
    // so it alone is left out of the comparison.
    displays.show(values, QLatin1Char('5'));
    if (position != 13)
        QCOMPARE(displays.display(position)->text(), shown);
}

void TestCounterDisplays::percentages_data() {
    QTest::addColumn<QChar>("firmware");
    QTest::addColumn<quint32>("rxPackets");   // position 10, lbCounter11
    QTest::addColumn<quint32>("rxBad");       // position 13, lbCounter14
    QTest::addColumn<quint32>("txPackets");   // position 4, lbCounter5
    QTest::addColumn<quint32>("retries");     // position 8, lbCounter9
    QTest::addColumn<quint32>("unitPercent"); // position 16, lbCounter17
    QTest::addColumn<QString>("badShown");
    QTest::addColumn<QString>("retryShown");
    // Expected shares follow bad*100/(packets+bad): 100*100/(900+100) = 10. Under firmware 5 the
    // retry display takes the unit's own 3.
    QTest::newRow("fw5 900 and 100") << QChar('5') << 900u << 100u << 300u << 100u << 3u << "10"
                                     << "03";
    // Zero over zero is expected to show 00.
    QTest::newRow("fw5 nothing received") << QChar('5') << 0u << 0u << 0u << 0u << 0u << "00"
                                          << "00";
    // Firmware 4 works the retry share out as 100*100/(300+100) = 25 and ignores the 77.
    QTest::newRow("fw4 300 and 100") << QChar('4') << 900u << 100u << 300u << 100u << 77u << "10"
                                     << "25";
    // One bad out of 1+1 gives 50, and no retries out of nothing sent gives 00.
    QTest::newRow("fw4 nothing sent") << QChar('4') << 1u << 1u << 0u << 0u << 77u << "50"
                                      << "00";
    // The bad sum is 8,000,000,000, past 32 bits, and still gives 50. The retry share is 0 out of
    // 4,000,000,000.
    QTest::newRow("large counters do not overflow")
        << QChar('4') << 4000000000u << 4000000000u << 4000000000u << 0u << 0u << "50"
        << "00";
}

void TestCounterDisplays::percentages() {
    QFETCH(QChar, firmware);
    QFETCH(quint32, rxPackets);
    QFETCH(quint32, rxBad);
    QFETCH(quint32, txPackets);
    QFETCH(quint32, retries);
    QFETCH(quint32, unitPercent);
    QFETCH(QString, badShown);
    QFETCH(QString, retryShown);
    CountersPage page;
    // Shown so that isVisible can report the firmware 4 hiding checked below.
    page.show();
    CounterDisplays displays(page.ui());
    Values values;
    // Every position starts at zero, so only the four inputs and position 16 can affect the two
    // percentages.
    for (auto& v : values)
        v = 0;
    values[10] = rxPackets;
    values[13] = rxBad;
    values[4] = txPackets;
    values[8] = retries;
    // Only firmware 5 carries the unit's own retransmission percentage. Under firmware 4 position
    // 16 is left empty, so the 77 in those rows is never used.
    if (firmware == QLatin1Char('5'))
        values[16] = unitPercent;
    else
        values[16].reset();
    displays.show(values, firmware);
    QCOMPARE(page.ui().lbCounter14->text(), badShown);
    QCOMPARE(page.ui().lbCounter17->text(), retryShown);
    // Firmware 4 units have no Ethernet Tx bytes.
    QCOMPARE(page.ui().lbCounter2->isVisible(), firmware != QLatin1Char('4'));
    QCOMPARE(page.ui().Label26->isVisible(), firmware != QLatin1Char('4'));
}

void TestCounterDisplays::missingPositionsKeepTheirText() {
    CountersPage page;
    CounterDisplays displays(page.ui());
    // Positions from 17 on stay empty in values below, so lbCounter18 must keep this text.
    page.ui().lbCounter18->setText(QStringLiteral("0000"));
    // Before any show, no label has a poll time.
    QVERIFY(!displays.polledAt(page.ui().lbCounter1));
    Values values;
    for (int p = 0; p < 17; ++p)
        values[std::size_t(p)] = 5;
    displays.show(values, QLatin1Char('5'));
    QCOMPARE(page.ui().lbCounter18->text(), QStringLiteral("0000"));
    QCOMPARE(page.ui().lbCounter1->text(), QStringLiteral("0005"));
    // The graphs learn when each display was last polled; lbCounter18 never was.
    const std::optional<qint64> polled = displays.polledAt(page.ui().lbCounter1);
    QVERIFY(polled);
    // All labels filled by one show share one timestamp, including the computed percentage
    // display.
    QCOMPARE(displays.polledAt(page.ui().lbCounter17), polled);
    QVERIFY(!displays.polledAt(page.ui().lbCounter18));
    QVERIFY(!displays.polledAt(page.ui().Label26));
    // Waits so that the next show's steady-clock stamp is strictly later than the first.
    QTest::qWait(5);
    displays.show(values, QLatin1Char('5'));
    QVERIFY(*displays.polledAt(page.ui().lbCounter1) > *polled);
}

QTEST_MAIN(TestCounterDisplays)
#include "tst_counterdisplays.moc"
