#include "screenshothook.h"

#include "manager/main/reading/unitgridselection.h"
#include "manager/main/reading/unitreader.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/monitor/monitoring.h"
#include "manager/monitor/tf_graph.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {

// "demo.png" -> "demo-graph.png"
QString graphFile(const QString& file) {
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-graph.") + info.suffix());
}

int savePictures(TMainSnmpManagerForm& form, const QString& file) {
    if (!form.grab().save(file))
        return 2;
    const QList<Tf_Graph*> graphs = form.monitoring().graphs.openGraphs();
    if (!graphs.isEmpty() && !graphs.first()->grab().save(graphFile(file)))
        return 2;
    return 0;
}

// The pages in front, a graph opened, and the picture after the wait asked for (the pages in
// front poll their unit meanwhile).
void showAndSave(TMainSnmpManagerForm& form, const QString& file) {
    for (const QByteArray& page : qgetenv("VTX_SCREENSHOT_PAGE").split(',')) {
        if (!page.isEmpty())
            form.controls().bringToFront(page.constData());
    }
    const QString counter = qEnvironmentVariable("VTX_SCREENSHOT_GRAPH");
    if (!counter.isEmpty()) {
        auto* label = form.findChild<QLabel*>(counter);
        if (!label) {
            QApplication::exit(4);
            return;
        }
        form.monitoring().graphs.openGraph(*label);
    }
    const int waitMs = qEnvironmentVariableIntValue("VTX_SCREENSHOT_WAIT_MS");
    QTimer::singleShot(std::max(waitMs, 0), &form,
                       [&form, file] { QApplication::exit(savePictures(form, file)); });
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
            [&form, file] { showAndSave(form, file); },
            Qt::SingleShotConnection);
        form.unitGridSelection().AliGridClick();
        return;
    }
    showAndSave(form, file);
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
