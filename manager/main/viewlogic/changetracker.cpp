#include "manager/main/viewlogic/changetracker.h"

#include "manager/main/viewlogic/inputrules.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

enum class Trigger : quint8 {
    ContentChanged,   // the user typed into an edit or chose a combo item
    Clicked,          // a click on a button, a radio group, a grid cell or an edit
    CellEditFinished, // the user finished editing a grid cell
    FocusLeft,
    KeyTyped, // every key press, before the control sees it
};

enum class Rule : quint8 {
    Common,
    TrapTable,           // the common rule, Apply enabled whatever the access level
    Noise,               // noise floor: only negative input counts
    AssociationAge,      // aging period: corrected to 0 or 30..180
    KeyGrid,             // WEP key cells checked before the grid counts as changed
    EmptyWriteCommunity, // a click removes the mask so a new community can be typed
    AddressKeys,         // address edits take digits, "." and the clipboard keys
};

struct Hook {
    const char* control;
    Trigger trigger;
    Rule rule;
};

constexpr Trigger Content = Trigger::ContentChanged;

// The tracked controls of the main window and how each one counts as changed.
constexpr Hook kHooks[] = {
    // texts
    {"EditLocation", Content, Rule::Common},
    {"EditESSID", Content, Rule::Common},
    {"EditPreferred", Content, Rule::Common},
    {"PrefixEssIdEdit", Content, Rule::Common},
    {"e_vtxWlanRTNetID", Content, Rule::Common},
    {"EditIp1", Content, Rule::Common},
    {"EditSub1", Content, Rule::Common},
    {"EditRouter1", Content, Rule::Common},
    {"EditReadCommunity", Content, Rule::Common},
    {"EditWriteCommunity", Content, Rule::Common},
    // parameter combo boxes
    {"UseDHCPComboBox", Content, Rule::Common},
    {"cb_EventLogTrap", Content, Rule::Common},
    {"ComboChannel", Content, Rule::Common},
    {"ComboBoxHopSet", Content, Rule::Common},
    {"ComboBoxLoadSharing", Content, Rule::Common},
    {"ComboTransmitDiversity", Content, Rule::Common},
    {"ComboMaxBitRate", Content, Rule::Common},
    {"ComboBoxMobLvl", Content, Rule::Common},
    {"UsePrefixEssId", Content, Rule::Common},
    {"ComboBoxBridgeMode", Content, Rule::Common},
    {"ComboBoxIpFiltering", Content, Rule::Common},
    {"ComboBoxAppltalk", Content, Rule::Common},
    {"ComboBox_RelayUnicasr", Content, Rule::Common},
    {"ComboBox_RelayBroadcasr", Content, Rule::Common},
    {"c_DefaultKeyID", Content, Rule::Common},
    {"c_PreAuthentication", Content, Rule::Common},
    {"ComboBoxContationWindow", Content, Rule::Common},
    {"c_voice", Content, Rule::Common},
    {"c_PowerSave", Content, Rule::Common},
    {"c_PowerSaveBitTest", Content, Rule::Common},
    {"c_ApRedundancySupport", Content, Rule::Common},
    {"c_ack", Content, Rule::Common},
    {"c_IpStack", Content, Rule::Common},
    {"c_domain", Content, Rule::Common},
    {"c_power", Content, Rule::Common},
    {"c_amp", Content, Rule::Common},
    {"c_multirate", Content, Rule::Common},
    {"ComboBoxTrapEnable", Content, Rule::Common},
    // number edits of the advanced pages
    {"ne_MaxNoOfScanning", Content, Rule::Common},
    {"ne_RoamingDecisionWindow", Content, Rule::Common},
    {"ne_RoamingDecisionNumerator", Content, Rule::Common},
    {"ne_RoamingLivinRssi", Content, Rule::Common},
    {"ne_JoiningDecisionRssi", Content, Rule::Common},
    {"ne_NumberOfBeaconsForDisconnect", Content, Rule::Common},
    {"ne_NumberOfProbeResponses", Content, Rule::Common},
    {"ne_neighboringBeacons", Content, Rule::Common},
    {"ne_RTSThreshold", Content, Rule::Common},
    {"ne_MaxReTx", Content, Rule::Common},
    {"ne_NoOfDwellsToReTX", Content, Rule::Common},
    {"ne_maxMulticastRate", Content, Rule::Common},
    {"ne_DwellTime", Content, Rule::Common},
    {"ne_BeaconInterval", Content, Rule::Common},
    {"ne_Dtim", Content, Rule::Common},
    {"ne_WLANAssocAge", Content, Rule::Common},
    {"ne_cs", Content, Rule::Common},
    {"ne_csd", Content, Rule::Common},
    {"ne_MultiRatedw", Content, Rule::Common},
    {"ne_Noise", Content, Rule::Noise},
    {"ne_WLANAssocAge", Trigger::FocusLeft, Rule::AssociationAge},
    // buttons and grids
    {"CheckBoxActivateas", Trigger::Clicked, Rule::Common},
    {"gr_AuthenticationType", Trigger::Clicked, Rule::Common},
    {"TrapTable", Trigger::CellEditFinished, Rule::TrapTable},
    {"GridSharedKeys", Trigger::Clicked, Rule::KeyGrid},
    {"EditWriteCommunity", Trigger::Clicked, Rule::EmptyWriteCommunity},
    // address edits
    {"EditIp1", Trigger::KeyTyped, Rule::AddressKeys},
    {"EditSub1", Trigger::KeyTyped, Rule::AddressKeys},
    {"EditRouter1", Trigger::KeyTyped, Rule::AddressKeys},
};

// Clicking the caption label of these combos focuses the combo.
constexpr const char* kFocusedByLabel[] = {"ComboChannel", "ComboBoxHopSet"};

bool canTakeFocus(const QWidget* w) {
    return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

bool isLeftClickRelease(const QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

} // namespace

ChangeTracker::ChangeTracker(QWidget& root, Context context, QObject* parent)
    : QObject(parent), m_controls(root), m_context(std::move(context)) {
    Q_ASSERT(m_context.loading && m_context.accessLevel && m_context.windowMode);
    m_apply = m_controls.get<QPushButton>("ButtonApply");
    hookControls();
    for (const char* combo : kFocusedByLabel)
        hookLabelFocus(combo);
}

QStringList ChangeTracker::markedControls() const {
    QStringList names(m_marked.begin(), m_marked.end());
    names.sort();
    return names;
}

void ChangeTracker::markChanged(QWidget* control) {
    markChanged(control, false);
}

void ChangeTracker::markChanged(QWidget* control, bool applyWhateverLevel) {
    // Values filled in by a read are not the user's changes.
    if (m_context.loading())
        return;
    if (m_apply && !m_apply->isEnabled()) {
        const bool levelAllows = applyWhateverLevel || m_context.accessLevel() != 0;
        if (levelAllows || m_context.windowMode() == 1)
            m_apply->setEnabled(true);
    }
    m_marked.insert(control->objectName());
}

void ChangeTracker::onEvent(QWidget* control, EventHandler handler) {
    if (!m_eventHandlers.contains(control))
        control->installEventFilter(this);
    m_eventHandlers.insert(control, std::move(handler));
}

bool ChangeTracker::eventFilter(QObject* watched, QEvent* event) {
    const auto [first, last] = m_eventHandlers.equal_range(watched);
    bool consumed = false;
    for (auto it = first; it != last; ++it)
        consumed = it.value()(event) || consumed;
    return consumed || QObject::eventFilter(watched, event);
}

void ChangeTracker::hookControls() {
    for (const Hook& hook : kHooks) {
        QWidget* control = m_controls.get(hook.control);
        if (!control)
            continue;

        std::function<void()> action;
        switch (hook.rule) {
        case Rule::Common:
            action = [this, control] { markChanged(control); };
            break;
        case Rule::TrapTable:
            action = [this, control] { markChanged(control, true); };
            break;
        case Rule::Noise:
            action = [this, control] {
                auto* edit = static_cast<QLineEdit*>(control);
                if (inputrules::noiseTextRefused(edit->text())) {
                    edit->clear();
                    edit->selectAll();
                    return;
                }
                markChanged(control);
            };
            break;
        case Rule::AssociationAge:
            action = [this, control] {
                auto* edit = static_cast<QLineEdit*>(control);
                const std::optional<QString> text = inputrules::associationAgeText(edit->text());
                if (!text)
                    return;
                if (*text != edit->text())
                    edit->setText(*text);
                markChanged(control);
            };
            break;
        case Rule::KeyGrid:
            action = [this, control] {
                if (inputrules::checkKeyGrid(*static_cast<StringAlignGrid*>(control)))
                    markChanged(control);
            };
            break;
        case Rule::EmptyWriteCommunity:
            action = [control] {
                inputrules::unmaskWriteCommunity(*static_cast<QLineEdit*>(control));
            };
            break;
        case Rule::AddressKeys:
            break; // an event filter, below
        }

        switch (hook.trigger) {
        case Trigger::ContentChanged:
            if (auto* edit = qobject_cast<QLineEdit*>(control))
                connect(edit, &QLineEdit::textEdited, this, action);
            else if (auto* combo = qobject_cast<QComboBox*>(control))
                connect(combo, &QComboBox::activated, this, action);
            else
                qWarning("%s: no content to watch", hook.control);
            break;
        case Trigger::Clicked:
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                connect(button, &QAbstractButton::clicked, this, action);
            } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
                // A click on an editable cell opens its editor, and the view then reports no
                // click: the press is the click. The open editor follows the cell's new text.
                connect(view, &QAbstractItemView::pressed, this, action);
            } else if (qobject_cast<QGroupBox*>(control)) {
                // A radio group: a click on any of its buttons.
                for (QAbstractButton* item : control->findChildren<QAbstractButton*>())
                    connect(item, &QAbstractButton::clicked, this, action);
            } else {
                onEvent(control, [action](QEvent* event) {
                    if (isLeftClickRelease(event))
                        action();
                    return false;
                });
            }
            break;
        case Trigger::CellEditFinished:
            if (auto* view = qobject_cast<QAbstractItemView*>(control))
                connect(view->itemDelegate(), &QAbstractItemDelegate::commitData, this, action);
            break;
        case Trigger::FocusLeft:
            onEvent(control, [action](QEvent* event) {
                if (event->type() == QEvent::FocusOut)
                    action();
                return false;
            });
            break;
        case Trigger::KeyTyped:
            onEvent(control, [](QEvent* event) {
                return event->type() == QEvent::KeyPress &&
                       !inputrules::isAddressEditKey(*static_cast<QKeyEvent*>(event));
            });
            break;
        }
    }
}

void ChangeTracker::hookLabelFocus(const char* comboName) {
    QWidget* combo = m_controls.get(comboName);
    if (!combo)
        return;
    for (QLabel* label : m_controls.labelsOf(combo)) {
        onEvent(label, [combo](QEvent* event) {
            if (isLeftClickRelease(event) && canTakeFocus(combo))
                combo->setFocus(Qt::MouseFocusReason);
            return false;
        });
    }
}
