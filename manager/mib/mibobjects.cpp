// The object table of the device MIB. One object per block: identity, value coding, control,
// reads, writes.

#include "mib.h"

namespace mib {

namespace {

using enum Coding;

// Short spellings of the SNMP value types so each table row fits on one line. They are plain
// constants of SnmpType, not new types.
constexpr SnmpType Int = SnmpType::Integer;
constexpr SnmpType Octets = SnmpType::OctetString;
constexpr SnmpType Oid = SnmpType::ObjectIdentifier;
constexpr SnmpType Ip = SnmpType::IpAddress;
using namespace when;

// Each batch has its own bit in a ReadSet, so an object read by several batches joins them with |.
// dot11RTSThreshold uses B1 | B3, and dot11CurrentRegDomain uses B2 | B3.
constexpr ReadSet B1 = readBit(ReadBatch::First);
constexpr ReadSet B2 = readBit(ReadBatch::Second);
constexpr ReadSet B3 = readBit(ReadBatch::Third);
// Carried by sysObjectID and MIB_sysLocation, the two objects of the identification request.
// MIB_sysLocation adds B1 because batch #1 asks for it again.
constexpr ReadSet Ident = readBit(ReadBatch::Identification);
// Only trapCommunity carries this bit. Its rows 1..3 match the three entries of the trap community
// batch.
constexpr ReadSet TrapComm = readBit(ReadBatch::TrapCommunity);
// Every counter object carries this bit, including the three stationTxPackets objects. Which
// counter fills which lbCounter position is set by the counters batch, not here.
constexpr ReadSet Counters = readBit(ReadBatch::Counters);
// Carried by stationSignalLevel, stationLinkQuality and stationSignalDbm. stationLinkQuality also
// carries B1.
constexpr ReadSet Signal = readBit(ReadBatch::StationSignal);
// Carried by the six neighbour columns, all defined with column(), so a walk starts from their
// bare OIDs.
constexpr ReadSet Neighbours = readBit(ReadBatch::NeighbourWalk);
// Carried by the nine association columns, which match the nine entries of the association walk
// batch.
constexpr ReadSet Associations = readBit(ReadBatch::AssociationWalk);
// Only sysEventLog carries this bit.
constexpr ReadSet Log = readBit(ReadBatch::EventLog);

// The writer of sysReset, sysFactoryDefaults, sysResetCounters, sysPartialDefaults and
// sysRunNonActiveCode. sysReset also carries ResetAfterApply.
constexpr WriterSet Command = writerBit(Writer::UnitCommand);
// The writer of the three change-rights objects and the installer password object.
constexpr WriterSet RightsDialog = writerBit(Writer::AccessRights);

// Builds one row; each step returns a copy with one aspect set.
struct Def {
    // The row being built. Each builder copies the whole Def, changes only its own members and
    // returns the copy. A chain therefore combines all its steps, and where two steps set the same
    // member the later one wins.
    MibObject o;

    // Sets only identity. Every other member keeps MibObject's default until a later step sets it.
    // The views refer to string literals, so the row points at static text.
    constexpr Def(std::string_view name, std::string_view oid, SnmpType type) {
        o.name = name;
        o.oid = oid;
        o.type = type;
    }
    // Marks a table column and the index range that reads ask for. trapIPaddress uses rows(1, 3),
    // and batch #1 lists trapIPaddress with indices 1, 2 and 3 to match. Coding, control and read
    // settings are left untouched.
    constexpr Def rows(int first, int last) const {
        Def d = *this;
        d.o.shape = Shape::Column;
        d.o.firstIndex = first;
        d.o.lastIndex = last;
        return d;
    }
    // The range 0..0 stands for the bare column OID that a GetNext walk starts from. Each walk
    // batch lists its columns with index 0 to match.
    constexpr Def column() const { return rows(0, 0); }
    // Takes the range from rows(), then overwrites the shape with Keyed. Calling rows() after
    // keys() would turn the object back into a Column. dot11WEPDefaultKeyValue uses keys(1,
    // kWepKeys).
    constexpr Def keys(int first, int last) const {
        Def d = rows(first, last);
        d.o.shape = Shape::Keyed;
        return d;
    }
    // Sets only the coding. text(), number() and combo() all go through it. A plain coded() after
    // rows() or column() keeps the shape, as trapIPaddress and neighbourMacAddress do.
    constexpr Def coded(Coding coding) const {
        Def d = *this;
        d.o.coding = coding;
        return d;
    }
    // Text coding plus a maximum length. MIB_sysLocation gets 28 and vtxWlanNetID gets 32, while a
    // bare text() stores 0.
    constexpr Def text(int maxLength = 0) const {
        Def d = coded(Text);
        d.o.maxLength = maxLength;
        return d;
    }
    // Number coding only. hasRange, the limits and the edit rule keep their defaults, which is how
    // counters and other unchecked numbers are declared.
    constexpr Def number() const { return coded(Number); }
    // Sets hasRange with the limits and an optional edit rule. For example, sysNoiseFloor takes
    // -120..-50 with StartsWithMinus, dot11RTSThreshold takes 0..1600 with DigitsOnly, and
    // sysParamsWLANAssocAge takes 0..180 with AgingPeriod.
    constexpr Def number(int min, int max, EditRule rule = EditRule::None) const {
        Def d = coded(Number);
        d.o.hasRange = true;
        d.o.minimum = min;
        d.o.maximum = max;
        d.o.editRule = rule;
        return d;
    }
    // Coding plus the item list. The span points at an array rather than copying it, so the list
    // must live as long as the table, as the constexpr arrays below do. dot11CurrentPattern passes
    // an empty list because its items come from the regulatory domain.
    constexpr Def combo(Coding coding, std::span<const std::string_view> items) const {
        Def d = coded(coding);
        d.o.items = items;
        return d;
    }
    // Adds value-to-text pairs and a fallback text without touching the coding. sysCurrentRights
    // pairs it with Status coding. dot11CurrentTxPwrLvl keeps its combo coding and uses these
    // texts for its batch #2 label.
    constexpr Def status(std::span<const StatusText> texts, std::string_view other) const {
        Def d = *this;
        d.o.statusTexts = texts;
        d.o.otherStatus = other;
        return d;
    }
    // Sets the main control and an optional second one, which is empty by default. Objects read by
    // two batches use the pair. For example, dot11CurrentRegDomain names c_domain and
    // StaticTextCountryDomain, the controls that batches #3 and #2 give for it.
    constexpr Def shownIn(std::string_view control, std::string_view alt = {}) const {
        Def d = *this;
        d.o.control = control;
        d.o.altControl = alt;
        return d;
    }
    // Replaces the read set and condition rather than adding to them, so all batches of one object
    // go in a single call. The condition defaults to Always. writeCommunity and
    // dot11WEPDefaultKeyValue never call read().
    constexpr Def read(ReadSet batches, Condition condition = Always) const {
        Def d = *this;
        d.o.reads = batches;
        d.o.readWhen = condition;
        return d;
    }
    // Replaces the writer set, apply type and limit together. In this table, integer objects pass
    // type 2, octet strings 4 and IP addresses 64.
    constexpr Def writtenBy(WriterSet writers, int type,
                            ApplyLimit limit = ApplyLimit::None) const {
        Def d = *this;
        d.o.writers = writers;
        d.o.applyType = type;
        d.o.applyLimit = limit;
        return d;
    }
    // Shorthand for writtenBy with the Apply writer alone. Because it replaces the writer set, an
    // object written by Apply and another writer must use writtenBy with both bits instead.
    constexpr Def applied(int type, ApplyLimit limit = ApplyLimit::None) const {
        return writtenBy(writerBit(Writer::Apply), type, limit);
    }
    // Lets kObjects be a MibObject array initialized directly from Def chains. Each element is a
    // copy of o.
    constexpr operator MibObject() const { return o; }
};

// ---- Item lists and status texts ------------------------------------------------------------

constexpr std::string_view kEnabledDisabled[] = {"Enabled", "Disabled"};
// Item position is what the coding maps to a value, so reordering a list changes what is read and
// written. kEnabledDisabled and kDisabledEnabled hold the same words in opposite order.
// sysTrapEnable and vtxPowerSaveSupport both use ItemPlusOne but different lists.
constexpr std::string_view kDisabledEnabled[] = {"Disabled", "Enabled"};
constexpr std::string_view kDisableEnable[] = {"Disable", "Enable"};
// Another pair in opposite orders. vtxWIXSupport and the relay and redundancy combos use kOnOff
// with ItemPlusOne. sysExternalAmplifier uses kOffOn with ItemIsValue, and vtxWlanUsePrefixEssId
// uses it with TwoMinusItem.
constexpr std::string_view kOnOff[] = {"On", "Off"};
constexpr std::string_view kOffOn[] = {"Off", "On"};
constexpr std::string_view kYesNo[] = {"Yes", "No"};
// Four items, used by vtxApplTunneling with ItemIsValue.
constexpr std::string_view kTunneling[] = {"Ipx Only", "Ipx and AppleTalk", "No", "AppleTalk Only"};
constexpr std::string_view kBridgeModes[] = {"Reject Unknown", "Forward Unknown", "Intelligent"};
// The leading spaces are part of the item text shown in gr_AuthenticationType.
constexpr std::string_view kAuthenticationTypes[] = {"    Open System", "    Shared Keys"};
// Three items for vtxDHCPClient, which is read only under the Above5_1 condition.
constexpr std::string_view kDhcpModes[] = {"Disabled", "DHCP Only", "Automatic"};
constexpr std::string_view kBitRates[] = {"1 Mbps", "2 Mbps", "3 Mbps"};
constexpr std::string_view kMobilityLevels[] = {"Stationary", "Portable", "Mobile"};
// One name per default key ID, for c_DefaultKeyID with ItemPlusOne.
constexpr std::string_view kKeyIds[] = {"First", "Second", "Third", "Fourth"};
constexpr std::string_view kAntennas[] = {"Both Antennas", "Antenna No. 1", "Antenna No. 2"};
// The same words as kPowerLevelStatus, so the batch #3 combo and the batch #2 label read alike for
// the two known values.
constexpr std::string_view kPowerLevels[] = {"Low", "High"};
// Fixed items for dot11CurrentSet. dot11CurrentPattern has no fixed list.
constexpr std::string_view kHoppingSets[] = {"1", "2", "3"};

// Values 0, 1 and 2 take the shared access level texts. sysCurrentRights passes kNoAccessLevelText
// as the fallback for any other value.
constexpr StatusText kAccessLevelStatus[] = {
    {0, kAccessLevelTexts[0]}, {1, kAccessLevelTexts[1]}, {2, kAccessLevelTexts[2]}};
// Labels for dot11CurrentTxPwrLvl in StaticTextPowerLevel. The object passes "UnKnown" as the
// fallback for other values.
constexpr StatusText kPowerLevelStatus[] = {{0, "Low"}, {1, "High"}};
// Only value 1 has a text. dot11PrivacyOptionImplemented passes "Disabled" as the fallback for
// every other value.
constexpr StatusText kPrivacyStatus[] = {{1, "Enabled"}};

// ---- The objects ----------------------------------------------------------------------------

// clang-format off
constexpr MibObject kObjects[] = {
    // MIB-II system group
    Def("sysObjectID",                  "1.3.6.1.2.1.1.2.0", Oid).coded(ObjectIdentifier).read(Ident),
    Def("MIB_sysLocation",              "1.3.6.1.2.1.1.6.0", Octets).text(28).shownIn("EditLocation").read(Ident | B1).applied(4),

    // System branch: unit-wide settings and commands
    Def("sysReset",                     "1.3.6.1.4.1.4242.3.2.1.1.1.0", Int).writtenBy(writerBit(Writer::ResetAfterApply) | Command, 2),
    Def("sysFactoryDefaults",           "1.3.6.1.4.1.4242.3.2.1.1.2.0", Int).writtenBy(Command, 2),
    Def("sysResetCounters",             "1.3.6.1.4.1.4242.3.2.1.1.3.0", Int).writtenBy(Command, 2),
    Def("sysTrapEnable",                "1.3.6.1.4.1.4242.3.2.1.1.4.0", Int).combo(ItemPlusOne, kEnabledDisabled).shownIn("ComboBoxTrapEnable").read(B1).applied(2),
    Def("sysCarrierSense",              "1.3.6.1.4.1.4242.3.2.1.1.6.0", Int).number(0, 10000).shownIn("ne_cs").read(B3).applied(2),
    Def("sysDeltaCarrierSense",         "1.3.6.1.4.1.4242.3.2.1.1.7.0", Int).number(0, 10000).shownIn("ne_csd").read(B3).applied(2),
    Def("sysPartialDefaults",           "1.3.6.1.4.1.4242.3.2.1.1.8.0", Int).writtenBy(Command, 2),
    Def("sysRunNonActiveCode",          "1.3.6.1.4.1.4242.3.2.1.1.9.0", Int).writtenBy(Command, 2),
    Def("sysCurrentRights",             "1.3.6.1.4.1.4242.3.2.1.1.10.1.0", Int).coded(Status).status(kAccessLevelStatus, kNoAccessLevelText).shownIn("StaticTextAccess").read(B2, Fw5),
    Def("sysChangeRightsToUSER",        "1.3.6.1.4.1.4242.3.2.1.1.10.2.0", Int).writtenBy(RightsDialog, 2),
    Def("sysChangeRightsToINSTALLER",   "1.3.6.1.4.1.4242.3.2.1.1.10.3.0", Octets).text().writtenBy(RightsDialog, 4),
    Def("sysChangeRightsToTECHNICIAN",  "1.3.6.1.4.1.4242.3.2.1.1.10.4.0", Octets).text().writtenBy(RightsDialog, 4),
    Def("sysChangeInstallerPassword",   "1.3.6.1.4.1.4242.3.2.1.1.10.5.0", Octets).text().writtenBy(RightsDialog, 4),
    Def("sysNoiseFloor",                "1.3.6.1.4.1.4242.3.2.1.1.11.0", Int).number(-120, -50, EditRule::StartsWithMinus).shownIn("ne_Noise").read(B3, Fw5).applied(2),
    Def("sysExternalAmplifier",         "1.3.6.1.4.1.4242.3.2.1.1.12.0", Int).combo(ItemIsValue, kOffOn).shownIn("c_amp").read(B2, Fw5).applied(2),

    // Bridge and WLAN parameters
    Def("vtxMacAddress",                "1.3.6.1.4.1.4242.3.2.1.2.1.0", Octets).coded(MacAddress).shownIn("EditMac").read(B1),
    Def("vtxApplTunneling",             "1.3.6.1.4.1.4242.3.2.1.2.2.0", Int).combo(ItemIsValue, kTunneling).shownIn("ComboBoxAppltalk").read(B2, AP).applied(2),
    Def("vtxPositiveBrg",               "1.3.6.1.4.1.4242.3.2.1.2.3.0", Int).combo(ItemPlusOne, kBridgeModes).shownIn("ComboBoxBridgeMode").read(B2, AP).applied(2),
    Def("vtxIpFilter",                  "1.3.6.1.4.1.4242.3.2.1.2.4.0", Int).combo(ItemPlusOne, kYesNo).shownIn("ComboBoxIpFiltering").read(B2, AP).applied(2),
    // Load sharing: a value outside the list shows "On".
    Def("vtxWIXSupport",                "1.3.6.1.4.1.4242.3.2.1.2.6.0", Int).combo(ItemPlusOne, kOnOff).shownIn("ComboBoxLoadSharing").read(B1).applied(2),
    Def("vtxWlanNetID",                 "1.3.6.1.4.1.4242.3.2.1.2.7.0", Octets).text(32).shownIn("EditESSID").read(B2).applied(4),
    Def("vtxAuthenticationType",        "1.3.6.1.4.1.4242.3.2.1.2.8.0", Int).combo(ItemPlusOne, kAuthenticationTypes).shownIn("gr_AuthenticationType").read(B1).applied(2),
    Def("vtxWlanRTNetID",               "1.3.6.1.4.1.4242.3.2.1.2.9.0", Int).number().shownIn("e_vtxWlanRTNetID").read(B3, Fw5).applied(2),
    Def("vtxApRedundancySupport",       "1.3.6.1.4.1.4242.3.2.1.2.10.0", Int).combo(ItemPlusOne, kOnOff).shownIn("c_ApRedundancySupport").read(B3, AP).applied(2),
    Def("sysParamsWLANRelayUnicast",    "1.3.6.1.4.1.4242.3.2.1.2.11.0", Int).combo(ItemPlusOne, kOnOff).shownIn("ComboBox_RelayUnicasr").read(B3, AP & Fw5).applied(2),
    Def("sysParamsWLANRelayBroadcast",  "1.3.6.1.4.1.4242.3.2.1.2.12.0", Int).combo(ItemPlusOne, kOnOff).shownIn("ComboBox_RelayBroadcasr").read(B3, AP & Fw5).applied(2),
    Def("vtxPowerSaveSupport",          "1.3.6.1.4.1.4242.3.2.1.2.15.0", Int).combo(ItemPlusOne, kDisabledEnabled).shownIn("c_PowerSave").read(B3, AP).applied(2),
    Def("vtxACKDelayed",                "1.3.6.1.4.1.4242.3.2.1.2.16.0", Int).combo(ItemPlusOne, kEnabledDisabled).shownIn("c_ack").read(B3).applied(2),
    Def("vtxDTIMPperiod",               "1.3.6.1.4.1.4242.3.2.1.2.17.0", Int).number().shownIn("ne_Dtim").read(B3, AP).applied(2),
    Def("vtxPowerMngBitTestMode",       "1.3.6.1.4.1.4242.3.2.1.2.18.0", Int).combo(ItemPlusOne, kDisabledEnabled).shownIn("c_PowerSaveBitTest").read(B3, AP).applied(2),
    Def("vtxBeaconInterval",            "1.3.6.1.4.1.4242.3.2.1.2.19.0", Int).number().shownIn("ne_BeaconInterval").read(B3, AP & Fw5).applied(2),
    Def("sysParamsWLANAssocAge",        "1.3.6.1.4.1.4242.3.2.1.2.21.0", Int).number(0, 180, EditRule::AgingPeriod).shownIn("ne_WLANAssocAge").read(B3, AP & Fw5).applied(2),
    Def("vtxEnableVoice",               "1.3.6.1.4.1.4242.3.2.1.2.22.0", Int).combo(ItemIsValue, kDisabledEnabled).shownIn("c_voice").read(B3, AP & Fw5).applied(2),
    Def("vtxNonActiveCodeState",        "1.3.6.1.4.1.4242.3.2.1.2.26.0", Octets).text().shownIn("StaticTextNoneactivestate").read(B2, Fw5),
    // Shown as nonActiveVersionText().
    Def("vtxNonActiveCodeVersion",      "1.3.6.1.4.1.4242.3.2.1.2.27.0", Octets).text().shownIn("StaticTextNoneActivever").read(B2, Fw5),
    Def("vtxWlanUsePrefixEssId",        "1.3.6.1.4.1.4242.3.2.1.2.29.0", Int).combo(TwoMinusItem, kOffOn).shownIn("UsePrefixEssId").read(B2, AP & Above5_1).applied(2),
    Def("vtxWlanPrefixEssId",           "1.3.6.1.4.1.4242.3.2.1.2.30.0", Octets).text().shownIn("PrefixEssIdEdit").read(B2, AP & Above5_1).applied(4),
    Def("vtxWlanStationMode",           "1.3.6.1.4.1.4242.3.2.1.2.31.0", Int).coded(CheckBox).shownIn("CheckBoxActivateas").read(B2, Station & Above5_1).applied(2),

    // Event branch
    Def("sysEventLogTrap",              "1.3.6.1.4.1.4242.3.2.1.3.1.0", Int).combo(ItemIsValue, kDisableEnable).shownIn("cb_EventLogTrap").read(B2, Above5_1).applied(2),
    Def("sysEventLog",                  "1.3.6.1.4.1.4242.3.2.1.3.2.0", Octets).text().read(Log),

    // IP and SNMP branch
    Def("trapIPaddress",                "1.3.6.1.4.1.4242.3.2.2.1.1.2", Ip).rows(1, 3).coded(IpAddress).shownIn("TrapTable").read(B1).applied(64),
    Def("trapCommunity",                "1.3.6.1.4.1.4242.3.2.2.1.1.3", Octets).rows(1, 3).text().shownIn("TrapTable").read(TrapComm).applied(4),
    Def("ipAddr",                       "1.3.6.1.4.1.4242.3.2.2.2.0", Ip).coded(IpAddress).shownIn("EditIp1").read(B1).applied(64, ApplyLimit::NotInMultiple),
    Def("maskIP",                       "1.3.6.1.4.1.4242.3.2.2.3.0", Ip).coded(IpAddress).shownIn("EditSub1").read(B1).applied(64),
    Def("readCommunity",                "1.3.6.1.4.1.4242.3.2.2.4.0", Octets).text().shownIn("EditReadCommunity").read(B2).applied(4),
    // Never read: the edit shows "********" until the user types a new one.
    Def("writeCommunity",               "1.3.6.1.4.1.4242.3.2.2.5.0", Octets).text().shownIn("EditWriteCommunity").applied(4),
    Def("gatewayIPaddr",                "1.3.6.1.4.1.4242.3.2.2.6.0", Ip).coded(IpAddress).shownIn("EditRouter1").read(B1).applied(64),
    Def("vtxIPStack",                   "1.3.6.1.4.1.4242.3.2.2.7.0", Int).combo(ItemIsValue, kEnabledDisabled).shownIn("c_IpStack").read(B3, Fw5).applied(2),
    Def("vtxDHCPClient",                "1.3.6.1.4.1.4242.3.2.2.8.0", Int).combo(ItemIsValue, kDhcpModes).shownIn("UseDHCPComboBox").read(B2, Above5_1).applied(2),
    Def("vtxActiveIpAddress",           "1.3.6.1.4.1.4242.3.2.2.9.0", Ip).coded(IpAddress).shownIn("RunIpEdit").read(B2, Above5_1),
    Def("vtxActiveSubnetMask",          "1.3.6.1.4.1.4242.3.2.2.10.0", Ip).coded(IpAddress).shownIn("Run_Mask").read(B2, Above5_1),
    Def("vtxActiveGateway",             "1.3.6.1.4.1.4242.3.2.2.11.0", Ip).coded(IpAddress).shownIn("Run_gataway").read(B2, Above5_1),

    // Radio link and roaming
    Def("vtxMaxRate",                   "1.3.6.1.4.1.4242.3.2.3.1.1.0", Int).combo(ItemPlusOne, kBitRates).shownIn("ComboMaxBitRate").read(B1).applied(2),
    Def("vtxMobilLvl",                  "1.3.6.1.4.1.4242.3.2.3.1.2.0", Int).combo(ItemPlusOne, kMobilityLevels).shownIn("ComboBoxMobLvl").read(B2).applied(2),
    Def("stationSignalLevel",           "1.3.6.1.4.1.4242.3.2.3.1.3.0", Int).number().shownIn("MMLEDGaugeRSSI", "LabelRSSIText").read(Signal),
    // Link quality class 1..4; also asked for (not shown) in batch #1.
    Def("stationLinkQuality",           "1.3.6.1.4.1.4242.3.2.3.1.6.0", Int).number().read(B1 | Signal),
    // Text such as "-60.5 dBm".
    Def("stationSignalDbm",             "1.3.6.1.4.1.4242.3.2.3.1.11.0", Octets).text().shownIn("MMLEDGaugeRSSI", "LabelRSSIText").read(Signal),
    Def("neighbourColumn1",             "1.3.6.1.4.1.4242.3.2.3.1.7.1.1", Int).column().number().shownIn("StringGridNbrs").read(Neighbours),
    Def("neighbourMacAddress",          "1.3.6.1.4.1.4242.3.2.3.1.7.1.2", Octets).column().coded(MacAddress).shownIn("StringGridNbrs").read(Neighbours),
    Def("neighbourColumn3",             "1.3.6.1.4.1.4242.3.2.3.1.7.1.3", Int).column().number().shownIn("StringGridNbrs").read(Neighbours),
    Def("neighbourColumn4",             "1.3.6.1.4.1.4242.3.2.3.1.7.1.4", Int).column().number().shownIn("StringGridNbrs").read(Neighbours),
    Def("neighbourColumn5",             "1.3.6.1.4.1.4242.3.2.3.1.7.1.5", Int).column().number().read(Neighbours),
    Def("neighbourSignalText",          "1.3.6.1.4.1.4242.3.2.3.1.7.1.9", Octets).column().text().shownIn("StringGridNbrs").read(Neighbours),
    Def("vtxAssociatedDevices",         "1.3.6.1.4.1.4242.3.2.3.2.1.1.0", Int).number().shownIn("STAssocDev").read(B2, AP),
    Def("vtxMaxAssociatedDevices",      "1.3.6.1.4.1.4242.3.2.3.2.1.2.0", Int).number().shownIn("STMaxAssocDev").read(B2, AP),
    Def("assocMacAddress",              "1.3.6.1.4.1.4242.3.2.3.2.2.1.1.1", Octets).column().coded(MacAddress).shownIn("StringGrid1", "StringGrid2").read(Associations),
    Def("assocColumn7",                 "1.3.6.1.4.1.4242.3.2.3.2.2.1.1.7", Int).column().number().read(Associations),
    Def("assocTxPackets1Mbps",          "1.3.6.1.4.1.4242.3.2.3.2.2.1.1.10", Int).column().number().shownIn("StringGrid2").read(Associations),
    Def("assocTxPackets2Mbps",          "1.3.6.1.4.1.4242.3.2.3.2.2.1.1.11", Int).column().number().shownIn("StringGrid2").read(Associations),
    Def("assocTxPackets3Mbps",          "1.3.6.1.4.1.4242.3.2.3.2.2.1.1.12", Int).column().number().shownIn("StringGrid2").read(Associations),
    Def("assocRetries",                 "1.3.6.1.4.1.4242.3.2.3.2.2.1.1.13", Int).column().number().shownIn("StringGrid2").read(Associations),
    Def("assocColumn16",                "1.3.6.1.4.1.4242.3.2.3.2.2.1.1.16", Int).column().number().read(Associations),
    // Low byte: station type code, shown by stationTypeLabel().
    Def("assocStationType",             "1.3.6.1.4.1.4242.3.2.3.2.2.1.1.18", Int).column().number().shownIn("StringGrid1").read(Associations),
    Def("assocSignalText",              "1.3.6.1.4.1.4242.3.2.3.2.2.1.1.23", Octets).column().text().shownIn("StringGrid1").read(Associations),
    Def("vtxBssAddress",                "1.3.6.1.4.1.4242.3.2.3.3.1.0", Octets).coded(MacAddress).shownIn("ApAddressStaticText").read(B1),
    Def("vtxPreferredAPMacAddress",     "1.3.6.1.4.1.4242.3.2.3.3.3.0", Octets).coded(TypedMac).shownIn("EditPreferred").read(B2, Station).applied(4),
    Def("stationTxPackets1Mbps",        "1.3.6.1.4.1.4242.3.2.3.3.6.0", Int).number().read(Counters),
    Def("stationTxPackets2Mbps",        "1.3.6.1.4.1.4242.3.2.3.3.7.0", Int).number().read(Counters),
    Def("stationTxPackets3Mbps",        "1.3.6.1.4.1.4242.3.2.3.3.8.0", Int).number().read(Counters),
    Def("vtxRoamDecisionWin",           "1.3.6.1.4.1.4242.3.2.3.4.1.0", Int).number(0, 10000).shownIn("ne_RoamingDecisionWindow").read(B3, Station).applied(2),
    Def("vtxRoamDecisionNumerator",     "1.3.6.1.4.1.4242.3.2.3.4.2.0", Int).number(0, 10000).shownIn("ne_RoamingDecisionNumerator").read(B3, Station).applied(2),
    Def("vtxRoamDecisionRSSIThreshold", "1.3.6.1.4.1.4242.3.2.3.4.3.0", Int).number(0, 10000).shownIn("ne_RoamingLivinRssi").read(B3, Station).applied(2),
    Def("vtxJoinDecisionRSSIThreshold", "1.3.6.1.4.1.4242.3.2.3.4.4.0", Int).number(0, 10000).shownIn("ne_JoiningDecisionRssi").read(B3, Station).applied(2),
    Def("vtxNeighboringBeacons",        "1.3.6.1.4.1.4242.3.2.3.4.5.0", Int).number(0, 10000).shownIn("ne_neighboringBeacons").read(B3, AP).applied(2),
    Def("vtxNumberOfProbeResponses",    "1.3.6.1.4.1.4242.3.2.3.4.6.0", Int).number(0, 10000).shownIn("ne_NumberOfProbeResponses").read(B3, Station).applied(2),
    Def("vtxNumberOfBeaconsForDisconnect", "1.3.6.1.4.1.4242.3.2.3.4.7.0", Int).number(0, 10000).shownIn("ne_NumberOfBeaconsForDisconnect").read(B3, Station).applied(2),
    Def("vtxMaxNumberOfScanning",       "1.3.6.1.4.1.4242.3.2.3.4.8.0", Int).number(0, 10000).shownIn("ne_MaxNoOfScanning").read(B3, Station & Fw5).applied(2),

    // Counters branch (read by the counters poll; the position decides the display)
    Def("ethernetCounter1",             "1.3.6.1.4.1.4242.3.2.4.1.1.0", Int).number().read(Counters),
    Def("ethernetCounter3",             "1.3.6.1.4.1.4242.3.2.4.1.3.0", Int).number().read(Counters),
    Def("ethernetCounter4",             "1.3.6.1.4.1.4242.3.2.4.1.4.0", Int).number().read(Counters),
    Def("ethernetCounter6",             "1.3.6.1.4.1.4242.3.2.4.1.6.0", Int).number().read(Counters),
    Def("ethernetCounter7",             "1.3.6.1.4.1.4242.3.2.4.1.7.0", Int).number().read(Counters),
    Def("ethernetCounter8",             "1.3.6.1.4.1.4242.3.2.4.1.8.0", Int).number().read(Counters),
    Def("wlanTxCounter1",               "1.3.6.1.4.1.4242.3.2.4.2.1.1.0", Int).number().read(Counters),
    Def("wlanTxCounter2",               "1.3.6.1.4.1.4242.3.2.4.2.1.2.0", Int).number().read(Counters),
    Def("wlanTxCounter3",               "1.3.6.1.4.1.4242.3.2.4.2.1.3.0", Int).number().read(Counters),
    Def("wlanTxCounter4",               "1.3.6.1.4.1.4242.3.2.4.2.1.4.0", Int).number().read(Counters),
    Def("wlanTxCounter5",               "1.3.6.1.4.1.4242.3.2.4.2.1.5.0", Int).number().read(Counters),
    Def("wlanTxCounter6",               "1.3.6.1.4.1.4242.3.2.4.2.1.6.0", Int).number().read(Counters),
    Def("wlanTxCounter7",               "1.3.6.1.4.1.4242.3.2.4.2.1.7.0", Int).number().read(Counters),
    Def("wlanRxCounter1",               "1.3.6.1.4.1.4242.3.2.4.2.2.1.0", Int).number().read(Counters),
    Def("wlanRxCounter2",               "1.3.6.1.4.1.4242.3.2.4.2.2.2.0", Int).number().read(Counters),
    Def("wlanRxCounter3",               "1.3.6.1.4.1.4242.3.2.4.2.2.3.0", Int).number().read(Counters),
    Def("wlanRxCounter4",               "1.3.6.1.4.1.4242.3.2.4.2.2.4.0", Int).number().read(Counters),
    Def("wlanRxCounter5",               "1.3.6.1.4.1.4242.3.2.4.2.2.5.0", Int).number().read(Counters),
    Def("generalCounter1",              "1.3.6.1.4.1.4242.3.2.4.3.1.0", Int).number().read(Counters),

    // 802.11 branch
    Def("dot11WEPDefaultKeyValue",      "1.3.6.1.4.1.4242.3.2.6.1.3", Octets).keys(1, kWepKeys).coded(WepKey).shownIn("GridSharedKeys").applied(4),
    Def("dot11Preauthentication",       "1.3.6.1.4.1.4242.3.2.6.1.6.1.0", Int).combo(ItemIsValue, kDisabledEnabled).shownIn("c_PreAuthentication").read(B3, Fw5).applied(2),
    Def("dot11PrivacyOptionImplemented","1.3.6.1.4.1.4242.3.2.6.1.6.2.0", Int).coded(Status).status(kPrivacyStatus, "Disabled").shownIn("e_PrivacyOptionImplemented").read(B3),
    Def("dot11WEPDefaultKeyID",         "1.3.6.1.4.1.4242.3.2.6.1.6.4.0", Int).combo(ItemPlusOne, kKeyIds).shownIn("c_DefaultKeyID").read(B3).applied(2),
    Def("dot11MaxMulticastRate",        "1.3.6.1.4.1.4242.3.2.6.2.1.1.0", Int).number(1, 3).shownIn("ne_maxMulticastRate").read(B3, Fw5).applied(2),
    Def("dot11RTSThreshold",            "1.3.6.1.4.1.4242.3.2.6.2.1.3.0", Int).number(0, 1600, EditRule::DigitsOnly).shownIn("ne_RTSThreshold").read(B1 | B3).applied(2),
    Def("dot11ShortRetryLimit",         "1.3.6.1.4.1.4242.3.2.6.2.1.4.0", Int).number().shownIn("ne_MaxReTx").read(B1 | B3).applied(2),
    Def("dot11DwellRetryLimit",         "1.3.6.1.4.1.4242.3.2.6.2.1.5.0", Int).number(0, 9).shownIn("ne_NoOfDwellsToReTX").read(B3, Fw5).applied(2),
    // Asked for in batch #1, never shown.
    Def("unnamedDot11Param",            "1.3.6.1.4.1.4242.3.2.6.2.1.6.0", Int).read(B1),
    Def("dot11ContentionWindow",        "1.3.6.1.4.1.4242.3.2.6.2.1.9.0", Int).combo(ContentionWindow, kContentionWindowItems).shownIn("ComboBoxContationWindow").read(B2, Above5_0_200).applied(2),
    Def("vtxStationStatus",             "1.3.6.1.4.1.4242.3.2.6.3.8.2.1.0", Octets).text().shownIn("StationStatusStaticText").read(B2, Station & Fw5),
    // Asked for in batch #2, never shown.
    Def("unnamedVtxInfo",               "1.3.6.1.4.1.4242.3.2.6.3.8.2.3.0", Octets).read(B2),
    // Shown trimmed; systemNameMarksAccessPoint() decides the kind.
    Def("vtxSystemName",                "1.3.6.1.4.1.4242.3.2.6.3.8.2.4.0", Octets).text().shownIn("StaticTextSysName").read(B2),
    Def("vtxFirmwareVersion",           "1.3.6.1.4.1.4242.3.2.6.3.8.2.5.0", Octets).text().shownIn("FirmwareStaticText").read(B1),
    Def("vtxHardwareVersion",           "1.3.6.1.4.1.4242.3.2.6.3.8.2.6.0", Octets).text().shownIn("StaticHardwareVersion").read(B2, Above5_0_200),
    // Batch #2 shows the status text, batch #3 selects the combo item.
    Def("dot11CurrentRegDomain",        "1.3.6.1.4.1.4242.3.2.6.4.1.3.0", Int).coded(RegDomain).shownIn("c_domain", "StaticTextCountryDomain").read(B2 | B3).applied(2),
    Def("dot11CurrentTxAntenna",        "1.3.6.1.4.1.4242.3.2.6.4.3.2.0", Int).combo(ItemIsValue, kAntennas).shownIn("ComboTransmitDiversity").read(B1).applied(2),
    // Batch #2 shows the status text, batch #3 selects the combo item.
    Def("dot11CurrentTxPwrLvl",         "1.3.6.1.4.1.4242.3.2.6.4.4.11.0", Int).combo(ItemIsValue, kPowerLevels).status(kPowerLevelStatus, "UnKnown").shownIn("c_power", "StaticTextPowerLevel").read(B2 | B3).applied(2),
    Def("dot11CurrentDwellTime",        "1.3.6.1.4.1.4242.3.2.6.4.5.5.0", Int).number(19, 390).shownIn("ne_DwellTime").read(B3, AP).applied(2),
    Def("dot11CurrentSet",              "1.3.6.1.4.1.4242.3.2.6.4.5.6.0", Int).combo(ItemPlusOne, kHoppingSets).shownIn("ComboBoxHopSet").read(B2).applied(2, ApplyLimit::AccessPointsOnly),
    // Its items are "1" .. the sequences of the regulatory domain: pass their count.
    Def("dot11CurrentPattern",          "1.3.6.1.4.1.4242.3.2.6.4.5.7.0", Int).combo(ItemPlusOne, {}).shownIn("ComboChannel").read(B2).applied(2, ApplyLimit::AccessPointsOnly),
    Def("dot11MultyRateSupport",        "1.3.6.1.4.1.4242.3.2.6.5.1.0", Int).combo(ItemIsValue, kDisabledEnabled).shownIn("c_multirate").read(B3, Fw5).applied(2),
    Def("dot11MultyRateDecisionWindow", "1.3.6.1.4.1.4242.3.2.6.5.2.0", Int).number(0, 10000).shownIn("ne_MultiRatedw").read(B3, Fw5).applied(2),

    // Outside the 3.2 subtree: 18-byte record of MAC, IP address, mask and gateway, written by
    // broadcast to set a unit's IP settings by its MAC address.
    Def("setIpByMacRecord",             "1.3.6.1.4.1.4242.6.1.2.6.0", Octets).coded(Record).writtenBy(writerBit(Writer::SetIpTool), 4),
};
// clang-format on

} // namespace

// The complete object table, grouped by OID branch as listed. This is not the request order, which
// the batch tables give. The span views static constexpr storage that is valid for the whole
// program.
std::span<const MibObject> objects() {
    return kObjects;
}

} // namespace mib
