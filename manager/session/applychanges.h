#pragma once

#include "manager/mib/mib.h"
#include "manager/snmp/setbindings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>

// What a parameter control holds, as Apply reads it back from the window.
struct ControlValue {
    enum class Kind { None, Text, Item, Check, Cells };
    Kind kind = Kind::None;
    QString text;                  // Text: the edit's text; Item: the selected item's text
    int item = mib::kNoSelection;  // Item: the selected position
    int itemCount = 0;             // Item: how many items there are
    bool checked = false;          // Check
    QList<QStringList> cells;      // Cells: a grid, cells[row][column]

    static ControlValue ofText(const QString& text);
    static ControlValue ofItem(int item, int itemCount, const QString& itemText);
    static ControlValue ofCheck(bool checked);
    static ControlValue ofCells(const QList<QStringList>& cells);
};

// A control the user changed (it carries its change mark), by the name the apply table gives
// it, with what it holds.
struct ChangedControl {
    std::string_view control;
    ControlValue value;
};

// The changes turned into what Apply writes: one binding per changed parameter in the apply
// table's order, and the lines of the multiple-configuration summary. Input that cannot be
// written as it stands (a number that is not whole, a MAC pair that is not hexadecimal, an
// address that is not dotted-decimal) stops the walk at its row, so that nothing is sent.
struct ApplyChanges {
    enum class Stop { None, BadInput, TooMany };

    QList<SetBinding> bindings;
    QStringList summary;
    // The IP stack is to be disabled: Apply asks first (before any stop below, which comes
    // from a later row), and writes nothing when the user declines.
    bool asksIpStack = false;
    Stop stop = Stop::None;
    QString message; // why the walk stopped

    static QString ipStackQuestion();
    static QString tooManyText(qsizetype count);
};

// `multiple`: multiple configuration, where the unit's own address is never written.
ApplyChanges encodeChanges(const QList<ChangedControl>& changed, bool multiple);
