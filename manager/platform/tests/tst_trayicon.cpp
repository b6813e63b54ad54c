/*
 * Tests the tray helper with availability forced either way, so results do not depend on the
 * desktop running the tests. Without a tray the window is minimised and restored. With a tray it
 * is hidden behind the icon until restore. Only the detecting constructor is compared against
 * QSystemTrayIcon itself. The activation test emits the icon's own signal to check which reasons
 * turn into clicked().
 */
#include "manager/platform/trayicon.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

using namespace vtx;

namespace {
const QString hint = QStringLiteral("Korvane Veyra configuration software. Click to restore");
}

class TestTrayIcon : public QObject {
    Q_OBJECT

private slots:
    // With no tray the window stays visible but minimised and no icon appears; restore returns it
    // to normal size.
    void withoutTrayTheWindowIsMinimised() {
        QWidget window;
        window.show();
        TrayIcon tray(nullptr, TrayIcon::Availability::Unavailable);
        QCOMPARE(tray.hideToTray(&window, hint), TrayIcon::Hidden::Minimised);
        QVERIFY(window.isVisible());
        QVERIFY(window.isMinimized());
        QVERIFY(!tray.isIconShown());
        tray.restore(&window);
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
    }

    // The hint passed to hideToTray must come back as the icon's tooltip.
    void withTrayTheWindowHidesUntilRestored() {
        QWidget window;
        window.show();
        TrayIcon tray(nullptr, TrayIcon::Availability::Available);
        QCOMPARE(tray.hideToTray(&window, hint), TrayIcon::Hidden::ToTray);
        QVERIFY(!window.isVisible());
        QVERIFY(tray.isIconShown());
        QCOMPARE(tray.hint(), hint);
        tray.restore(&window);
        QVERIFY(window.isVisible());
        QVERIFY(!tray.isIconShown());
    }

    void detectedAvailabilityIsTheSystems() {
        TrayIcon tray;
        QCOMPARE(tray.trayAvailable(), QSystemTrayIcon::isSystemTrayAvailable());
    }

    void anyClickOnTheIconIsAClick_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left") << int(QSystemTrayIcon::Trigger) << 1;
        QTest::newRow("double") << int(QSystemTrayIcon::DoubleClick) << 1;
        QTest::newRow("middle") << int(QSystemTrayIcon::MiddleClick) << 1;
        QTest::newRow("right") << int(QSystemTrayIcon::Context) << 1;
        QTest::newRow("unknown") << int(QSystemTrayIcon::Unknown) << 0;
    }
    // Emitting the icon's activated signal directly stands in for a real click; the spy counts
    // clicked() emissions.
    void anyClickOnTheIconIsAClick() {
        QFETCH(int, reason);
        QFETCH(int, clicks);
        TrayIcon tray(nullptr, TrayIcon::Availability::Available);
        QSignalSpy spy(&tray, &TrayIcon::clicked);
        emit tray.icon().activated(QSystemTrayIcon::ActivationReason(reason));
        QCOMPARE(spy.count(), clicks);
    }
};

// QWidget and the style used by the TrayIcon constructor need a QApplication.
QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
