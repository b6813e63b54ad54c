#include "manager/main/commandline.h"
#include "manager/main/programwindows.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "screenshothook.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Help and version need no display, so they are answered before the application exists.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<QString> text = informationRequested(arguments)) {
        std::fputs(qPrintable(*text), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    // The installed desktop entry and icon: desktops match the window to them by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(VTX_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(VTX_APP_ID)));
    // The closing sequence ends the program, with its own exit code.
    QApplication::setQuitOnLastWindowClosed(false);

    ProgramWindows windows(QApplication::arguments().mid(1),
                           [](int exitCode) { QApplication::exit(exitCode); });
    TMainSnmpManagerForm& form = windows.mainForm();

    // Demo and test pictures of the window (VTX_SCREENSHOT...).
    armScreenshotHook(form);

    form.show();
    return QApplication::exec();
}
