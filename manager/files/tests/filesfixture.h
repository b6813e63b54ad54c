// The main window's real view in a plain QMainWindow with the unit list, the displayed grid
// mirroring it and the window's services the file classes call: what the site, grid and
// report tests share.
#pragma once

#include "manager/views/mainview.h"
#include "manager/session/recordingservices.h"
#include "manager/main/unitlist/unitgridmirror.h"
#include "manager/main/unitlist/unitlist.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/views/mainwindowview.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QDateTime>
#include <QFile>
#include <QMainWindow>
#include <QMutex>
#include <QTimer>

namespace files {

// Records the steps of other concerns that the file classes ask for; the seed view's live
// update mirrors the address into the displayed grid as the window does.
class Services : public RecordingServices {
public:
    explicit Services(UnitGridMirror& grid) : m_grid(grid) {}

    QStringList told;

    void rebuildSeedView() override { m_grid.rebuild(); }
    void tellSeedView(const QString& address) override {
        told << address;
        m_grid.mirror(address);
    }

private:
    UnitGridMirror& m_grid;
};

struct Fixture {
    QMainWindow window;
    Ui::TMainSnmpManagerForm ui;
    MainView view{(ui.setupUi(&window), window), ui};
    vtx::RecordingDialogs dialogs;
    QMutex unitListLock;
    QMutex seedViewLock;
    UnitList list{*view.units.StringAlignGrid_Name, *view.units.lbHosts};
    UnitGridMirror mirror{list, *view.units.AliGrid, seedViewLock};
    Services services{mirror};
    QTimer colClickTimer;

    Fixture() = default;
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    StringAlignGrid& grid() const { return *view.units.AliGrid; }
    StringAlignGrid& listGrid() const { return *view.units.StringAlignGrid_Name; }

    // Lists units as answering ones (lime) and shows them in the grid.
    void listUnits(const QList<std::pair<QString, QString>>& units,
                   MonitorState state = MonitorState::Monitored) {
        for (const auto& [address, type] : units)
            list.AddOrRefreshUnit(address, type, QStringLiteral("loc"), state, false);
        mirror.rebuild();
    }

    // Column `col` of the grid's data rows, top down.
    static QStringList column(const StringAlignGrid& g, int col, int rows) {
        QStringList cells;
        for (int row = 1; row <= rows; ++row)
            cells << g.cell(col, row);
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
