/*
 * Turns the controls a user changed into SNMP set bindings and summary lines, walking
 * mib::applyOrder() and encoding each row whose control was changed. RowEncoder handles one row:
 * trap rows and WEP keys from grids, and otherwise a single value from a check box, a combo item
 * or a text. A row whose input does not parse stops the walk with BadInput and a message, leaving
 * the bindings made so far in the result. A completed walk with more bindings than one request can
 * carry ends with TooMany.
 */
#include "manager/session/applychanges.h"

#include "manager/snmp/dottedaddress.h"
#include "manager/snmp/requestbindings.h"

#include <array>
#include <optional>

namespace {

constexpr int kTrapRows = 3;
constexpr int kTrapAddressColumn = 1;
constexpr int kTrapCommunityColumn = 2;

QString text(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// The label of a row for messages: its summary label without " = ", else its control name.
QString rowName(const mib::ApplyRow& row) {
    QString label = text(row.summary);
    label = label.section(QLatin1Char('='), 0, 0).trimmed();
    return label.isEmpty() ? text(row.control) : label;
}

QString cell(const ControlValue& grid, int row, int column) {
    // QList::value gives an empty list or string outside the grid, so a missing row or column
    // reads as an empty cell.
    return grid.cells.value(row).value(column);
}

// One row turned into bindings and a summary line; false when the walk stops here.
class RowEncoder {
public:
    RowEncoder(const mib::ApplyRow& row, const ControlValue& value, ApplyChanges& result)
        : m_row(row), m_object(mib::byName(row.object)), m_value(value), m_result(result) {}

    bool run() {
        switch (m_row.rule) {
        case mib::ApplyRule::TrapRows:
            return trapRows();
        case mib::ApplyRule::WepKeys:
            return wepKeys();
        default:
            return single();
        }
    }

private:
    // Always returns false, so a caller can return it directly and stop the walk.
    bool badInput(const QString& message) {
        m_result.stop = ApplyChanges::Stop::BadInput;
        m_result.message = message;
        return false;
    }

    bool trapRows() {
        // A row whose value is not a grid writes nothing and lets the walk go on.
        if (m_value.kind != ControlValue::Kind::Cells)
            return true;
        const mib::MibObject& community = mib::byName(m_row.secondObject);
        // Rows 1 to 3, with the row number also used as the OID index for both the address and the
        // community.
        for (int row = 1; row <= kTrapRows; ++row) {
            const QString address = cell(m_value, row, kTrapAddressColumn).trimmed();
            if (!address.isEmpty()) {
                if (!isDottedAddress(address))
                    return badInput(
                        QStringLiteral("Trap table, row %1: \"%2\" is not an IP address")
                            .arg(row)
                            .arg(address));
                m_result.bindings << SetBinding::ipAddress(m_object.oidText(row), address);
            }
            const QString name = cell(m_value, row, kTrapCommunityColumn);
            // The community is skipped when blank after trimming, but is written untrimmed.
            if (!name.trimmed().isEmpty())
                m_result.bindings << SetBinding::octetString(community.oidText(row),
                                                             name.toLatin1());
        }
        // One summary line for the whole table, added only when every address passed.
        m_result.summary << text(m_row.summary);
        return true;
    }

    bool wepKeys() {
        if (m_value.kind != ControlValue::Kind::Cells)
            return true;
        // Key rows are read from grid row 0 up and their bytes from columns 1 up; every key gets a
        // binding and a summary line, blank or not.
        for (int row = 0; row < mib::kWepKeys; ++row) {
            std::array<QString, mib::kWepKeyBytes> cells;
            for (int col = 0; col < mib::kWepKeyBytes; ++col)
                cells[std::size_t(col)] = cell(m_value, row, col + 1);
            m_result.bindings << SetBinding::octetString(mib::wepKeyOid(row),
                                                         mib::wepKeyText(cells).toLatin1());
            m_result.summary << text(m_row.summary);
        }
        return true;
    }

    bool single() {
        QString shown;
        std::optional<qint64> written;
        SetBinding binding;
        const QString oid = m_object.oidText();

        switch (m_value.kind) {
        case ControlValue::Kind::Check:
            written = mib::valueFromChecked(m_object, m_value.checked);
            binding = SetBinding::integerValue(oid, *written);
            break;
        case ControlValue::Kind::Item: {
            shown = m_value.text;
            if (m_row.rule == mib::ApplyRule::ConfirmWhenDisabled &&
                shown == QLatin1String("Disabled"))
                m_result.asksIpStack = true;
            // For RegDomain the item count is passed as -1 instead of the combo's count.
            const int count = m_object.coding == mib::Coding::RegDomain ? -1 : m_value.itemCount;
            const std::optional<int> value = mib::valueFromItem(m_object, m_value.item, count);
            // A combo without a selection has nothing to write.
            if (!value)
                return true;
            written = *value;
            binding = SetBinding::integerValue(oid, *written);
            break;
        }
        case ControlValue::Kind::Text: {
            shown = m_value.text;
            if (m_row.rule == mib::ApplyRule::OnlyWhenNotEmpty && shown.isEmpty())
                return true;
            if (m_object.applyType == SNMP_TYPE_INTEGER) {
                bool ok = false;
                const int number = shown.toInt(&ok);
                if (!ok)
                    return badInput(QStringLiteral("%1: \"%2\" is not a whole number")
                                        .arg(rowName(m_row), shown));
                written = number;
                binding = SetBinding::integerValue(oid, number);
            } else if (m_object.applyType == SNMP_TYPE_IPADDRESS) {
                if (!isDottedAddress(shown))
                    return badInput(QStringLiteral("%1: \"%2\" is not an IP address")
                                        .arg(rowName(m_row), shown));
                binding = SetBinding::ipAddress(oid, shown);
            } else if (m_object.coding == mib::Coding::TypedMac) {
                const mib::TypedMac mac = mib::parseTypedMac(shown);
                if (mac.error != mib::TypedMac::Error::None)
                    return badInput(QStringLiteral("%1: \"%2\" is not six hexadecimal byte pairs")
                                        .arg(rowName(m_row), shown));
                // The summary shows the parsed digits instead of the text as typed.
                shown = mac.digits;
                binding = SetBinding::octetString(oid, mac.octets);
            } else {
                // Any other object type is sent as the text's Latin-1 bytes.
                binding = SetBinding::octetString(oid, shown.toLatin1());
            }
            break;
        }
        case ControlValue::Kind::Cells:
        case ControlValue::Kind::None:
            return true;
        }

        m_result.bindings << binding;
        addSummary(text(m_row.summary), shown, written);
        return true;
    }

    void addSummary(const QString& label, const QString& shown, std::optional<qint64> written) {
        using mib::SummaryValue;
        switch (m_row.summaryValue) {
        case SummaryValue::ItemText:
        case SummaryValue::ControlText:
        case SummaryValue::TypedMac:
            m_result.summary << label + shown;
            break;
        case SummaryValue::WrittenValue:
            // Only checks, items and whole-number texts set written; an address or other text
            // falls back to the shown text.
            m_result.summary << label + (written ? QString::number(*written) : shown);
            break;
        case SummaryValue::IpStackWord:
            m_result.summary << label + (shown == QLatin1String("Disabled")
                                             ? QStringLiteral("Disable")
                                             : QStringLiteral("Enable"));
            break;
        case SummaryValue::FixedLine:
            m_result.summary << label;
            break;
        case SummaryValue::None:
            break;
        }
    }

    const mib::ApplyRow& m_row;
    const mib::MibObject& m_object;
    const ControlValue& m_value;
    ApplyChanges& m_result;
};

} // namespace

ControlValue ControlValue::ofText(const QString& text) {
    ControlValue v;
    v.kind = Kind::Text;
    v.text = text;
    return v;
}

ControlValue ControlValue::ofItem(int item, int itemCount, const QString& itemText) {
    ControlValue v;
    v.kind = Kind::Item;
    v.item = item;
    v.itemCount = itemCount;
    v.text = itemText;
    return v;
}

ControlValue ControlValue::ofCheck(bool checked) {
    ControlValue v;
    v.kind = Kind::Check;
    v.checked = checked;
    return v;
}

ControlValue ControlValue::ofCells(const QList<QStringList>& cells) {
    ControlValue v;
    v.kind = Kind::Cells;
    v.cells = cells;
    return v;
}

QString ApplyChanges::ipStackQuestion() {
    return QStringLiteral("You are about to disable the unit's IP stack. are you sure?");
}

QString ApplyChanges::tooManyText(qsizetype count) {
    return QStringLiteral("Too many changes for one request (%1, at most %2).\n\r"
                          "Apply some of them first, then the rest.")
        .arg(count)
        .arg(RequestBindings::kEntries);
}

// Rows are taken in the apply table's order, not the order of `changed`; only the first entry with
// a row's control name counts. Rows marked NotInMultiple are skipped in multiple configuration.
ApplyChanges encodeChanges(const QList<ChangedControl>& changed, bool multiple) {
    ApplyChanges result;
    for (const mib::ApplyRow& row : mib::applyOrder()) {
        if (multiple && row.rule == mib::ApplyRule::NotInMultiple)
            continue;
        for (const ChangedControl& c : changed) {
            if (c.control != row.control)
                continue;
            if (!RowEncoder(row, c.value, result).run())
                return result;
            break;
        }
    }
    // Checked only after a full walk; a BadInput stop returns earlier with its own message.
    if (result.bindings.size() > RequestBindings::kEntries) {
        result.stop = ApplyChanges::Stop::TooMany;
        result.message = ApplyChanges::tooManyText(result.bindings.size());
    }
    return result;
}
