#pragma once

#include "manager/mib/mib.h"
#include "manager/session/applychanges.h"
#include "manager/session/unitsnapshot.h"

#include <QHash>
#include <QStringList>

#include <string_view>
#include <unordered_map>

class QWidget;
struct MainView;

// The one table of the main window's controls that the MIB tables name (each object's control
// and second view, the display of a batch entry, the control of an apply row), taken from the
// typed view once, when the window is made, and checked against what each use needs: a combo
// box with the object's items, an editable edit for what Apply writes, a grid for a table
// column, and so on. A name the view lacks, holds twice or holds as the wrong kind of control
// resolves to nothing and is listed in problems(). A read copies a snapshot into the controls
// through it, and Apply reads the changed values back through it.
class MibControls {
public:
    using Table = std::unordered_map<std::string_view, QWidget*>;

    explicit MibControls(const MainView& view);
    // The table as given (a test's), checked against the window `root`.
    MibControls(const QWidget& root, Table typed);

    // Every control the MIB tables name, as the typed view holds it.
    static Table typedControls(const MainView& view);

    // The control that shows (and edits) `object`; nullptr when no control shows it.
    QWidget* control(const mib::MibObject& object) const;
    // The second view of the same value (a status text, another grid); nullptr when none.
    QWidget* altControl(const mib::MibObject& object) const;
    // A control by a name the tables use (BatchItem::control, ApplyRow::control); nullptr for
    // other names and for the counter positions that have no display.
    QWidget* named(std::string_view name) const;

    // "name: what is wrong" for each name that did not resolve to a fitting control.
    const QStringList& problems() const { return m_problems; }

    // Shows a value read in the control its batch names, coded as the MIB table says for the
    // object: a combo box or radio group gets the item of the value, a check box its tick, a
    // text the value's status text, decimal number, address or text. itemCount overrides the
    // number of combo items (ComboChannel).
    void show(const UnitSnapshot::Value& value, int itemCount = -1) const;
    // A combo box's item, or the n-th button of a radio group; kNoSelection selects nothing.
    static void selectItem(QWidget* control, int item);

    // What the control an apply row names holds, as Apply writes it.
    ControlValue valueOf(std::string_view name) const;

private:
    struct Views {
        QWidget* control = nullptr;
        QWidget* alt = nullptr;
    };
    enum class Use { Control, AltControl, EntryDisplay, ApplyControl };

    QWidget* resolve(std::string_view name, const mib::MibObject& object, Use use);

    const QWidget& m_root;
    // The typed controls by name, as the view gives them.
    Table m_typed;
    QHash<const mib::MibObject*, Views> m_byObject;
    std::unordered_map<std::string_view, QWidget*> m_byName;
    QStringList m_problems;
};
