#pragma once

#include <QString>
#include <QStringList>

// The addresses that answered local discovery, in the order they first answered. It holds at
// most 100 addresses: a further address is not recorded (its unit is still listed), so the
// local-segment view of a crowded segment shows the first 100 units that answered.
class LocalSegmentList {
public:
    static constexpr int kCapacity = 100;

    // Appends an address not yet in the list while there is room; true when it was appended.
    bool add(const QString& address);
    bool contains(const QString& address) const { return m_addresses.contains(address); }
    void clear() { m_addresses.clear(); }
    const QStringList& addresses() const { return m_addresses; }

private:
    QStringList m_addresses;
};
