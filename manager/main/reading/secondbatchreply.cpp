#include "manager/main/reading/secondbatchreply.h"

#include "manager/main/mainstate.h"
#include "manager/main/reading/readsession.h"
#include "manager/main/reading/replycursor.h"
#include "manager/platform/dialogs.h"

#include <QComboBox>

namespace {

constexpr int kThirdBatchWaitMs = 500;
constexpr int kThirdBatchSends = 4;

bool isFirmware5(const mib::UnitContext& unit) {
    return mib::firmwareMajorDigit(unit.firmware) == QLatin1Char('5');
}

} // namespace

void SecondBatchReply::SnmpPlus2Recv(const ReadReply& reply) {
    ReadSession& s = m_session;
    const ReadRequests::Asked& asked = s.requests.lastAsked(mib::ReadBatch::Second);
    ReplyCursor cursor(asked.items, reply);
    if (reply.snmpError != 0 || !cursor.firstPresent())
        reportInvalid();
    else
        takeApart(cursor, asked.unit, reply.from);
    // The follow-up runs also after an invalid or cut-short reply.
    if (reply.nObjects == 1)
        return;
    s.setReceived(2);
    // Every firmware has its radio and WLAN values in batch #3; only firmware 5 has the
    // access levels that the trap communities need.
    readThirdBatch();
    if (s.firmware5() && s.state.accessLevel != int(mib::AccessLevel::User))
        s.requests.send(mib::ReadBatch::TrapCommunity, s.unit());
}

void SecondBatchReply::reportInvalid() {
    ReadSession& s = m_session;
    s.reportInvalid();
    s.view.controls().setEnabled({"ButtonReset", "ButtonDefault"}, true);
    if (s.firmware5())
        s.view.controls().setEnabled({"ButtonPartialDef"}, true);
    s.setReceived(2);
    s.setReceived(3);
    s.dialogs.beep(vtx::BeepKind::Error);
    s.view.controls().setEnabled({"b_GetIPs"}, true);
}

bool SecondBatchReply::takeApart(ReplyCursor& cursor, const mib::UnitContext& asked,
                                 const QString& from) {
    ReadSession& s = m_session;
    s.view.root().setWindowTitle(QStringLiteral("TamlinCONFIG Veyra , Unit: ") + from);
    if (!takeIdentity(cursor))
        return false;
    if (isFirmware5(asked)) {
        if (!takeFirmware5(cursor))
            return false;
    } else {
        showWithoutFirmware5();
    }
    if (mib::firmwareAbove(asked.firmware, mib::kVersion5_1) &&
        !s.view.show(cursor, "sysEventLogTrap"))
        return false;
    if (!(asked.isAccessPoint() ? takeAccessPoint(cursor, asked) : takeStation(cursor, asked)))
        return false;
    showRatePage();
    return true;
}

bool SecondBatchReply::takeIdentity(ReplyCursor& cursor) {
    ReadSession& s = m_session;
    const ReadView& view = s.view;
    const std::optional<QString> essid = cursor.text("vtxWlanNetID");
    if (!essid)
        return false;
    view.setText("EditESSID", *essid);

    const std::optional<qint64> domain = cursor.number("dot11CurrentRegDomain");
    if (!domain)
        return false;
    view.setText("StaticTextCountryDomain", mib::regDomainForCode(*domain).status);
    if (auto* channel = view.controls().get<QComboBox>("ComboChannel")) {
        channel->clear();
        channel->addItems(mib::hoppingSequenceItems(*domain));
        channel->setCurrentIndex(-1);
        channel->setEnabled(s.state.isAccessPoint);
    }
    if (!cursor.skip("unnamedVtxInfo"))
        return false;

    const std::optional<QString> systemName = cursor.text("vtxSystemName");
    if (!systemName)
        return false;
    view.setText("StaticTextSysName", systemName->trimmed());
    if (mib::systemNameMarksAccessPoint(systemName->trimmed()))
        s.state.unitKind = int(mib::UnitKind::AccessPoint);
    s.state.isAccessPoint = mib::isAccessPoint(mib::UnitKind(s.state.unitKind));
    runHook(s.hooks.applyUnitKindLayout, s.state.isAccessPoint);

    const std::optional<QString> readCommunity = cursor.text("readCommunity");
    if (!readCommunity)
        return false;
    view.setText("EditReadCommunity", *readCommunity);
    // Whoever reads with the read community does not see the ESS ID.
    if (*readCommunity == s.state.communityInUse || readCommunity->isEmpty())
        view.setText("EditESSID", QStringLiteral("*******"));

    const auto* channel = view.controls().get<QComboBox>("ComboChannel");
    if (!view.show(cursor, "vtxMobilLvl") ||
        !view.show(cursor, "dot11CurrentPattern", channel ? channel->count() : 0) ||
        !view.show(cursor, "dot11CurrentSet"))
        return false;
    view.controls().setEnabled({"ComboChannel", "ComboBoxHopSet"}, s.state.isAccessPoint);
    return view.show(cursor, "dot11CurrentTxPwrLvl");
}

bool SecondBatchReply::takeFirmware5(ReplyCursor& cursor) {
    ReadSession& s = m_session;
    const ReadView& view = s.view;
    const std::optional<QString> nonActive = cursor.text("vtxNonActiveCodeVersion");
    if (!nonActive)
        return false;
    view.setText("StaticTextNoneActivever", mib::nonActiveVersionText(*nonActive));
    if (!view.show(cursor, "vtxNonActiveCodeState"))
        return false;
    const std::optional<qint64> level = cursor.number("sysCurrentRights");
    if (!level)
        return false;
    s.state.accessLevel = int(*level);
    if (!view.show(cursor, "sysExternalAmplifier"))
        return false;

    const QString readCommunity = view.text("EditReadCommunity");
    view.controls().setEnabled({"g_access", "b_access"},
                               readCommunity != s.state.communityInUse && !readCommunity.isEmpty());
    view.setText("StaticTextAccess", mib::accessLevelText(s.state.accessLevel));
    runHook(s.hooks.applyLevelLayout, s.state.accessLevel);
    view.controls().setPageVisible({"p_Advanced"}, true);
    view.controls().setVisible({"Label21", "c_PreAuthentication"}, true);
    return true;
}

void SecondBatchReply::showWithoutFirmware5() {
    ReadSession& s = m_session;
    const ReadView& view = s.view;
    view.controls().setVisible({"Label21", "c_PreAuthentication"}, false);
    view.setText("StaticTextNoneactivestate", QStringLiteral("Unknown"));
    view.setText("StaticTextAccess", QString::fromLatin1(mib::kNoAccessLevelText));
    view.controls().setEnabled({"g_access", "b_access"}, false);
    view.controls().setPageVisible({"p_Advanced"}, false);
    // Units without access levels take every write of the write community.
    s.state.accessLevel = int(mib::AccessLevel::Installer);
}

bool SecondBatchReply::takeStation(ReplyCursor& cursor, const mib::UnitContext& asked) {
    ReadSession& s = m_session;
    const ReadView& view = s.view;
    if (!view.show(cursor, "vtxPreferredAPMacAddress"))
        return false;
    if (!isFirmware5(asked)) {
        view.controls().setVisible({"Label56", "StationStatusStaticText"}, false);
        // Such a station reports neither group: whatever the unit read before showed goes.
        runHook(s.hooks.applyContentionGroup, false);
        runHook(s.hooks.applyActiveIpGroup, false, s.state.isAccessPoint);
        return true;
    }
    view.controls().setVisible({"Label56", "StationStatusStaticText"}, true);
    return view.show(cursor, "vtxStationStatus") && takeVersionGroups(cursor, asked);
}

bool SecondBatchReply::takeAccessPoint(ReplyCursor& cursor, const mib::UnitContext& asked) {
    const ReadView& view = m_session.view;
    for (const char* object : {"vtxAssociatedDevices", "vtxMaxAssociatedDevices",
                               "vtxApplTunneling", "vtxPositiveBrg", "vtxIpFilter"}) {
        if (!view.show(cursor, object))
            return false;
    }
    return takeVersionGroups(cursor, asked);
}

bool SecondBatchReply::takeVersionGroups(ReplyCursor& cursor, const mib::UnitContext& asked) {
    ReadSession& s = m_session;
    const ReadView& view = s.view;
    const bool contention = mib::firmwareAbove(asked.firmware, mib::kVersion5_0_200);
    if (contention &&
        (!view.show(cursor, "dot11ContentionWindow") || !view.show(cursor, "vtxHardwareVersion")))
        return false;
    runHook(s.hooks.applyContentionGroup, contention);

    const bool activeIp = mib::firmwareAbove(asked.firmware, mib::kVersion5_1);
    // The active addresses, DHCP and the station mode or prefix ESS ID close the request; the
    // batch names the control of each (access points show mask and gateway swapped).
    while (activeIp && !cursor.atEnd()) {
        if (!view.showNext(cursor))
            return false;
    }
    runHook(s.hooks.applyActiveIpGroup, activeIp, s.state.isAccessPoint);
    return true;
}

void SecondBatchReply::showRatePage() {
    ReadSession& s = m_session;
    const ReadView& view = s.view;
    const bool accessPoint = s.state.isAccessPoint;
    view.controls().setPageVisible({"TabSheet16"}, accessPoint || s.firmware5());
    view.controls().bringToFront(accessPoint ? "g_apcounters" : "p_StationRates");
    view.controls().setVisible({"EditPreferred", "Label54"}, !accessPoint);
}

void SecondBatchReply::readThirdBatch() {
    ReadSession& s = m_session;
    for (int sends = 0; sends < kThirdBatchSends; ++sends) {
        s.requests.send(mib::ReadBatch::Third, s.unit());
        if (!s.wait(kThirdBatchWaitMs) || s.received(3))
            return;
    }
}
