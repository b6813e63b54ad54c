/*
 * Tests clamping and painting in LedGauge, the colour, lit state and tool-tip hint of LedLamp, and
 * that a form from a .ui file builds all three widgets.
 */
#include "manager/views/widgets/ledgauge.h"
#include "manager/views/widgets/ledlamp.h"
#include "manager/views/widgets/stringaligngrid.h"
#include "ui_promoted.h"

#include <QtTest>

// The LED gauge and lamp, and the promotion of all three widgets from a .ui file.
class TestIndicators : public QObject {
    Q_OBJECT

private slots:
    void gaugeClampsToItsRange_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("inside") << 42 << 42;
        QTest::newRow("lowest") << 0 << 0;
        QTest::newRow("highest") << 100 << 100;
        // Out-of-range values are clamped, not rejected.
        QTest::newRow("below") << -7 << 0;
        QTest::newRow("above") << 136 << 100;
    }
    void gaugeClampsToItsRange() {
        QFETCH(int, value);
        QFETCH(int, shown);
        LedGauge gauge;
        gauge.setValue(value);
        QCOMPARE(gauge.value(), shown);
    }

    void gaugePaintsItsFillInItsColour_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("atQuarter");
        QTest::addColumn<QColor>("atThreeQuarters");
        const QColor red(0xFF, 0, 0), lime(0, 0xFF, 0), black(Qt::black);
        QTest::newRow("half, red") << 50 << red << red << black;
        QTest::newRow("full, lime") << 100 << lime << lime << lime;
        // With a value of 0 no fill is drawn, so both sample points show the black background.
        QTest::newRow("empty") << 0 << lime << black << black;
    }
    void gaugePaintsItsFillInItsColour() {
        QFETCH(int, value);
        QFETCH(QColor, color);
        QFETCH(QColor, atQuarter);
        QFETCH(QColor, atThreeQuarters);
        LedGauge gauge;
        // At 200 pixels wide the inner area is 198 pixels. Half is 99 pixels starting at x = 1, so
        // x = 50 is filled and x = 150 is not. Both points miss the segment lines at x = 20, 40 …
        // 179.
        gauge.resize(200, 16);
        gauge.setColor(color);
        gauge.setValue(value);
        QCOMPARE(gauge.color(), color);
        const QImage image = gauge.grab().toImage();
        QCOMPARE(image.pixelColor(image.width() / 4, image.height() / 2), atQuarter);
        QCOMPARE(image.pixelColor(image.width() * 3 / 4, image.height() / 2), atThreeQuarters);
    }

    void lampShowsItsColourWhenLit_data() {
        QTest::addColumn<bool>("lit");
        QTest::addColumn<QColor>("color");
        QTest::newRow("lit lime") << true << QColor(0, 0xFF, 0);
        QTest::newRow("lit yellow") << true << QColor(0xFF, 0xFF, 0);
        QTest::newRow("out") << false << QColor(0, 0xFF, 0);
    }
    void lampShowsItsColourWhenLit() {
        QFETCH(bool, lit);
        QFETCH(QColor, color);
        LedLamp lamp;
        lamp.resize(20, 20);
        lamp.setColor(color);
        lamp.setLit(lit);
        QCOMPARE(lamp.isLit(), lit);
        QCOMPARE(lamp.color(), color);
        // On a 20 by 20 widget the centre pixel lies well inside the 18-pixel circle, away from
        // its antialiased edge.
        const QColor centre = lamp.grab().toImage().pixelColor(10, 10);
        QCOMPARE(centre, lamp.shownColor());
        // An unlit lamp paints dark grey, so the centre matches the set colour exactly when the
        // lamp is lit.
        QCOMPARE(centre == color, lit);
    }

    void lampHintIsItsToolTip() {
        LedLamp lamp;
        lamp.setHint(QStringLiteral("Last handled IP address: 10.0.0.7"));
        QCOMPARE(lamp.toolTip(), QStringLiteral("Last handled IP address: 10.0.0.7"));
        // The hint has no storage of its own and reads back the tool tip.
        QCOMPARE(lamp.hint(), lamp.toolTip());
    }

    void promotedFromAUiFile() {
        QWidget form;
        Ui::PromotedForm ui;
        ui.setupUi(&form);
        // The lookup by object name alone would also find a plain QWidget; the cast checks that
        // the promoted class was created.
        QVERIFY(qobject_cast<LedGauge*>(form.findChild<QWidget*>("MMLEDGaugeRSSI")));
        QCOMPARE(ui.NADLed->hint(),
                 QStringLiteral("Remote Network Auto-Discovery process status indication"));
        // The counts come from the form's properties: rowCount directly, and colCount through the
        // grid's own property.
        QCOMPARE(ui.AliGrid->rowCount(), 2);
        QCOMPARE(ui.AliGrid->colCount(), 4);
        form.resize(400, 600);
        QVERIFY(!form.grab().isNull());
    }
};

QTEST_MAIN(TestIndicators)
#include "tst_indicators.moc"
