#include "manager/main/programwindows.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/platform/system.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The closing sequence ends the program, with its own exit code.
    QApplication::setQuitOnLastWindowClosed(false);

    ProgramWindows windows(QApplication::arguments().mid(1),
                           [](int exitCode) { QApplication::exit(exitCode); });
    TMainSnmpManagerForm& form = windows.mainForm();
    // Just after the first show the program broadcasts on the local segment when RNAD.CFG in
    // its directory asks for it (the default does).
    form.units().setStartupSettingsDirectory(vtx::ProgramDirectory());

    // VTX_SCREENSHOT=<file.png>: save a picture of the window once it is up (after the local
    // discovery of the start-up), then quit.
    const QString screenshot = qEnvironmentVariable("VTX_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QObject::connect(
            &form.startup(), &StartupSequence::startupFinished, &form,
            [&form, screenshot] { QApplication::exit(form.grab().save(screenshot) ? 0 : 2); });
    }

    form.show();
    return QApplication::exec();
}
