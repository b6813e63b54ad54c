#pragma once

#include "manager/session/unitlistmodel.h"

#include <QSortFilterProxyModel>

#include <mutex>

// The units the unit grid shows, in the unit list's order: every unit, or only those the seed
// view narrows the grid to (one seed's range, the local segment). Rows follow the list as it
// changes: an added unit is shown at once when the narrowing takes it, a removed one goes.
//
// SeedViewLock guards the narrowing: held while it is replaced and while a row is tested
// against it, never while the unit list's UnitListLock is held.
class UnitGridFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using AddressTest = UnitListModel::AddressTest;

    // `units` must outlive the filter.
    explicit UnitGridFilter(UnitListModel& units, QObject* parent = nullptr);

    // Every unit of the list.
    void showAll() { showOnly({}); }
    // Only the units whose address passes `test`; an empty test shows every unit.
    void showOnly(AddressTest test);

    int shownCount() const { return rowCount(); }
    // The shown row of the unit at `address`, or -1.
    int shownRow(const QString& address) const;
    // The address of a shown row, or an empty text.
    QString shownAddress(int row) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    UnitListModel& m_units;
    mutable std::mutex m_seedViewLock; // SeedViewLock
    AddressTest m_shown;
};
