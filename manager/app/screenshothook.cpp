#include "screenshothook.h"

#include "manager/main/core/widgetops.h"
#include "manager/main/reading/unitgridselection.h"
#include "manager/main/reading/unitreader.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/monitor/monitoring.h"
#include "manager/monitor/tf_graph.h"
#include "manager/views/widgets/unitgrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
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

// Closes the program the way VTX_SCREENSHOT_CLOSE names; the closing sequence ends it.
void closeAsAUserWould(TMainSnmpManagerForm& form, const QByteArray& way) {
    if (way == "button")
        form.findChild<QAbstractButton*>(QStringLiteral("b_close"))->click();
    else if (way == "exit")
        form.findChild<QAction*>(QStringLiteral("Exit1"))->trigger();
    else if (way == "window")
        form.close();
}

// Types `text` into the edit key by key, as the keyboard does.
void typeInto(QLineEdit& edit, const QString& text) {
    edit.setFocus();
    edit.selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit, &press);
        QApplication::sendEvent(&edit, &release);
    }
}

// Apply with a new location, then a close while Apply still runs: during its wait for the
// unit's answer, or (`reset`) while the reset's wait window is up.
void applyThenClose(TMainSnmpManagerForm& form, const QByteArray& way) {
    typeInto(*form.findChild<QLineEdit*>(QStringLiteral("EditLocation")),
             QStringLiteral("Closing drill"));
    form.findChild<QAbstractButton*>(QStringLiteral("ButtonApply"))->click();
    if (way == "apply") {
        QTimer::singleShot(500, &form, [&form] { closeAsAUserWould(form, "button"); });
        return;
    }
    auto* poll = new QTimer(&form);
    QObject::connect(poll, &QTimer::timeout, &form, [&form, poll] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->inherits("TFormDelay") && window->isVisible()) {
                poll->deleteLater();
                closeAsAUserWould(form, "window");
                return;
            }
        }
    });
    poll->start(20);
}

// Multiple configuration with a new location for every listed unit; the window closes while
// the multiple-configuration window sends it to them.
void applyToAllThenClose(TMainSnmpManagerForm& form) {
    form.findChild<QAction*>(QStringLiteral("Cell"))->trigger();
    form.findChild<QListView*>(QStringLiteral("lbHosts"))->selectAll();
    typeInto(*form.findChild<QLineEdit*>(QStringLiteral("EditLocation")),
             QStringLiteral("Closing drill"));
    // Apply opens the multiple-configuration window: its B_Apply starts serving the units.
    QTimer::singleShot(300, &form, [&form] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->inherits("Tf_multiple") && window->isVisible())
                window->findChild<QAbstractButton*>(QStringLiteral("B_Apply"))->click();
        }
        QTimer::singleShot(300, &form, [&form] { closeAsAUserWould(form, "window"); });
    });
    form.findChild<QAbstractButton*>(QStringLiteral("ButtonApply"))->click();
}

// The pages in front, a graph opened, and the picture after the wait asked for (the pages in
// front poll their unit meanwhile).
void showAndSave(TMainSnmpManagerForm& form, const QString& file) {
    for (const QByteArray& page : qgetenv("VTX_SCREENSHOT_PAGE").split(',')) {
        if (!page.isEmpty())
            if (auto* widget = form.findChild<QWidget*>(QString::fromLatin1(page)))
                widgetops::bringToFront(widget);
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
    QTimer::singleShot(std::max(waitMs, 0), &form, [&form, file] {
        const int saved = savePictures(form, file);
        const QByteArray way = qgetenv("VTX_SCREENSHOT_CLOSE");
        if (way.isEmpty() || saved != 0)
            QApplication::exit(saved);
        else
            closeAsAUserWould(form, way);
    });
}

// Quits with the picture's result, once the unit asked for has been read.
void takePicture(TMainSnmpManagerForm& form, const QString& file) {
    const QByteArray mode = qgetenv("VTX_SCREENSHOT_MODE");
    if (!mode.isEmpty()) {
        if (auto* item = form.findChild<QAction*>(QString::fromLatin1(mode)))
            item->trigger();
    }
    if (qgetenv("VTX_SCREENSHOT_CLOSE") == "multiple") {
        applyToAllThenClose(form);
        return;
    }
    const QString address = qEnvironmentVariable("VTX_SCREENSHOT_SELECT");
    if (!address.isEmpty()) {
        auto* grid = form.findChild<UnitGrid*>(QStringLiteral("AliGrid"));
        const QAbstractItemModel* rows = grid ? grid->model() : nullptr;
        int row = rows ? rows->rowCount() - 1 : -1;
        while (row >= 0 && grid->cellText(row, 0) != address)
            --row;
        if (row < 0) {
            QApplication::exit(3);
            return;
        }
        grid->setCurrentIndex(rows->index(row, 0));
        const QByteArray way = qgetenv("VTX_SCREENSHOT_CLOSE");
        if (way == "read") {
            form.unitGridSelection().AliGridClick();
            QTimer::singleShot(250, &form, [&form] {
                if (form.gate().running() == OperationGate::Operation::Read)
                    qInfo("vtx: closing while the unit is being read");
                closeAsAUserWould(form, "button");
            });
            return;
        }
        QObject::connect(
            &form.reader(), &UnitReader::readFinished, &form,
            [&form, file, way] {
                // Once the read has let the window go: a click during it is not taken.
                QTimer::singleShot(0, &form, [&form, file, way] {
                    if (way == "apply" || way == "reset")
                        applyThenClose(form, way);
                    else
                        showAndSave(form, file);
                });
            },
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
