#pragma once
// The device MIB of the managed units as data: every object the manager reads or writes, how
// its value is encoded, which control of the main window shows it, in which request it is
// read and who writes it. The manager never walks the MIB generically; these tables are the
// complete contract with the units, so no other code spells an OID.
//
// How the rest of the manager uses them:
//
//   OIDs        mib::byName("vtxMacAddress").oid
//               mib::byName("trapIPaddress").oidText(2)        -> "...3.2.2.1.1.2.2"
//               mib::byName("dot11WEPDefaultKeyValue").oidText(3) -> "...3.2.6.1.3.3.0"
//               mib::byOid(text) for an OID a reply returned (table cells give the row).
//
//   Reading     const mib::UnitContext unit(kind, firmwareText, accessLevel);
//               const QList<mib::BatchItem> request = mib::batch(mib::ReadBatch::Second, unit);
//               Send request[i].oid() in list order; reply value i is request[i].object, shown
//               in request[i].control. The reader builds the context from what it knows at
//               the time: batch #2 uses the kind of the type label and the firmware of batch
//               #1; batch #3 the kind after the system-name rule and the level of batch #2.
//
//   Showing     combo boxes:   mib::itemFromValue(obj, value)  (kNoSelection = no selection)
//               status texts:  mib::statusText(obj, value)
//               check boxes:   mib::checkedFromValue(obj, value)
//
//   Applying    walk mib::applyOrder(): for each changed control, its object and the value
//               from mib::valueFromItem(obj, item) / mib::valueFromChecked(obj, ticked), the
//               number or the text, written with obj.applyType.

#include "firmware.h"
#include "mibvalues.h"
#include "unitidentity.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace mib {

// ASN.1 tag values as they travel in the bindings.
enum class SnmpType : int {
    Integer = 2,
    OctetString = 4,
    ObjectIdentifier = 6,
    IpAddress = 64,
};

// How an object's OID becomes the OID of one value.
enum class Shape : quint8 {
    Scalar, // oid is complete (ends in ".0")
    Column, // oid is a table column; a cell is oid + "." + row
    Keyed,  // oid is a prefix; value k is oid + "." + k + ".0"
};

// How a value maps to its control.
enum class Coding : quint8 {
    None,             // not shown (commands, values asked for but not shown)
    Text,             // text; maxLength limits the edit when not 0
    Number,           // shown and typed as decimal text; see range and editRule
    IpAddress,        // dotted-decimal text
    MacAddress,       // 6 bytes shown by macText()
    TypedMac,         // shown by macText(), typed as parseTypedMac() reads it
    ItemIsValue,      // combo: value = item
    ItemPlusOne,      // combo: value = item + 1
    TwoMinusItem,     // combo: value = 2 - item
    ContentionWindow, // combo: value = 2^(item + 3) - 1
    RegDomain,        // combo/status: the regulatory domain table
    CheckBox,         // 1 ticked, anything else not ticked; writes 1 or 2
    Status,           // fixed texts by value (statusTexts / otherStatus)
    ObjectIdentifier, // dotted OID text
    WepKey,           // 5 bytes written as 10 upper-case hexadecimal characters
    Record,           // a raw byte record
};

// Whether values of the coding are the items of a combo box.
constexpr bool isItemCoding(Coding coding) {
    switch (coding) {
    case Coding::ItemIsValue:
    case Coding::ItemPlusOne:
    case Coding::TwoMinusItem:
    case Coding::ContentionWindow:
    case Coding::RegDomain:
        return true;
    default:
        return false;
    }
}

// Input rules of number edits beyond their range.
enum class EditRule : quint8 {
    None,
    DigitsOnly,      // only the digits 0..9
    StartsWithMinus, // the text must begin with "-"
    AgingPeriod,     // 0 or 30..180, see correctedAgingPeriod()
};

// The requests in which the manager reads objects.
enum class ReadBatch : quint8 {
    Identification,  // discovery: sysObjectID, location
    First,           // batch #1
    Second,          // batch #2
    Third,           // batch #3
    TrapCommunity,   // after batch #3
    Counters,        // counters poll
    StationSignal,   // a station's own signal
    NeighbourWalk,   // GetNext walk of a station's neighbouring access points
    AssociationWalk, // GetNext walk of an access point's associated stations
    EventLog,
};
inline constexpr int kReadBatchCount = 10;
using ReadSet = quint16;
constexpr ReadSet readBit(ReadBatch batch) {
    return ReadSet(1u << unsigned(batch));
}

// Who writes an object.
enum class Writer : quint8 {
    Apply = 1,           // Apply writes it when its control changed
    ResetAfterApply = 2, // written after every successful Apply
    UnitCommand = 4,     // the unit command buttons
    AccessRights = 8,    // the access-rights dialog
    SetIpTool = 16,      // Set IP address by MAC
};
using WriterSet = quint8;
constexpr WriterSet writerBit(Writer writer) {
    return WriterSet(writer);
}

// Restrictions of Apply for an object.
enum class ApplyLimit : quint8 {
    None,
    NotInMultiple,    // not written in multiple configuration
    AccessPointsOnly, // its control is editable for access points only
};

// ---- Conditions of a read -------------------------------------------------------------------

struct UnitContext {
    UnitKind kind = UnitKind::AccessPoint;
    QString firmware; // vtxFirmwareVersion text as read
    AccessLevel level = AccessLevel::Installer;

    UnitContext() = default;
    explicit UnitContext(UnitKind unitKind, QString firmwareText = {},
                         AccessLevel accessLevel = AccessLevel::Installer)
        : kind(unitKind), firmware(std::move(firmwareText)), level(accessLevel) {}

    bool isAccessPoint() const { return mib::isAccessPoint(kind); }
};

enum class KindRule : quint8 { Any, AccessPoint, Station }; // Station: not an access point
enum class FirmwareRule : quint8 { Any, Major5, NotMajor5, Major4, NotMajor4 };
enum class VersionRule : quint8 { Any, Above5_0_200, Above5_1 }; // text above "Version: ..."

struct Condition {
    KindRule kind = KindRule::Any;
    FirmwareRule firmware = FirmwareRule::Any;
    VersionRule version = VersionRule::Any;
    bool needsRights = false; // access level other than User

    bool holds(const UnitContext& unit) const;
    // True when every unit this condition admits is also admitted by `wider`.
    constexpr bool implies(const Condition& wider) const {
        return (wider.kind == KindRule::Any || wider.kind == kind) &&
               (wider.firmware == FirmwareRule::Any || wider.firmware == firmware) &&
               version >= wider.version && (needsRights || !wider.needsRights);
    }
    friend constexpr bool operator==(const Condition&, const Condition&) = default;
};

// Conditions combine: AP & Fw5 & Above51.
constexpr Condition operator&(Condition a, Condition b) {
    if (b.kind != KindRule::Any)
        a.kind = b.kind;
    if (b.firmware != FirmwareRule::Any)
        a.firmware = b.firmware;
    if (b.version > a.version)
        a.version = b.version;
    a.needsRights = a.needsRights || b.needsRights;
    return a;
}

namespace when {
constexpr Condition make(KindRule kind, FirmwareRule firmware = FirmwareRule::Any,
                         VersionRule version = VersionRule::Any, bool needsRights = false) {
    Condition c;
    c.kind = kind;
    c.firmware = firmware;
    c.version = version;
    c.needsRights = needsRights;
    return c;
}
inline constexpr Condition Always{};
inline constexpr Condition AP = make(KindRule::AccessPoint);
inline constexpr Condition Station = make(KindRule::Station);
inline constexpr Condition Fw5 = make(KindRule::Any, FirmwareRule::Major5);
inline constexpr Condition NotFw5 = make(KindRule::Any, FirmwareRule::NotMajor5);
inline constexpr Condition Fw4 = make(KindRule::Any, FirmwareRule::Major4);
inline constexpr Condition NotFw4 = make(KindRule::Any, FirmwareRule::NotMajor4);
inline constexpr Condition Above5_0_200 =
    make(KindRule::Any, FirmwareRule::Any, VersionRule::Above5_0_200);
inline constexpr Condition Above5_1 = make(KindRule::Any, FirmwareRule::Any, VersionRule::Above5_1);
inline constexpr Condition Rights = make(KindRule::Any, FirmwareRule::Any, VersionRule::Any, true);
} // namespace when

// ---- Objects --------------------------------------------------------------------------------

struct StatusText {
    int value;
    std::string_view text;
};

struct MibObject {
    std::string_view name; // the name other code uses ("vtxMacAddress")
    std::string_view oid;  // see shape
    SnmpType type = SnmpType::Integer;
    Shape shape = Shape::Scalar;
    int firstIndex = 0, lastIndex = 0; // rows or keys of Column/Keyed; 0,0 = rows of a walk

    Coding coding = Coding::None;
    std::span<const std::string_view> items; // combo items, item 0 first
    std::span<const StatusText> statusTexts; // fixed texts by value
    std::string_view otherStatus;            // text for values not in statusTexts
    bool hasRange = false;
    int minimum = 0, maximum = 0; // edit range when hasRange
    EditRule editRule = EditRule::None;
    int maxLength = 0; // text edits: characters the edit accepts, 0 = no limit

    std::string_view control;    // control of TMainSnmpManagerForm that shows and edits it
    std::string_view altControl; // second view of the same value (status text, other grid)

    ReadSet reads = 0;  // requests that carry it
    Condition readWhen; // when the reader asks for it at all
    int applyType = 0;  // type code it is written with; 0 = never written
    WriterSet writers = 0;
    ApplyLimit applyLimit = ApplyLimit::None;

    bool readIn(ReadBatch batch) const { return (reads & readBit(batch)) != 0; }
    bool writtenBy(Writer writer) const { return (writers & writerBit(writer)) != 0; }
    // OID of one value: the scalar itself, or row/key `index` of a column or keyed object.
    // Index 0 of a column is the column itself (the start of a walk).
    QString oidText(int index = 0) const;
    QString nameText() const;
};

std::span<const MibObject> objects();
const MibObject* find(std::string_view name);
// The object of that name; a name not in the table is a programming error (fatal).
const MibObject& byName(std::string_view name);
QString oidOf(std::string_view name, int index = 0);

struct OidMatch {
    const MibObject* object = nullptr;
    int index = 0; // row or key of a table object, 0 for scalars and bare columns
    explicit operator bool() const { return object != nullptr; }
};
// Object of an OID text (compared arc by arc); table cells give their row or key.
OidMatch byOid(QStringView oid);

// ---- Read batches ---------------------------------------------------------------------------

// Control of a batch entry whose value is asked for but not shown.
inline constexpr std::string_view kNotShown = "-";

struct BatchEntry {
    std::string_view object;
    int index = 0;            // row or key for table objects
    Condition when;           // the entry is in the request when this holds
    std::string_view control; // where the value goes when not the object's control

    constexpr BatchEntry(std::string_view objectName, int rowOrKey = 0, Condition condition = {},
                         std::string_view valueControl = {})
        : object(objectName), index(rowOrKey), when(condition), control(valueControl) {}
};

// The batch as written, every conditional entry included.
std::span<const BatchEntry> batchEntries(ReadBatch batch);

struct BatchItem {
    const MibObject* object = nullptr;
    int index = 0;
    std::string_view control; // control that shows this value, empty when not shown

    QString oid() const { return object->oidText(index); }
};

// The request for a unit, in the order the values must be asked for and come back.
QList<BatchItem> batch(ReadBatch which, const UnitContext& unit);
QStringList batchOids(ReadBatch which, const UnitContext& unit);

// ---- Value coding ---------------------------------------------------------------------------

// Combo item to select for a value read, or kNoSelection. itemCount overrides the number of
// items for combos whose items depend on another value (ComboChannel); by default it is the
// number of the object's items.
int itemFromValue(const MibObject& object, qint64 value, int itemCount = -1);
// Value to write for a selected item; nullopt when the item is outside the combo (no
// selection), except for the regulatory domain, where it is 0.
std::optional<int> valueFromItem(const MibObject& object, int item, int itemCount = -1);

bool checkedFromValue(const MibObject& object, qint64 value);
int valueFromChecked(const MibObject& object, bool ticked);

// Fixed text of a value for status objects (access level, power level, privacy, domain);
// an empty string for objects without such texts.
QString statusText(const MibObject& object, qint64 value);

// Item texts of a combo object, the regulatory domain included.
QStringList itemTexts(const MibObject& object);

// OID of the key in row gridRow of GridSharedKeys (row 0 holds key 1).
QString wepKeyOid(int gridRow);

// ---- Apply ----------------------------------------------------------------------------------

// What follows the label in the changes summary of multiple configuration.
enum class SummaryValue : quint8 {
    ItemText,     // the selected item's text
    ControlText,  // the control's text
    WrittenValue, // the value written, as a decimal number
    TypedMac,     // the 12 characters of the typed address
    IpStackWord,  // "Enable" / "Disable"
    FixedLine,    // the label alone
    None,         // no summary line
};

enum class ApplyRule : quint8 {
    Always,
    NotInMultiple,       // left out in multiple configuration
    OnlyWhenNotEmpty,    // only when the control's text is not empty
    ConfirmWhenDisabled, // ask before writing the item "Disabled"
    TrapRows,            // rows 1..3: address then community, each when not blank
    WepKeys,             // all four keys, one summary line per key
};

struct ApplyRow {
    std::string_view control;
    std::string_view object;
    std::string_view summary; // label of the summary line in multiple configuration
    SummaryValue summaryValue = SummaryValue::ItemText;
    ApplyRule rule = ApplyRule::Always;
    std::string_view secondObject; // TrapTable: the community column

    constexpr ApplyRow(std::string_view controlName, std::string_view objectName,
                       std::string_view summaryLabel, SummaryValue value = SummaryValue::ItemText,
                       ApplyRule applyRule = ApplyRule::Always, std::string_view second = {})
        : control(controlName), object(objectName), summary(summaryLabel), summaryValue(value),
          rule(applyRule), secondObject(second) {}
};

// Rows in the order Apply collects the changed controls.
std::span<const ApplyRow> applyOrder();
const ApplyRow* applyRowForControl(std::string_view control);

} // namespace mib
