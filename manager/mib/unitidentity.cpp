/*
 * Turns a unit's identification data into what the manager shows. It maps sysObjectID text to a
 * type label through an exact-match table, a type label back to a UnitKind, a station type code to
 * its name, six octets to dashed hex, and reply octets to display text. interpretIdentification
 * passes the first reply binding through valueText and deviceTypeLabel, and the second through
 * valueText alone. Every kDeviceTypes label must map back to its kind, "(AP)" only through
 * unitKindFromLabel's default.
 */
#include "unitidentity.h"

#include <array>

namespace mib {

namespace {

// In the order an identification reply is compared against them.
constexpr std::array kDeviceTypes{
    DeviceType{"1.3.6.1.4.1.4242.4.3", "(ST-1)", UnitKind::SingleStation},
    DeviceType{"1.3.6.1.4.1.4242.4.4", "(ST-4)", UnitKind::MultiStation},
    DeviceType{"1.3.6.1.4.1.4242.4.1", "(AP)", UnitKind::AccessPoint},
    DeviceType{"1.3.6.1.4.1.4242.4.2", "(WB)", UnitKind::WorkgroupBridge},
};

struct LabelKind {
    std::string_view label;
    UnitKind kind;
};

// "(AP)" is deliberately absent: it falls through to the default, which is the same kind.
constexpr std::array kLabelKinds{
    LabelKind{"AP", UnitKind::AccessPoint},       LabelKind{"(AX-1)", UnitKind::AccessPoint},
    LabelKind{"(ST-1)", UnitKind::SingleStation}, LabelKind{"(WB)", UnitKind::WorkgroupBridge},
    LabelKind{"(ST-4)", UnitKind::MultiStation},
};

// Indexed by station type code; entry 0 is also the result for any code past the end.
constexpr std::array<std::string_view, 6> kStationTypes{
    "Unknown", "ST-1", "GX-1", "ST-4", "ST-C", "New TamlinNET",
};

// Table entries are string_views without guaranteed terminators, so the length is passed along.
QLatin1String latin1(std::string_view s) {
    return QLatin1String(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

std::span<const DeviceType> deviceTypes() {
    return kDeviceTypes;
}

std::optional<QString> deviceTypeLabel(QStringView sysObjectIdValue) {
    for (const DeviceType& type : kDeviceTypes) {
        if (sysObjectIdValue == latin1(type.sysObjectId))
            return QString(latin1(type.label));
    }
    return std::nullopt;
}

UnitKind unitKindFromLabel(QStringView typeLabel) {
    for (const LabelKind& entry : kLabelKinds) {
        if (typeLabel == latin1(entry.label))
            return entry.kind;
    }
    return UnitKind::AccessPoint;
}

bool systemNameMarksAccessPoint(QStringView trimmedSystemName) {
    return trimmedSystemName.startsWith(latin1(kAccessPointSystemName));
}

QString stationTypeLabel(qint64 value) {
    // Masking keeps the low byte even of a negative value: -1 becomes 255, past the six entries,
    // so the label is Unknown.
    const auto code = static_cast<std::size_t>(value & 0xFF);
    return QString(latin1(code < kStationTypes.size() ? kStationTypes[code] : kStationTypes[0]));
}

QString macText(QByteArrayView octets) {
    if (octets.size() != 6)
        return {};
    // Each octet goes through quint8 first, because a negative char would otherwise print as
    // FFFFFFFF instead of FF.
    return QString::asprintf("%.2X-%.2X-%.2X-%.2X-%.2X-%.2X", quint8(octets[0]), quint8(octets[1]),
                             quint8(octets[2]), quint8(octets[3]), quint8(octets[4]),
                             quint8(octets[5]));
}

QString valueText(QByteArrayView octets) {
    // indexOf gives -1 when there is no NUL, and the whole value is then used; fromLatin1 maps
    // each byte to the code point with the same number.
    const qsizetype nul = octets.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? octets : octets.first(nul));
}

QString oneLineText(QStringView text) {
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // C0 codes map in order onto the control pictures, for example LF 0x0A to U+240A, while
        // all C1 codes share U+2426.
        if (u < 0x20)
            line += QChar(char16_t(0x2400 + u));
        else if (u == 0x7F)
            line += QChar(char16_t(0x2421));
        else if (u >= 0x80 && u < 0xA0)
            line += QChar(char16_t(0x2426));
        else
            line += c;
    }
    return line;
}

std::optional<IdentifiedUnit> interpretIdentification(const QString& sourceAddress,
                                                      std::span<const ReplyBinding> bindings) {
    constexpr int kObjectIdentifier = 6;
    // Checks run in order: at least two bindings, then an object identifier with a value, then a
    // known sysObjectID. Any failure drops the reply, while a location without a value just gives
    // an empty location.
    if (bindings.size() < 2)
        return std::nullopt;
    const ReplyBinding& id = bindings[0];
    if (id.type != kObjectIdentifier || !id.octets)
        return std::nullopt;
    std::optional<QString> label = deviceTypeLabel(valueText(*id.octets));
    if (!label)
        return std::nullopt;
    const ReplyBinding& location = bindings[1];
    return IdentifiedUnit{sourceAddress, *label,
                          location.octets ? valueText(*location.octets) : QString()};
}

} // namespace mib
