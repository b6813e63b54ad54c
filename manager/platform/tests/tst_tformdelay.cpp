/*
 * Tests the modal wait dialog. It checks the dialog's look and that it closes itself with Accepted
 * after twenty ticks at the chosen interval. It also checks that Escape and close requests cannot
 * end it early, and that running it again starts from zero. Each test sets the time source's scale
 * factor so long intervals run quickly, and elapsed time is measured against the scaled interval,
 * not the nominal one.
 */
#include "manager/platform/tformdelay.h"
#include "manager/platform/timesource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

using namespace vtx;

class TestTFormDelay : public QObject {
    Q_OBJECT

private slots:
    // The child widgets are found by object name, so renaming them in the form breaks this test.
    void looks() {
        TFormDelay wait;
        QCOMPARE(wait.windowTitle(), QStringLiteral("Please wait"));
        QVERIFY(wait.isModal());
        QVERIFY(!wait.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        auto* bar = wait.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
        QVERIFY(bar);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        auto* label = wait.findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(label);
        QVERIFY(label->alignment().testFlag(Qt::AlignHCenter));
    }

    // Each row gives a scale, the requested text and tick, and then the text and tick the dialog
    // should use. Example: 650 ms at scale 0.01 is 6.5, which rounds to 7 ms, so twenty ticks take
    // at least 140 ms. A tick of 0 or -3 falls back to 100.
    void closesItselfAfterTwentyTicks_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tick");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<int>("usedTick");
        QTest::newRow("apply, 13 s") << 0.01 << "Resetting unit to activate recent changes" << 650
                                     << "Resetting unit to activate recent changes" << 650;
        QTest::newRow("defaults") << 0.05 << "" << 0 << "Please Wait" << 100;
        QTest::newRow("negative tick") << 0.05 << "x" << -3 << "x" << 100;
        QTest::newRow("shadow code, 24 s")
            << 0.005 << "Switching to the shadow code, please wait" << 1200
            << "Switching to the shadow code, please wait" << 1200;
        // Real speed: the default tick keeps the window open for 2 seconds.
        QTest::newRow("real speed, default tick") << 1.0 << "" << 0 << "Please Wait" << 100;
    }
    // Twenty ticks come from a bar that gains 5 per tick and stops at 100.
    void closesItselfAfterTwentyTicks() {
        QFETCH(double, scale);
        QFETCH(QString, text);
        QFETCH(int, tick);
        QFETCH(QString, shownText);
        QFETCH(int, usedTick);
        setTimeScale(scale);

        TFormDelay wait;
        wait.setText(text);
        wait.setTickInterval(tick);
        QCOMPARE(wait.text(), shownText);
        QCOMPARE(wait.tickInterval(), usedTick);
        QElapsedTimer clock;
        clock.start();
        const int result = wait.exec();
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(wait.ticks(), 20);
        QCOMPARE(wait.progress(), 100);
        QVERIFY(!wait.isTicking());
        QVERIFY(!wait.isVisible());
        QVERIFY2(elapsed >= 20 * scaledInterval(usedTick), qPrintable(QString::number(elapsed)));
    }

    // At scale 0.05 the 200 ms tick is 10 ms and the escape fires after 30 ms, a few ticks in. A
    // count below 20 there shows the dialog was still running when Escape and close() arrived.
    void userCannotCloseItEarly() {
        setTimeScale(0.05);
        TFormDelay wait;
        wait.setTickInterval(200);
        int ticksAtEscape = -1;
        QTimer::singleShot(scaledInterval(600), &wait, [&] {
            ticksAtEscape = wait.ticks();
            QTest::keyClick(&wait, Qt::Key_Escape);
            wait.close();
        });
        QCOMPARE(wait.exec(), int(QDialog::Accepted));
        QVERIFY(ticksAtEscape >= 0 && ticksAtEscape < 20);
        QCOMPARE(wait.ticks(), 20);
    }

    // showEvent resets the count and the bar, so the second exec runs another full twenty ticks
    // instead of ending at once.
    void showingAgainStartsOver() {
        setTimeScale(0.01);
        TFormDelay wait;
        wait.exec();
        QCOMPARE(wait.ticks(), 20);
        wait.exec();
        QCOMPARE(wait.ticks(), 20);
        QCOMPARE(wait.progress(), 100);
    }

    // A top-level widget still visible here means a dialog failed to close itself; its object name
    // goes into the failure message.
    void cleanupTestCase() {
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }
};

// The dialog is a widget, so a full QApplication is needed.
QTEST_MAIN(TestTFormDelay)
#include "tst_tformdelay.moc"
