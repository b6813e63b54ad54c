/*
 * Builds, once from the typed view, the control and tab groups that each rule of the main window
 * switches, then applies them by access level, unit kind and firmware. The level layout and the
 * unit kind layout each set every state they own, so either can follow any earlier unit. The
 * contention group and the active IP group are meant to be applied after the level layout, because
 * ComboBoxContationWindow sits in both the level groups and the contention group, and the last
 * call decides. Every apply method is const and only walks the stored pointers.
 */
#include "manager/main/viewlogic/viewlayouts.h"

#include "manager/views/mainview.h"

#include <QLabel>

using viewgroups::setEnabled;
using viewgroups::setTabsVisible;
using viewgroups::setVisible;

namespace {

const QString kAccessPointTableCaption = QStringLiteral("Associated Stations");
const QString kStationTableCaption = QStringLiteral("Neighboring APs");

} // namespace

// The table caption label is kept on its own because applyUnitKindLayout changes its text rather
// than its visibility.
ViewLayouts::ViewLayouts(const MainView& view) : m_tableCaption(view.stationStatus.l_Table) {
    const viewgroups::CaptionLabels captions(view.window);
    const Ui::TMainSnmpManagerForm& main = view.main;
    const Ui::AdvancedPage& adv = view.advanced;
    QTabWidget* advancedTabs = adv.PageControlAdvanced;

    m_installerShown = captions.withCaptions(
        {adv.c_ack, adv.c_IpStack, adv.ne_DwellTime, adv.c_PowerSave, adv.ComboBoxContationWindow,
         adv.c_PowerSaveBitTest, adv.c_voice, adv.ne_WLANAssocAge,
         view.bridging.ComboBox_RelayUnicasr, view.bridging.ComboBox_RelayBroadcasr});
    // p_RadioTech is added without captions, unlike the edits, which are hidden together with
    // their caption labels.
    m_installerHidden =
        Controls{adv.p_RadioTech} +
        captions.withCaptions({adv.e_vtxWlanRTNetID, adv.ne_RTSThreshold, adv.ne_MaxReTx,
                               adv.ne_NoOfDwellsToReTX, adv.ne_maxMulticastRate, adv.ne_Dtim,
                               adv.ne_BeaconInterval, adv.c_ApRedundancySupport});
    m_installerHiddenTabs = {{advancedTabs, adv.Tab_roaming}, {advancedTabs, adv.TabSheet2}};

    m_technicianTabs = {{advancedTabs, adv.Tab_roaming},
                        {advancedTabs, adv.TabSheet13},
                        {advancedTabs, adv.TabSheet2}};
    // Every control and tab that the installer layout hides is in these technician groups, so
    // applying the technician layout after the installer layout brings all of them back. The
    // technician layout only shows and never hides.
    m_technicianShown =
        Controls{adv.p_RadioTech} +
        captions.withCaptions({adv.ComboBoxContationWindow, adv.e_vtxWlanRTNetID,
                               adv.ne_RTSThreshold, adv.ne_MaxReTx, adv.c_ack,
                               adv.ne_NoOfDwellsToReTX, adv.ne_maxMulticastRate, adv.c_IpStack,
                               adv.ne_DwellTime, adv.ne_WLANAssocAge, adv.ne_Dtim, adv.c_PowerSave,
                               adv.c_PowerSaveBitTest, adv.ne_BeaconInterval, adv.c_voice,
                               adv.c_ApRedundancySupport});

    // Label18 and Label58..Label64 are the captions of these edits.
    m_accessPointRoaming = captions.withCaptions({adv.ne_neighboringBeacons});
    m_stationRoaming = captions.withCaptions(
        {adv.ne_MaxNoOfScanning, adv.ne_RoamingDecisionWindow, adv.ne_RoamingDecisionNumerator,
         adv.ne_RoamingLivinRssi, adv.ne_JoiningDecisionRssi, adv.ne_NumberOfBeaconsForDisconnect,
         adv.ne_NumberOfProbeResponses});

    m_bridgingTab = {{main.PageControl1, main.TabSheet11}};
    m_hoppingCombos = {view.wlan.ComboBoxHopSet, view.wlan.ComboChannel};
    m_preferred = {view.wlan.EditPreferred};
    // The BSS address row, ApAddressStaticText with its caption, is station-only. It is one of the
    // two rows that make the address group shorter for an access point.
    m_stationOnly = Controls{view.counters.PanelGauge, view.stationStatus.StringGridNbrs} +
                    captions.withCaptions({view.stationStatus.ApAddressStaticText});
    m_accessPointOnly =
        Controls{view.stationStatus.GroupBoxAssosiated, view.stationStatus.StringGrid1, adv.g_ap} +
        captions.withCaptions(
            {view.bridging.ComboBox_RelayUnicasr, view.bridging.ComboBox_RelayBroadcasr});
    m_stationStatus = captions.withCaptions({view.stationStatus.StationStatusStaticText});

    // Label81 is the caption of the hardware version.
    m_contentionGroup = captions.withCaptions(
        {view.stationStatus.StaticHardwareVersion, adv.ComboBoxContationWindow});
    m_prefixEssId = captions.withCaptions({view.wlan.UsePrefixEssId, view.wlan.PrefixEssIdEdit});
    m_activeIp = Controls{view.ip.GroupBox8} +
                 captions.withCaptions({view.ip.UseDHCPComboBox, view.ip.RunIpEdit,
                                        view.ip.Run_Mask, view.ip.Run_gataway});
    m_accessTab = {{advancedTabs, adv.TabSheetAccess}};
}

// Any level other than Technician takes this layout, User included.
void ViewLayouts::applyInstallerLayout() const {
    setVisible(m_installerShown, true);
    setTabsVisible(m_installerHiddenTabs, false);
    setVisible(m_installerHidden, false);
}

void ViewLayouts::applyTechnicianLayout() const {
    setTabsVisible(m_technicianTabs, true);
    setVisible(m_technicianShown, true);
}

// For example, level User (0) goes to the installer branch, so ne_RTSThreshold and Tab_roaming end
// up hidden.
void ViewLayouts::applyLevelLayout(mib::AccessLevel level) const {
    if (level == mib::AccessLevel::Technician)
        applyTechnicianLayout();
    else
        applyInstallerLayout();
}

// Access points keep only the neighboring-beacons edit; stations keep the seven roaming edits.
// Each call sets both groups, so no state from a previous unit remains.
void ViewLayouts::applyRoamingPageRule(bool accessPoint) const {
    setVisible(m_accessPointRoaming, accessPoint);
    setVisible(m_stationRoaming, !accessPoint);
}

// Each group here gets an explicit state for both kinds, except the station status, which is only
// ever hidden.
void ViewLayouts::applyUnitKindLayout(bool accessPoint) const {
    setTabsVisible(m_bridgingTab, accessPoint);
    setEnabled(m_hoppingCombos, accessPoint);
    setEnabled(m_preferred, !accessPoint);
    setVisible(m_stationOnly, !accessPoint);
    m_tableCaption->setText(accessPoint ? kAccessPointTableCaption : kStationTableCaption);
    // The address group is short for an access point: without the BSS address and without the
    // station status rows. Its height follows the rows its form shows; the reader shows the
    // station status for the stations that report one.
    if (accessPoint)
        setVisible(m_stationStatus, false);
    setVisible(m_accessPointOnly, accessPoint);
    applyRoamingPageRule(accessPoint);
}

// This must come after the level layout. Both level layouts show ComboBoxContationWindow, and on
// old firmware this call hides it again.
void ViewLayouts::applyContentionGroup(bool on) const {
    setVisible(m_contentionGroup, on);
}

// The prefix ESS ID shows only for an access point and the access tab only for a station. For
// example, on=true with a station leaves the prefix hidden, the active IP controls shown and the
// access tab shown.
void ViewLayouts::applyActiveIpGroup(bool on, bool accessPoint) const {
    setVisible(m_prefixEssId, on && accessPoint);
    setVisible(m_activeIp, on);
    setTabsVisible(m_accessTab, on && !accessPoint);
}
