// Sites and the report as the main window wires them, without a first show (no connection is
// opened, nothing leaves the process): the site buttons and the unit grid's header follow the
// window's modes, and the menu items reach the site and report actions.
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/views/widgets/unitgrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// These buttons are enabled only while a site is open; kClosedButtons holds those enabled only
// while none is, as in Sites::showButtonStates().
const char* const kOpenButtons[] = {"b_AddUnit", "b_addAll", "b_DelUnit", "b_DelAll",
                                    "b_CloseSite"};
const char* const kClosedButtons[] = {"b_OpenSite", "b_NewSite", "b_DelSite"};

struct Fixture {
    vtx::RecordingDialogs dialogs;
    // With recording dialogs, every dialog the form raises appears as an entry in dialogs.log(),
    // and queued files are what file dialogs return.
    TMainSnmpManagerForm form{dialogs, [](int) {}, {}};

    // Looks a control up by object name; a missing one stops the whole test run with qFatal rather
    // than failing one check.
    template <class T = QWidget> T& control(const char* name) {
        T* found = form.findChild<T*>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return *found;
    }
    void checkSiteButtons(bool open) {
        for (const char* name : kOpenButtons)
            QVERIFY2(control(name).isEnabled() == open, name);
        for (const char* name : kClosedButtons)
            QVERIFY2(control(name).isEnabled() == !open, name);
    }
    bool headerYellow(int col) {
        return control<UnitGrid>("AliGrid").headerColor(col) == QColor(255, 255, 0);
    }
};

} // namespace

class TestFilesWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { vtx::setTimeScale(0.05); }
    void cleanup() {
        // Each test must end with no visible top-level window, so a dialog or window left open
        // fails it.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    void siteButtonsAndHeaderFollowTheModes();
    void menuItemsReachTheSiteAndTheReport();
};

void TestFilesWindow::siteButtonsAndHeaderFollowTheModes() {
    Fixture f;
    f.checkSiteButtons(false);
    QVERIFY(f.headerYellow(0));

    // In cell mode the listed site buttons are disabled, and the first three header columns lose
    // their yellow.
    f.control<QAction>("Cell").trigger();
    for (const char* name : {"b_OpenSite", "b_AddUnit", "b_CloseSite"})
        QVERIFY2(!f.control(name).isEnabled(), name);
    QVERIFY(!f.headerYellow(0) && !f.headerYellow(1) && !f.headerYellow(2));

    // Back in unit configuration, the buttons show that no site is open.
    f.control<QAction>("Normal").trigger();
    f.checkSiteButtons(false);
    QVERIFY(f.headerYellow(0));
}

void TestFilesWindow::menuItemsReachTheSiteAndTheReport() {
    Fixture f;
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("hall.ste"));
    QFile file(site);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The site file has one unit line, ending in CRLF.
    file.write("10.0.0.5 (AP)\r\n");
    file.close();

    // The next file dialog returns this path, as if the user had chosen it.
    f.dialogs.queueFile(site);
    f.control<QAction>("OpenSiteFile1").trigger();
    QCOMPARE(f.control<QLabel>("l_SiteFile").text(), QStringLiteral("hall"));
    // Column 3 of the grid shows the "+" mark of the site member.
    QCOMPARE(f.control<UnitGrid>("AliGrid").cellText(0, 3), QStringLiteral("+"));
    f.checkSiteButtons(true);
    // Normal mode enables all eight buttons, and the event filter turns the closed-site ones off
    // again while the site is open.
    f.control<QAction>("Normal").trigger();
    f.checkSiteButtons(true);

    f.control<QAction>("CloseSite1").trigger();
    f.checkSiteButtons(false);
    // The member never answered.
    QCOMPARE(f.control<UnitGrid>("AliGrid").model()->rowCount(), 0);

    f.dialogs.clear();
    // With no unit selected, the report only asks for a device.
    f.control<QAction>("Exportunitparameters1").trigger();
    QCOMPARE(f.dialogs.log(), QStringList{"message information: Please select a device"});
}

QTEST_MAIN(TestFilesWindow)
#include "tst_fileswindow.moc"
