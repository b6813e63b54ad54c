/*
 * Collects validated replies to read batches as typed values and derives firmware, kind and access
 * level from them. take() is the only writer: it records the context each batch was asked for,
 * rejects a failing reply before touching any derived field, and then appends the values. The
 * lookups scan that list in order and return the first match of batch, object and index.
 */
#include "manager/session/unitsnapshot.h"

namespace {

using mib::ReadBatch;

constexpr int kMacLength = 6;

std::optional<mib::AccessLevel> knownLevel(qint64 value) {
    // Only values from User to Technician inclusive map to a level; anything else gives nullopt.
    if (value < int(mib::AccessLevel::User) || value > int(mib::AccessLevel::Technician))
        return std::nullopt;
    return mib::AccessLevel(value);
}

} // namespace

QString UnitSnapshot::Value::text() const {
    return mib::valueText(octets());
}

std::size_t UnitSnapshot::slot(ReadBatch batch) {
    switch (batch) {
    case ReadBatch::First:
        return 0;
    case ReadBatch::Second:
        return 1;
    case ReadBatch::Third:
        return 2;
    // Every batch other than the first three shares the last slot.
    default:
        return 3;
    }
}

const mib::UnitContext& UnitSnapshot::askedFor(ReadBatch batch) const {
    return m_askedFor[slot(batch)];
}

QList<UnitSnapshot::Value> UnitSnapshot::batchValues(ReadBatch batch) const {
    QList<Value> list;
    for (const Value& v : values) {
        if (v.batch == batch)
            list << v;
    }
    return list;
}

const UnitSnapshot::Value* UnitSnapshot::find(ReadBatch batch, std::string_view object,
                                              int index) const {
    for (const Value& v : values) {
        if (v.batch == batch && v.item.object->name == object && v.item.index == index)
            return &v;
    }
    return nullptr;
}

std::optional<qint64> UnitSnapshot::number(ReadBatch batch, std::string_view object) const {
    const Value* v = find(batch, object);
    if (!v || !v->isNumber())
        return std::nullopt;
    return v->number();
}

std::optional<QString> UnitSnapshot::text(ReadBatch batch, std::string_view object) const {
    const Value* v = find(batch, object);
    if (!v || v->isNumber())
        return std::nullopt;
    return v->text();
}

bool UnitSnapshot::firmware5() const {
    return mib::firmwareMajorDigit(firmware) == QLatin1Char('5');
}

bool UnitSnapshot::take(ReadBatch batch, const QList<mib::BatchItem>& asked,
                        const mib::UnitContext& unit, const SnmpReply& reply) {
    // Recorded before the checks, so askedFor shows the context even of a rejected reply.
    m_askedFor[slot(batch)] = unit;
    if (!holdsWhatWasAsked(asked, reply))
        return false;
    // A reply with an error status carries no values, whatever its bindings hold.
    if (reply.snmpError != 0)
        return false;
    if (batch == ReadBatch::First) {
        const std::optional<QByteArray>& mac = reply.bindings.first().octets;
        // The first binding must answer vtxMacAddress with exactly six octets; otherwise the whole
        // batch is refused.
        if (asked.first().object->name != "vtxMacAddress" || !mac || mac->size() != kMacLength)
            return false;
    }

    QList<Value> taken;
    for (qsizetype i = 0; i < asked.size(); ++i) {
        const SnmpReply::Binding& b = reply.bindings[i];
        Value v{batch, asked[i], {}};
        // An integer object takes the binding's number; any other type takes its octets, or empty
        // octets when the binding has none.
        if (asked[i].object->type == mib::SnmpType::Integer)
            v.value = b.number;
        else
            v.value = b.octets.value_or(QByteArray());
        taken << v;
    }
    const auto valueOf = [&](std::string_view object) -> const Value* {
        for (const Value& v : taken) {
            if (v.item.object->name == object)
                return &v;
        }
        return nullptr;
    };

    if (batch == ReadBatch::Second) {
        // Without firmware 5 the level defaults to Installer. With it, sysCurrentRights must be
        // present and known, or the batch is rejected before level, from or kind change. The
        // firmware tested is the asked context's, not this snapshot's own field.
        std::optional<mib::AccessLevel> known = mib::AccessLevel::Installer;
        // Units without access levels take every write of the write community.
        if (mib::firmwareMajorDigit(unit.firmware) == QLatin1Char('5')) {
            const Value* rights = valueOf("sysCurrentRights");
            // A level outside the known ones is no answer a unit gives.
            known = rights ? knownLevel(rights->number()) : std::nullopt;
            if (!known)
                return false;
        }
        level = *known;
        from = reply.from;
        // The system name can only turn the kind into AccessPoint; a name that marks none leaves
        // the kind as it was.
        if (const Value* name = valueOf("vtxSystemName");
            name && mib::systemNameMarksAccessPoint(name->text().trimmed()))
            kind = mib::UnitKind::AccessPoint;
    }
    if (batch == ReadBatch::First) {
        if (const Value* version = valueOf("vtxFirmwareVersion"))
            firmware = version->text();
    }
    // Values and the read bit are added only once every check has passed.
    values += taken;
    m_read |= mib::readBit(batch);
    return true;
}
