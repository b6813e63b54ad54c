#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <string_view>

class ReplyCursor;
class StringAlignGrid;

class QObject;
class QWidget;

// Reply values shown in the control their batch names, coded as the MIB table says for the
// object. The controls the MIB table names are looked up once, when the view is made; a name
// the window lacks is a fault of the table (a test keeps them in step).
class ReadView {
public:
    explicit ReadView(QWidget& root);

    // A combo box's item, or the n-th button of a radio group; kNoSelection selects nothing.
    static void selectItem(QObject* control, int item);

    // Takes the value of `object` at the cursor and shows it in the control the batch names:
    // a combo box or radio group gets the item of the value, a check box its tick, a text the
    // value's status text, decimal number, address or text. itemCount overrides the number of
    // combo items (ComboChannel). False when the value is missing.
    bool show(ReplyCursor& cursor, std::string_view object, int itemCount = -1) const;
    // Shows the value at the cursor, whichever object it was asked for.
    bool showNext(ReplyCursor& cursor) const;

    // The control the MIB table names `name`, or null.
    QObject* control(std::string_view name) const;
    // The names the window lacks.
    QStringList missing() const { return m_missing; }

private:
    void setText(QObject* control, const QString& text) const;

    QHash<QByteArray, QObject*> m_controls;
    QStringList m_missing;
};

// A name from the MIB tables as the C string the controls are found by.
inline QByteArray controlName(std::string_view name) {
    return QByteArray(name.data(), qsizetype(name.size()));
}
