/*
 * Builds SetRequest variables as plain values and copies a list of them into RequestBindings
 * entries 0 upward, one entry for each variable, in list order.
 */
#include "manager/snmp/setbindings.h"

SetBinding SetBinding::integerValue(const QString& oid, qint64 value) {
    return SetBinding{oid, SNMP_TYPE_INTEGER, value, {}};
}

SetBinding SetBinding::octetString(const QString& oid, const QByteArray& bytes) {
    return SetBinding{oid, SNMP_TYPE_OCTETS, 0, bytes};
}

SetBinding SetBinding::ipAddress(const QString& oid, const QString& dotted) {
    return SetBinding{oid, SNMP_TYPE_IPADDRESS, 0, dotted.toLatin1()};
}

bool fillBindings(RequestBindings& bindings, const QList<SetBinding>& list) {
    // The size is checked before the loop, so a list longer than kEntries leaves `bindings`
    // exactly as it was.
    if (list.size() > RequestBindings::kEntries)
        return false;
    for (int i = 0; i < int(list.size()); ++i) {
        const SetBinding& b = list[i];
        bindings.SetRequestOid(b.oid, i);
        // Only INTEGER goes through SetInteger. OCTET STRING and IpAddress both go through
        // SetOctets, the address as its dotted Latin-1 text, tagged with its own type.
        if (b.type == SNMP_TYPE_INTEGER)
            bindings.SetInteger(i, b.type, b.integer);
        else
            bindings.SetOctets(i, b.type, b.octets);
    }
    return true;
}
