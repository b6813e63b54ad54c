#pragma once
// Identity of a unit: device types by sysObjectID, type labels, unit kinds, station types of
// an access point's association table and the text form of MAC addresses.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <string_view>

namespace mib {

// The small number kept for the current unit. Only AccessPoint counts as an access point.
enum class UnitKind : int {
    AccessPoint = 0,
    SingleStation = 1,
    WorkgroupBridge = 2,
    MultiStation = 3,
};

struct DeviceType {
    std::string_view sysObjectId; // value of sysObjectID, dotted, no trailing ".0"
    std::string_view label;       // type label shown in the unit list
    UnitKind kind;
};

// Device types in the order an identification reply is compared against them.
std::span<const DeviceType> deviceTypes();

// Type label for a sysObjectID value compared as exact text; nullopt when the value is not one
// of our units (the reply is then ignored).
std::optional<QString> deviceTypeLabel(QStringView sysObjectIdValue);

// Unit kind of a unit-list type label: exact comparison, unknown labels (and "(AP)") give
// AccessPoint.
UnitKind unitKindFromLabel(QStringView typeLabel);
constexpr bool isAccessPoint(UnitKind kind) {
    return kind == UnitKind::AccessPoint;
}

// The parameter read turns any unit into an access point when its (trimmed) system name
// begins with these 12 characters.
inline constexpr std::string_view kAccessPointSystemName = "TamlinNET AP";
bool systemNameMarksAccessPoint(QStringView trimmedSystemName);

// Label of a station type code of the association table; only the low byte of the value
// counts.
QString stationTypeLabel(qint64 value);

// Six octets as "02-00-0A-01-02-FF"; an empty string when the value is not exactly 6 bytes.
QString macText(QByteArrayView octets);

// Identification query: sysObjectID then MIB_sysLocation, in that order.
// One binding of a reply as the client component hands it over: its type code and its
// octets (nullopt when the binding carried no value).
struct ReplyBinding {
    int type = 0;
    std::optional<QByteArray> octets;
};

struct IdentifiedUnit {
    QString address; // source address of the reply, the key of the unit list
    QString typeLabel;
    QString location;
};

// Interprets a reply to the identification query; nullopt when the reply is to be ignored
// (fewer than two bindings, first binding not an OBJECT IDENTIFIER or without value, or a
// sysObjectID that is not one of our device types). Texts end at their first NUL.
std::optional<IdentifiedUnit> interpretIdentification(const QString& sourceAddress,
                                                      std::span<const ReplyBinding> bindings);

// Text of an octet string value as the manager shows it: up to the first NUL, Latin-1.
QString valueText(QByteArrayView octets);

// A unit's text as one line that cannot pass for layout: each control character (C0, DEL, C1)
// shown as a visible sign (the Unicode control pictures U+2400..U+2421; U+2426 for C1), so that
// a line break in a field cannot forge a second line.
QString oneLineText(QStringView text);

} // namespace mib
