/*
 * Lookups and value coding over the MIB tables. Lookup by name scans objects() in order. Lookup by
 * OID compares parsed arcs with the arcs of every object, which are worked out once and kept.
 * Conditions filter the batch entries for a unit context. The coding functions turn combo items,
 * check boxes and status texts into the integers the units hold, and back again.
 */
#include "mib.h"

#include <QtGlobal>

#include <limits>
#include <vector>

namespace mib {

namespace {

QString text(std::string_view s) {
    // Every text in the tables is Latin-1.
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Arcs of a dotted OID; empty arcs are skipped as the codec skips them. nullopt when an arc is
// not a decimal number of 32 bits.
std::optional<std::vector<quint32>> parseArcs(QStringView oid) {
    std::vector<quint32> arcs;
    for (QStringView part : oid.split(QLatin1Char('.'))) {
        if (part.isEmpty())
            continue;
        quint64 arc = 0;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            // The arc is held in 64 bits and checked after each digit, so one more digit can never
            // wrap: 4294967295 * 10 + 9 still fits.
            arc = arc * 10 + quint64(c.unicode() - u'0');
            if (arc > std::numeric_limits<quint32>::max())
                return std::nullopt;
        }
        arcs.push_back(quint32(arc));
    }
    return arcs;
}

const std::vector<std::vector<quint32>>& objectArcs() {
    // The list is built on the first call, one entry per object and in the same order as
    // objects(), so entry i holds the arcs of object i; an OID that cannot be parsed gives an
    // empty entry.
    static const std::vector<std::vector<quint32>> arcs = [] {
        std::vector<std::vector<quint32>> all;
        for (const MibObject& object : objects())
            all.push_back(parseArcs(text(object.oid)).value_or(std::vector<quint32>{}));
        return all;
    }();
    return arcs;
}

bool startsWith(const std::vector<quint32>& arcs, const std::vector<quint32>& prefix) {
    return arcs.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), arcs.begin());
}

int itemCountOf(const MibObject& object, int itemCount) {
    // A negative count means the object's own number of items.
    return itemCount >= 0 ? itemCount : int(object.items.size());
}

} // namespace

// ---- Objects --------------------------------------------------------------------------------

QString MibObject::oidText(int index) const {
    if (shape == Shape::Scalar || index == 0)
        return text(oid);
    QString result = text(oid) + QLatin1Char('.') + QString::number(index);
    if (shape == Shape::Keyed)
        result += QLatin1String(".0");
    return result;
}

QString MibObject::nameText() const {
    return text(name);
}

const MibObject* find(std::string_view name) {
    // The first object with that name wins; the scan is linear.
    for (const MibObject& object : objects()) {
        if (object.name == name)
            return &object;
    }
    return nullptr;
}

const MibObject& byName(std::string_view name) {
    const MibObject* object = find(name);
    if (!object)
        qFatal("unknown MIB object %.*s", int(name.size()), name.data());
    return *object;
}

QString oidOf(std::string_view name, int index) {
    return byName(name).oidText(index);
}

OidMatch byOid(QStringView oid) {
    const std::optional<std::vector<quint32>> arcs = parseArcs(oid);
    // Text that is not an OID, or has no arcs, matches nothing.
    if (!arcs || arcs->empty())
        return {};
    const std::span<const MibObject> all = objects();
    const auto& known = objectArcs();
    // The first object in table order whose arcs start the OID and whose shape fits is returned.
    // For a Keyed object "1.2.3", the OID "1.2.3.3.0" gives index 3; a row above the int range
    // skips that object and the scan goes on.
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::vector<quint32>& prefix = known[i];
        if (!startsWith(*arcs, prefix))
            continue;
        const std::size_t extra = arcs->size() - prefix.size();
        const MibObject& object = all[i];
        if (extra == 0)
            return {&object, 0};
        const quint32 index = (*arcs)[prefix.size()];
        if (index > quint32(std::numeric_limits<int>::max()))
            continue;
        if (object.shape == Shape::Column && extra == 1)
            return {&object, int(index)};
        if (object.shape == Shape::Keyed && extra == 2 && arcs->back() == 0)
            return {&object, int(index)};
    }
    return {};
}

// ---- Conditions and batches -----------------------------------------------------------------

bool Condition::holds(const UnitContext& unit) const {
    // Every rule must hold: kind, then the major digit of the firmware, then the version, then the
    // access level; Station means any kind that is not an access point.
    switch (kind) {
    case KindRule::Any:
        break;
    case KindRule::AccessPoint:
        if (!unit.isAccessPoint())
            return false;
        break;
    case KindRule::Station:
        if (unit.isAccessPoint())
            return false;
        break;
    }
    const QChar major = firmwareMajorDigit(unit.firmware);
    switch (firmware) {
    case FirmwareRule::Any:
        break;
    case FirmwareRule::Major5:
    case FirmwareRule::NotMajor5:
        if ((major == QLatin1Char('5')) != (firmware == FirmwareRule::Major5))
            return false;
        break;
    case FirmwareRule::Major4:
    case FirmwareRule::NotMajor4:
        if ((major == QLatin1Char('4')) != (firmware == FirmwareRule::Major4))
            return false;
        break;
    }
    switch (version) {
    case VersionRule::Any:
        break;
    case VersionRule::Above5_0_200:
        if (!firmwareAbove(unit.firmware, kVersion5_0_200))
            return false;
        break;
    case VersionRule::Above5_1:
        if (!firmwareAbove(unit.firmware, kVersion5_1))
            return false;
        break;
    }
    // Only the User level fails an entry that needs rights.
    return !needsRights || unit.level != AccessLevel::User;
}

QList<BatchItem> batch(ReadBatch which, const UnitContext& unit) {
    QList<BatchItem> items;
    // Entries keep their table order, which is the order in which the values come back.
    for (const BatchEntry& entry : batchEntries(which)) {
        if (!entry.when.holds(unit))
            continue;
        const MibObject& object = byName(entry.object);
        // A control given in the entry overrides the object's own; kNotShown becomes empty, so the
        // value is read but not shown anywhere.
        std::string_view control = entry.control.empty() ? object.control : entry.control;
        if (control == kNotShown)
            control = {};
        items.append(BatchItem{&object, entry.index, control});
    }
    return items;
}

QStringList batchOids(ReadBatch which, const UnitContext& unit) {
    QStringList oids;
    for (const BatchItem& item : batch(which, unit))
        oids.append(item.oid());
    return oids;
}

// ---- Value coding ---------------------------------------------------------------------------

int itemFromValue(const MibObject& object, qint64 value, int itemCount) {
    // SNMP INTEGERs are 32 bits; anything wider is no item of ours.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return kNoSelection;
    // For TwoMinusItem, value 2 gives item 0 and value 1 gives item 1, while value 3 gives -1,
    // which selects nothing.
    qint64 item = kNoSelection;
    switch (object.coding) {
    case Coding::ItemIsValue:
        item = value;
        break;
    case Coding::ItemPlusOne:
        item = value - 1;
        break;
    case Coding::TwoMinusItem:
        item = 2 - value;
        break;
    case Coding::ContentionWindow:
        item = contentionWindowPosition(value);
        break;
    case Coding::RegDomain:
        // The regulatory domain table decides the item itself; the item count is not checked here.
        return regDomainItemOfCode(value);
    default:
        return kNoSelection;
    }
    // A value outside the items selects none: no item may claim it.
    if (item >= 0 && item < itemCountOf(object, itemCount))
        return int(item);
    return kNoSelection;
}

std::optional<int> valueFromItem(const MibObject& object, int item, int itemCount) {
    if (object.coding == Coding::RegDomain)
        return regDomainCodeForItem(item);
    if (item < 0 || item >= itemCountOf(object, itemCount))
        return std::nullopt;
    switch (object.coding) {
    case Coding::ItemIsValue:
        return item;
    case Coding::ItemPlusOne:
        return item + 1;
    case Coding::TwoMinusItem:
        return 2 - item;
    case Coding::ContentionWindow:
        return contentionWindowValue(item);
    default:
        return std::nullopt;
    }
}

bool checkedFromValue(const MibObject& object, qint64 value) {
    // Only CheckBox objects with the value exactly 1 are ticked.
    return object.coding == Coding::CheckBox && value == 1;
}

int valueFromChecked(const MibObject& /*object*/, bool ticked) {
    // Every check box writes 1 or 2, whatever the object.
    return ticked ? 1 : 2;
}

QString statusText(const MibObject& object, qint64 value) {
    // Values with no matching entry in statusTexts get otherStatus; objects without any status
    // texts get an empty string.
    if (object.coding == Coding::RegDomain)
        return regDomainForCode(value).status;
    if (object.statusTexts.empty())
        return {};
    for (const StatusText& status : object.statusTexts) {
        if (status.value == value)
            return text(status.text);
    }
    return text(object.otherStatus);
}

QStringList itemTexts(const MibObject& object) {
    if (object.coding == Coding::RegDomain)
        return regDomainItems();
    QStringList items;
    for (std::string_view item : object.items)
        items.append(text(item));
    return items;
}

QString wepKeyOid(int gridRow) {
    // Grid rows count from 0 and keys from 1, so row 0 asks for key 1.
    return byName("dot11WEPDefaultKeyValue").oidText(gridRow + 1);
}

} // namespace mib
