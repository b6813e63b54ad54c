#pragma once

#include "manager/main/viewlogic/namedcontrols.h"

// Which advanced controls a user sees. Each control named here is shown or hidden together
// with its caption label (the label whose buddy it is).
class PageLayouts {
public:
    explicit PageLayouts(const NamedControls& controls) : m_controls(controls) {}

    // The layout for the user and installer access levels.
    void applyInstallerLayout() const;

private:
    void setVisibleWithLabel(const char* name, bool visible) const;

    const NamedControls& m_controls;
};
