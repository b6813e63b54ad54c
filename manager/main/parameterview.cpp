/*
 * Takes the parameter-page controls from MainView once, in the constructor, and sorts them into
 * lists by how they are reset or enabled; clearView and setEditable then only walk those lists.
 * clearView empties labels, edits, combo boxes, radio buttons and grid cells. It also writes zero
 * texts into the counter labels and placeholders into the shared-key grid. setEditable switches
 * the editable controls, while the access-point-only controls and the preferred edit also follow
 * the current unit kind in MainState.
 */
#include "manager/main/parameterview.h"

#include "manager/views/mainview.h"
#include "manager/main/viewlogic/inputrules.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Rows 1 to 20 of each list grid are emptied; row 0, which holds the column titles, is kept.
constexpr int kListedRows = 20;
// Texts the counter labels show after clearing: four digits for most counters, two for counters 14
// and 17.
const QString kCounterZero = QStringLiteral("0000");
const QString kShortCounterZero = QStringLiteral("00");

} // namespace

ParameterView::ParameterView(const MainView& view, MainState& state)
    : m_state(state), m_activateAs(view.advanced.CheckBoxActivateas),
      m_trapTable(view.snmp.TrapTable), m_writeCommunity(view.snmp.EditWriteCommunity),
      m_sharedKeys(view.security.GridSharedKeys), m_preferred(view.wlan.EditPreferred) {
    const Ui::StationStatusPage& status = view.stationStatus;
    const Ui::StationControlPage& control = view.stationControl;
    const Ui::AdvancedPage& adv = view.advanced;

    m_clearedLabels = {status.StaticTextSysName,
                       control.StaticTextNoneActivever,
                       control.StaticTextNoneactivestate,
                       status.ApAddressStaticText,
                       status.StationStatusStaticText,
                       view.wlan.StaticTextPowerLevel,
                       status.STAssocDev,
                       status.STMaxAssocDev,
                       control.StaticTextActiveVer,
                       status.StaticHardwareVersion,
                       view.wlan.StaticTextCountryDomain,
                       status.FirmwareStaticText};
    m_clearedEdits = {
        status.EditLocation, status.EditMac, view.wlan.EditPreferred, adv.e_vtxWlanRTNetID,
        view.wlan.PrefixEssIdEdit, view.bridging.EditIntelligentPeriod, view.ip.RunIpEdit,
        view.ip.Run_gataway, view.ip.Run_Mask, view.wlan.EditESSID, view.ip.EditIp1,
        view.ip.EditSub1, view.ip.EditRouter1, view.snmp.EditReadCommunity,
        // the number edits of the advanced pages
        adv.ne_MaxNoOfScanning, adv.ne_RoamingDecisionWindow, adv.ne_RoamingDecisionNumerator,
        adv.ne_RoamingLivinRssi, adv.ne_JoiningDecisionRssi, adv.ne_NumberOfBeaconsForDisconnect,
        adv.ne_NumberOfProbeResponses, adv.ne_neighboringBeacons, adv.ne_RTSThreshold,
        adv.ne_MaxReTx, adv.ne_NoOfDwellsToReTX, adv.ne_maxMulticastRate, adv.ne_DwellTime,
        adv.ne_BeaconInterval, adv.ne_Dtim, adv.ne_WLANAssocAge, adv.ne_cs, adv.ne_csd,
        adv.ne_Noise, adv.ne_MultiRatedw};
    // Every combo box of the pages loses its selection.
    m_combos = view.main.PageControl1->findChildren<QComboBox*>();
    // Every button under the authentication-type group; clearView unchecks them all.
    m_authenticationTypes = view.security.gr_AuthenticationType->findChildren<QAbstractButton*>();
    // The association, counter and neighbour grids; clearView empties their first kListedRows data
    // rows.
    m_listGrids = {status.StringGrid1, view.counters.StringGrid2, status.StringGridNbrs};
    // Some counter numbers have no display: their counters are not shown.
    const Ui::CountersPage& c = view.counters;
    for (QLabel* counter : {c.lbCounter1, c.lbCounter2, c.lbCounter3, c.lbCounter4, c.lbCounter5,
                            c.lbCounter6, c.lbCounter9, c.lbCounter11, c.lbCounter12})
        m_counterTexts.append({counter, kCounterZero});
    for (QLabel* counter : {c.lbCounter14, c.lbCounter17})
        m_counterTexts.append({counter, kShortCounterZero});

    // Switched by setEditable with no further condition. The access-point-only controls and the
    // preferred edit are kept apart because their state also depends on the unit kind.
    m_editable = {
        view.snmp.TrapTable, view.snmp.EditReadCommunity, view.snmp.EditWriteCommunity,
        status.EditLocation, view.snmp.ComboBoxTrapEnable, view.snmp.cb_EventLogTrap,
        view.snmp.Import_event_log_file, view.wlan.EditESSID, view.wlan.ComboTransmitDiversity,
        view.wlan.ComboMaxBitRate, view.ip.EditIp1, view.ip.EditSub1, view.ip.EditRouter1,
        control.ButtonDefault, control.ButtonPartialDef, control.ButtonReset, c.ButtonResetCounters,
        control.ButtonRun, control.ButtonExport, view.wlan.ComboBoxMobLvl,
        view.wlan.ComboBoxLoadSharing, adv.ne_RTSThreshold, adv.e_vtxWlanRTNetID,
        view.bridging.ComboBoxBridgeMode, view.bridging.ComboBoxIpFiltering,
        view.bridging.ComboBoxAppltalk, adv.ComboBoxContationWindow, view.ip.UseDHCPComboBox,
        adv.CheckBoxActivateas, view.bridging.EditIntelligentPeriod, adv.ne_MaxReTx, adv.c_ack,
        adv.ne_NoOfDwellsToReTX, adv.ne_maxMulticastRate, adv.c_IpStack, adv.ne_DwellTime,
        adv.ne_WLANAssocAge, view.bridging.ComboBox_RelayUnicasr,
        view.bridging.ComboBox_RelayBroadcasr, adv.ne_Dtim, adv.c_PowerSave, adv.c_PowerSaveBitTest,
        adv.ne_BeaconInterval, adv.c_voice, adv.c_ApRedundancySupport, adv.c_domain, adv.c_power,
        adv.ne_cs, adv.ne_csd, adv.c_multirate, adv.ne_MultiRatedw,
        // the roaming page, the radio page and the access rights
        adv.ne_MaxNoOfScanning, adv.ne_RoamingDecisionWindow, adv.ne_RoamingDecisionNumerator,
        adv.ne_RoamingLivinRssi, adv.ne_JoiningDecisionRssi, adv.ne_NumberOfBeaconsForDisconnect,
        adv.ne_NumberOfProbeResponses, adv.ne_neighboringBeacons, adv.c_amp, adv.ne_Noise,
        view.units.b_access, view.units.g_access};
    // These combos are also part of m_accessPointOnly. clearView enables them by unit kind alone,
    // while setEditable also requires `on`.
    m_hoppingCombos = {view.wlan.ComboChannel, view.wlan.ComboBoxHopSet};
    m_accessPointOnly =
        m_hoppingCombos + QList<QWidget*>{view.wlan.PrefixEssIdEdit, view.wlan.UsePrefixEssId};
}

void ParameterView::clearView() const {
    for (QLabel* label : m_clearedLabels)
        label->clear();
    for (QLineEdit* edit : m_clearedEdits)
        edit->clear();
    // The session's firmware text is cleared along with FirmwareStaticText, so both stay empty
    // until the next read.
    m_state.unit.setFirmwareText({});

    // Index -1 leaves each combo box with no selected item.
    for (QComboBox* combo : m_combos)
        combo->setCurrentIndex(-1);
    for (QAbstractButton* button : m_authenticationTypes) {
        // An exclusive radio button cannot be unchecked on its own.
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(false);
        // Restoring the flag keeps the group exclusive for the user's later clicks.
        button->setAutoExclusive(exclusive);
    }
    m_activateAs->setChecked(false);

    // Only the rows below the fixed rows are touched, and only columns 1 and 2; column 0 is kept.
    for (int row = m_trapTable->fixedRows(); row < m_trapTable->rowCount(); ++row) {
        m_trapTable->setCell(1, row, {});
        m_trapTable->setCell(2, row, {});
    }
    // Cells are set for rows 1 to 20 and every column whatever the grid's current row count, so
    // fewer data rows from an earlier unit still end up empty.
    for (StringAlignGrid* grid : m_listGrids) {
        for (int row = 1; row <= kListedRows; ++row)
            for (int col = 0; col < grid->colCount(); ++col)
                grid->setCell(col, row, {});
    }

    // The write community edit is not cleared with the other edits; it is handed to inputrules
    // instead.
    inputrules::maskWriteCommunity(*m_writeCommunity);

    for (const auto& [counter, text] : m_counterTexts)
        counter->setText(text);

    // The shared-key grid is rewritten rather than emptied: rows 0 to 3 get their ordinal name in
    // column 0 and "**" in columns 1 to 5.
    const char* rows[] = {"First", "Second", "Third", "Fourth"};
    for (int row = 0; row < 4; ++row) {
        m_sharedKeys->setCell(0, row, QString::fromLatin1(rows[row]));
        for (int col = 1; col <= 5; ++col)
            m_sharedKeys->setCell(col, row, QStringLiteral("**"));
    }

    // For a station these combos are left disabled after a clear; for an access point they are
    // enabled.
    for (QWidget* combo : m_hoppingCombos)
        combo->setEnabled(m_state.unit.isAccessPoint());
}

void ParameterView::setEditable(bool on) const {
    for (QWidget* control : m_editable)
        control->setEnabled(on);
    // With on true, an access point enables these and disables the preferred edit, and a station
    // does the reverse; with on false, all of them are disabled.
    for (QWidget* control : m_accessPointOnly)
        control->setEnabled(on && m_state.unit.isAccessPoint());
    m_preferred->setEnabled(on && !m_state.unit.isAccessPoint());
}
