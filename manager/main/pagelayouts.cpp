/*
 * Applies the installer layout to the advanced pages by looking up controls by object name through
 * NamedControls. One fixed list of controls is shown and another is hidden, each together with any
 * label whose buddy it is. Two tab pages and one panel are then hidden.
 */
#include "manager/main/pagelayouts.h"

#include <QLabel>

namespace {

// Object names of the controls shown in the installer layout.
constexpr const char* kInstallerShown[] = {"c_ack",
                                           "c_IpStack",
                                           "ne_DwellTime",
                                           "c_PowerSave",
                                           "ComboBoxContationWindow",
                                           "c_PowerSaveBitTest",
                                           "c_voice",
                                           "ne_WLANAssocAge",
                                           "ComboBox_RelayUnicasr",
                                           "ComboBox_RelayBroadcasr"};

// Object names of the controls hidden in the installer layout.
constexpr const char* kInstallerHidden[] = {
    "e_vtxWlanRTNetID",    "ne_RTSThreshold", "ne_MaxReTx",        "ne_NoOfDwellsToReTX",
    "ne_maxMulticastRate", "ne_Dtim",         "ne_BeaconInterval", "c_ApRedundancySupport"};

} // namespace

void PageLayouts::applyInstallerLayout() const {
    for (const char* name : kInstallerShown)
        setVisibleWithLabel(name, true);
    for (const char* name : kInstallerHidden)
        setVisibleWithLabel(name, false);
    m_controls.setPageVisible({"Tab_roaming"}, false);
    m_controls.setPageVisible({"TabSheet2"}, false);
    m_controls.setVisible({"p_RadioTech"}, false);
}

void PageLayouts::setVisibleWithLabel(const char* name, bool visible) const {
    QWidget* control = m_controls.get(name);
    // A name with no matching control is skipped, and so is its label.
    if (!control)
        return;
    control->setVisible(visible);
    // Every label under the root is scanned for each control; the caption is found by its buddy
    // pointer, not by its name.
    for (QLabel* label : m_controls.root().findChildren<QLabel*>()) {
        if (label->buddy() == control)
            label->setVisible(visible);
    }
}
