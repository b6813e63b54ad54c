/*
 * Builds, once at construction, a list pairing each control name used by Apply with its widget in
 * the typed main view. Lookups scan this list by name. The list holds only pointers, so the
 * widgets must outlive this object, and a widget replaced in the view later is not seen here.
 */
#include "manager/main/applying/applycontrols.h"

#include "manager/views/mainview.h"

ApplyControls::ApplyControls(const MainView& v) {
    // Every name is a string literal, so the string_view in each entry never dangles. Grouping in
    // the list follows no rule the lookup depends on. Only duplicates would matter, since the
    // first entry with a name wins. Adding a control to Apply means adding one line here with the
    // exact name the apply table uses.
    m_entries = {
        {"TrapTable", v.snmp.TrapTable},
        {"c_IpStack", v.advanced.c_IpStack},
        {"ComboChannel", v.wlan.ComboChannel},
        {"ComboBoxHopSet", v.wlan.ComboBoxHopSet},
        {"EditLocation", v.stationStatus.EditLocation},
        {"ComboTransmitDiversity", v.wlan.ComboTransmitDiversity},
        {"EditReadCommunity", v.snmp.EditReadCommunity},
        {"EditWriteCommunity", v.snmp.EditWriteCommunity},
        {"EditESSID", v.wlan.EditESSID},
        {"EditIp1", v.ip.EditIp1},
        {"EditSub1", v.ip.EditSub1},
        {"EditRouter1", v.ip.EditRouter1},
        {"ComboBoxTrapEnable", v.snmp.ComboBoxTrapEnable},
        {"cb_EventLogTrap", v.snmp.cb_EventLogTrap},
        {"ComboBoxMobLvl", v.wlan.ComboBoxMobLvl},
        {"ComboBoxLoadSharing", v.wlan.ComboBoxLoadSharing},
        {"ComboMaxBitRate", v.wlan.ComboMaxBitRate},
        {"ComboBoxBridgeMode", v.bridging.ComboBoxBridgeMode},
        {"ComboBoxIpFiltering", v.bridging.ComboBoxIpFiltering},
        {"ComboBoxAppltalk", v.bridging.ComboBoxAppltalk},
        {"EditPreferred", v.wlan.EditPreferred},
        {"c_ack", v.advanced.c_ack},
        {"ne_RTSThreshold", v.advanced.ne_RTSThreshold},
        {"e_vtxWlanRTNetID", v.advanced.e_vtxWlanRTNetID},
        {"ne_MaxReTx", v.advanced.ne_MaxReTx},
        {"c_domain", v.advanced.c_domain},
        {"c_power", v.advanced.c_power},
        {"ne_cs", v.advanced.ne_cs},
        {"ne_csd", v.advanced.ne_csd},
        {"c_multirate", v.advanced.c_multirate},
        {"ne_MultiRatedw", v.advanced.ne_MultiRatedw},
        {"ne_NoOfDwellsToReTX", v.advanced.ne_NoOfDwellsToReTX},
        {"ne_maxMulticastRate", v.advanced.ne_maxMulticastRate},
        {"ne_DwellTime", v.advanced.ne_DwellTime},
        {"ne_WLANAssocAge", v.advanced.ne_WLANAssocAge},
        {"ComboBox_RelayUnicasr", v.bridging.ComboBox_RelayUnicasr},
        {"ComboBox_RelayBroadcasr", v.bridging.ComboBox_RelayBroadcasr},
        {"c_PowerSave", v.advanced.c_PowerSave},
        {"c_PowerSaveBitTest", v.advanced.c_PowerSaveBitTest},
        {"ne_Dtim", v.advanced.ne_Dtim},
        {"ne_BeaconInterval", v.advanced.ne_BeaconInterval},
        {"c_ApRedundancySupport", v.advanced.c_ApRedundancySupport},
        {"c_voice", v.advanced.c_voice},
        {"ne_RoamingDecisionWindow", v.advanced.ne_RoamingDecisionWindow},
        {"ne_RoamingDecisionNumerator", v.advanced.ne_RoamingDecisionNumerator},
        {"ne_RoamingLivinRssi", v.advanced.ne_RoamingLivinRssi},
        {"ne_JoiningDecisionRssi", v.advanced.ne_JoiningDecisionRssi},
        {"ne_NumberOfBeaconsForDisconnect", v.advanced.ne_NumberOfBeaconsForDisconnect},
        {"ne_NumberOfProbeResponses", v.advanced.ne_NumberOfProbeResponses},
        {"ne_MaxNoOfScanning", v.advanced.ne_MaxNoOfScanning},
        {"ne_neighboringBeacons", v.advanced.ne_neighboringBeacons},
        {"ne_Noise", v.advanced.ne_Noise},
        {"c_amp", v.advanced.c_amp},
        {"ComboBoxContationWindow", v.advanced.ComboBoxContationWindow},
        {"CheckBoxActivateas", v.advanced.CheckBoxActivateas},
        {"UseDHCPComboBox", v.ip.UseDHCPComboBox},
        {"UsePrefixEssId", v.wlan.UsePrefixEssId},
        {"PrefixEssIdEdit", v.wlan.PrefixEssIdEdit},
        {"GridSharedKeys", v.security.GridSharedKeys},
        {"c_DefaultKeyID", v.security.c_DefaultKeyID},
        {"c_PreAuthentication", v.security.c_PreAuthentication},
        {"gr_AuthenticationType", v.security.gr_AuthenticationType},
    };
}

// Does a linear scan comparing names by content, not by pointer. A name missing from the list
// returns nullptr rather than failing, so callers must check the result before using it.
QWidget* ApplyControls::widget(std::string_view name) const {
    for (const Entry& e : m_entries) {
        if (e.name == name)
            return e.widget;
    }
    return nullptr;
}
