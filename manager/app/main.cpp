#include "manager/main/programwindows.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/remote/tf_nad.h"
#include "screenshothook.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The closing sequence ends the program, with its own exit code.
    QApplication::setQuitOnLastWindowClosed(false);

    ProgramWindows windows(QApplication::arguments().mid(1),
                           [](int exitCode) { QApplication::exit(exitCode); });
    TMainSnmpManagerForm& form = windows.mainForm();
    // Just after the first show the program broadcasts on the local segment when RNAD.CFG asks
    // for it (the default does): the file the settings window reads and saves.
    form.units().setStartupSettingsFile(windows.discoveryWindow().settingsFile());

    // Demo and test pictures of the window (VTX_SCREENSHOT...).
    armScreenshotHook(form);

    form.show();
    return QApplication::exec();
}
