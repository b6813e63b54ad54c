// The installer's tools as the main window wires them, without a first show (no connection is
// opened): the speed button and the menu items open their windows, and the send list follows
// the window's mode.
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/system.h"
#include "manager/tools/core/programlock.h"
#include "manager/tools/core/sendlist.h"
#include "manager/tools/installertools.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <QToolButton>

class TestInstallerToolsWindow : public QObject {
    Q_OBJECT

private slots:
    void controlsOpenTheTools();
    void sendListFollowsTheMode();
    void firmwareUpgradeTestsTheProgramBesideTheManager();
};

void TestInstallerToolsWindow::controlsOpenTheTools() {
    vtx::RecordingDialogs dialogs;
    TMainSnmpManagerForm form(dialogs, [](int) {}, {});
    // The block opened with the window: nothing to tell.
    QVERIFY(dialogs.log().isEmpty());
    form.findChild<QToolButton*>(QStringLiteral("rx_sendIP"))->click();
    form.findChild<QAction*>(QStringLiteral("CreateFileList"))->trigger();
    QCOMPARE(dialogs.modals(), QStringList({"TSendsMessage", "TCreatelf"}));
}

void TestInstallerToolsWindow::sendListFollowsTheMode() {
    vtx::RecordingDialogs dialogs;
    TMainSnmpManagerForm form(dialogs, [](int) {}, {});
    form.units().model().AddOrRefreshUnit(QStringLiteral("10.0.0.5"), QStringLiteral("(AP)"),
                                          QStringLiteral("Hall"), MonitorState::Monitored, false);

    // The grid's address and type; the list view's lines as they stand.
    QCOMPARE(form.tools().sendList(), QStringList(handoff::gridLine("10.0.0.5", "(AP)")));
    form.state().window.setMode(WindowState::Mode::MultipleConfiguration);
    QCOMPARE(form.tools().sendList(), QStringList("10.0.0.5       \t(AP)    \tHall           "));
}

void TestInstallerToolsWindow::firmwareUpgradeTestsTheProgramBesideTheManager() {
    const QString program = vtx::ProgramDirectory() + QStringLiteral("tftp_vt");
    QVERIFY2(!QFile::exists(program), qPrintable(program));
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    {
        ProgramLock running;
        QVERIFY(running.lock(program));
        vtx::RecordingDialogs dialogs;
        TMainSnmpManagerForm form(dialogs, [](int) {}, {});
        form.findChild<QAction*>(QStringLiteral("firmware"))->trigger();
        QCOMPARE(dialogs.log(),
                 QStringList("message warning: Application " + program + " in use "));
    }
    QFile::remove(program);
}

QTEST_MAIN(TestInstallerToolsWindow)
#include "tst_installertools_window.moc"
