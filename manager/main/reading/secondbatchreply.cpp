/*
 * Shows a batch #2 snapshot in the window. show sets the title, then the identity part, then
 * either the firmware 5 part or its absence, then the station's or access point's own objects, and
 * last the rate page. Which objects are shown follows the unit context the request was built for
 * (askedFor). The layouts follow the current session unit. showInvalid can tell a message, then
 * locks the view with the reset commands, and the partial default for firmware 5, left usable, and
 * enables b_GetIPs.
 */
#include "manager/main/reading/secondbatchreply.h"

#include "manager/main/core/mibcontrols.h"
#include "manager/main/core/widgetops.h"
#include "manager/main/reading/readsession.h"
#include "manager/platform/dialogs.h"
#include "manager/session/parametertext.h"
#include "manager/session/unitsession.h"
#include "manager/session/unitsnapshot.h"
#include "manager/session/windowservices.h"
#include "manager/views/widgets/unittext.h"

#include <QComboBox>

#include <algorithm>

namespace {

using mib::ReadBatch;

// Only the firmware's major digit is compared.
bool isFirmware5(const mib::UnitContext& unit) {
    return mib::firmwareMajorDigit(unit.firmware) == QLatin1Char('5');
}

// The active addresses, DHCP and the station mode or prefix ESS ID that close the request of a
// unit above 5.1; the batch names the control of each.
constexpr std::string_view kActiveIpGroup[] = {
    "vtxActiveIpAddress", "vtxActiveSubnetMask",   "vtxActiveGateway", "vtxWlanStationMode",
    "vtxWlanPrefixEssId", "vtxWlanUsePrefixEssId", "vtxDHCPClient"};

// The text the value of `object` in batch #2 shows; empty when the reply did not bring it.
QString shown(const UnitSnapshot& snapshot, std::string_view object) {
    // An object the reply did not bring gives empty text rather than a failure.
    const UnitSnapshot::Value* value = snapshot.find(ReadBatch::Second, object);
    return value ? parametertext::shownText(snapshot, *value) : QString();
}

} // namespace

void SecondBatchReply::showValue(const UnitSnapshot& snapshot, std::string_view object,
                                 int itemCount) {
    // When the object is absent its control is left as it was.
    if (const UnitSnapshot::Value* value = snapshot.find(ReadBatch::Second, object))
        m_session.controls.show(*value, itemCount);
}

void SecondBatchReply::show(const UnitSnapshot& snapshot) {
    ReadSession& s = m_session;
    // The request's unit, not the current one, decides what the reply holds, because the unit may
    // have changed since the request was sent.
    const mib::UnitContext& asked = snapshot.askedFor(ReadBatch::Second);
    s.ui.window.setWindowTitle(QStringLiteral("TamlinCONFIG Veyra , Unit: ") + snapshot.from);
    showIdentity(snapshot);
    if (isFirmware5(asked))
        showFirmware5(snapshot);
    else
        showWithoutFirmware5();
    // sysEventLogTrap is only shown for firmware above 5.1.
    if (mib::firmwareAbove(asked.firmware, mib::kVersion5_1))
        showValue(snapshot, "sysEventLogTrap");
    if (asked.isAccessPoint())
        showAccessPoint(snapshot, asked);
    else
        showStation(snapshot, asked);
    // The rate page depends on the session unit only, so it needs nothing from the snapshot.
    showRatePage();
}

QCoro::Task<> SecondBatchReply::showInvalid(QString message, vtx::SequenceWaits& waits) {
    ReadSession& s = m_session;
    // The message is waited for before the view is locked.
    if (!message.isEmpty())
        co_await s.dialogs.tell(waits, vtx::MessageKind::Information, message);
    const auto& control = s.ui.stationControl;
    // A firmware 5 unit also keeps ButtonPartialDef usable.
    if (s.unit.firmware5())
        s.lockAsInvalid({control.ButtonReset, control.ButtonDefault, control.ButtonPartialDef});
    else
        s.lockAsInvalid({control.ButtonReset, control.ButtonDefault});
    s.ui.main.b_GetIPs->setEnabled(true);
}

void SecondBatchReply::showIdentity(const UnitSnapshot& snapshot) {
    ReadSession& s = m_session;
    const auto& wlan = s.ui.wlan;

    // A missing domain falls back to code 0 for the country text and the channel list.
    const qint64 domain = snapshot.number(ReadBatch::Second, "dot11CurrentRegDomain").value_or(0);
    wlan.StaticTextCountryDomain->setText(mib::regDomainForCode(domain).status);
    // The channel list is refilled for the domain and left without a selection until
    // dot11CurrentPattern is shown below.
    wlan.ComboChannel->clear();
    wlan.ComboChannel->addItems(mib::hoppingSequenceItems(domain));
    wlan.ComboChannel->setCurrentIndex(-1);

    // The unit's kind already follows the system name.
    unittext::show(s.ui.stationStatus.StaticTextSysName, shown(snapshot, "vtxSystemName"));
    s.services.applyUnitKindLayout(s.unit.isAccessPoint());

    const QString readCommunity =
        snapshot.text(ReadBatch::Second, "readCommunity").value_or(QString());
    unittext::show(s.ui.snmp.EditReadCommunity, readCommunity);
    // Whoever reads with the read community does not see the ESS ID.
    unittext::show(wlan.EditESSID, shown(snapshot, "vtxWlanNetID"));

    showValue(snapshot, "vtxMobilLvl");
    // The item count is the refilled combo's count, because those items come from the domain
    // rather than from the MIB table.
    showValue(snapshot, "dot11CurrentPattern", wlan.ComboChannel->count());
    showValue(snapshot, "dot11CurrentSet");
    // The channel and hop set stay editable only on an access point.
    widgetops::setEnabled({wlan.ComboChannel, wlan.ComboBoxHopSet}, s.unit.isAccessPoint());
    showValue(snapshot, "dot11CurrentTxPwrLvl");
}

void SecondBatchReply::showFirmware5(const UnitSnapshot& snapshot) {
    ReadSession& s = m_session;
    const auto& control = s.ui.stationControl;
    unittext::show(control.StaticTextNoneActivever, shown(snapshot, "vtxNonActiveCodeVersion"));
    showValue(snapshot, "vtxNonActiveCodeState");
    showValue(snapshot, "sysExternalAmplifier");

    // This reads the edit filled in by showIdentity, so showFirmware5 must run after it.
    const QString readCommunity = s.ui.snmp.EditReadCommunity->text();
    // The access controls are enabled only when the read community is known and differs from the
    // community in use; for example, reading with the read community itself disables them.
    widgetops::setEnabled({s.ui.units.g_access, s.ui.units.b_access},
                          readCommunity != s.unit.community() && !readCommunity.isEmpty());
    s.ui.units.StaticTextAccess->setText(mib::accessLevelText(int(snapshot.level)));
    s.services.applyLevelLayout(snapshot.level);
    widgetops::setPageVisible({s.ui.main.p_Advanced}, true);
    widgetops::setVisible({s.ui.security.Label21, s.ui.security.c_PreAuthentication}, true);
}

void SecondBatchReply::showWithoutFirmware5() {
    ReadSession& s = m_session;
    widgetops::setVisible({s.ui.security.Label21, s.ui.security.c_PreAuthentication}, false);
    s.ui.stationControl.StaticTextNoneactivestate->setText(QStringLiteral("Unknown"));
    s.ui.units.StaticTextAccess->setText(QString::fromLatin1(mib::kNoAccessLevelText));
    widgetops::setEnabled({s.ui.units.g_access, s.ui.units.b_access}, false);
    widgetops::setPageVisible({s.ui.main.p_Advanced}, false);
}

void SecondBatchReply::showStation(const UnitSnapshot& snapshot, const mib::UnitContext& asked) {
    ReadSession& s = m_session;
    const auto& status = s.ui.stationStatus;
    showValue(snapshot, "vtxPreferredAPMacAddress");
    // A station without firmware 5 returns early and shows neither version group.
    if (!isFirmware5(asked)) {
        widgetops::setVisible({status.Label56, status.StationStatusStaticText}, false);
        // Such a station reports neither group: whatever the unit read before showed goes.
        s.services.applyContentionGroup(false);
        s.services.applyActiveIpGroup(false, s.unit.isAccessPoint());
        return;
    }
    widgetops::setVisible({status.Label56, status.StationStatusStaticText}, true);
    showValue(snapshot, "vtxStationStatus");
    showVersionGroups(snapshot, asked);
}

void SecondBatchReply::showAccessPoint(const UnitSnapshot& snapshot,
                                       const mib::UnitContext& asked) {
    for (const char* object : {"vtxAssociatedDevices", "vtxMaxAssociatedDevices",
                               "vtxApplTunneling", "vtxPositiveBrg", "vtxIpFilter"})
        showValue(snapshot, object);
    showVersionGroups(snapshot, asked);
}

void SecondBatchReply::showVersionGroups(const UnitSnapshot& snapshot,
                                         const mib::UnitContext& asked) {
    ReadSession& s = m_session;
    // The contention window and hardware version are shown only above 5.0.200, and the group's
    // layout follows the same test.
    const bool contention = mib::firmwareAbove(asked.firmware, mib::kVersion5_0_200);
    if (contention) {
        showValue(snapshot, "dot11ContentionWindow");
        showValue(snapshot, "vtxHardwareVersion");
    }
    s.services.applyContentionGroup(contention);

    const bool activeIp = mib::firmwareAbove(asked.firmware, mib::kVersion5_1);
    // Every value of the batch is visited, but only the kActiveIpGroup objects are shown, and only
    // when activeIp holds.
    for (const UnitSnapshot::Value& value : snapshot.batchValues(ReadBatch::Second)) {
        if (activeIp && std::ranges::find(kActiveIpGroup, value.item.object->name) !=
                            std::end(kActiveIpGroup))
            s.controls.show(value);
    }
    // The layout is applied even when activeIp is false, so a group that an earlier read showed is
    // hidden.
    s.services.applyActiveIpGroup(activeIp, s.unit.isAccessPoint());
}

void SecondBatchReply::showRatePage() {
    ReadSession& s = m_session;
    const bool accessPoint = s.unit.isAccessPoint();
    // The rates page is visible for an access point or a firmware 5 unit.
    widgetops::setPageVisible({s.ui.counters.TabSheet16}, accessPoint || s.unit.firmware5());
    // The cast gives both branches of the conditional the common type QWidget*.
    widgetops::bringToFront(accessPoint ? static_cast<QWidget*>(s.ui.counters.g_apcounters)
                                        : s.ui.counters.p_StationRates);
    widgetops::setVisible({s.ui.wlan.EditPreferred, s.ui.wlan.Label54}, !accessPoint);
}
