#include "manager/main/applying/applycollector.h"

#include "manager/main/applying/applycontrols.h"
#include "manager/mib/mib.h"
#include "manager/platform/dialogs.h"
#include "manager/snmp/dottedaddress.h"
#include "manager/snmp/requestbindings.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHostAddress>
#include <QLineEdit>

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

// The selected position of a combo box or of a radio group; -1 when none.
int selectedItem(QWidget* control, QString* itemText) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        *itemText = combo->currentText();
        return combo->currentIndex();
    }
    const QList<QAbstractButton*> buttons = control->findChildren<QAbstractButton*>();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->isChecked()) {
            *itemText = buttons[i]->text();
            return int(i);
        }
    }
    return -1;
}

int itemCount(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->count();
    return int(control->findChildren<QAbstractButton*>().size());
}

// One row turned into bindings and a summary line.
class RowCollector {
public:
    RowCollector(const mib::ApplyRow& row, QWidget* control, vtx::Dialogs& dialogs,
                 ApplyCollector::Result& result)
        : m_row(row), m_object(mib::byName(row.object)), m_control(control), m_dialogs(dialogs),
          m_result(result) {}

    ApplyCollector::Outcome run() {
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
    ApplyCollector::Outcome badInput(const QString& message) {
        m_dialogs.error(message);
        return ApplyCollector::Outcome::BadInput;
    }

    ApplyCollector::Outcome trapRows() {
        auto* grid = qobject_cast<StringAlignGrid*>(m_control);
        if (!grid)
            return ApplyCollector::Outcome::Collected;
        const mib::MibObject& community = mib::byName(m_row.secondObject);
        for (int row = 1; row <= kTrapRows; ++row) {
            const QString address = grid->cell(kTrapAddressColumn, row).trimmed();
            if (!address.isEmpty()) {
                if (!isDottedAddress(address))
                    return badInput(
                        QStringLiteral("Trap table, row %1: \"%2\" is not an IP address")
                            .arg(row)
                            .arg(address));
                m_result.bindings << SetBinding::ipAddress(m_object.oidText(row), address);
            }
            const QString name = grid->cell(kTrapCommunityColumn, row);
            if (!name.trimmed().isEmpty())
                m_result.bindings << SetBinding::octetString(community.oidText(row),
                                                             name.toLatin1());
        }
        m_result.summary << text(m_row.summary);
        return ApplyCollector::Outcome::Collected;
    }

    ApplyCollector::Outcome wepKeys() {
        auto* grid = qobject_cast<StringAlignGrid*>(m_control);
        if (!grid)
            return ApplyCollector::Outcome::Collected;
        for (int row = 0; row < mib::kWepKeys; ++row) {
            std::array<QString, mib::kWepKeyBytes> cells;
            for (int col = 0; col < mib::kWepKeyBytes; ++col)
                cells[std::size_t(col)] = grid->cell(col + 1, row);
            m_result.bindings << SetBinding::octetString(mib::wepKeyOid(row),
                                                         mib::wepKeyText(cells).toLatin1());
            m_result.summary << text(m_row.summary);
        }
        return ApplyCollector::Outcome::Collected;
    }

    ApplyCollector::Outcome single() {
        const QString label = text(m_row.summary);
        QString shown;
        std::optional<qint64> written;
        SetBinding binding;
        const QString oid = m_object.oidText();

        if (auto* box = qobject_cast<QCheckBox*>(m_control)) {
            written = mib::valueFromChecked(m_object, box->isChecked());
            binding = SetBinding::integerValue(oid, *written);
        } else if (qobject_cast<QComboBox*>(m_control) || qobject_cast<QGroupBox*>(m_control)) {
            const int item = selectedItem(m_control, &shown);
            if (m_row.rule == mib::ApplyRule::ConfirmWhenDisabled &&
                shown == QLatin1String("Disabled") &&
                !m_dialogs.confirm(ApplyCollector::ipStackQuestion()))
                return ApplyCollector::Outcome::Cancelled;
            const int count = m_object.coding == mib::Coding::RegDomain ? -1 : itemCount(m_control);
            const std::optional<int> value = mib::valueFromItem(m_object, item, count);
            // A combo without a selection has nothing to write.
            if (!value)
                return ApplyCollector::Outcome::Collected;
            written = *value;
            binding = SetBinding::integerValue(oid, *written);
        } else if (auto* edit = qobject_cast<QLineEdit*>(m_control)) {
            shown = edit->text();
            if (m_row.rule == mib::ApplyRule::OnlyWhenNotEmpty && shown.isEmpty())
                return ApplyCollector::Outcome::Collected;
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
                shown = mac.digits;
                binding = SetBinding::octetString(oid, mac.octets);
            } else {
                binding = SetBinding::octetString(oid, shown.toLatin1());
            }
        } else {
            return ApplyCollector::Outcome::Collected;
        }

        m_result.bindings << binding;
        addSummary(label, shown, written);
        return ApplyCollector::Outcome::Collected;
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
    QWidget* m_control;
    vtx::Dialogs& m_dialogs;
    ApplyCollector::Result& m_result;
};

} // namespace

QString ApplyCollector::ipStackQuestion() {
    return QStringLiteral("You are about to disable the unit's IP stack. are you sure?");
}

QString ApplyCollector::tooManyText(qsizetype count) {
    return QStringLiteral("Too many changes for one request (%1, at most %2).\n\r"
                          "Apply some of them first, then the rest.")
        .arg(count)
        .arg(RequestBindings::kEntries);
}

ApplyCollector::ApplyCollector(const ApplyControls& controls, vtx::Dialogs& dialogs)
    : m_controls(controls), m_dialogs(dialogs) {}

ApplyCollector::Result ApplyCollector::collect(const std::function<bool(std::string_view)>& marked,
                                               bool multiple) const {
    Result result;
    for (const mib::ApplyRow& row : mib::applyOrder()) {
        if (!marked(row.control))
            continue;
        if (multiple && row.rule == mib::ApplyRule::NotInMultiple)
            continue;
        QWidget* control = m_controls.widget(row.control);
        if (!control)
            continue;
        result.outcome = RowCollector(row, control, m_dialogs, result).run();
        if (result.outcome != Outcome::Collected)
            return result;
    }
    if (result.bindings.size() > RequestBindings::kEntries) {
        m_dialogs.error(tooManyText(result.bindings.size()));
        result.outcome = Outcome::TooMany;
    }
    return result;
}
