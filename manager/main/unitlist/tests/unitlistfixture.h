// The unit panel of the main window with its unit list, and readers of what it shows.
#pragma once

#include "manager/main/unitlist/unitlist.h"
#include "manager/views/pages/pages.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QListWidget>
#include <QStringList>

// "address|type|location|mark|colour" of grid rows 1..count; the colour is the name of the
// monitoring state of the row's cells, "black", "mixed" when the cells differ, or "other".
inline QString colourName(const StringAlignGrid& grid, int row) {
    QString name;
    for (int col = 0; col < UnitList::kColumns; ++col) {
        const QColor colour = grid.cellTextColor(col, row);
        QString cell = QStringLiteral("other");
        if (const auto state = monitorStateOf(colour))
            cell = *state == MonitorState::Monitored       ? QStringLiteral("lime")
                   : *state == MonitorState::NotResponding ? QStringLiteral("yellow")
                                                           : QStringLiteral("red");
        else if (colour == QColor(0, 0, 0))
            cell = QStringLiteral("black");
        if (col > 0 && cell != name)
            return QStringLiteral("mixed");
        name = cell;
    }
    return name;
}

inline QStringList gridRows(const StringAlignGrid& grid, int count) {
    QStringList rows;
    for (int row = 1; row <= count; ++row) {
        QStringList cells;
        for (int col = 0; col < UnitList::kColumns; ++col)
            cells << grid.cell(col, row);
        rows << cells.join(u'|') + u'|' + colourName(grid, row);
    }
    return rows;
}

inline QStringList listLines(const QListWidget& list) {
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.item(i)->text();
    return lines;
}

struct UnitPanelFixture {
    UnitsPanel panel;
    StringAlignGrid& grid =
        *panel.findChild<StringAlignGrid*>(QStringLiteral("StringAlignGrid_Name"));
    StringAlignGrid& shown = *panel.findChild<StringAlignGrid*>(QStringLiteral("AliGrid"));
    QListWidget& hosts = *panel.findChild<QListWidget*>(QStringLiteral("lbHosts"));
    UnitList list{grid, hosts};

    // "address|type|location|M, N or X|+ or empty": Monitored, NotResponding, NotMonitored.
    void add(const QString& call) {
        const QStringList f = call.split(u'|');
        const MonitorState state = f[3] == u"M"   ? MonitorState::Monitored
                                   : f[3] == u"N" ? MonitorState::NotResponding
                                                  : MonitorState::NotMonitored;
        list.AddOrRefreshUnit(f[0], f[1], f[2], state, f[4] == u"+");
    }
    QStringList rows() const { return gridRows(list.grid(), list.count()); }
    QStringList lines() const { return listLines(hosts); }
};
