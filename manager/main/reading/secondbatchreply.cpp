#include "manager/main/reading/secondbatchreply.h"

#include "manager/main/core/widgetops.h"
#include "manager/session/windowservices.h"
#include "manager/main/mainstate.h"
#include "manager/main/reading/readsession.h"
#include "manager/main/reading/replycursor.h"

#include <QComboBox>

namespace {

bool isFirmware5(const mib::UnitContext& unit) {
    return mib::firmwareMajorDigit(unit.firmware) == QLatin1Char('5');
}

std::optional<mib::AccessLevel> knownLevel(qint64 value) {
    if (value < int(mib::AccessLevel::User) || value > int(mib::AccessLevel::Technician))
        return std::nullopt;
    return mib::AccessLevel(value);
}

} // namespace

bool SecondBatchReply::takeApart(const ReadReply& reply) {
    ReadSession& s = m_session;
    const ReadRequests::Asked& asked = s.requests.lastAsked(mib::ReadBatch::Second);
    if (reply.snmpError != 0 || !holdsWhatWasAsked(asked.items, reply)) {
        reportInvalid();
        return false;
    }
    ReplyCursor cursor(asked.items, reply);
    s.ui.window.setWindowTitle(QStringLiteral("TamlinCONFIG Veyra , Unit: ") + reply.from);
    takeIdentity(cursor);
    if (isFirmware5(asked.unit)) {
        if (!takeFirmware5(cursor)) {
            reportInvalid();
            return false;
        }
    } else {
        showWithoutFirmware5();
    }
    if (mib::firmwareAbove(asked.unit.firmware, mib::kVersion5_1))
        s.view.show(cursor, "sysEventLogTrap");
    if (asked.unit.isAccessPoint())
        takeAccessPoint(cursor, asked.unit);
    else
        takeStation(cursor, asked.unit);
    showRatePage();
    return true;
}

void SecondBatchReply::reportInvalid() {
    ReadSession& s = m_session;
    const auto& control = s.ui.stationControl;
    if (s.unit.firmware5())
        s.reportInvalid({control.ButtonReset, control.ButtonDefault, control.ButtonPartialDef});
    else
        s.reportInvalid({control.ButtonReset, control.ButtonDefault});
    s.ui.main.b_GetIPs->setEnabled(true);
}

void SecondBatchReply::takeIdentity(ReplyCursor& cursor) {
    ReadSession& s = m_session;
    const auto& wlan = s.ui.wlan;
    wlan.EditESSID->setText(cursor.text("vtxWlanNetID").value_or(QString()));

    const qint64 domain = cursor.number("dot11CurrentRegDomain").value_or(0);
    wlan.StaticTextCountryDomain->setText(mib::regDomainForCode(domain).status);
    wlan.ComboChannel->clear();
    wlan.ComboChannel->addItems(mib::hoppingSequenceItems(domain));
    wlan.ComboChannel->setCurrentIndex(-1);
    wlan.ComboChannel->setEnabled(s.unit.isAccessPoint());
    cursor.skip("unnamedVtxInfo");

    const QString systemName = cursor.text("vtxSystemName").value_or(QString()).trimmed();
    s.ui.stationStatus.StaticTextSysName->setText(systemName);
    if (mib::systemNameMarksAccessPoint(systemName))
        s.unit.setKind(mib::UnitKind::AccessPoint);
    s.services.applyUnitKindLayout(s.unit.isAccessPoint());

    const QString readCommunity = cursor.text("readCommunity").value_or(QString());
    s.ui.snmp.EditReadCommunity->setText(readCommunity);
    // Whoever reads with the read community does not see the ESS ID.
    if (readCommunity == s.unit.community() || readCommunity.isEmpty())
        wlan.EditESSID->setText(QStringLiteral("*******"));

    s.view.show(cursor, "vtxMobilLvl");
    s.view.show(cursor, "dot11CurrentPattern", wlan.ComboChannel->count());
    s.view.show(cursor, "dot11CurrentSet");
    widgetops::setEnabled({wlan.ComboChannel, wlan.ComboBoxHopSet}, s.unit.isAccessPoint());
    s.view.show(cursor, "dot11CurrentTxPwrLvl");
}

bool SecondBatchReply::takeFirmware5(ReplyCursor& cursor) {
    ReadSession& s = m_session;
    const auto& control = s.ui.stationControl;
    control.StaticTextNoneActivever->setText(
        mib::nonActiveVersionText(cursor.text("vtxNonActiveCodeVersion").value_or(QString())));
    s.view.show(cursor, "vtxNonActiveCodeState");
    // A level outside the known ones is no answer a unit gives: the read fails read-only.
    const std::optional<mib::AccessLevel> level =
        knownLevel(cursor.number("sysCurrentRights").value_or(-1));
    if (!level)
        return false;
    s.unit.setAccessLevel(*level);
    s.view.show(cursor, "sysExternalAmplifier");

    const QString readCommunity = s.ui.snmp.EditReadCommunity->text();
    widgetops::setEnabled({s.ui.units.g_access, s.ui.units.b_access},
                          readCommunity != s.unit.community() && !readCommunity.isEmpty());
    s.ui.units.StaticTextAccess->setText(mib::accessLevelText(int(*level)));
    s.services.applyLevelLayout(*level);
    widgetops::setPageVisible({s.ui.main.p_Advanced}, true);
    widgetops::setVisible({s.ui.security.Label21, s.ui.security.c_PreAuthentication}, true);
    return true;
}

void SecondBatchReply::showWithoutFirmware5() {
    ReadSession& s = m_session;
    widgetops::setVisible({s.ui.security.Label21, s.ui.security.c_PreAuthentication}, false);
    s.ui.stationControl.StaticTextNoneactivestate->setText(QStringLiteral("Unknown"));
    s.ui.units.StaticTextAccess->setText(QString::fromLatin1(mib::kNoAccessLevelText));
    widgetops::setEnabled({s.ui.units.g_access, s.ui.units.b_access}, false);
    widgetops::setPageVisible({s.ui.main.p_Advanced}, false);
    // Units without access levels take every write of the write community.
    s.unit.setAccessLevel(mib::AccessLevel::Installer);
}

void SecondBatchReply::takeStation(ReplyCursor& cursor, const mib::UnitContext& asked) {
    ReadSession& s = m_session;
    const auto& status = s.ui.stationStatus;
    s.view.show(cursor, "vtxPreferredAPMacAddress");
    if (!isFirmware5(asked)) {
        widgetops::setVisible({status.Label56, status.StationStatusStaticText}, false);
        // Such a station reports neither group: whatever the unit read before showed goes.
        s.services.applyContentionGroup(false);
        s.services.applyActiveIpGroup(false, s.unit.isAccessPoint());
        return;
    }
    widgetops::setVisible({status.Label56, status.StationStatusStaticText}, true);
    s.view.show(cursor, "vtxStationStatus");
    takeVersionGroups(cursor, asked);
}

void SecondBatchReply::takeAccessPoint(ReplyCursor& cursor, const mib::UnitContext& asked) {
    for (const char* object : {"vtxAssociatedDevices", "vtxMaxAssociatedDevices",
                               "vtxApplTunneling", "vtxPositiveBrg", "vtxIpFilter"})
        m_session.view.show(cursor, object);
    takeVersionGroups(cursor, asked);
}

void SecondBatchReply::takeVersionGroups(ReplyCursor& cursor, const mib::UnitContext& asked) {
    ReadSession& s = m_session;
    const bool contention = mib::firmwareAbove(asked.firmware, mib::kVersion5_0_200);
    if (contention) {
        s.view.show(cursor, "dot11ContentionWindow");
        s.view.show(cursor, "vtxHardwareVersion");
    }
    s.services.applyContentionGroup(contention);

    const bool activeIp = mib::firmwareAbove(asked.firmware, mib::kVersion5_1);
    // The active addresses, DHCP and the station mode or prefix ESS ID close the request; the
    // batch names the control of each.
    while (activeIp && !cursor.atEnd())
        s.view.showNext(cursor);
    s.services.applyActiveIpGroup(activeIp, s.unit.isAccessPoint());
}

void SecondBatchReply::showRatePage() {
    ReadSession& s = m_session;
    const bool accessPoint = s.unit.isAccessPoint();
    widgetops::setPageVisible({s.ui.counters.TabSheet16}, accessPoint || s.unit.firmware5());
    widgetops::bringToFront(accessPoint ? static_cast<QWidget*>(s.ui.counters.g_apcounters)
                                        : s.ui.counters.p_StationRates);
    widgetops::setVisible({s.ui.wlan.EditPreferred, s.ui.wlan.Label54}, !accessPoint);
}
