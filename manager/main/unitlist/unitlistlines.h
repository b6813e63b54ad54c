#pragma once

#include "manager/session/unitlistmodel.h"

#include <QAbstractListModel>
#include <QHash>
#include <QString>

#include <vector>

class WindowState;

// The lines of the unit list view lbHosts, one per listed unit: the address padded with blanks
// to 15, a tab, the type label padded to 8, a tab, the location, padded to 15 in multiple
// configuration; a longer text stays whole. A line shows its unit as the unit list holds it.
//
// In unit configuration the lines stand in the order their units were listed. Multiple
// configuration has an order of its own: access points (a type label with "AP") first, each
// group in numeric address order (first byte highest).
//
// The lines follow the unit list's rows by address, so sorting the list moves no line and a
// unit listed or removed costs the same at any length.
class UnitListLines : public QAbstractListModel {
    Q_OBJECT

public:
    // Both references must outlive this object.
    UnitListLines(const UnitListModel& units, const WindowState& window,
                  QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The line of `unit`, as unit configuration or multiple configuration shows it.
    static QString line(const UnitListModel::Unit& unit, bool multipleConfiguration);
    // The address field of a line: its text before the first blank or tab.
    static QString addressField(const QString& line);
    // The dotted address read as a 32-bit number, first byte highest; 0 for a text that is not
    // a dotted-quad address.
    static quint32 numericAddress(const QString& address);

    // The row of the line of the unit at `address`, or -1.
    int lineRow(const QString& address) const;
    QString lineText(int row) const;

private:
    const UnitListModel::Unit* unitAt(int row) const;
    // Whether the line of `a` stands before that of `b` in the mode's order.
    bool before(const UnitListModel::Unit& a, const UnitListModel::Unit& b) const;
    // The row a new line of `unit` takes.
    int insertRow(const UnitListModel::Unit& unit) const;
    void rebuildIndex() const;
    void arrange();

    void unitsInserted(int first, int last);
    void unitsAboutToBeRemoved(int first, int last);
    void unitsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void unitsReset();
    void modeChanged();

    const UnitListModel& m_units;
    const WindowState& m_window;
    bool m_multiple = false;
    // The lines' units, by address, in the order they are shown.
    std::vector<QString> m_lines;
    mutable QHash<QString, int> m_rowOf;
    mutable bool m_indexValid = true;
};
