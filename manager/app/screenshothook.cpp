#include "screenshothook.h"

#include "manager/main/reading/unitgridselection.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/platform/timesource.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAction>
#include <QApplication>

namespace {

// Replies that may come after a selection has ended (the trap communities).
constexpr int kLateRepliesMs = 500;

int takePicture(TMainSnmpManagerForm& form, const QString& file) {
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
        if (row == 0)
            return 3;
        grid->setCurrentCell(row, 0);
        // The read runs to its end inside.
        form.unitGridSelection().AliGridClick();
        vtx::PumpedWait(kLateRepliesMs);
    }
    for (const QByteArray& page : qgetenv("VTX_SCREENSHOT_PAGE").split(',')) {
        if (!page.isEmpty())
            form.controls().bringToFront(page.constData());
    }
    return form.grab().save(file) ? 0 : 2;
}

} // namespace

bool armScreenshotHook(TMainSnmpManagerForm& form) {
    const QString file = qEnvironmentVariable("VTX_SCREENSHOT");
    if (file.isEmpty())
        return false;
    QObject::connect(&form.startup(), &StartupSequence::startupFinished, &form,
                     [&form, file] { QApplication::exit(takePicture(form, file)); });
    return true;
}
