#pragma once

#include "manager/main/mainstate.h"
#include "manager/main/viewlogic/namedcontrols.h"

// The parameter pages as a whole: emptying them before a unit is read (or after a failed read)
// and switching the editable controls on or off. Which hopping and ESS ID controls may be
// enabled depends on whether the current unit is an access point.
class ParameterView {
public:
    ParameterView(const NamedControls& controls, MainState& state)
        : m_controls(controls), m_state(state) {}

    // Also forgets the firmware text, which is what FirmwareStaticText shows.
    void clearView() const;
    void setEditable(bool on) const;

private:
    const NamedControls& m_controls;
    MainState& m_state;
};
