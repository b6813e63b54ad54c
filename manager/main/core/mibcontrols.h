#pragma once

#include "manager/mib/mib.h"

#include <QHash>
#include <QStringList>

#include <string_view>
#include <unordered_map>

class QWidget;

// The controls of the main window that show the units' MIB objects. The MIB tables name them
// (each object's control and second view, the display of a batch entry, the control of an
// apply row); the names are resolved once, when the window is made, and checked against what
// each use needs: a combo box with the object's items, an editable edit for what Apply
// writes, a grid for a table column, and so on. A name the view lacks or holds as the wrong
// kind of control resolves to nothing and is listed in problems().
class MibControls {
public:
    explicit MibControls(const QWidget& root);

    // The control that shows (and edits) `object`; nullptr when no control shows it.
    QWidget* control(const mib::MibObject& object) const;
    // The second view of the same value (a status text, another grid); nullptr when none.
    QWidget* altControl(const mib::MibObject& object) const;
    // A control by a name the tables use (BatchItem::control, ApplyRow::control); nullptr for
    // other names and for the counter positions that have no display.
    QWidget* named(std::string_view name) const;

    template <class T> T* controlAs(const mib::MibObject& object) const {
        return qobject_cast<T*>(control(object));
    }

    // "name: what is wrong" for each name that did not resolve to a fitting control.
    const QStringList& problems() const { return m_problems; }

private:
    struct Views {
        QWidget* control = nullptr;
        QWidget* alt = nullptr;
    };
    enum class Use { Control, AltControl, EntryDisplay, ApplyControl };

    QWidget* resolve(const QWidget& root, std::string_view name, const mib::MibObject& object,
                     Use use);

    QHash<const mib::MibObject*, Views> m_byObject;
    std::unordered_map<std::string_view, QWidget*> m_byName;
    QStringList m_problems;
};
