/*
 * Records distinct answering addresses in order, refusing duplicates once full.
 */
#include "manager/session/localsegmentlist.h"

bool LocalSegmentList::add(const QString& address) {
    if (m_addresses.size() >= kCapacity || m_addresses.contains(address))
        return false;
    m_addresses.append(address);
    return true;
}
