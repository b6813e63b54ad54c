/*
 * Turns unit parameter values into the text their window controls show, and typed text back into
 * the control values Apply collects. On the reading side, valueText formats one value by its
 * coding and control. shownText adds rules that depend on other values of the snapshot, and
 * shownParameters gathers named lines over the shown batches. On the typing side, typedName
 * resolves "name" or "name.index" against the MIB objects and rowOfObject finds the apply row.
 * changedControls then builds one entry per control, merging trap and key cells into grids, and
 * refusedInput checks fields against each other.
 */
#include "manager/session/parametertext.h"

#include "manager/mib/unitidentity.h"

#include <QHash>

#include <array>

namespace parametertext {

namespace {

using mib::Coding;
using mib::ReadBatch;

// The batches are walked in this order, so it decides the order of the lines shownParameters
// returns.
constexpr std::array kShownBatches{ReadBatch::First, ReadBatch::Second, ReadBatch::Third,
                                   ReadBatch::TrapCommunity};
// The trap table's columns and the key grid's byte cells (ApplyChanges reads them so).
constexpr int kTrapAddressColumn = 1;
constexpr int kTrapCommunityColumn = 2;
constexpr int kTrapRows = 3;

// The length is passed on, so the view needs no terminator.
QString qs(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Whether the batch shows the value in the object's own control (a combo, a check box) rather
// than in a second view (a status text).
bool inOwnControl(const mib::BatchItem& item) {
    // An item shown in a second view, such as a status text, names a different control than its
    // object's and gives false.
    return item.control == item.object->control;
}

QString itemText(const QStringList& items, int item) {
    // An item index out of range gives an empty string.
    return item >= 0 && item < items.size() ? items[item] : QString();
}

} // namespace

QString valueText(const UnitSnapshot::Value& value, const QStringList& items) {
    const mib::MibObject& object = *value.item.object;
    if (!value.isNumber()) {
        // Values that are not numbers are octets: MAC codings are formatted as addresses, the rest
        // as one line of text.
        if (object.coding == Coding::MacAddress || object.coding == Coding::TypedMac)
            return mib::macText(value.octets());
        // A unit's text is one line: its control characters are shown, not acted on.
        return mib::oneLineText(value.text());
    }
    const qint64 number = value.number();
    // Only the object's own control shows the check box or combo text; a second view falls through
    // to the status text.
    if (inOwnControl(value.item)) {
        if (object.coding == Coding::CheckBox)
            return QString::fromLatin1(mib::checkedFromValue(object, number) ? kChecked
                                                                             : kUnchecked);
        if (mib::isItemCoding(object.coding)) {
            // Given items replace the object's own; an empty list keeps the object's.
            const QStringList shown = items.isEmpty() ? mib::itemTexts(object) : items;
            return itemText(shown, mib::itemFromValue(object, number, int(shown.size())));
        }
    }
    const QString status = mib::statusText(object, number);
    // When no status text exists for the number, 42 is shown as "42".
    return status.isEmpty() ? QString::number(number) : status;
}

QStringList hoppingSequenceItems(const UnitSnapshot& snapshot) {
    // A snapshot without the regulatory domain reads it as 0.
    return mib::hoppingSequenceItems(
        snapshot.number(ReadBatch::Second, "dot11CurrentRegDomain").value_or(0));
}

QString shownText(const UnitSnapshot& snapshot, const UnitSnapshot::Value& value) {
    const std::string_view name = value.item.object->name;
    if (name == "vtxWlanNetID") {
        // Whoever reads with the read community does not see the ESS ID.
        const QString readCommunity =
            snapshot.text(ReadBatch::Second, "readCommunity").value_or(QString());
        // Hidden when the session itself uses the read community, or when the read community is
        // empty or was not read.
        if (readCommunity == snapshot.community || readCommunity.isEmpty())
            return QString::fromLatin1(kHiddenEssid);
    }
    if (name == "vtxSystemName")
        return value.text().trimmed();
    if (name == "vtxNonActiveCodeVersion")
        return mib::nonActiveVersionText(value.text());
    if (name == "dot11CurrentPattern")
        return valueText(value, hoppingSequenceItems(snapshot));
    return valueText(value);
}

QString parameterName(const mib::BatchItem& item) {
    QString name = item.object->nameText();
    // Table objects add their row, as in "trapCommunity.2"; scalars keep the bare name.
    if (item.object->shape != mib::Shape::Scalar)
        name += QLatin1Char('.') + QString::number(item.index);
    return name;
}

QList<Shown> shownParameters(const UnitSnapshot& snapshot) {
    QList<Shown> shown;
    QHash<QString, qsizetype> at;
    for (ReadBatch batch : kShownBatches) {
        for (const UnitSnapshot::Value& value : snapshot.batchValues(batch)) {
            const mib::BatchItem& item = value.item;
            // Items with no control, or marked kNotShown, are left out.
            if (item.control.empty() || item.control == mib::kNotShown)
                continue;
            const QString name = parameterName(item);
            const Shown line{name, shownText(snapshot, value), item.control};
            // The first value of a name fixes its place. A later value for the object's own
            // control replaces the text in that place, and any other repeat is ignored.
            const auto known = at.constFind(name);
            if (known == at.cend()) {
                at.insert(name, shown.size());
                shown << line;
            } else if (inOwnControl(item)) {
                shown[*known] = line;
            }
        }
    }
    return shown;
}

// ---- Typed values ---------------------------------------------------------------------------

namespace {

// "name" or "name.index".
struct TypedName {
    const mib::MibObject* object = nullptr;
    int index = 0;
};

TypedName typedName(const QString& name) {
    TypedName result;
    QString base = name;
    // A dot at position 0, or a suffix that is not a number, leaves the whole text as the name
    // with no index.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    bool indexed = false;
    if (dot > 0) {
        bool ok = false;
        const int index = name.mid(dot + 1).toInt(&ok);
        if (ok) {
            base = name.left(dot);
            result.index = index;
            indexed = true;
        }
    }
    for (const mib::MibObject& object : mib::objects()) {
        // Names match with letter case ignored; the first object with that name decides, even when
        // the checks below refuse it.
        if (base.compare(object.nameText(), Qt::CaseInsensitive) != 0)
            continue;
        const bool scalar = object.shape == mib::Shape::Scalar;
        // A scalar named with an index, or a table object named without one, resolves to nothing.
        if (scalar == indexed)
            return {};
        // A row outside the object's firstIndex..lastIndex resolves to nothing.
        if (!scalar && (result.index < object.firstIndex || result.index > object.lastIndex))
            return {};
        result.object = &object;
        return result;
    }
    return {};
}

const mib::ApplyRow* rowOfObject(const mib::MibObject& object) {
    for (const mib::ApplyRow& row : mib::applyOrder()) {
        // A row answers for its object and for its second object; the first match in apply order
        // wins.
        if (row.object == object.name || row.secondObject == object.name)
            return &row;
    }
    return nullptr;
}

// A combo's items as typed: the object's, or "1".."N" for the hopping sequence.
std::optional<ControlValue> typedItem(const mib::MibObject& object, const QString& text) {
    QStringList items = mib::itemTexts(object);
    if (items.isEmpty()) {
        bool ok = false;
        // Without items the text is a 1-based number: "3" gives item 2 of a count of 3, while "0"
        // or non-numbers are refused.
        const int sequence = text.toInt(&ok);
        if (!ok || sequence < 1)
            return std::nullopt;
        return ControlValue::ofItem(sequence - 1, sequence, text);
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Matched trimmed and with letter case ignored, but the item's own text is stored.
        if (items[i].trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return ControlValue::ofItem(int(i), int(items.size()), items[i]);
    }
    return std::nullopt;
}

QList<QStringList> emptyGrid(int rows, int columns, const QString& fill) {
    return QList<QStringList>(rows, QStringList(columns, fill));
}

} // namespace

const mib::ApplyRow* applyRowOf(const QString& name) {
    const TypedName typed = typedName(name);
    return typed.object ? rowOfObject(*typed.object) : nullptr;
}

std::optional<QList<ChangedControl>> changedControls(const QList<Typed>& typed, QString* why) {
    QList<ChangedControl> changed;
    // `why` may be null; either way the result is nullopt.
    auto fail = [why](const QString& message) {
        if (why)
            *why = message;
        return std::nullopt;
    };
    // Finds the entry for a control or appends an empty one, so names that share a control fill
    // one value.
    auto entry = [&changed](std::string_view control) -> ControlValue& {
        for (ChangedControl& c : changed) {
            if (c.control == control)
                return c.value;
        }
        changed << ChangedControl{control, {}};
        return changed.last().value;
    };

    for (const Typed& t : typed) {
        const TypedName name = typedName(t.name);
        const mib::ApplyRow* row = name.object ? rowOfObject(*name.object) : nullptr;
        if (!row)
            return fail(QStringLiteral("\"%1\" is not a parameter that can be set").arg(t.name));
        const mib::MibObject& object = *name.object;
        ControlValue& value = entry(row->control);

        if (row->rule == mib::ApplyRule::TrapRows) {
            if (value.kind != ControlValue::Kind::Cells)
                value = ControlValue::ofCells(emptyGrid(kTrapRows + 1, 3, {}));
            const int column =
                object.name == row->object ? kTrapAddressColumn : kTrapCommunityColumn;
            value.cells[name.index][column] = t.text;
        } else if (row->rule == mib::ApplyRule::WepKeys) {
            if (value.kind != ControlValue::Kind::Cells)
                value = ControlValue::ofCells(
                    emptyGrid(mib::kWepKeys, mib::kWepKeyBytes + 1, qs(mib::kHiddenKeyCell)));
            const QString digits = t.text;
            // Two hex digits per key byte; any other length is refused before a cell is written.
            if (digits.size() != 2 * mib::kWepKeyBytes)
                return fail(QStringLiteral("%1: a key is %2 hexadecimal digits")
                                .arg(t.name)
                                .arg(2 * mib::kWepKeyBytes));
            for (int b = 0; b < mib::kWepKeyBytes; ++b) {
                const QString pair = digits.mid(2 * b, 2);
                bool ok = false;
                // Only the parse result is used; the pair itself is stored as typed.
                pair.toInt(&ok, 16);
                if (!ok)
                    return fail(
                        QStringLiteral("%1: \"%2\" is not hexadecimal").arg(t.name, digits));
                value.cells[name.index - 1][b + 1] = pair;
            }
        } else if (object.coding == Coding::CheckBox) {
            // The text must be kChecked or kUnchecked, with letter case ignored.
            if (t.text.compare(QLatin1String(kChecked), Qt::CaseInsensitive) == 0)
                value = ControlValue::ofCheck(true);
            else if (t.text.compare(QLatin1String(kUnchecked), Qt::CaseInsensitive) == 0)
                value = ControlValue::ofCheck(false);
            else
                return fail(
                    QStringLiteral("%1: \"%2\" is neither %3 nor %4")
                        .arg(t.name, t.text, QLatin1String(kChecked), QLatin1String(kUnchecked)));
        } else if (mib::isItemCoding(object.coding)) {
            const std::optional<ControlValue> item = typedItem(object, t.text);
            if (!item) {
                // The message lists the trimmed item texts, or "1, 2, ..." for a combo whose items
                // are counted.
                const QStringList items = mib::itemTexts(object);
                QStringList trimmed;
                for (const QString& i : items)
                    trimmed << i.trimmed();
                return fail(QStringLiteral("%1: \"%2\" is not one of: %3")
                                .arg(t.name, t.text,
                                     items.isEmpty() ? QStringLiteral("1, 2, ...")
                                                     : trimmed.join(QStringLiteral(", "))));
            }
            value = *item;
        } else {
            // A maxLength of 0 means no length limit.
            if (object.maxLength != 0 && t.text.size() > object.maxLength)
                return fail(
                    QStringLiteral("%1: at most %2 characters").arg(t.name).arg(object.maxLength));
            if (object.hasRange) {
                bool ok = false;
                // Text that is not a number is not refused here; only numbers outside the range
                // are.
                const int number = t.text.toInt(&ok);
                if (ok && (number < object.minimum || number > object.maximum))
                    return fail(QStringLiteral("%1: %2 is outside %3..%4")
                                    .arg(t.name, t.text)
                                    .arg(object.minimum)
                                    .arg(object.maximum));
            }
            // Stored as typed, for Apply's own checks and encoding.
            value = ControlValue::ofText(t.text);
        }
    }
    // One entry per control, in the order each control was first named.
    return changed;
}

QString sameCommunityText() {
    return QStringLiteral("Can not assign write community same as read community");
}

QString preferredApText() {
    return QStringLiteral("Invalid preferred AP MAC address");
}

QString refusedInput(const QList<ChangedControl>& changed,
                     const std::optional<QString>& readCommunity, const QString& writeCommunity,
                     const QString& communityInUse) {
    const ControlValue* preferred = nullptr;
    bool communities = false;
    for (const ChangedControl& c : changed) {
        // The check below runs when either community edit is among the changes.
        if (c.control == "EditReadCommunity" || c.control == "EditWriteCommunity")
            communities = true;
        if (c.control == "EditPreferred")
            preferred = &c.value;
    }
    // An unknown read community skips the check entirely.
    if (communities && readCommunity &&
        (*readCommunity == writeCommunity || *readCommunity == communityInUse))
        return sameCommunityText();
    if (preferred) {
        QString digits = preferred->text;
        // "00-11-22-33-44-55" leaves 12 characters and passes. Only the count is checked, not the
        // characters.
        digits.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
        if (digits.size() != 12)
            return preferredApText();
    }
    return {};
}

} // namespace parametertext
