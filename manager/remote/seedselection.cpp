/*
 * Maps button captions to selection values, toggles the selection on each click and builds the
 * address test the grid applies for it.
 */
#include "manager/remote/seedselection.h"

int SeedSelection::valueOfCaption(const QString& caption) {
    if (caption == QStringLiteral("L"))
        return kLocal;
    bool ok = false;
    const int value = caption.toInt(&ok);
    // A caption that is neither L nor a number from 1 to 5 gives kAll.
    return ok && value >= 1 && value <= SeedGroups::kSeeds ? value : kAll;
}

int SeedSelection::click(int value) {
    m_current = value == m_current ? kAll : value;
    return m_current;
}

SeedSelection::AddressTest SeedSelection::shownTest(const SeedGroups& groups,
                                                    AddressTest inLocalSegment) const {
    if (m_current == kAll)
        return {};
    if (m_current == kLocal) {
        // Without a local test, the local selection shows no unit at all rather than every unit.
        if (!inLocalSegment)
            return [](const QString&) { return false; };
        return inLocalSegment;
    }
    return [groups, seed = m_current](const QString& address) {
        return groups.belongs(seed, address);
    };
}
