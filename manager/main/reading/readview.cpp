/*
 * Maps the control names of the MIB tables to window objects once, when the view is made, and
 * shows reply values taken through a ReplyCursor. The constructor resolves every name used by MIB
 * objects and batch entries into m_controls and lists the names it cannot find in m_missing. show
 * checks that the cursor stands at the expected object and takes the value as octets or as a
 * number, following the object's SNMP type. It then writes the value according to the kind of
 * control: a check box tick, a combo or radio group item, or a text.
 */
#include "manager/main/reading/readview.h"

#include "manager/main/reading/replycursor.h"
#include "manager/mib/mib.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

ReadView::ReadView(QWidget& root) {
    const auto resolve = [&](std::string_view name) {
        const QByteArray key = controlName(name);
        // Empty names and names already resolved are skipped, so a control shared by several
        // objects is looked up once.
        if (key.isEmpty() || m_controls.contains(key))
            return;
        if (auto* found = root.findChild<QObject*>(QLatin1String(key)))
            m_controls.insert(key, found);
        else
            m_missing << QString::fromLatin1(key);
    };
    for (const mib::MibObject& object : mib::objects()) {
        resolve(object.control);
        resolve(object.altControl);
    }
    for (mib::ReadBatch batch : {mib::ReadBatch::First, mib::ReadBatch::Second,
                                 mib::ReadBatch::Third, mib::ReadBatch::TrapCommunity}) {
        for (const mib::BatchEntry& entry : mib::batchEntries(batch))
            resolve(entry.control);
    }
}

// QHash::value gives null for any name not resolved, including the names listed as missing.
QObject* ReadView::control(std::string_view name) const {
    return m_controls.value(controlName(name));
}

void ReadView::setText(QObject* control, const QString& text) const {
    if (control)
        control->setProperty("text", text);
}

void ReadView::selectItem(QObject* control, int item) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // An out-of-range item, such as 5 in a four-item combo, leaves nothing selected (index
        // -1).
        combo->setCurrentIndex(item >= 0 && item < combo->count() ? item : -1);
        return;
    }
    auto* widget = qobject_cast<QWidget*>(control);
    if (!widget)
        return;
    // Buttons are counted in findChildren order; an item of -1 or past the last button unchecks
    // every button.
    const QList<QAbstractButton*> buttons = widget->findChildren<QAbstractButton*>();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QAbstractButton* button = buttons[i];
        // An exclusive radio button cannot be unchecked on its own.
        const bool exclusive = button->autoExclusive();
        // Exclusivity is switched off so that setChecked(false) takes effect, and then restored.
        button->setAutoExclusive(false);
        button->setChecked(i == item);
        button->setAutoExclusive(exclusive);
    }
}

bool ReadView::show(ReplyCursor& cursor, std::string_view object, int itemCount) const {
    const mib::BatchItem* item = cursor.peek();
    // A mismatch leaves the cursor where it is.
    if (!item || item->object->name != object) {
        cursor.skip(object); // marks the reply broken
        return false;
    }
    const mib::MibObject& mibObject = *item->object;
    QObject* target = control(item->control);

    if (mibObject.type != mib::SnmpType::Integer) {
        const std::optional<QByteArray> octets = cursor.octets(object);
        if (!octets)
            return false;
        // MAC-coded octets are shown as an address; all other octets as value text.
        const bool address = mibObject.coding == mib::Coding::MacAddress ||
                             mibObject.coding == mib::Coding::TypedMac;
        setText(target, address ? mib::macText(*octets) : mib::valueText(*octets));
        return true;
    }

    const std::optional<qint64> value = cursor.number(object);
    if (!value)
        return false;
    // The value has already been taken, so the cursor still advances when the window has no
    // control for it.
    if (!target)
        return true;
    if (auto* box = qobject_cast<QCheckBox*>(target)) {
        box->setChecked(mib::checkedFromValue(mibObject, *value));
    } else if (qobject_cast<QComboBox*>(target) || qobject_cast<QGroupBox*>(target)) {
        selectItem(target, mib::itemFromValue(mibObject, *value, itemCount));
    } else {
        const QString status = mib::statusText(mibObject, *value);
        // When there is no status text the value shows as a decimal number, for example 42 shows
        // "42".
        setText(target, status.isEmpty() ? QString::number(*value) : status);
    }
    return true;
}

bool ReadView::showNext(ReplyCursor& cursor) const {
    const mib::BatchItem* item = cursor.peek();
    // The name comes from the asked item itself, so the name check in show passes; only a missing
    // value or a wrong kind makes this false, as does the end of the list.
    return item && show(cursor, item->object->name);
}
