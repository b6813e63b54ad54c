/*
 * Maps handles to live connections under the process lock, in a table created once and never
 * freed. reserveHandle hands out increasing ids, skipping 0 and ids still live after wrap-around.
 * addConnection then binds the id, and removeConnection makes it free for reuse.
 */
#include "registry.h"

#include "localhost.h"

#include <unordered_map>

namespace snmplink {

namespace {

struct Registry {
    std::unordered_map<SnmpHandle, SnmpConnection*> live;
    SnmpHandle next = 1;
};

Registry& registry() {
    static Registry* r = new Registry; // outlives static destruction: late callbacks look here
    return *r;
}

} // namespace

SnmpHandle reserveHandle() {
    std::lock_guard guard(process().lock);
    Registry& r = registry();
    // For example, with next at 5 and handles 5 and 6 live, 7 is returned and next becomes 8; a
    // wrap to 0 is also skipped.
    while (r.next == 0 || r.live.count(r.next))
        ++r.next;
    return r.next++;
}

void addConnection(SnmpHandle handle, SnmpConnection* connection) {
    std::lock_guard guard(process().lock);
    registry().live[handle] = connection;
}

void removeConnection(SnmpHandle handle) {
    std::lock_guard guard(process().lock);
    registry().live.erase(handle);
}

SnmpConnection* findConnection(SnmpHandle handle) {
    // 0 is never a handle, so it is rejected without taking the lock.
    if (handle == 0)
        return nullptr;
    std::lock_guard guard(process().lock);
    auto it = registry().live.find(handle);
    return it == registry().live.end() ? nullptr : it->second;
}

} // namespace snmplink
