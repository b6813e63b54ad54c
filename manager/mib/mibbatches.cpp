// The requests the manager reads units with, object by object in request order, and the order
// in which Apply collects changed controls.

#include "mib.h"

namespace mib {

namespace {

using namespace when;

// clang-format off

constexpr BatchEntry kIdentification[] = {
    {"sysObjectID"},
    {"MIB_sysLocation"},
};

// Batch #1, in the order the objects are asked for. Where an entry names a condition it is Always,
// so this list does not depend on the kind of unit. kNotShown marks values that are read without
// filling a control. Two of them, dot11RTSThreshold and dot11ShortRetryLimit, are read again in
// batch #3, since the object table gives them B1 | B3. trapIPaddress is asked for as rows 1, 2 and
// 3, which is the range rows(1, 3) gives it in the object table. vtxFirmwareVersion supplies the
// firmware text that the conditions of the later batches test.
constexpr BatchEntry kFirst[] = {
    {"vtxMacAddress"},              // must be exactly 6 bytes or the whole read fails
    {"vtxBssAddress"},
    {"MIB_sysLocation"},
    {"dot11CurrentTxAntenna"},
    {"vtxMaxRate"},
    {"dot11RTSThreshold", 0, Always, kNotShown},
    {"dot11ShortRetryLimit", 0, Always, kNotShown},
    {"sysTrapEnable"},
    {"unnamedDot11Param"},
    {"ipAddr"},
    {"maskIP"},
    {"gatewayIPaddr"},
    {"vtxWIXSupport"},
    {"stationLinkQuality", 0, Always, kNotShown},
    {"vtxFirmwareVersion"},
    {"vtxAuthenticationType"},
    {"trapIPaddress", 1},
    {"trapIPaddress", 2},
    {"trapIPaddress", 3},
};

// Built with the kind of the unit-list label and the firmware text of batch #1. For stations
// the version-dependent objects are asked for with firmware 5 only.
constexpr BatchEntry kSecond[] = {
    {"vtxWlanNetID"},
    {"dot11CurrentRegDomain", 0, Always, "StaticTextCountryDomain"},
    {"unnamedVtxInfo"},
    {"vtxSystemName"},
    {"readCommunity"},
    {"vtxMobilLvl"},
    {"dot11CurrentPattern"},
    {"dot11CurrentSet"},
    {"dot11CurrentTxPwrLvl", 0, Always, "StaticTextPowerLevel"},
    {"vtxNonActiveCodeVersion", 0, Fw5},
    {"vtxNonActiveCodeState", 0, Fw5},
    {"sysCurrentRights", 0, Fw5},
    {"sysExternalAmplifier", 0, Fw5},
    {"sysEventLogTrap", 0, Above5_1},
    // stations
    {"vtxPreferredAPMacAddress", 0, Station},
    {"vtxStationStatus", 0, Station & Fw5},
    {"dot11ContentionWindow", 0, Station & Fw5 & Above5_0_200},
    {"vtxHardwareVersion", 0, Station & Fw5 & Above5_0_200},
    {"vtxActiveIpAddress", 0, Station & Fw5 & Above5_1},
    {"vtxActiveSubnetMask", 0, Station & Fw5 & Above5_1, "Run_Mask"},
    {"vtxActiveGateway", 0, Station & Fw5 & Above5_1, "Run_gataway"},
    {"vtxWlanStationMode", 0, Station & Fw5 & Above5_1},
    {"vtxDHCPClient", 0, Station & Fw5 & Above5_1},
    // access points
    {"vtxAssociatedDevices", 0, AP},
    {"vtxMaxAssociatedDevices", 0, AP},
    {"vtxApplTunneling", 0, AP},
    {"vtxPositiveBrg", 0, AP},
    {"vtxIpFilter", 0, AP},
    {"dot11ContentionWindow", 0, AP & Above5_0_200},
    {"vtxHardwareVersion", 0, AP & Above5_0_200},
    {"vtxActiveIpAddress", 0, AP & Above5_1},
    // Each value under its own label, as for stations.
    {"vtxActiveSubnetMask", 0, AP & Above5_1, "Run_Mask"},
    {"vtxActiveGateway", 0, AP & Above5_1, "Run_gataway"},
    {"vtxWlanPrefixEssId", 0, AP & Above5_1},
    {"vtxWlanUsePrefixEssId", 0, AP & Above5_1},
    {"vtxDHCPClient", 0, AP & Above5_1},
};

// Built with the kind after batch #2 (the system name may have made the unit an access point).
// 28 objects for an access point with firmware 5, 24 for a station with firmware 5, else 15.
constexpr BatchEntry kThird[] = {
    {"vtxACKDelayed"},
    {"dot11RTSThreshold"},
    {"dot11ShortRetryLimit"},
    {"dot11CurrentRegDomain", 0, Always, "c_domain"},
    {"dot11CurrentTxPwrLvl", 0, Always, "c_power"},
    {"sysCarrierSense"},
    {"sysDeltaCarrierSense"},
    {"sysNoiseFloor", 0, Fw5},
    {"dot11MultyRateSupport", 0, Fw5},
    {"dot11MultyRateDecisionWindow", 0, Fw5},
    {"dot11DwellRetryLimit", 0, Fw5},
    {"dot11MaxMulticastRate", 0, Fw5},
    {"vtxIPStack", 0, Fw5},
    {"dot11Preauthentication", 0, Fw5},
    {"vtxWlanRTNetID", 0, Fw5},
    // access points
    {"vtxNeighboringBeacons", 0, AP},
    {"dot11CurrentDwellTime", 0, AP},
    {"vtxPowerSaveSupport", 0, AP},
    {"vtxPowerMngBitTestMode", 0, AP},
    {"vtxDTIMPperiod", 0, AP},
    {"vtxBeaconInterval", 0, AP & Fw5},
    {"vtxEnableVoice", 0, AP & Fw5},
    {"vtxApRedundancySupport", 0, AP},
    {"sysParamsWLANAssocAge", 0, AP & Fw5},
    {"sysParamsWLANRelayUnicast", 0, AP & Fw5},
    {"sysParamsWLANRelayBroadcast", 0, AP & Fw5},
    // stations
    {"vtxRoamDecisionWin", 0, Station},
    {"vtxRoamDecisionNumerator", 0, Station},
    {"vtxRoamDecisionRSSIThreshold", 0, Station},
    {"vtxJoinDecisionRSSIThreshold", 0, Station},
    {"vtxNumberOfBeaconsForDisconnect", 0, Station},
    {"vtxNumberOfProbeResponses", 0, Station},
    {"vtxMaxNumberOfScanning", 0, Station & Fw5},
    // always last
    {"dot11PrivacyOptionImplemented"},
    {"dot11WEPDefaultKeyID"},
};

// Sent after batch #3 of a firmware 5 unit, and only with more than User rights.
constexpr BatchEntry kTrapCommunity[] = {
    {"trapCommunity", 1, Fw5 & Rights},
    {"trapCommunity", 2, Fw5 & Rights},
    {"trapCommunity", 3, Fw5 & Rights},
};

// The value at position p goes to lbCounter<p+1>; some positions ask for other counters on
// firmware 4 and 5.
constexpr BatchEntry kCounters[] = {
    {"ethernetCounter1", 0, Fw4, "lbCounter1"},
    {"ethernetCounter8", 0, NotFw4, "lbCounter1"},
    {"ethernetCounter6", 0, Fw5, "lbCounter2"},
    {"ethernetCounter4", 0, NotFw5, "lbCounter2"},
    {"ethernetCounter3", 0, Fw4, "lbCounter3"},
    {"ethernetCounter7", 0, NotFw4, "lbCounter3"},
    {"ethernetCounter4", 0, Always, "lbCounter4"},
    {"wlanTxCounter1", 0, Always, "lbCounter5"},
    {"wlanTxCounter2", 0, Always, "lbCounter6"},
    {"wlanTxCounter3", 0, Always, "lbCounter7"},
    {"wlanTxCounter4", 0, Always, "lbCounter8"},
    {"wlanTxCounter5", 0, Always, "lbCounter9"},
    {"wlanTxCounter6", 0, Always, "lbCounter10"},
    {"wlanRxCounter1", 0, Always, "lbCounter11"},
    {"wlanRxCounter2", 0, Always, "lbCounter12"},
    {"wlanRxCounter3", 0, Always, "lbCounter13"},
    {"wlanRxCounter4", 0, Always, "lbCounter14"},
    {"wlanRxCounter5", 0, Always, "lbCounter15"},
    {"generalCounter1", 0, Always, "lbCounter16"},
    {"wlanTxCounter7", 0, Fw5, "lbCounter17"},
    {"stationTxPackets1Mbps", 0, Station & Fw5, "lbCounter18"},
    {"stationTxPackets2Mbps", 0, Station & Fw5, "lbCounter19"},
    {"stationTxPackets3Mbps", 0, Station & Fw5, "lbCounter20"},
};

// Every entry carries Station. stationSignalLevel and stationSignalDbm both name MMLEDGaugeRSSI
// and LabelRSSIText in the object table, so on firmware 5 both feed the same gauge and label.
// stationLinkQuality is taken here without being shown, as it is in batch #1.
constexpr BatchEntry kStationSignal[] = {
    {"stationSignalLevel", 0, Station},
    {"stationLinkQuality", 0, Station, kNotShown},
    {"stationSignalDbm", 0, Station & Fw5},
};

// GetNext walks start at the bare columns and continue with the OIDs the reply returned.
constexpr BatchEntry kNeighbourWalk[] = {
    {"neighbourColumn1", 0, Station},
    {"neighbourMacAddress", 0, Station},
    {"neighbourColumn3", 0, Station},
    {"neighbourColumn4", 0, Station},
    {"neighbourColumn5", 0, Station},
    {"neighbourSignalText", 0, Station & Fw5},
};

// The access point counterpart of the neighbour walk, with nine columns. That is the same count of
// objects that carry the Associations read bit. The order here is not OID order: assocStationType
// (column 18) comes before assocColumn16. assocColumn7 and assocColumn16 have no control in the
// object table. Only assocSignalText also needs Fw5.
constexpr BatchEntry kAssociationWalk[] = {
    {"assocMacAddress", 0, AP},
    {"assocColumn7", 0, AP},
    {"assocStationType", 0, AP},
    {"assocColumn16", 0, AP},
    {"assocTxPackets1Mbps", 0, AP},
    {"assocTxPackets2Mbps", 0, AP},
    {"assocTxPackets3Mbps", 0, AP},
    {"assocRetries", 0, AP},
    {"assocSignalText", 0, AP & Fw5},
};

// A single unconditional entry. sysEventLog is read by no other batch.
constexpr BatchEntry kEventLog[] = {
    {"sysEventLog"},
};

// Index i holds the entries of the ReadBatch whose value is i, so this list must follow the
// enumerator order of ReadBatch, because batchEntries indexes it by that value. Each array
// converts to a span over its own static storage. With fewer initializers than kReadBatchCount,
// the remaining elements would be empty spans. With more, the code does not compile.
constexpr std::span<const BatchEntry> kBatches[kReadBatchCount] = {
    kIdentification, kFirst, kSecond, kThird, kTrapCommunity,
    kCounters, kStationSignal, kNeighbourWalk, kAssociationWalk, kEventLog,
};

using enum SummaryValue;

// One row per control, in the order Apply collects changed controls. Each row gives the object the
// control writes, the summary prefix and how the summary shows the value, and some rows add an
// ApplyRule and a second object. The control text must equal the control the object table gives
// that object, because applyRowForControl matches on it. TrapTable covers both trapIPaddress and
// trapCommunity, the two objects shown in that grid. EditIp1 carries NotInMultiple like ipAddr's
// ApplyLimit and has no summary text. The WEP keys row prints a fixed line instead of the key
// values.
constexpr ApplyRow kApplyOrder[] = {
    {"TrapTable",                       "trapIPaddress",                   "Trap  table update", FixedLine, ApplyRule::TrapRows, "trapCommunity"},
    {"c_IpStack",                       "vtxIPStack",                      "IP stack = ", IpStackWord, ApplyRule::ConfirmWhenDisabled},
    {"ComboChannel",                    "dot11CurrentPattern",             "Hopping sequence = ", WrittenValue},
    {"ComboBoxHopSet",                  "dot11CurrentSet",                 "Hopping set = ", WrittenValue},
    {"EditLocation",                    "MIB_sysLocation",                 "System location = ", ControlText},
    {"ComboTransmitDiversity",          "dot11CurrentTxAntenna",           "Antenna diversity = "},
    {"EditReadCommunity",               "readCommunity",                   "Read community = ", ControlText},
    {"EditWriteCommunity",              "writeCommunity",                  "Read/Write community = ", ControlText, ApplyRule::OnlyWhenNotEmpty},
    {"EditESSID",                       "vtxWlanNetID",                    "ESSID = ", ControlText},
    {"EditIp1",                         "ipAddr",                          "", None, ApplyRule::NotInMultiple},
    {"EditSub1",                        "maskIP",                          "Subnet mask = ", ControlText},
    {"EditRouter1",                     "gatewayIPaddr",                   "Default gateway = ", ControlText},
    {"ComboBoxTrapEnable",              "sysTrapEnable",                   "Traps = "},
    {"cb_EventLogTrap",                 "sysEventLogTrap",                 "Traps = "},
    {"ComboBoxMobLvl",                  "vtxMobilLvl",                     "Mobility level = "},
    {"ComboBoxLoadSharing",             "vtxWIXSupport",                   "Load sharing = "},
    {"ComboMaxBitRate",                 "vtxMaxRate",                      "Bit rate = "},
    {"ComboBoxBridgeMode",              "vtxPositiveBrg",                  "Bridging mode = "},
    {"ComboBoxIpFiltering",             "vtxIpFilter",                     "IP filtering = "},
    {"ComboBoxAppltalk",                "vtxApplTunneling",                "Tunneling = "},
    {"EditPreferred",                   "vtxPreferredAPMacAddress",        "Preferred AP = ", TypedMac},
    {"c_ack",                           "vtxACKDelayed",                   "Ack delay = "},
    {"ne_RTSThreshold",                 "dot11RTSThreshold",               "RTS Threshold = ", ControlText},
    {"e_vtxWlanRTNetID",                "vtxWlanRTNetID",                  "Wlan Run-Ti,e NetID = ", ControlText},
    {"ne_MaxReTx",                      "dot11ShortRetryLimit",            "Max. No# of Re-TX = ", ControlText},
    {"c_domain",                        "dot11CurrentRegDomain",           "Reg. domain = "},
    {"c_power",                         "dot11CurrentTxPwrLvl",            "Power level = "},
    {"ne_cs",                           "sysCarrierSense",                 "Carrier sense level = ", ControlText},
    {"ne_csd",                          "sysDeltaCarrierSense",            "Carrier sense difference level = ", ControlText},
    {"c_multirate",                     "dot11MultyRateSupport",           "MultiRate support = "},
    {"ne_MultiRatedw",                  "dot11MultyRateDecisionWindow",    "MultiRate decision window = ", ControlText},
    {"ne_NoOfDwellsToReTX",             "dot11DwellRetryLimit",            "No# of dwells to re-Tx = ", ControlText},
    {"ne_maxMulticastRate",             "dot11MaxMulticastRate",           "Max. multicast rate = ", ControlText},
    {"ne_DwellTime",                    "dot11CurrentDwellTime",           "Dwell time = ", ControlText},
    {"ne_WLANAssocAge",                 "sysParamsWLANAssocAge",           "WLAN Association Aging Period = ", ControlText},
    {"ComboBox_RelayUnicasr",           "sysParamsWLANRelayUnicast",       "WLAN Relaying Unicast = "},
    {"ComboBox_RelayBroadcasr",         "sysParamsWLANRelayBroadcast",     "WLAN Relaying Broadcast = "},
    {"c_PowerSave",                     "vtxPowerSaveSupport",             "Power save support = "},
    {"c_PowerSaveBitTest",              "vtxPowerMngBitTestMode",          "Power save bit test = "},
    {"ne_Dtim",                         "vtxDTIMPperiod",                  "DTIM period = ", ControlText},
    {"ne_BeaconInterval",               "vtxBeaconInterval",               "Beacon interval = ", ControlText},
    {"c_ApRedundancySupport",           "vtxApRedundancySupport",          "AP Redundancy Support = "},
    {"c_voice",                         "vtxEnableVoice",                  "Voice priority = "},
    {"ne_RoamingDecisionWindow",        "vtxRoamDecisionWin",              "Roaming decision window = ", ControlText},
    {"ne_RoamingDecisionNumerator",     "vtxRoamDecisionNumerator",        "Roaming decision numerator = ", ControlText},
    {"ne_RoamingLivinRssi",             "vtxRoamDecisionRSSIThreshold",    "Roaming leaving RSSI threshold = ", ControlText},
    {"ne_JoiningDecisionRssi",          "vtxJoinDecisionRSSIThreshold",    "Joining decision RSSI threshold = ", ControlText},
    {"ne_NumberOfBeaconsForDisconnect", "vtxNumberOfBeaconsForDisconnect", "No# of beacons for disconnect = ", ControlText},
    {"ne_NumberOfProbeResponses",       "vtxNumberOfProbeResponses",       "No# of probe responses = ", ControlText},
    {"ne_MaxNoOfScanning",              "vtxMaxNumberOfScanning",          "Max. No# of scanning = ", ControlText},
    {"ne_neighboringBeacons",           "vtxNeighboringBeacons",           "Neighboring beacons rate = ", ControlText},
    {"ne_Noise",                        "sysNoiseFloor",                   "Noise floor = ", ControlText},
    {"c_amp",                           "sysExternalAmplifier",            "External amplifier = "},
    {"ComboBoxContationWindow",         "dot11ContentionWindow",           "Contation Window = ", WrittenValue},
    {"CheckBoxActivateas",              "vtxWlanStationMode",              "Activate as Access Station = ", WrittenValue},
    {"UseDHCPComboBox",                 "vtxDHCPClient",                   "Use DHCP= "},
    {"UsePrefixEssId",                  "vtxWlanUsePrefixEssId",           "Use Prefix EssId = "},
    {"PrefixEssIdEdit",                 "vtxWlanPrefixEssId",              "Prefix EssId   = ", ControlText},
    {"GridSharedKeys",                  "dot11WEPDefaultKeyValue",         "WEP keys = ***************", FixedLine, ApplyRule::WepKeys},
    {"c_DefaultKeyID",                  "dot11WEPDefaultKeyID",            "WEP Default Key = "},
    {"c_PreAuthentication",             "dot11Preauthentication",          "PreAuthentication Type    = "},
    {"gr_AuthenticationType",           "vtxAuthenticationType",           "Authentication Type    = "},
};

// clang-format on

} // namespace

// Maps a batch to its request list by converting the enum to an index into kBatches.
std::span<const BatchEntry> batchEntries(ReadBatch batch) {
    const auto i = std::size_t(batch);
    // Any value at or past the table size yields an empty span, so a caller's loop over the result
    // runs zero times instead of reading past the array. The returned span views static data and
    // stays valid for the whole program.
    return i < std::size(kBatches) ? kBatches[i] : std::span<const BatchEntry>();
}

// The whole apply table in collection order, as a view of static storage. Callers iterate it
// rather than copy it.
std::span<const ApplyRow> applyOrder() {
    return kApplyOrder;
}

// Linear search with exact, case-sensitive text comparison, returning the first row whose control
// matches. Every control name in kApplyOrder currently appears once, so the first match is the
// only one. The pointer refers into the static table and never needs freeing.
const ApplyRow* applyRowForControl(std::string_view control) {
    for (const ApplyRow& row : kApplyOrder) {
        // string_view equality compares length and characters, so a name that differs only in case
        // or trailing spaces does not match.
        if (row.control == control)
            return &row;
    }
    // Reached for controls that no row names, such as read-only labels like StaticTextSysName.
    // Callers must check for null before using the row.
    return nullptr;
}

} // namespace mib
