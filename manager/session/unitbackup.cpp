/*
 * Builds, once, a catalogue of the parameters a backup can hold. It walks Apply's order in the MIB
 * table and sorts each value into those a configuration read brings back and those never read
 * back, then adds the octet strings the access-rights dialog writes. Parameter names, lookups by
 * name and the display text of stored values all come from that catalogue and the table.
 */
#include "manager/session/unitbackup.h"

#include <vector>

namespace backup {

namespace {

using mib::ReadBatch;

// These are the four read batches of a configuration read. An object counts as readable when its
// read bits include any one of them.
constexpr mib::ReadSet kConfigurationReads =
    mib::readBit(ReadBatch::First) | mib::readBit(ReadBatch::Second) |
    mib::readBit(ReadBatch::Third) | mib::readBit(ReadBatch::TrapCommunity);

QString latin1(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

bool readByConfiguration(const mib::MibObject& object) {
    return (object.reads & kConfigurationReads) != 0;
}

// Every value of an object: the scalar, or each row or key of a table object.
void addValues(std::vector<Parameter>& list, const mib::MibObject& object) {
    // A scalar gets index 0, so its name has no suffix. A table object gets one entry for each
    // index from firstIndex to lastIndex inclusive.
    if (object.shape == mib::Shape::Scalar) {
        list.push_back({&object, 0});
        return;
    }
    for (int i = object.firstIndex; i <= object.lastIndex; ++i)
        list.push_back({&object, i});
}

struct Catalogue {
    std::vector<Parameter> readable;
    std::vector<Parameter> writeOnly;

    // Parameters are added in Apply's order, and each goes to readable or writeOnly by its read
    // bits. The access-rights passwords are then appended to writeOnly without that test.
    Catalogue() {
        for (const mib::ApplyRow& row : mib::applyOrder()) {
            const mib::MibObject& object = mib::byName(row.object);
            if (row.rule == mib::ApplyRule::TrapRows) {
                // Each row as Apply writes it: the address, then the community.
                const mib::MibObject& second = mib::byName(row.secondObject);
                // The two objects alternate by row: row 1 of the first object, row 1 of the
                // second, then row 2 of each, and so on.
                for (int i = object.firstIndex; i <= object.lastIndex; ++i) {
                    add({&object, i});
                    add({&second, i});
                }
                continue;
            }
            std::vector<Parameter> values;
            addValues(values, object);
            for (const Parameter& p : values)
                add(p);
        }
        // The passwords of the access-rights dialog.
        for (const mib::MibObject& object : mib::objects()) {
            if (object.writtenBy(mib::Writer::AccessRights) &&
                object.type == mib::SnmpType::OctetString)
                addValues(writeOnly, object);
        }
    }

    void add(const Parameter& p) {
        (readByConfiguration(*p.object) ? readable : writeOnly).push_back(p);
    }
};

// The catalogue is a function-local static, so it is built on first use. The spans and pointers
// handed out from it stay valid for the rest of the program.
const Catalogue& catalogue() {
    static const Catalogue c;
    return c;
}

bool printable(const QByteArray& octets) {
    // Only bytes 0x20..0x7e pass. A byte of 0x80 or above fails one of the two tests whether char
    // is signed or not.
    for (char c : octets) {
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

} // namespace

QString Parameter::name() const {
    const QString base = object->nameText();
    return index == 0 ? base : base + QLatin1Char('.') + QString::number(index);
}

std::span<const Parameter> readableParameters() {
    return catalogue().readable;
}

std::span<const Parameter> writeOnlyParameters() {
    return catalogue().writeOnly;
}

// This is a linear search that builds each name to compare it. The returned pointer points into
// the static catalogue, so it stays valid.
const Parameter* readableParameter(QStringView name) {
    for (const Parameter& p : readableParameters()) {
        if (p.name() == name)
            return &p;
    }
    return nullptr;
}

// For example, the octets of Roof give "Roof" in double quotes, and the octets 0A 1B give 0x0A1B.
QString Value::text() const {
    switch (type) {
    case mib::SnmpType::Integer:
        return QString::number(number);
    case mib::SnmpType::IpAddress:
        return QString::fromLatin1(octets);
    default:
        if (printable(octets))
            return QLatin1Char('"') + QString::fromLatin1(octets) + QLatin1Char('"');
        return QLatin1String("0x") + QString::fromLatin1(octets.toHex().toUpper());
    }
}

const Value* UnitBackup::value(QStringView name) const {
    for (const Value& v : values) {
        if (v.name == name)
            return &v;
    }
    return nullptr;
}

// Returns the label of the first device type of that kind, or an empty text when none matches.
QString kindLabel(mib::UnitKind kind) {
    for (const mib::DeviceType& type : mib::deviceTypes()) {
        if (type.kind == kind)
            return latin1(type.label);
    }
    return {};
}

} // namespace backup
