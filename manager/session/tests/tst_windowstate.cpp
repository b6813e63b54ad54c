/*
 * Checks WindowState's starting flags, and that the mode and grid-view setters signal only a real
 * change, carrying the new value.
 */
#include "manager/session/windowstate.h"

#include <QSignalSpy>
#include <QTest>

class TestWindowState : public QObject {
    Q_OBJECT

private slots:
    void startsInUnitConfigurationWithTheGridInFront() {
        const WindowState state;
        QVERIFY(state.unitConfiguration());
        QVERIFY(state.unitGridInFront());
        QVERIFY(state.startupInProgress());
        QVERIFY(!state.firstShowDone());
        QVERIFY(!state.closing());
        QVERIFY(!state.technicianSwitch());
    }

    // Each setter is called twice with the same value; only the first call may emit.
    void changesAreSignalledOnce() {
        WindowState state;
        QSignalSpy modes(&state, &WindowState::modeChanged);
        QSignalSpy views(&state, &WindowState::unitGridInFrontChanged);
        state.setMode(WindowState::Mode::MultipleConfiguration);
        state.setMode(WindowState::Mode::MultipleConfiguration);
        state.setUnitGridInFront(false);
        state.setUnitGridInFront(false);
        QCOMPARE(modes.size(), 1);
        // The signal's single argument is the new mode, and multipleConfiguration agrees with it.
        QCOMPARE(modes.first().first().value<WindowState::Mode>(),
                 WindowState::Mode::MultipleConfiguration);
        QVERIFY(state.multipleConfiguration());
        QCOMPARE(views.size(), 1);
        QCOMPARE(views.first().first().toBool(), false);
    }
};

QTEST_GUILESS_MAIN(TestWindowState)
#include "tst_windowstate.moc"
