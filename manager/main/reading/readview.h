#pragma once

#include "manager/main/viewlogic/namedcontrols.h"

#include <QByteArray>
#include <QString>

#include <string_view>

class ReplyCursor;
class StringAlignGrid;

// The main window's controls as a read fills them: texts, combo items, radio groups and check
// boxes by name, and reply values shown in the control their batch names, coded as the MIB
// table says for the object.
class ReadView {
public:
    explicit ReadView(QWidget& root) : m_controls(root) {}

    const NamedControls& controls() const { return m_controls; }
    QWidget& root() const { return m_controls.root(); }

    void setText(const char* name, const QString& text) const { m_controls.setText(name, text); }
    QString text(const char* name) const;
    // A combo box's item, or the n-th button of a radio group; kNoSelection selects nothing.
    void selectItem(const char* name, int item) const;
    StringAlignGrid* grid(const char* name) const;

    // Takes the value of `object` at the cursor and shows it in the control the batch names:
    // a combo box or radio group gets the item of the value, a check box its tick, a text the
    // value's status text, decimal number, address or text. itemCount overrides the number of
    // combo items (ComboChannel). False when the value is missing.
    bool show(ReplyCursor& cursor, std::string_view object, int itemCount = -1) const;
    // Shows the value at the cursor, whichever object it was asked for.
    bool showNext(ReplyCursor& cursor) const;

private:
    NamedControls m_controls;
};

// A name from the MIB tables as the C string the controls are found by.
inline QByteArray controlName(std::string_view name) {
    return QByteArray(name.data(), qsizetype(name.size()));
}
