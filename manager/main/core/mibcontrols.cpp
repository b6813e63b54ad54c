/*
 * Binds each MIB object to the widget that shows or edits it, checks at construction that the view
 * and the MIB tables agree, then reads and writes values through those widgets. Names come from
 * the objects, the read batches and the apply order. resolve looks each name up once in a typed
 * table built from the view, caches the result by name, and checks that the widget's kind fits how
 * the name is used. Each mismatch is collected into a warning and leaves that name mapped to null.
 */
#include "manager/main/core/mibcontrols.h"

#include "manager/session/parametertext.h"
#include "manager/views/mainview.h"

#include "manager/views/widgets/ledgauge.h"
#include "manager/views/widgets/stringaligngrid.h"
#include "manager/views/widgets/unittext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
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

QStringList comboItems(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    return items;
}

QStringList radioItems(const QGroupBox& group) {
    QStringList items;
    // Radio order is findChildren order, which selectItem and valueOf also use as the item index.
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
    // Applied means Apply writes the object, so its control must accept input.
    const bool applied = object.writtenBy(mib::Writer::Apply);
    // Table objects need a StringAlignGrid, and the grid must be editable only when Apply writes
    // the object.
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
    if (mib::isItemCoding(object.coding)) {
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
    // A value that is only read must be a label or a read-only edit.
    if (!applied)
        return misfitAsDisplay(widget);
    const auto* edit = qobject_cast<const QLineEdit*>(&widget);
    if (!edit || edit->isReadOnly())
        return QStringLiteral("Apply writes it, but it is not an editable edit");
    // A maxLength of 0 in the MIB means no length is set, so any edit length fits.
    if (object.maxLength != 0 && edit->maxLength() != object.maxLength)
        return QStringLiteral("takes %1 characters, the MIB %2")
            .arg(edit->maxLength())
            .arg(object.maxLength);
    // The aging period edit takes any number: leaving it corrects the value into the range.
    if (object.hasRange && object.editRule != mib::EditRule::AgingPeriod) {
        const auto* range = qobject_cast<const QIntValidator*>(edit->validator());
        // The validator must be a QIntValidator with exactly the MIB bounds. For example, an
        // object of 0..255 with an edit taking 0..100 is reported.
        if (!range || range->bottom() != object.minimum || range->top() != object.maximum)
            return QStringLiteral("takes other numbers than %1..%2")
                .arg(object.minimum)
                .arg(object.maximum);
    }
    return {};
}


} // namespace

// The counter positions without a display have none.
MibControls::Table MibControls::typedControls(const MainView& v) {
    // Entries are keyed by the names the MIB tables use. resolve checks each against the widget's
    // objectName, so a widget the view names differently is reported instead of used.
    const Ui::StationStatusPage& status = v.stationStatus;
    const Ui::AdvancedPage& adv = v.advanced;
    const Ui::CountersPage& c = v.counters;
    return {
        // station status
        {"EditMac", status.EditMac},
        {"ApAddressStaticText", status.ApAddressStaticText},
        {"EditLocation", status.EditLocation},
        {"FirmwareStaticText", status.FirmwareStaticText},
        {"StaticTextSysName", status.StaticTextSysName},
        {"STAssocDev", status.STAssocDev},
        {"STMaxAssocDev", status.STMaxAssocDev},
        {"StationStatusStaticText", status.StationStatusStaticText},
        {"StaticHardwareVersion", status.StaticHardwareVersion},
        {"StringGrid1", status.StringGrid1},
        {"StringGridNbrs", status.StringGridNbrs},
        // IP parameters
        {"EditIp1", v.ip.EditIp1},
        {"EditSub1", v.ip.EditSub1},
        {"EditRouter1", v.ip.EditRouter1},
        {"RunIpEdit", v.ip.RunIpEdit},
        {"Run_Mask", v.ip.Run_Mask},
        {"Run_gataway", v.ip.Run_gataway},
        {"UseDHCPComboBox", v.ip.UseDHCPComboBox},
        // SNMP parameters
        {"TrapTable", v.snmp.TrapTable},
        {"EditReadCommunity", v.snmp.EditReadCommunity},
        {"EditWriteCommunity", v.snmp.EditWriteCommunity},
        {"ComboBoxTrapEnable", v.snmp.ComboBoxTrapEnable},
        {"cb_EventLogTrap", v.snmp.cb_EventLogTrap},
        // WLAN parameters
        {"EditESSID", v.wlan.EditESSID},
        {"ComboChannel", v.wlan.ComboChannel},
        {"ComboBoxHopSet", v.wlan.ComboBoxHopSet},
        {"ComboTransmitDiversity", v.wlan.ComboTransmitDiversity},
        {"ComboMaxBitRate", v.wlan.ComboMaxBitRate},
        {"ComboBoxMobLvl", v.wlan.ComboBoxMobLvl},
        {"ComboBoxLoadSharing", v.wlan.ComboBoxLoadSharing},
        {"EditPreferred", v.wlan.EditPreferred},
        {"PrefixEssIdEdit", v.wlan.PrefixEssIdEdit},
        {"UsePrefixEssId", v.wlan.UsePrefixEssId},
        {"StaticTextCountryDomain", v.wlan.StaticTextCountryDomain},
        {"StaticTextPowerLevel", v.wlan.StaticTextPowerLevel},
        // station control
        {"StaticTextNoneActivever", v.stationControl.StaticTextNoneActivever},
        {"StaticTextNoneactivestate", v.stationControl.StaticTextNoneactivestate},
        // bridging
        {"ComboBoxBridgeMode", v.bridging.ComboBoxBridgeMode},
        {"ComboBoxIpFiltering", v.bridging.ComboBoxIpFiltering},
        {"ComboBoxAppltalk", v.bridging.ComboBoxAppltalk},
        {"ComboBox_RelayUnicasr", v.bridging.ComboBox_RelayUnicasr},
        {"ComboBox_RelayBroadcasr", v.bridging.ComboBox_RelayBroadcasr},
        // security
        {"GridSharedKeys", v.security.GridSharedKeys},
        {"c_DefaultKeyID", v.security.c_DefaultKeyID},
        {"c_PreAuthentication", v.security.c_PreAuthentication},
        {"gr_AuthenticationType", v.security.gr_AuthenticationType},
        {"e_PrivacyOptionImplemented", v.security.e_PrivacyOptionImplemented},
        // the unit panel
        {"StaticTextAccess", v.units.StaticTextAccess},
        // advanced
        {"c_IpStack", adv.c_IpStack},
        {"c_ack", adv.c_ack},
        {"c_domain", adv.c_domain},
        {"c_power", adv.c_power},
        {"c_multirate", adv.c_multirate},
        {"c_PowerSave", adv.c_PowerSave},
        {"c_PowerSaveBitTest", adv.c_PowerSaveBitTest},
        {"c_ApRedundancySupport", adv.c_ApRedundancySupport},
        {"c_voice", adv.c_voice},
        {"c_amp", adv.c_amp},
        {"ComboBoxContationWindow", adv.ComboBoxContationWindow},
        {"CheckBoxActivateas", adv.CheckBoxActivateas},
        {"e_vtxWlanRTNetID", adv.e_vtxWlanRTNetID},
        {"ne_RTSThreshold", adv.ne_RTSThreshold},
        {"ne_MaxReTx", adv.ne_MaxReTx},
        {"ne_cs", adv.ne_cs},
        {"ne_csd", adv.ne_csd},
        {"ne_MultiRatedw", adv.ne_MultiRatedw},
        {"ne_NoOfDwellsToReTX", adv.ne_NoOfDwellsToReTX},
        {"ne_maxMulticastRate", adv.ne_maxMulticastRate},
        {"ne_DwellTime", adv.ne_DwellTime},
        {"ne_WLANAssocAge", adv.ne_WLANAssocAge},
        {"ne_Dtim", adv.ne_Dtim},
        {"ne_BeaconInterval", adv.ne_BeaconInterval},
        {"ne_RoamingDecisionWindow", adv.ne_RoamingDecisionWindow},
        {"ne_RoamingDecisionNumerator", adv.ne_RoamingDecisionNumerator},
        {"ne_RoamingLivinRssi", adv.ne_RoamingLivinRssi},
        {"ne_JoiningDecisionRssi", adv.ne_JoiningDecisionRssi},
        {"ne_NumberOfBeaconsForDisconnect", adv.ne_NumberOfBeaconsForDisconnect},
        {"ne_NumberOfProbeResponses", adv.ne_NumberOfProbeResponses},
        {"ne_MaxNoOfScanning", adv.ne_MaxNoOfScanning},
        {"ne_neighboringBeacons", adv.ne_neighboringBeacons},
        {"ne_Noise", adv.ne_Noise},
        // counters
        {"StringGrid2", c.StringGrid2},
        {"MMLEDGaugeRSSI", c.MMLEDGaugeRSSI},
        {"LabelRSSIText", c.LabelRSSIText},
        {"lbCounter1", c.lbCounter1},
        {"lbCounter2", c.lbCounter2},
        {"lbCounter3", c.lbCounter3},
        {"lbCounter4", c.lbCounter4},
        {"lbCounter5", c.lbCounter5},
        {"lbCounter6", c.lbCounter6},
        {"lbCounter9", c.lbCounter9},
        {"lbCounter11", c.lbCounter11},
        {"lbCounter12", c.lbCounter12},
        {"lbCounter14", c.lbCounter14},
        {"lbCounter17", c.lbCounter17},
        {"lbCounter18", c.lbCounter18},
        {"lbCounter19", c.lbCounter19},
        {"lbCounter20", c.lbCounter20},
    };
}

// The window is the root searched by objectName for duplicates and for counters that should have
// no display.
MibControls::MibControls(const MainView& view) : MibControls(view.window, typedControls(view)) {}

MibControls::MibControls(const QWidget& root, Table typed)
    : m_root(root), m_typed(std::move(typed)) {
    // Every object gets an entry in m_byObject, holding null views when it names no control.
    for (const MibObject& object : mib::objects()) {
        Views& views = m_byObject[&object];
        if (!object.control.empty())
            views.control = resolve(object.control, object, Use::Control);
        if (!object.altControl.empty())
            views.alt = resolve(object.altControl, object, Use::AltControl);
    }
    // Batch and apply-order names are resolved only for their checks and to fill m_byName. show
    // and valueOf reach those widgets later through named().
    for (int b = 0; b < mib::kReadBatchCount; ++b) {
        for (const mib::BatchEntry& entry : mib::batchEntries(mib::ReadBatch(b))) {
            // kNotShown marks a batch entry that has no display.
            if (!entry.control.empty() && entry.control != mib::kNotShown)
                resolve(entry.control, mib::byName(entry.object), Use::EntryDisplay);
        }
    }
    for (const mib::ApplyRow& row : mib::applyOrder())
        resolve(row.control, mib::byName(row.object), Use::ApplyControl);
    // Problems are reported only as warnings, so the program runs with the unfitting controls
    // unbound.
    for (const QString& problem : std::as_const(m_problems))
        qWarning("MIB control %s", qPrintable(problem));
}

QWidget* MibControls::resolve(std::string_view name, const MibObject& object, Use use) {
    // A name already resolved reuses the cached widget, or the cached null. The view is therefore
    // searched once per name, while the fit is checked for each use.
    const auto known = m_byName.find(name);
    QWidget* widget = nullptr;
    if (known != m_byName.end()) {
        widget = known->second;
    } else {
        const auto typed = m_typed.find(name);
        // Nothing else is looked up by name; the view is only checked against the table.
        const qsizetype named = m_root.findChildren<QWidget*>(qs(name)).size();
        const bool noDisplay =
            std::ranges::find(kCountersWithoutDisplay, name) != std::end(kCountersWithoutDisplay);
        // A counter without display always resolves to null; finding one in the view is itself a
        // problem.
        if (noDisplay) {
            if (named > 0)
                m_problems.append(qs(name) + QStringLiteral(": a counter without display is in "
                                                            "the view"));
        } else if (typed == m_typed.end() || !typed->second) {
            m_problems.append(qs(name) + QStringLiteral(": no such control"));
        } else if (typed->second->objectName() != qs(name)) {
            m_problems.append(qs(name) + QStringLiteral(": no such control (the view names it %1)")
                                             .arg(typed->second->objectName()));
        } else if (named > 1) {
            m_problems.append(qs(name) + QStringLiteral(": more than one control"));
        } else {
            widget = typed->second;
        }
        // Cached even when null, so a missing name is reported only once.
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
    // A misfit also nulls the cached name, so named() and every later use of that name get
    // nothing. The returned null leaves the m_byObject view empty too.
    m_byName[name] = nullptr;
    // Reported as "name (object): reason".
    m_problems.append(QStringLiteral("%1 (%2): %3").arg(qs(name), qs(object.name), misfit));
    return nullptr;
}

QWidget* MibControls::control(const MibObject& object) const {
    // An object without an entry gets a default-constructed Views.
    return m_byObject.value(&object).control;
}

QWidget* MibControls::altControl(const MibObject& object) const {
    return m_byObject.value(&object).alt;
}

QWidget* MibControls::named(std::string_view name) const {
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}

void MibControls::selectItem(QWidget* control, int item) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // An index outside 0..count-1 clears the selection (-1) rather than keeping the previous
        // item.
        combo->setCurrentIndex(item >= 0 && item < combo->count() ? item : -1);
        return;
    }
    if (!control)
        return;
    // For a group, item is a position in findChildren order; an index out of range leaves every
    // button unchecked.
    const QList<QAbstractButton*> buttons = control->findChildren<QAbstractButton*>();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QAbstractButton* button = buttons[i];
        // An exclusive radio button cannot be unchecked on its own.
        const bool exclusive = button->autoExclusive();
        // With auto-exclusivity off, each button takes exactly the state given, so a group can end
        // with none checked. The flag is restored right after.
        button->setAutoExclusive(false);
        button->setChecked(i == item);
        button->setAutoExclusive(exclusive);
    }
}

void MibControls::show(const UnitSnapshot::Value& value, int itemCount) const {
    const MibObject& object = *value.item.object;
    // The value goes to the control its batch entry names, which need not be the object's own
    // control.
    QWidget* target = named(value.item.control);
    if (!target)
        return;
    // Non-integer values are shown as text. Labels and edits go through unittext::show; other
    // widgets get their text property set.
    if (object.type != mib::SnmpType::Integer) {
        const QString text = parametertext::valueText(value);
        if (qobject_cast<QLabel*>(target) || qobject_cast<QLineEdit*>(target))
            unittext::show(target, text);
        else
            target->setProperty("text", text);
        return;
    }
    if (auto* box = qobject_cast<QCheckBox*>(target)) {
        // Integers are shown according to the widget type: a checked state, an item index mapped
        // from the value and itemCount, or the number as text.
        box->setChecked(mib::checkedFromValue(object, value.number()));
    } else if (qobject_cast<QComboBox*>(target) || qobject_cast<QGroupBox*>(target)) {
        selectItem(target, mib::itemFromValue(object, value.number(), itemCount));
    } else {
        target->setProperty("text", parametertext::valueText(value));
    }
}

ControlValue MibControls::valueOf(std::string_view name) const {
    QWidget* control = named(name);
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return ControlValue::ofCheck(box->isChecked());
    // Returns the index, the count and the shown text together.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return ControlValue::ofItem(combo->currentIndex(), combo->count(), combo->currentText());
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        const QList<QAbstractButton*> buttons = group->findChildren<QAbstractButton*>();
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked())
                return ControlValue::ofItem(int(i), int(buttons.size()), buttons[i]->text());
        }
        // When no radio button is checked, the result is kNoSelection with the group's button
        // count.
        return ControlValue::ofItem(mib::kNoSelection, int(buttons.size()), {});
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return ControlValue::ofText(edit->text());
    if (auto* grid = qobject_cast<StringAlignGrid*>(control)) {
        QList<QStringList> cells;
        for (int row = 0; row < grid->rowCount(); ++row) {
            QStringList line;
            for (int col = 0; col < grid->colCount(); ++col)
                line << grid->cell(col, row);
            cells << line;
        }
        return ControlValue::ofCells(cells);
    }
    // An unknown name or a widget of another kind gives a default ControlValue.
    return {};
}
