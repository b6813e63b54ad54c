// The main window's real view in a plain QMainWindow with the unit list, the displayed grid
// showing it and the window's services the file classes call: what the site, grid and report
// tests share.
#pragma once

#include "manager/views/mainview.h"
#include "manager/session/recordingservices.h"
#include "manager/main/unitlist/unitgridlook.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/session/unitgridfilter.h"
#include "manager/session/unitlistmodel.h"
#include "manager/views/mainwindowview.h"
#include "manager/views/widgets/unitgrid.h"

#include <QDateTime>
#include <QFile>
#include <QMainWindow>
#include <QTimer>

namespace files {

// Records the steps of other concerns that the file classes ask for.
class Services : public RecordingServices {
public:
    int scanRestarts = 0;
    QStringList told;

    void restartRemoteDiscovery() override { ++scanRestarts; }
    void tellSeedView(const QString& address) override { told << address; }
};

struct Fixture {
    QMainWindow window;
    Ui::TMainSnmpManagerForm ui;
    MainView view{(ui.setupUi(&window), window), ui};
    vtx::RecordingDialogs dialogs;
    UnitListModel list;
    UnitGridFilter shown{list};
    UnitGridLook look;
    Services services;
    QTimer colClickTimer;

    Fixture() {
        look.setSourceModel(&shown);
        grid().setModel(&look);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    UnitGrid& grid() const { return *view.units.AliGrid; }

    // Lists units as answering ones (lime).
    void listUnits(const QList<std::pair<QString, QString>>& units,
                   MonitorState state = MonitorState::Monitored) {
        for (const auto& [address, type] : units)
            list.AddOrRefreshUnit(address, type, QStringLiteral("loc"), state, false);
    }

    // Column `col` of the unit list, top down.
    QStringList listColumn(int col) const {
        QStringList cells;
        for (int row = 0; row < list.count(); ++row)
            cells << list.unit(row).cell(col);
        return cells;
    }
    // The site mark of a listed unit.
    QString mark(const QString& address) const {
        return list.siteMark(address) ? QStringLiteral("+") : QString();
    }

    // Column `col` of the grid's rows, top down.
    static QStringList column(const UnitGrid& g, int col) {
        QStringList cells;
        for (int row = 0; row < g.model()->rowCount(); ++row)
            cells << g.cellText(row, col);
        return cells;
    }
};

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

// Dates the file back to 2001: a rewrite shows in its modification time.
inline bool ageFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)),
                            QFileDevice::FileModificationTime);
}

} // namespace files
