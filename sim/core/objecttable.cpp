/*
 * Holds the fixed dictionary of objects a simulated unit can answer, and the lookups over it. Each
 * row of kObjects gives an object's OID, name and value type, which unit kinds and firmware have
 * it, its access, role, write level, range, extra check and factory value, and for table columns
 * the column number. A lazily built Index parses every OID once and hashes the rows by name and by
 * OID text. Every function works in positions within kObjects, so an integer from findObject(),
 * findObjectByOid() or objectTable() means the same row everywhere.
 */
#include "objecttable.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace vtxsim {
namespace {

// Short aliases keep each row of kObjects on one line. All, AP and ST are the unit kinds: an AP
// row such as vtxAssociatedDevices is listed for access points only, and an ST row such as
// vtxSignalLevel for stations only.
constexpr Kind All = Kind::All, AP = Kind::AccessPoint, ST = Kind::Station;
// Firmware conditions per row. Some pairs of rows cover the same counter on different firmware:
// ethRxPacketsV4 and ethRxBytesV4 carry F4, while ethRxPackets and ethRxBytes carry F5. Each pair
// has the same growth, 41 and 12300 per second at load 1.0. Counter rows keep hi at 0.
constexpr FwRule Any = FwRule::Any, F5 = FwRule::Major5, F4 = FwRule::NotMajor5,
                 G200 = FwRule::Above5_0_200, G51 = FwRule::Above5_1;
// Access aliases. RWAP appears only on dot11CurrentSet and dot11CurrentPattern, the two hopping
// values that stations take from their access point.
constexpr Access RO = Access::ReadOnly, RW = Access::ReadWrite, WO = Access::WriteOnly,
                 RWAP = Access::ReadWriteOnAP;
// Value types for the type field, which ObjectDef stores as a plain int. The sysObjectID row uses
// ObjectId directly and has no alias.
constexpr int I = Integer, S = Octets, A = IpAddress;
// 2^31 - 1, the largest signed 32-bit integer, used as the upper bound of vtxWlanRTNetID.
constexpr qint64 kMaxInt = 2147483647;

#define P "1.3.6.1.4.1.4242.3.2."

// Writes need Installer (1) unless a row says Technician (2) or anyone (0). Counter rows use
// lo as their growth in events per second at load 1.0.
// clang-format off
constexpr std::array kObjects = {
    ObjectDef{"1.3.6.1.2.1.1.2.0", "sysObjectID", ObjectId, All, Any, RO, Role::SysObjectId, 0, 0, 0, Check::None, nullptr, true, 0},
    ObjectDef{"1.3.6.1.2.1.1.6.0", "sysLocation", S, All, Any, RW, Role::Stored, 1, 0, 64, Check::None, "s:", true, 0},

    ObjectDef{P "1.1.1.0", "sysReset", I, All, Any, WO, Role::Reset, 0, 1, 1, Check::One, nullptr, true, 0},
    ObjectDef{P "1.1.2.0", "sysFactoryDefaults", I, All, Any, WO, Role::FactoryDefaults, 1, 1, 1, Check::One, nullptr, true, 0},
    ObjectDef{P "1.1.3.0", "sysResetCounters", I, All, Any, WO, Role::ResetCounters, 1, 1, 1, Check::One, nullptr, true, 0},
    ObjectDef{P "1.1.4.0", "sysTrapEnable", I, All, Any, RW, Role::Stored, 1, 1, 2, Check::None, "i:1", true, 0},
    ObjectDef{P "1.1.6.0", "sysCarrierSense", I, All, Any, RW, Role::Stored, 2, 0, 10000, Check::None, "i:48", false, 0},
    ObjectDef{P "1.1.7.0", "sysDeltaCarrierSense", I, All, Any, RW, Role::Stored, 2, 0, 10000, Check::None, "i:8", false, 0},
    ObjectDef{P "1.1.8.0", "sysPartialDefaults", I, All, F5, WO, Role::PartialDefaults, 1, 1, 1, Check::One, nullptr, true, 0},
    ObjectDef{P "1.1.9.0", "sysRunNonActiveCode", I, All, Any, WO, Role::RunNonActive, 1, 1, 1, Check::One, nullptr, true, 0},
    ObjectDef{P "1.1.10.1.0", "sysCurrentRights", I, All, F5, RO, Role::CurrentRights, 0, 0, 2, Check::None, nullptr, true, 0},
    ObjectDef{P "1.1.10.2.0", "sysChangeRightsToUSER", I, All, F5, WO, Role::RightsUser, 0, 1, 1, Check::One, nullptr, true, 0},
    ObjectDef{P "1.1.10.3.0", "sysChangeRightsToINSTALLER", S, All, F5, WO, Role::RightsInstaller, 0, 0, 32, Check::None, nullptr, true, 0},
    ObjectDef{P "1.1.10.4.0", "sysChangeRightsToTECHNICIAN", S, All, F5, WO, Role::RightsTechnician, 0, 0, 32, Check::None, nullptr, true, 0},
    ObjectDef{P "1.1.10.5.0", "sysChangeInstallerPassword", S, All, F5, WO, Role::InstallerPassword, 1, 1, 32, Check::None, nullptr, true, 0},
    ObjectDef{P "1.1.11.0", "sysNoiseFloor", I, All, F5, RW, Role::Stored, 2, -120, -50, Check::None, "i:-92", false, 0},
    ObjectDef{P "1.1.12.0", "sysExternalAmplifier", I, All, F5, RW, Role::Stored, 1, 0, 1, Check::None, "i:0", false, 0},

    ObjectDef{P "1.2.1.0", "vtxMacAddress", S, All, Any, RO, Role::Stored, 0, 6, 6, Check::None, nullptr, true, 0},
    ObjectDef{P "1.2.2.0", "vtxApplTunneling", I, AP, Any, RW, Role::Stored, 1, 0, 3, Check::None, "i:2", false, 0},
    ObjectDef{P "1.2.3.0", "vtxPositiveBrg", I, AP, Any, RW, Role::Stored, 1, 1, 3, Check::None, "i:2", false, 0},
    ObjectDef{P "1.2.4.0", "vtxIpFilter", I, AP, Any, RW, Role::Stored, 1, 1, 2, Check::None, "i:2", false, 0},
    ObjectDef{P "1.2.6.0", "vtxWIXSupport", I, All, Any, RW, Role::Stored, 1, 1, 2, Check::None, "i:2", false, 0},
    ObjectDef{P "1.2.7.0", "vtxWlanNetID", S, All, Any, RW, Role::Stored, 1, 0, 32, Check::None, "s:TamlinNET", true, 0},
    ObjectDef{P "1.2.8.0", "vtxAuthenticationType", I, All, Any, RW, Role::Stored, 1, 1, 2, Check::None, "i:1", false, 0},
    ObjectDef{P "1.2.9.0", "vtxWlanRTNetID", I, All, F5, RW, Role::Stored, 2, 0, kMaxInt, Check::None, "i:4660", false, 0},
    ObjectDef{P "1.2.10.0", "vtxApRedundancySupport", I, AP, Any, RW, Role::Stored, 2, 1, 2, Check::None, "i:2", false, 0},
    ObjectDef{P "1.2.11.0", "sysParamsWLANRelayUnicast", I, AP, F5, RW, Role::Stored, 1, 1, 2, Check::None, "i:1", false, 0},
    ObjectDef{P "1.2.12.0", "sysParamsWLANRelayBroadcast", I, AP, F5, RW, Role::Stored, 1, 1, 2, Check::None, "i:1", false, 0},
    ObjectDef{P "1.2.15.0", "vtxPowerSaveSupport", I, AP, Any, RW, Role::Stored, 1, 1, 2, Check::None, "i:1", false, 0},
    ObjectDef{P "1.2.16.0", "vtxACKDelayed", I, All, Any, RW, Role::Stored, 1, 1, 2, Check::None, "i:2", false, 0},
    ObjectDef{P "1.2.17.0", "vtxDTIMPperiod", I, AP, Any, RW, Role::Stored, 2, 1, 255, Check::None, "i:1", false, 0},
    ObjectDef{P "1.2.18.0", "vtxPowerMngBitTestMode", I, AP, Any, RW, Role::Stored, 1, 1, 2, Check::None, "i:1", false, 0},
    ObjectDef{P "1.2.19.0", "vtxBeaconInterval", I, AP, F5, RW, Role::Stored, 2, 20, 1000, Check::None, "i:100", false, 0},
    ObjectDef{P "1.2.21.0", "sysParamsWLANAssocAge", I, AP, F5, RW, Role::Stored, 1, 0, 180, Check::AssocAge, "i:60", false, 0},
    ObjectDef{P "1.2.22.0", "vtxEnableVoice", I, AP, F5, RW, Role::Stored, 1, 0, 1, Check::None, "i:0", false, 0},
    ObjectDef{P "1.2.26.0", "vtxNonActiveCodeState", S, All, F5, RO, Role::NonActiveState, 0, 0, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "1.2.27.0", "vtxNonActiveCodeVersion", S, All, F5, RO, Role::NonActiveVersion, 0, 0, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "1.2.29.0", "vtxWlanUsePrefixEssId", I, AP, G51, RW, Role::Stored, 1, 1, 2, Check::None, "i:2", true, 0},
    ObjectDef{P "1.2.30.0", "vtxWlanPrefixEssId", S, AP, G51, RW, Role::Stored, 1, 0, 32, Check::None, "s:", true, 0},
    ObjectDef{P "1.2.31.0", "vtxWlanStationMode", I, ST, G51, RW, Role::Stored, 1, 1, 2, Check::None, "i:2", false, 0},

    ObjectDef{P "1.3.1.0", "sysEventLogTrap", I, All, G51, RW, Role::Stored, 1, 0, 1, Check::None, "i:0", true, 0},
    ObjectDef{P "1.3.2.0", "sysEventLog", S, All, Any, RO, Role::EventLog, 0, 0, 0, Check::None, nullptr, true, 0},

    ObjectDef{P "2.1.1.2.1", "trapIPaddress.1", A, All, Any, RW, Role::Stored, 1, 0, 0, Check::None, "a:0.0.0.0", true, 0},
    ObjectDef{P "2.1.1.2.2", "trapIPaddress.2", A, All, Any, RW, Role::Stored, 1, 0, 0, Check::None, "a:0.0.0.0", true, 0},
    ObjectDef{P "2.1.1.2.3", "trapIPaddress.3", A, All, Any, RW, Role::Stored, 1, 0, 0, Check::None, "a:0.0.0.0", true, 0},
    ObjectDef{P "2.1.1.3.1", "trapCommunity.1", S, All, Any, RW, Role::Stored, 1, 0, 24, Check::None, "s:public", true, 0},
    ObjectDef{P "2.1.1.3.2", "trapCommunity.2", S, All, Any, RW, Role::Stored, 1, 0, 24, Check::None, "s:public", true, 0},
    ObjectDef{P "2.1.1.3.3", "trapCommunity.3", S, All, Any, RW, Role::Stored, 1, 0, 24, Check::None, "s:public", true, 0},
    ObjectDef{P "2.2.0", "ipAddr", A, All, Any, RW, Role::Stored, 1, 0, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "2.3.0", "maskIP", A, All, Any, RW, Role::Stored, 1, 0, 0, Check::None, "a:255.255.255.0", true, 0},
    ObjectDef{P "2.4.0", "readCommunity", S, All, Any, RW, Role::ReadCommunity, 1, 1, 24, Check::None, "s:viewer", true, 0},
    ObjectDef{P "2.5.0", "writeCommunity", S, All, Any, WO, Role::WriteCommunity, 1, 1, 24, Check::None, "s:writers", true, 0},
    ObjectDef{P "2.6.0", "gatewayIPaddr", A, All, Any, RW, Role::Stored, 1, 0, 0, Check::None, "a:0.0.0.0", true, 0},
    ObjectDef{P "2.7.0", "vtxIPStack", I, All, F5, RW, Role::Stored, 1, 0, 1, Check::None, "i:0", true, 0},
    ObjectDef{P "2.8.0", "vtxDHCPClient", I, All, G51, RW, Role::Stored, 1, 0, 2, Check::None, "i:0", true, 0},
    ObjectDef{P "2.9.0", "vtxActiveIpAddress", A, All, G51, RO, Role::ActiveIp, 0, 0, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "2.10.0", "vtxActiveSubnetMask", A, All, G51, RO, Role::ActiveMask, 0, 0, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "2.11.0", "vtxActiveGateway", A, All, G51, RO, Role::ActiveGateway, 0, 0, 0, Check::None, nullptr, true, 0},

    ObjectDef{P "3.1.1.0", "vtxMaxRate", I, All, Any, RW, Role::Stored, 1, 1, 3, Check::None, "i:3", false, 0},
    ObjectDef{P "3.1.2.0", "vtxMobilLvl", I, All, Any, RW, Role::Stored, 1, 1, 3, Check::None, "i:1", false, 0},
    ObjectDef{P "3.1.3.0", "vtxSignalLevel", I, ST, Any, RO, Role::SignalRaw, 0, 0, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "3.1.6.0", "vtxLinkQuality", I, All, Any, RO, Role::LinkQuality, 0, 1, 4, Check::None, nullptr, true, 0},
    ObjectDef{P "3.1.7.1.1", "nbrIndex", I, ST, Any, RO, Role::NeighbourColumn, 0, 0, 0, Check::None, nullptr, true, 1},
    ObjectDef{P "3.1.7.1.2", "nbrMacAddress", S, ST, Any, RO, Role::NeighbourColumn, 0, 0, 0, Check::None, nullptr, true, 2},
    ObjectDef{P "3.1.7.1.3", "nbrSignalLevel", I, ST, Any, RO, Role::NeighbourColumn, 0, 0, 0, Check::None, nullptr, true, 3},
    ObjectDef{P "3.1.7.1.4", "nbrHopPattern", I, ST, Any, RO, Role::NeighbourColumn, 0, 0, 0, Check::None, nullptr, true, 4},
    ObjectDef{P "3.1.7.1.5", "nbrHopSet", I, ST, Any, RO, Role::NeighbourColumn, 0, 0, 0, Check::None, nullptr, true, 5},
    ObjectDef{P "3.1.7.1.9", "nbrSignalText", S, ST, F5, RO, Role::NeighbourColumn, 0, 0, 0, Check::None, nullptr, true, 9},
    ObjectDef{P "3.1.11.0", "vtxSignalDbm", S, ST, F5, RO, Role::SignalDbm, 0, 0, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "3.2.1.1.0", "vtxAssociatedDevices", I, AP, Any, RO, Role::AssociatedCount, 0, 0, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "3.2.1.2.0", "vtxMaxAssociatedDevices", I, AP, Any, RO, Role::Stored, 0, 0, 0, Check::None, "i:64", true, 0},
    ObjectDef{P "3.2.2.1.1.1", "assocMacAddress", S, AP, Any, RO, Role::StationColumn, 0, 0, 0, Check::None, nullptr, true, 1},
    ObjectDef{P "3.2.2.1.1.7", "assocState", I, AP, Any, RO, Role::StationColumn, 0, 0, 0, Check::None, nullptr, true, 7},
    ObjectDef{P "3.2.2.1.1.10", "assocTxPackets1Mbps", I, AP, Any, RO, Role::StationColumn, 0, 0, 0, Check::None, nullptr, true, 10},
    ObjectDef{P "3.2.2.1.1.11", "assocTxPackets2Mbps", I, AP, Any, RO, Role::StationColumn, 0, 0, 0, Check::None, nullptr, true, 11},
    ObjectDef{P "3.2.2.1.1.12", "assocTxPackets3Mbps", I, AP, Any, RO, Role::StationColumn, 0, 0, 0, Check::None, nullptr, true, 12},
    ObjectDef{P "3.2.2.1.1.13", "assocRetries", I, AP, Any, RO, Role::StationColumn, 0, 0, 0, Check::None, nullptr, true, 13},
    ObjectDef{P "3.2.2.1.1.16", "assocSignalLevel", I, AP, Any, RO, Role::StationColumn, 0, 0, 0, Check::None, nullptr, true, 16},
    ObjectDef{P "3.2.2.1.1.18", "assocStationType", I, AP, Any, RO, Role::StationColumn, 0, 0, 0, Check::None, nullptr, true, 18},
    ObjectDef{P "3.2.2.1.1.23", "assocSignalText", S, AP, F5, RO, Role::StationColumn, 0, 0, 0, Check::None, nullptr, true, 23},
    ObjectDef{P "3.3.1.0", "vtxBssAddress", S, All, Any, RO, Role::Stored, 0, 6, 6, Check::None, nullptr, true, 0},
    ObjectDef{P "3.3.3.0", "vtxPreferredAPMacAddress", S, ST, Any, RW, Role::Stored, 1, 6, 6, Check::None, "x:000000000000", false, 0},
    ObjectDef{P "3.3.6.0", "vtxTxPackets1Mbps", I, ST, F5, RO, Role::TrafficCounter, 0, 3, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "3.3.7.0", "vtxTxPackets2Mbps", I, ST, F5, RO, Role::TrafficCounter, 0, 7, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "3.3.8.0", "vtxTxPackets3Mbps", I, ST, F5, RO, Role::TrafficCounter, 0, 19, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "3.4.1.0", "vtxRoamDecisionWin", I, ST, Any, RW, Role::Stored, 2, 0, 10000, Check::None, "i:8", false, 0},
    ObjectDef{P "3.4.2.0", "vtxRoamDecisionNumerator", I, ST, Any, RW, Role::Stored, 2, 0, 10000, Check::None, "i:5", false, 0},
    ObjectDef{P "3.4.3.0", "vtxRoamDecisionRSSIThreshold", I, ST, Any, RW, Role::Stored, 2, 0, 10000, Check::None, "i:60", false, 0},
    ObjectDef{P "3.4.4.0", "vtxJoinDecisionRSSIThreshold", I, ST, Any, RW, Role::Stored, 2, 0, 10000, Check::None, "i:70", false, 0},
    ObjectDef{P "3.4.5.0", "vtxNeighboringBeacons", I, AP, Any, RW, Role::Stored, 2, 0, 10000, Check::None, "i:10", false, 0},
    ObjectDef{P "3.4.6.0", "vtxNumberOfProbeResponses", I, ST, Any, RW, Role::Stored, 2, 0, 10000, Check::None, "i:3", false, 0},
    ObjectDef{P "3.4.7.0", "vtxNumberOfBeaconsForDisconnect", I, ST, Any, RW, Role::Stored, 2, 0, 10000, Check::None, "i:8", false, 0},
    ObjectDef{P "3.4.8.0", "vtxMaxNumberOfScanning", I, ST, F5, RW, Role::Stored, 2, 0, 10000, Check::None, "i:4", false, 0},

    ObjectDef{P "4.1.1.0", "ethRxPacketsV4", I, All, F4, RO, Role::TrafficCounter, 0, 41, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.1.3.0", "ethRxBytesV4", I, All, F4, RO, Role::TrafficCounter, 0, 12300, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.1.4.0", "ethTxPackets", I, All, Any, RO, Role::TrafficCounter, 0, 37, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.1.6.0", "ethTxBytes", I, All, F5, RO, Role::TrafficCounter, 0, 11100, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.1.7.0", "ethRxBytes", I, All, F5, RO, Role::TrafficCounter, 0, 12300, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.1.8.0", "ethRxPackets", I, All, F5, RO, Role::TrafficCounter, 0, 41, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.2.1.1.0", "wlanTxPackets", I, All, Any, RO, Role::TrafficCounter, 0, 30, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.2.1.2.0", "wlanTxData", I, All, Any, RO, Role::TrafficCounter, 0, 26, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.2.1.3.0", "wlanTxBroadcast", I, All, Any, RO, Role::TrafficCounter, 0, 4, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.2.1.4.0", "wlanTxDropped", I, All, Any, RO, Role::TrafficCounter, 0, 1, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.2.1.5.0", "wlanTxRetries", I, All, Any, RO, Role::TrafficCounter, 0, 3, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.2.1.6.0", "wlanTxFailed", I, All, Any, RO, Role::TrafficCounter, 0, 1, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.2.1.7.0", "wlanRetryPercent", I, All, F5, RO, Role::TrafficCounter, 0, -1, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.2.2.1.0", "wlanRxPackets", I, All, Any, RO, Role::TrafficCounter, 0, 34, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.2.2.2.0", "wlanRxData", I, All, Any, RO, Role::TrafficCounter, 0, 29, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.2.2.3.0", "wlanRxBroadcast", I, All, Any, RO, Role::TrafficCounter, 0, 5, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.2.2.4.0", "wlanRxBadPackets", I, All, Any, RO, Role::TrafficCounter, 0, 2, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.2.2.5.0", "wlanRxDuplicates", I, All, Any, RO, Role::TrafficCounter, 0, 1, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "4.3.1.0", "bridgeForwarded", I, All, Any, RO, Role::TrafficCounter, 0, 22, 0, Check::None, nullptr, true, 0},

    ObjectDef{P "6.1.3.1.0", "dot11WEPDefaultKeyValue.1", S, All, Any, WO, Role::Stored, 1, 10, 10, Check::WepKey, "s:0000000000", false, 0},
    ObjectDef{P "6.1.3.2.0", "dot11WEPDefaultKeyValue.2", S, All, Any, WO, Role::Stored, 1, 10, 10, Check::WepKey, "s:0000000000", false, 0},
    ObjectDef{P "6.1.3.3.0", "dot11WEPDefaultKeyValue.3", S, All, Any, WO, Role::Stored, 1, 10, 10, Check::WepKey, "s:0000000000", false, 0},
    ObjectDef{P "6.1.3.4.0", "dot11WEPDefaultKeyValue.4", S, All, Any, WO, Role::Stored, 1, 10, 10, Check::WepKey, "s:0000000000", false, 0},
    ObjectDef{P "6.1.6.1.0", "dot11Preauthentication", I, All, F5, RW, Role::Stored, 1, 0, 1, Check::None, "i:0", false, 0},
    ObjectDef{P "6.1.6.2.0", "dot11PrivacyOptionImplemented", I, All, Any, RO, Role::Stored, 0, 0, 0, Check::None, "i:1", true, 0},
    ObjectDef{P "6.1.6.4.0", "dot11WEPDefaultKeyID", I, All, Any, RW, Role::Stored, 1, 1, 4, Check::None, "i:1", false, 0},
    ObjectDef{P "6.2.1.1.0", "dot11MaxMulticastRate", I, All, F5, RW, Role::Stored, 2, 1, 3, Check::None, "i:1", false, 0},
    ObjectDef{P "6.2.1.3.0", "dot11RTSThreshold", I, All, Any, RW, Role::Stored, 2, 0, 1600, Check::None, "i:400", false, 0},
    ObjectDef{P "6.2.1.4.0", "dot11ShortRetryLimit", I, All, Any, RW, Role::Stored, 2, 0, 255, Check::None, "i:10", false, 0},
    ObjectDef{P "6.2.1.5.0", "dot11DwellRetryLimit", I, All, F5, RW, Role::Stored, 2, 0, 9, Check::None, "i:3", false, 0},
    ObjectDef{P "6.2.1.6.0", "dot11LongRetryLimit", I, All, Any, RO, Role::Stored, 0, 0, 0, Check::None, "i:4", true, 0},
    ObjectDef{P "6.2.1.9.0", "dot11ContentionWindow", I, All, G200, RW, Role::Stored, 1, 0, 255, Check::Contention, "i:31", false, 0},
    ObjectDef{P "6.3.8.2.1.0", "vtxStationStatus", S, ST, F5, RO, Role::Stored, 0, 0, 0, Check::None, "s:Associated", true, 0},
    ObjectDef{P "6.3.8.2.3.0", "vtxProductName", S, All, Any, RO, Role::Stored, 0, 0, 0, Check::None, "s:Korvane Veyra", true, 0},
    ObjectDef{P "6.3.8.2.4.0", "vtxSystemName", S, All, Any, RO, Role::Stored, 0, 0, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "6.3.8.2.5.0", "vtxFirmwareVersion", S, All, Any, RO, Role::Firmware, 0, 0, 0, Check::None, nullptr, true, 0},
    ObjectDef{P "6.3.8.2.6.0", "vtxHardwareVersion", S, All, G200, RO, Role::Stored, 0, 0, 0, Check::None, "s:Hardware: Rev. C", true, 0},
    ObjectDef{P "6.4.1.3.0", "dot11CurrentRegDomain", I, All, Any, RW, Role::Stored, 1, 0, 255, Check::RegDomain, "i:16", false, 0},
    ObjectDef{P "6.4.3.2.0", "dot11CurrentTxAntenna", I, All, Any, RW, Role::Stored, 1, 0, 2, Check::None, "i:0", false, 0},
    ObjectDef{P "6.4.4.11.0", "dot11CurrentTxPwrLvl", I, All, Any, RW, Role::Stored, 1, 0, 1, Check::None, "i:1", false, 0},
    ObjectDef{P "6.4.5.5.0", "dot11CurrentDwellTime", I, AP, Any, RW, Role::Stored, 1, 19, 390, Check::None, "i:128", false, 0},
    // Stations follow the hopping of their access point: only access points take writes here.
    ObjectDef{P "6.4.5.6.0", "dot11CurrentSet", I, All, Any, RWAP, Role::Stored, 1, 1, 3, Check::None, "i:1", false, 0},
    ObjectDef{P "6.4.5.7.0", "dot11CurrentPattern", I, All, Any, RWAP, Role::Stored, 1, 1, 78, Check::Pattern, "i:1", false, 0},
    ObjectDef{P "6.5.1.0", "dot11MultyRateSupport", I, All, F5, RW, Role::Stored, 2, 0, 1, Check::None, "i:1", false, 0},
    ObjectDef{P "6.5.2.0", "dot11MultyRateDecisionWindow", I, All, F5, RW, Role::Stored, 2, 0, 10000, Check::None, "i:10", false, 0},

    ObjectDef{"1.3.6.1.4.1.4242.6.1.2.6.0", "vtxSetIpByMac", S, All, Any, WO, Role::SetIpRecord, 0, kSetIpRecordSize, kSetIpRecordSize, Check::None, nullptr, true, 0},
};
// clang-format on
#undef P

// Lookup structures built from kObjects in one pass. Each one is aligned with row position, so a
// value taken from any of them indexes kObjects directly.
struct Index {
    // Parsed OIDs: oids[i] belongs to kObjects[i]. objectOid() hands these out, so callers need
    // not parse table text again.
    QList<Oid> oids;
    // Exact, case-sensitive row names such as "trapCommunity.2", whose suffix is part of the name
    // rather than an OID index.
    QHash<QByteArray, int> byName;
    // Keyed by each row's OID literal as written. Lookups hash oidText() of a parsed OID, so they
    // find a row only when that text equals the literal.
    QHash<QByteArray, int> byOid;

    Index() {
        for (qsizetype i = 0; i < qsizetype(kObjects.size()); ++i) {
            // Every OID literal in kObjects must be accepted by parseOid(), because its result is
            // dereferenced here while the index is built.
            oids.append(*parseOid(kObjects[i].oid));
            // Names and OIDs must be unique. insert() replaces an earlier entry, so a duplicated
            // row would hide the first one from lookups, while oids would still hold both.
            byName.insert(kObjects[i].name, int(i));
            // The raw literal is stored, not oidText() of the parsed OID, so the table text and
            // oidText() must spell an OID the same way for lookups to succeed.
            byOid.insert(kObjects[i].oid, int(i));
        }
    }
};

// Built on the first lookup and kept for the run. C++ initialises a function-local static exactly
// once, even when several threads make that first call together.
const Index& index() {
    static const Index idx;
    return idx;
}

} // namespace

// Returns kObjects as written. Index never sorts, so a new row must go at its numeric OID position
// to keep the span in OID order. Positions in this span are the integers that findObject() and
// findObjectByOid() return and that objectOid() accepts.
std::span<const ObjectDef> objectTable() {
    return kObjects;
}

// i must be a valid row position, as returned by the find functions or taken from objectTable();
// no range check is done here.
const Oid& objectOid(int i) {
    return index().oids[i];
}

// Tries the text as a name first and only then as a dotted OID. "sysReset" hits byName. Its full
// OID misses byName, parses, and is looked up in byOid. Column OIDs match too, for example the
// assocState OID ending in 3.2.2.1.1.7. The same OID with a row index appended, ending in 1.7.3,
// has no entry and gives -1.
int findObject(QByteArrayView nameOrOid) {
    // QHash keys are QByteArray, so the view is copied once into a key used for both lookups.
    const QByteArray key(nameOrOid.data(), nameOrOid.size());
    // A name match wins, even when the same text would also parse as an OID.
    if (auto it = index().byName.find(key); it != index().byName.end())
        return *it;
    // Text that is neither a known name nor a parseable OID gives -1. A parsed OID is turned back
    // into text so that it can match the table's literal.
    if (const auto oid = parseOid(key))
        return index().byOid.value(oidText(*oid), -1);
    return -1;
}

// Only scalar rows answer here. The row is looked up by OID text, as in findObject(), and then
// refused if it is a table column.
int findObjectByOid(const Oid& oid) {
    if (auto it = index().byOid.find(oidText(oid)); it != index().byOid.end()) {
        const ObjectDef& def = kObjects[*it];
        // Rows with the two table-column roles are refused, so the bare assocState OID gives -1
        // here even though findObject() returns its row.
        if (def.role != Role::StationColumn && def.role != Role::NeighbourColumn)
            return *it;
    }
    // Unknown OIDs and column OIDs both end here.
    return -1;
}

} // namespace vtxsim
