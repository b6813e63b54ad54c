#include "screenshothook.h"

#include "manager/main/reading/unitgridselection.h"
#include "manager/main/reading/unitreader.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAction>
#include <QApplication>

namespace {

int savePicture(TMainSnmpManagerForm& form, const QString& file) {
    for (const QByteArray& page : qgetenv("VTX_SCREENSHOT_PAGE").split(',')) {
        if (!page.isEmpty())
            form.controls().bringToFront(page.constData());
    }
    return form.grab().save(file) ? 0 : 2;
}

// Quits with the picture's result, once the unit asked for has been read.
void takePicture(TMainSnmpManagerForm& form, const QString& file) {
    const QByteArray mode = qgetenv("VTX_SCREENSHOT_MODE");
    if (!mode.isEmpty()) {
        if (auto* item = form.findChild<QAction*>(QString::fromLatin1(mode)))
            item->trigger();
    }
    const QString address = qEnvironmentVariable("VTX_SCREENSHOT_SELECT");
    if (!address.isEmpty()) {
        auto* grid = form.findChild<StringAlignGrid*>(QStringLiteral("AliGrid"));
        int row = grid ? grid->rowCount() - 1 : 0;
        while (row > 0 && grid->cell(0, row) != address)
            --row;
        if (row == 0) {
            QApplication::exit(3);
            return;
        }
        grid->setCurrentCell(row, 0);
        QObject::connect(
            &form.reader(), &UnitReader::readFinished, &form,
            [&form, file] { QApplication::exit(savePicture(form, file)); },
            Qt::SingleShotConnection);
        form.unitGridSelection().AliGridClick();
        return;
    }
    QApplication::exit(savePicture(form, file));
}

} // namespace

bool armScreenshotHook(TMainSnmpManagerForm& form) {
    const QString file = qEnvironmentVariable("VTX_SCREENSHOT");
    if (file.isEmpty())
        return false;
    QObject::connect(&form.startup(), &StartupSequence::startupFinished, &form,
                     [&form, file] { takePicture(form, file); });
    return true;
}
