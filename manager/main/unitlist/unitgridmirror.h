#pragma once

#include <QHash>
#include <QString>

class QMutex;
class StringAlignGrid;
class UnitList;

// The displayed unit grid AliGrid as a copy of the whole unit list (cells and colours): the view
// of all units. The seed view, which narrows the grid to one seed or the local segment, takes
// this class's place in the window's wiring; until then every unit is shown. A unit's shown row
// is found through an index, checked against the grid on every use.
class UnitGridMirror {
public:
    // `seedViewLock` is MainState::SeedViewLock; it must outlive this object.
    UnitGridMirror(const UnitList& units, StringAlignGrid& shown, QMutex& seedViewLock);

    // Refills the grid from the unit list; at least one (empty) data row is shown.
    void rebuild();
    // Brings one unit's row in line with the unit list, holding SeedViewLock: removed when the
    // list no longer has it, appended when the grid does not, copied over otherwise.
    void mirror(const QString& address);

    // The number of unit rows the grid shows.
    int shownCount() const { return m_rows; }

private:
    int shownRow(const QString& address);
    void rebuildIndex();
    void copyFromList(int listRow, int shownRow);

    const UnitList& m_units;
    StringAlignGrid& m_grid;
    QMutex& m_seedViewLock;
    int m_rows = 0;
    QHash<QString, int> m_rowOf;
    bool m_indexValid = true;
};
