/*
 * Qt Test cases for CounterChart. They check the default ranges, how addSample places line
 * segments and bars, and how bars pick their fills. They also check item removal and what is
 * painted, the latter by scanning grabbed pixels for exact colours.
 */
#include "manager/views/widgets/counterchart.h"

#include <QtTest>

namespace {
// The pixel comparison is exact, so blended antialiased pixels never count as a match; the scan
// stops at the first hit.
bool imageHas(const QImage& image, const QColor& color) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}
// These are the exact colours expected for lines, bar outlines and the four fill bands.
const QColor blue(0, 0, 0xFF), purple(0x80, 0, 0x80), yellow(0xFF, 0xFF, 0), green(0, 0x80, 0),
    lime(0, 0xFF, 0), red(0xFF, 0, 0);
} // namespace

class TestCounterChart : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyWithItsRanges() {
        CounterChart chart;
        QCOMPARE(chart.mode(), CounterChart::Mode::Line);
        QCOMPARE(chart.xLow(), 0.0);
        QCOMPARE(chart.xHigh(), 30.0);
        QCOMPARE(chart.yLow(), 0.0);
        QCOMPARE(chart.yHigh(), 100.0);
        QVERIFY(chart.items().isEmpty());
    }

    // The first sample goes from the pen at (0, 0) to (3, 50), and the second from (3, 50) to (6,
    // 80). Each sample is placed 3 units right of the previous one.
    void lineSamplesJoinThePreviousPoint() {
        CounterChart chart;
        chart.addSample(50);
        chart.addSample(80);
        QCOMPARE(chart.items().size(), 2);
        const auto& second = chart.items().at(1);
        QCOMPARE(second.kind, CounterChart::Item::Line);
        QCOMPARE(second.fromX, 3.0);
        QCOMPARE(second.fromY, 50.0);
        QCOMPARE(second.x, 6.0);
        QCOMPARE(second.y, 80.0);
        QCOMPARE(second.color, blue);
    }

    void barFill_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("fill");
        // The rows sit on each band edge: 100 is yellow, 101 green, 400 green, 401 lime, 10000
        // lime and 10001 red; -1 also expects red.
        QTest::newRow("negative") << -1 << red;
        QTest::newRow("0") << 0 << yellow;
        QTest::newRow("100") << 100 << yellow;
        QTest::newRow("101") << 101 << green;
        QTest::newRow("400") << 400 << green;
        QTest::newRow("401") << 401 << lime;
        QTest::newRow("10000") << 10000 << lime;
        QTest::newRow("10001") << 10001 << red;
    }
    void barFill() {
        QFETCH(int, value);
        QFETCH(QColor, fill);
        CounterChart chart;
        chart.setMode(CounterChart::Mode::Bar);
        chart.addSample(value);
        const auto& bar = chart.items().first();
        QCOMPARE(bar.kind, CounterChart::Item::Bar);
        QCOMPARE(bar.fill, fill);
        QCOMPARE(bar.color, purple);
        // The first bar is centred at x = 3 and is 2.6 units wide, so bars 3 units apart leave a
        // 0.4-unit gap between them.
        QCOMPARE(bar.fromX, 3.0 - 1.3);
        QCOMPARE(bar.toX, 3.0 + 1.3);
    }

    void keepsItemsUntilRemoved() {
        CounterChart chart;
        chart.moveTo(0, 0);
        chart.lineTo(3, 10, blue);
        chart.addBar(4.7, 7.3, 20, purple, yellow);
        // The line is the oldest item, so the bar is what remains.
        chart.removeOldest();
        QCOMPARE(chart.items().size(), 1);
        QCOMPARE(chart.items().first().kind, CounterChart::Item::Bar);
        chart.clear();
        QVERIFY(chart.items().isEmpty());
        // clear() also resets the pen position, not only the item list.
        QCOMPARE(chart.penX(), 0.0);
        chart.removeOldest(); // nothing left: no effect
        QVERIFY(chart.items().isEmpty());
    }

    void paintsBarsInTheirFill_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("present");
        QTest::addColumn<QColor>("absent");
        QTest::newRow("yellow bars") << 50 << yellow << green;
        QTest::newRow("green bars") << 150 << green << yellow;
    }
    void paintsBarsInTheirFill() {
        QFETCH(int, value);
        QFETCH(QColor, present);
        QFETCH(QColor, absent);
        CounterChart chart;
        chart.resize(400, 250);
        // A range of 0..200 keeps both the 50 and the 150 bars in view; the absent colour shows
        // that only the value's own band colour is painted.
        chart.setYRange(0, 200);
        chart.setMode(CounterChart::Mode::Bar);
        for (int i = 0; i < 5; ++i)
            chart.addSample(value);
        const QImage image = chart.grab().toImage();
        QVERIFY(imageHas(image, present));
        QVERIFY(!imageHas(image, absent));
    }

    void paintsOnALogarithmicAxis() {
        CounterChart chart;
        chart.resize(300, 200);
        chart.setLogarithmic(true);
        // A positive low end is used for the log axis. The samples 0 and -3 take the
        // at-or-below-zero path, and only a successful grab is checked.
        chart.setYRange(0.2, 1000);
        chart.addSample(0);
        chart.addSample(500);
        chart.setMode(CounterChart::Mode::Bar);
        chart.addSample(-3);
        QVERIFY(!chart.grab().isNull());
    }
};

QTEST_MAIN(TestCounterChart)
#include "tst_counterchart.moc"
