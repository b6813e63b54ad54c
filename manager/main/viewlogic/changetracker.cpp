/*
 * Records which parameter controls the user changed and enforces small input rules on some of
 * them. The constructor hooks each control: text edits through textEdited, combos through
 * activated, buttons through clicked. Event handlers registered through onEvent cover focus-out,
 * mouse-release and key-press cases. Every user change goes through markChanged, which (unless a
 * read is loading) may enable Apply and adds the control to the marked set. mark and
 * markedControls read that set, and clearMarks empties it.
 */
#include "manager/main/viewlogic/changetracker.h"

#include "manager/main/mainstate.h"
#include "manager/views/mainview.h"
#include "manager/main/viewlogic/inputrules.h"
#include "manager/main/viewlogic/viewgroups.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Only a visible, enabled control that accepts focus is given focus by a click on its caption.
bool canTakeFocus(const QWidget* w) {
    return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

bool isLeftClickRelease(const QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

} // namespace

ChangeTracker::ChangeTracker(const MainView& view, const MainState& state, QObject* parent)
    : QObject(parent), m_state(state), m_apply(view.main.ButtonApply) {
    hookControls(view);
}

// A linear search by object name over the marked set. Any marked control whose name matches
// counts.
int ChangeTracker::mark(const QString& controlName) const {
    for (const QWidget* control : m_marked) {
        if (control->objectName() == controlName)
            return 1;
    }
    return 0;
}

QStringList ChangeTracker::markedControls() const {
    QStringList names;
    for (const QWidget* control : m_marked)
        names.append(control->objectName());
    names.sort();
    return names;
}

void ChangeTracker::markChanged(QWidget* control) {
    markChanged(control, false);
}

void ChangeTracker::markChanged(QWidget* control, bool applyWhateverLevel) {
    // Values filled in by a read are not the user's changes.
    if (m_state.loading)
        return;
    // Apply is only ever switched on here, never off, and once it is on later marks skip the
    // access check. At User level Apply comes on only for the trap table (applyWhateverLevel) or
    // in multiple configuration, yet the control is still marked.
    if (!m_apply->isEnabled()) {
        const bool levelAllows =
            applyWhateverLevel || m_state.unit.accessLevel() != mib::AccessLevel::User;
        if (levelAllows || m_state.window.multipleConfiguration())
            m_apply->setEnabled(true);
    }
    m_marked.insert(control);
}

void ChangeTracker::onEvent(QWidget* control, EventHandler handler) {
    // A control gets one event filter however many handlers it has. The filter is installed with
    // the first handler, and later handlers only join the multi-hash.
    if (!m_eventHandlers.contains(control))
        control->installEventFilter(this);
    m_eventHandlers.insert(control, std::move(handler));
}

bool ChangeTracker::eventFilter(QObject* watched, QEvent* event) {
    const auto [first, last] = m_eventHandlers.equal_range(watched);
    bool consumed = false;
    // Every handler of the control runs even after one of them has consumed the event. The call
    // stands before "|| consumed", so short-circuiting never skips it.
    for (auto it = first; it != last; ++it)
        consumed = it.value()(event) || consumed;
    // A consumed event stops here; otherwise the base filter decides, and it lets the event
    // through.
    return consumed || QObject::eventFilter(watched, event);
}

void ChangeTracker::hookControls(const MainView& view) {
    const Ui::AdvancedPage& adv = view.advanced;
    const Ui::WlanParametersPage& wlan = view.wlan;
    const Ui::IpParametersPage& ip = view.ip;
    const Ui::SnmpParametersPage& snmp = view.snmp;
    const Ui::BridgingPage& bridging = view.bridging;
    const Ui::SecurityPage& security = view.security;

    // Texts and the number edits of the advanced pages (all but the noise floor): a typed
    // change marks them.
    QLineEdit* const markedEdits[] = {
        view.stationStatus.EditLocation, wlan.EditESSID, wlan.EditPreferred, wlan.PrefixEssIdEdit,
        adv.e_vtxWlanRTNetID, ip.EditIp1, ip.EditSub1, ip.EditRouter1, snmp.EditReadCommunity,
        snmp.EditWriteCommunity,
        // the number edits
        adv.ne_MaxNoOfScanning, adv.ne_RoamingDecisionWindow, adv.ne_RoamingDecisionNumerator,
        adv.ne_RoamingLivinRssi, adv.ne_JoiningDecisionRssi, adv.ne_NumberOfBeaconsForDisconnect,
        adv.ne_NumberOfProbeResponses, adv.ne_neighboringBeacons, adv.ne_RTSThreshold,
        adv.ne_MaxReTx, adv.ne_NoOfDwellsToReTX, adv.ne_maxMulticastRate, adv.ne_DwellTime,
        adv.ne_BeaconInterval, adv.ne_Dtim, adv.ne_WLANAssocAge, adv.ne_cs, adv.ne_csd,
        adv.ne_MultiRatedw};
    // Every parameter combo box: an item the user chose marks it.
    QComboBox* const markedCombos[] = {ip.UseDHCPComboBox,
                                       snmp.cb_EventLogTrap,
                                       wlan.ComboChannel,
                                       wlan.ComboBoxHopSet,
                                       wlan.ComboBoxLoadSharing,
                                       wlan.ComboTransmitDiversity,
                                       wlan.ComboMaxBitRate,
                                       wlan.ComboBoxMobLvl,
                                       wlan.UsePrefixEssId,
                                       bridging.ComboBoxBridgeMode,
                                       bridging.ComboBoxIpFiltering,
                                       bridging.ComboBoxAppltalk,
                                       bridging.ComboBox_RelayUnicasr,
                                       bridging.ComboBox_RelayBroadcasr,
                                       security.c_DefaultKeyID,
                                       security.c_PreAuthentication,
                                       adv.ComboBoxContationWindow,
                                       adv.c_voice,
                                       adv.c_PowerSave,
                                       adv.c_PowerSaveBitTest,
                                       adv.c_ApRedundancySupport,
                                       adv.c_ack,
                                       adv.c_IpStack,
                                       adv.c_domain,
                                       adv.c_power,
                                       adv.c_amp,
                                       adv.c_multirate,
                                       snmp.ComboBoxTrapEnable};
    // Address edits take digits, "." and the clipboard keys.
    QLineEdit* const addressEdits[] = {ip.EditIp1, ip.EditSub1, ip.EditRouter1};

    // textEdited fires for the user's typing but not for setText, so values a read fills in leave
    // these edits unmarked.
    for (QLineEdit* edit : markedEdits)
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { markChanged(edit); });
    // activated fires only for an item the user picked, not for a programmatic change of the
    // current index.
    for (QComboBox* combo : markedCombos)
        connect(combo, &QComboBox::activated, this, [this, combo] { markChanged(combo); });

    // Noise floor: only negative input counts.
    QLineEdit* noise = adv.ne_Noise;
    connect(noise, &QLineEdit::textEdited, this, [this, noise] {
        // A refused text such as "5" empties the edit without marking it. "-", "-80" and an empty
        // text all mark it.
        if (inputrules::noiseTextRefused(noise->text())) {
            noise->clear();
            noise->selectAll();
            return;
        }
        markChanged(noise);
    });

    // Aging period: corrected to 0 or 30..180 when the edit is left.
    QLineEdit* age = adv.ne_WLANAssocAge;
    // Runs when focus leaves the edit. "12" becomes "30" and is marked, and "0" stays and is
    // marked. An empty or non-numeric text is left as it is and not marked by this handler. The
    // event is never consumed.
    onEvent(age, [this, age](QEvent* event) {
        if (event->type() != QEvent::FocusOut)
            return false;
        const std::optional<QString> text = inputrules::associationAgeText(age->text());
        if (!text)
            return false;
        // setText raises no textEdited, so only the explicit markChanged below marks the corrected
        // value.
        if (*text != age->text())
            age->setText(*text);
        markChanged(age);
        return false;
    });

    QCheckBox* activateAs = adv.CheckBoxActivateas;
    connect(activateAs, &QAbstractButton::clicked, this,
            [this, activateAs] { markChanged(activateAs); });
    // A radio group: a click on any of its buttons.
    QGroupBox* authentication = security.gr_AuthenticationType;
    // Every button of the group marks the group box itself, so the whole radio group appears as
    // one marked control.
    for (QAbstractButton* item : authentication->findChildren<QAbstractButton*>()) {
        connect(item, &QAbstractButton::clicked, this,
                [this, authentication] { markChanged(authentication); });
    }

    // The trap table: Apply is enabled whatever the access level.
    StringAlignGrid* traps = snmp.TrapTable;
    // commitData fires when a cell editor hands its value back to the grid, which means the user
    // edited a trap cell.
    connect(traps->itemDelegate(), &QAbstractItemDelegate::commitData, this,
            [this, traps] { markChanged(traps, true); });

    // WEP key cells are checked before the grid counts as changed. A click on an editable cell
    // opens its editor, and the view then reports no click: the press is the click. The open
    // editor follows the cell's new text.
    StringAlignGrid* keys = security.GridSharedKeys;
    // The signal is pressed rather than clicked because opening the editor on press swallows the
    // click. If the grid has a bad cell, that cell is reset and the grid is not marked.
    connect(keys, &QAbstractItemView::pressed, this, [this, keys] {
        if (inputrules::checkKeyGrid(*keys))
            markChanged(keys);
    });

    // A click removes the mask so a new write community can be typed.
    QLineEdit* writeCommunity = snmp.EditWriteCommunity;
    // Only a left-button release unmasks the edit. The event is never consumed, so the edit still
    // handles the click itself.
    onEvent(writeCommunity, [writeCommunity](QEvent* event) {
        if (isLeftClickRelease(event))
            inputrules::unmaskWriteCommunity(*writeCommunity);
        return false;
    });

    for (QLineEdit* edit : addressEdits) {
        // Consuming a key press drops it before the edit sees it. A letter is swallowed here,
        // while digits, "." and editing keys pass.
        onEvent(edit, [](QEvent* event) {
            return event->type() == QEvent::KeyPress &&
                   !inputrules::isAddressEditKey(*static_cast<QKeyEvent*>(event));
        });
    }

    // Clicking the caption label of these combos focuses the combo.
    const viewgroups::CaptionLabels captions(view.window);
    for (QComboBox* combo : {wlan.ComboChannel, wlan.ComboBoxHopSet}) {
        for (QLabel* label : captions.of(combo)) {
            onEvent(label, [combo](QEvent* event) {
                if (isLeftClickRelease(event) && canTakeFocus(combo))
                    combo->setFocus(Qt::MouseFocusReason);
                return false;
            });
        }
    }
}
