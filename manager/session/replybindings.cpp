/*
 * Copies the bindings a client component hands over into values this code owns. Only counted types
 * carry octets, which are read from a length-prefixed record; other types keep just their type.
 */
#include "manager/session/replybindings.h"

#include <QByteArray>

namespace {

bool isCounted(SnmpObjectType type) {
    return type == SNMP_TYPE_OCTETS || type == SNMP_TYPE_OID || type == SNMP_TYPE_IPADDRESS ||
           type == SNMP_TYPE_OPAQUE;
}

} // namespace

std::vector<mib::ReplyBinding> copyReplyBindings(int nObjects, const SnmpObjectValue* values,
                                                 const SnmpObjectType* types) {
    std::vector<mib::ReplyBinding> bindings;
    // A non-positive count or a missing array gives an empty list, and no array is read.
    if (nObjects <= 0 || !values || !types)
        return bindings;
    bindings.reserve(size_t(nObjects));
    for (int i = 0; i < nObjects; ++i) {
        mib::ReplyBinding binding;
        binding.type = types[i];
        // A counted type whose value pointer is null keeps its default octets, just as a number
        // does.
        if (isCounted(types[i]) && values[i]) {
            // A 16-bit little-endian length, then the octets.
            const auto* record = reinterpret_cast<const unsigned char*>(values[i]);
            // For example, bytes 0x05 0x00 give a length of 5, and 0x00 0x01 give 256.
            const int length = record[0] | record[1] << 8;
            binding.octets = QByteArray(reinterpret_cast<const char*>(record + 2), length);
        }
        bindings.push_back(std::move(binding));
    }
    return bindings;
}
