#pragma once

#include "manager/session/applychanges.h"

#include <functional>
#include <string_view>

class MibControls;

// Reads back what Apply writes: every control of the apply table that carries its change mark,
// through the window's MIB controls, turned into bindings and summary lines by the session's
// encoding.
class ApplyCollector {
public:
    // `controls` must outlive the collector.
    explicit ApplyCollector(const MibControls& controls) : m_controls(controls) {}

    // `marked`: whether the control of that name carries its change mark. `multiple`: multiple
    // configuration (the unit's own address is left out).
    ApplyChanges collect(const std::function<bool(std::string_view)>& marked, bool multiple) const;

private:
    const MibControls& m_controls;
};
