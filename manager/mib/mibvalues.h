#pragma once
// Value tables of the device MIB shared by several windows: access levels, regulatory domains,
// the contention window, WEP keys and typed MAC addresses.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace mib {

// Combo boxes and radio groups without a selection.
inline constexpr int kNoSelection = -1;

// ---- Access levels (sysCurrentRights) ------------------------------------------------------

enum class AccessLevel : int { User = 0, Installer = 1, Technician = 2 };

inline constexpr std::array<std::string_view, 3> kAccessLevelTexts{"User", "Installer",
                                                                   "Technician"};
// Shown when no level is known (old firmware, or a value outside the table).
inline constexpr std::string_view kNoAccessLevelText = "N/A";

QString accessLevelText(int level);

// ---- Regulatory domains (dot11CurrentRegDomain, c_domain, StaticTextCountryDomain) ---------

struct RegDomain {
    int code;
    std::string_view item;   // text of the c_domain item at position `row index`
    std::string_view status; // text of StaticTextCountryDomain
    int sequences;           // hopping sequences offered in ComboChannel ("1" .. sequences)
};

// Row i is also c_domain item i.
inline constexpr std::array<RegDomain, 14> kRegDomains{{
    {0, "Ardonet", "Ardonet", 14},
    {16, "USA (FCC)", "USA", 26},
    {32, "Canada", "Canada", 26},
    {48, "Europe (ETSI)", "Europe", 23},
    {49, "Spain", "Spain", 21},
    {50, "France", "France", 21},
    {55, "Europe double deviation", "Europe Double Deviation", 14},
    {56, "The Netherlands", "Netherlands", 14},
    {64, "Japan", "Japan", 14},
    {65, "Korea", "Korea", 14},
    {72, "Israel", "Israel", 14},
    {73, "Australia", "Australia", 20},
    {96, "Proprietary", "Proprietary", 14},
    {97, "Singapore", "Unknown", 14}, // the units' own status text for Singapore is "Unknown"
}};

// What a code read from a unit shows; unknown codes show "Ardonet" in the combo, "Unknown"
// as status and 14 sequences.
struct RegDomainView {
    int item;
    QString status;
    int sequences;
};
RegDomainView regDomainForCode(qint64 code);
// The combo item of a domain code; kNoSelection for a code the list does not have.
int regDomainItemOfCode(qint64 code);

// Code written for a c_domain item; item 0 and no selection (or any item outside the list)
// write 0.
int regDomainCodeForItem(int item);

QStringList regDomainItems();
// ComboChannel items for a domain code: "1" .. number of sequences.
QStringList hoppingSequenceItems(qint64 domainCode);

// ---- Contention window (dot11ContentionWindow) ----------------------------------------------

// Positions 0..5 stand for 7, 15, 31, 63, 127, 255; the combo only has the first four.
inline constexpr std::array<std::string_view, 4> kContentionWindowItems{"7", "15", "31", "63"};
inline constexpr int kContentionWindowPositions = 6;

// Position for a value read (0..5), or kNoSelection for any other value.
int contentionWindowPosition(qint64 value);
// Value 2^(item+3) - 1 for an item of the combo; nullopt outside 0..3.
std::optional<int> contentionWindowValue(int item);

// ---- Association aging period (sysParamsWLANAssocAge) ---------------------------------------

// The unit takes 0 or 30..180: 1..29 become 30, values above 180 become 180.
int correctedAgingPeriod(int value);

// ---- WEP keys (dot11WEPDefaultKeyValue) -----------------------------------------------------

inline constexpr int kWepKeys = 4;
inline constexpr int kWepKeyBytes = 5;
// Shown in a key cell that was never typed into.
inline constexpr std::string_view kHiddenKeyCell = "**";

// One byte of a key cell: "**" and anything that is not a hexadecimal number give 0,
// otherwise the low 8 bits of the number.
quint8 wepKeyCellByte(QStringView cell);
// The five cells of a key as ten upper-case hexadecimal characters, the value written.
QString wepKeyText(std::span<const QString, kWepKeyBytes> cells);

// ---- Typed MAC addresses (vtxPreferredAPMacAddress) -----------------------------------------

struct TypedMac {
    enum class Error { None, WrongLength, NotHex };
    Error error = Error::None;
    QString digits;    // the text without "-" and blanks
    QByteArray octets; // 6 bytes when error is None
};
// "0a-1b-2c-3d-4e-5f" and "0A1B2C3D4E5F" give the bytes 0A 1B 2C 3D 4E 5F. After removing
// "-" and blanks the text must be 12 characters (else WrongLength) of hexadecimal pairs (else
// NotHex).
TypedMac parseTypedMac(QStringView text);

} // namespace mib
