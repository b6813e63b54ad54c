#include "manager/main/reading/readview.h"

#include "manager/main/reading/replycursor.h"
#include "manager/mib/mib.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

QString ReadView::text(const char* name) const {
    const QObject* control = m_controls.get<QObject>(name);
    return control ? control->property("text").toString() : QString();
}

void ReadView::selectItem(const char* name, int item) const {
    QWidget* control = m_controls.get(name);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setCurrentIndex(item >= 0 && item < combo->count() ? item : -1);
        return;
    }
    if (!control)
        return;
    const QList<QAbstractButton*> buttons = control->findChildren<QAbstractButton*>();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QAbstractButton* button = buttons[i];
        // An exclusive radio button cannot be unchecked on its own.
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(i == item);
        button->setAutoExclusive(exclusive);
    }
}

StringAlignGrid* ReadView::grid(const char* name) const {
    return m_controls.get<StringAlignGrid>(name);
}

bool ReadView::show(ReplyCursor& cursor, std::string_view object, int itemCount) const {
    const mib::BatchItem* item = cursor.peek();
    if (!item || item->object->name != object) {
        cursor.skip(object); // marks the reply broken
        return false;
    }
    const mib::MibObject& mibObject = *item->object;
    const QByteArray name = controlName(item->control);

    if (mibObject.type != mib::SnmpType::Integer) {
        const std::optional<QByteArray> octets = cursor.octets(object);
        if (!octets)
            return false;
        const bool address = mibObject.coding == mib::Coding::MacAddress ||
                             mibObject.coding == mib::Coding::TypedMac;
        if (!name.isEmpty())
            setText(name.constData(), address ? mib::macText(*octets) : mib::valueText(*octets));
        return true;
    }

    const std::optional<qint64> value = cursor.number(object);
    if (!value)
        return false;
    if (name.isEmpty())
        return true;
    QObject* control = m_controls.get<QObject>(name.constData());
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(mib::checkedFromValue(mibObject, *value));
    } else if (qobject_cast<QComboBox*>(control) || qobject_cast<QGroupBox*>(control)) {
        selectItem(name.constData(), mib::itemFromValue(mibObject, *value, itemCount));
    } else {
        const QString status = mib::statusText(mibObject, *value);
        setText(name.constData(), status.isEmpty() ? QString::number(*value) : status);
    }
    return true;
}

bool ReadView::showNext(ReplyCursor& cursor) const {
    const mib::BatchItem* item = cursor.peek();
    return item && show(cursor, item->object->name);
}
