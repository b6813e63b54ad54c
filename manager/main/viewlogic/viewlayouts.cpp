#include "manager/main/viewlogic/viewlayouts.h"

#include <QLabel>

namespace {

const QString kAccessPointTableCaption = QStringLiteral("Associated Stations");
const QString kStationTableCaption = QStringLiteral("Neighboring APs");

} // namespace

void ViewLayouts::applyInstallerLayout() const {
    m_controls.setVisibleWithLabel({"c_ack", "c_IpStack", "ne_DwellTime", "c_PowerSave",
                                    "ComboBoxContationWindow", "c_PowerSaveBitTest", "c_voice",
                                    "ne_WLANAssocAge", "ComboBox_RelayUnicasr",
                                    "ComboBox_RelayBroadcasr"},
                                   true);
    m_controls.setPageVisible({"Tab_roaming", "TabSheet2"}, false);
    m_controls.setVisible({"p_RadioTech"}, false);
    m_controls.setVisibleWithLabel({"e_vtxWlanRTNetID", "ne_RTSThreshold", "ne_MaxReTx",
                                    "ne_NoOfDwellsToReTX", "ne_maxMulticastRate", "ne_Dtim",
                                    "ne_BeaconInterval", "c_ApRedundancySupport"},
                                   false);
}

void ViewLayouts::applyTechnicianLayout() const {
    m_controls.setPageVisible({"Tab_roaming", "TabSheet13", "TabSheet2"}, true);
    m_controls.setVisible({"p_RadioTech"}, true);
    m_controls.setVisibleWithLabel(
        {"ComboBoxContationWindow", "e_vtxWlanRTNetID", "ne_RTSThreshold", "ne_MaxReTx", "c_ack",
         "ne_NoOfDwellsToReTX", "ne_maxMulticastRate", "c_IpStack", "ne_DwellTime",
         "ne_WLANAssocAge", "ne_Dtim", "c_PowerSave", "c_PowerSaveBitTest", "ne_BeaconInterval",
         "c_voice", "c_ApRedundancySupport"},
        true);
}

void ViewLayouts::applyLevelLayout(int accessLevel) const {
    if (accessLevel == 2)
        applyTechnicianLayout();
    else
        applyInstallerLayout();
}

void ViewLayouts::applyRoamingPageRule(bool accessPoint) const {
    // Label18 and Label58..Label64 are the captions of these edits.
    m_controls.setVisibleWithLabel({"ne_neighboringBeacons"}, accessPoint);
    m_controls.setVisibleWithLabel({"ne_MaxNoOfScanning", "ne_RoamingDecisionWindow",
                                    "ne_RoamingDecisionNumerator", "ne_RoamingLivinRssi",
                                    "ne_JoiningDecisionRssi", "ne_NumberOfBeaconsForDisconnect",
                                    "ne_NumberOfProbeResponses"},
                                   !accessPoint);
}

void ViewLayouts::applyUnitKindLayout(bool accessPoint) const {
    const bool station = !accessPoint;
    m_controls.setPageVisible({"TabSheet11"}, accessPoint);
    m_controls.setEnabled({"ComboBoxHopSet", "ComboChannel"}, accessPoint);
    m_controls.setEnabled({"EditPreferred"}, station);
    m_controls.setVisible({"PanelGauge", "StringGridNbrs"}, station);
    m_controls.setVisible({"GroupBoxAssosiated", "StringGrid1"}, accessPoint);
    m_controls.setVisibleWithLabel({"ApAddressStaticText"}, station);
    if (auto* caption = m_controls.get<QLabel>("l_Table"))
        caption->setText(accessPoint ? kAccessPointTableCaption : kStationTableCaption);
    // The address group is short for an access point: without the BSS address and without the
    // station status rows. Its height follows the rows its form shows; the reader shows the
    // station status for the stations that report one.
    if (accessPoint)
        m_controls.setVisibleWithLabel({"StationStatusStaticText"}, false);
    m_controls.setVisible({"g_ap"}, accessPoint);
    m_controls.setVisibleWithLabel({"ComboBox_RelayUnicasr", "ComboBox_RelayBroadcasr"},
                                   accessPoint);
    applyRoamingPageRule(accessPoint);
}

void ViewLayouts::applyContentionGroup(bool on) const {
    // Label81 is the caption of the hardware version.
    m_controls.setVisibleWithLabel({"StaticHardwareVersion", "ComboBoxContationWindow"}, on);
}

void ViewLayouts::applyActiveIpGroup(bool on, bool accessPoint) const {
    m_controls.setVisibleWithLabel({"UsePrefixEssId", "PrefixEssIdEdit"}, on && accessPoint);
    m_controls.setVisibleWithLabel({"UseDHCPComboBox", "RunIpEdit", "Run_Mask", "Run_gataway"}, on);
    m_controls.setVisible({"GroupBox8"}, on);
    m_controls.setPageVisible({"TabSheetAccess"}, on && !accessPoint);
}
