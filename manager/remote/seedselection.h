#pragma once

#include "manager/remote/seedgroups.h"

#include <QString>

#include <functional>

// Which units the unit grid shows: 0 every unit, 1..5 the units of that seed, 6 the units of
// the local segment. A click on a group's button selects it; a second click on the selected
// group's button shows every unit again.
class SeedSelection {
public:
    static constexpr int kAll = 0;
    static constexpr int kLocal = 6;

    using AddressTest = std::function<bool(const QString& address)>;

    int current() const { return m_current; }
    // The button's value: 6 for its caption "L", else the number of its caption.
    static int valueOfCaption(const QString& caption);
    // Returns the new selection.
    int click(int value);
    void reset() { m_current = kAll; }

    // The test the grid's rows pass for the current selection; empty for every unit. `groups`
    // and `inLocalSegment` are copied: the test stays as it was made until the next click.
    AddressTest shownTest(const SeedGroups& groups, AddressTest inLocalSegment) const;

private:
    int m_current = kAll;
};
