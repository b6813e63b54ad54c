#include "manager/main/core/mibcontrols.h"

#include "manager/views/widgets/ledgauge.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace {

using mib::Coding;
using mib::MibObject;

// Counter positions the "Counters" page has no display for: their values are not shown.
constexpr std::string_view kCountersWithoutDisplay[] = {
    "lbCounter7", "lbCounter8", "lbCounter10", "lbCounter13", "lbCounter15", "lbCounter16"};

QString qs(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

bool isItemCoding(Coding coding) {
    switch (coding) {
    case Coding::ItemIsValue:
    case Coding::ItemPlusOne:
    case Coding::TwoMinusItem:
    case Coding::ContentionWindow:
    case Coding::RegDomain:
        return true;
    default:
        return false;
    }
}

QStringList comboItems(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    return items;
}

QStringList radioItems(const QGroupBox& group) {
    QStringList items;
    for (const QRadioButton* radio : group.findChildren<QRadioButton*>())
        items.append(radio->text());
    return items;
}

// A value shown as text: a label, or an edit the user cannot change.
QString misfitAsDisplay(const QWidget& widget) {
    if (qobject_cast<const QLabel*>(&widget))
        return {};
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return edit->isReadOnly() ? QString() : QStringLiteral("an editable edit shows a value");
    return QStringLiteral("not a label or edit");
}

// Why `widget` cannot be the control that shows `object`; empty when it fits.
QString misfitAsControl(const MibObject& object, const QWidget& widget) {
    const bool applied = object.writtenBy(mib::Writer::Apply);
    if (object.shape != mib::Shape::Scalar) {
        const auto* grid = qobject_cast<const StringAlignGrid*>(&widget);
        if (!grid)
            return QStringLiteral("a table object needs a grid");
        if (applied && !grid->editable())
            return QStringLiteral("Apply writes it, but the grid is read-only");
        return {};
    }
    if (object.coding == Coding::CheckBox)
        return qobject_cast<const QCheckBox*>(&widget) ? QString()
                                                       : QStringLiteral("not a check box");
    if (isItemCoding(object.coding)) {
        const QStringList items = mib::itemTexts(object);
        QStringList shown;
        if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
            shown = comboItems(*combo);
        else if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
            shown = radioItems(*group);
        else
            return QStringLiteral("not a combo box or radio group");
        // An object without items of its own takes them from another value (ComboChannel).
        if (!items.isEmpty() && shown != items)
            return QStringLiteral("items \"%1\", the MIB has \"%2\"")
                .arg(shown.join(u'|'), items.join(u'|'));
        return {};
    }
    // The signal gauge shows the station's own signal.
    if (qobject_cast<const LedGauge*>(&widget)) {
        return object.readIn(mib::ReadBatch::StationSignal) ? QString()
                                                            : QStringLiteral("not a signal");
    }
    if (!applied)
        return misfitAsDisplay(widget);
    const auto* edit = qobject_cast<const QLineEdit*>(&widget);
    if (!edit || edit->isReadOnly())
        return QStringLiteral("Apply writes it, but it is not an editable edit");
    if (object.maxLength != 0 && edit->maxLength() != object.maxLength)
        return QStringLiteral("takes %1 characters, the MIB %2")
            .arg(edit->maxLength())
            .arg(object.maxLength);
    // The aging period edit takes any number: leaving it corrects the value into the range.
    if (object.hasRange && object.editRule != mib::EditRule::AgingPeriod) {
        const auto* range = qobject_cast<const QIntValidator*>(edit->validator());
        if (!range || range->bottom() != object.minimum || range->top() != object.maximum)
            return QStringLiteral("takes other numbers than %1..%2")
                .arg(object.minimum)
                .arg(object.maximum);
    }
    return {};
}

} // namespace

MibControls::MibControls(const QWidget& root) {
    for (const MibObject& object : mib::objects()) {
        Views& views = m_byObject[&object];
        if (!object.control.empty())
            views.control = resolve(root, object.control, object, Use::Control);
        if (!object.altControl.empty())
            views.alt = resolve(root, object.altControl, object, Use::AltControl);
    }
    for (int b = 0; b < mib::kReadBatchCount; ++b) {
        for (const mib::BatchEntry& entry : mib::batchEntries(mib::ReadBatch(b))) {
            if (!entry.control.empty() && entry.control != mib::kNotShown)
                resolve(root, entry.control, mib::byName(entry.object), Use::EntryDisplay);
        }
    }
    for (const mib::ApplyRow& row : mib::applyOrder())
        resolve(root, row.control, mib::byName(row.object), Use::ApplyControl);
    for (const QString& problem : std::as_const(m_problems))
        qWarning("MIB control %s", qPrintable(problem));
}

QWidget* MibControls::resolve(const QWidget& root, std::string_view name, const MibObject& object,
                              Use use) {
    const auto known = m_byName.find(name);
    QWidget* widget = nullptr;
    if (known != m_byName.end()) {
        widget = known->second;
    } else {
        const QList<QWidget*> found = root.findChildren<QWidget*>(qs(name));
        const bool noDisplay =
            std::ranges::find(kCountersWithoutDisplay, name) != std::end(kCountersWithoutDisplay);
        if (found.size() == 1 && !noDisplay)
            widget = found.first();
        else if (found.isEmpty() && !noDisplay)
            m_problems.append(qs(name) + QStringLiteral(": no such control"));
        else if (!found.isEmpty())
            m_problems.append(qs(name) + (noDisplay ? QStringLiteral(": a counter without display "
                                                                     "is in the view")
                                                    : QStringLiteral(": more than one control")));
        m_byName.emplace(name, widget);
    }
    if (!widget)
        return nullptr;

    QString misfit;
    switch (use) {
    case Use::Control:
    case Use::ApplyControl:
        misfit = misfitAsControl(object, *widget);
        break;
    case Use::AltControl:
    case Use::EntryDisplay:
        // Another view of the value, or where a batch puts it: the object's own control, a grid
        // for a table column, or a text display.
        if (name == object.control)
            misfit = misfitAsControl(object, *widget);
        else if (object.shape != mib::Shape::Scalar)
            misfit =
                qobject_cast<StringAlignGrid*>(widget) ? QString() : QStringLiteral("not a grid");
        else
            misfit = misfitAsDisplay(*widget);
        break;
    }
    if (misfit.isEmpty())
        return widget;
    m_byName[name] = nullptr;
    m_problems.append(QStringLiteral("%1 (%2): %3").arg(qs(name), qs(object.name), misfit));
    return nullptr;
}

QWidget* MibControls::control(const MibObject& object) const {
    return m_byObject.value(&object).control;
}

QWidget* MibControls::altControl(const MibObject& object) const {
    return m_byObject.value(&object).alt;
}

QWidget* MibControls::named(std::string_view name) const {
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}
