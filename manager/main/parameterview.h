#pragma once

#include "manager/main/mainstate.h"
#include "manager/main/viewcontrols.h"

// The parameter pages as a whole: emptying them before a unit is read (or after a failed read)
// and switching the editable controls on or off. Which hopping and ESS ID controls may be
// enabled depends on whether the current unit is an access point.
class ParameterView {
public:
    ParameterView(const ViewControls& controls, const MainState& state)
        : m_controls(controls), m_state(state) {}

    void clearView() const;
    void setEditable(bool on) const;

private:
    const ViewControls& m_controls;
    const MainState& m_state;
};
