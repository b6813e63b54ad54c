#include "manager/main/parameterview.h"

#include "manager/main/core/mainview.h"
#include "manager/main/viewlogic/inputrules.h"
#include "manager/main/viewlogic/namedcontrols.h"
#include "manager/views/pages/pages.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

constexpr int kListedRows = 20;
const QString kCounterZero = QStringLiteral("0000");
const QString kShortCounterZero = QStringLiteral("00");

template <class T> const auto& formOf(const QWidget& root) {
    const T* page = root.findChild<T*>();
    if (!page)
        qFatal("the window has no %s", T::staticMetaObject.className());
    return page->ui();
}

} // namespace

ParameterView::ParameterView(const MainView& view, MainState& state)
    : ParameterView(Pages{view.units, view.stationStatus, view.ip, view.snmp, view.wlan,
                          view.stationControl, view.bridging, view.security, view.counters,
                          view.advanced, *view.main.PageControl1},
                    state) {}

ParameterView::ParameterView(const NamedControls& controls, MainState& state)
    : ParameterView(pagesOf(controls), state) {}

ParameterView::Pages ParameterView::pagesOf(const NamedControls& controls) {
    const QWidget& root = controls.root();
    const auto* counters = root.findChild<CountersPage*>();
    const QTabWidget* pageControl = NamedControls::tabWidgetOf(counters);
    if (!pageControl)
        qFatal("the window has no page control");
    return Pages{formOf<UnitsPanel>(root),
                 formOf<StationStatusPage>(root),
                 formOf<IpParametersPage>(root),
                 formOf<SnmpParametersPage>(root),
                 formOf<WlanParametersPage>(root),
                 formOf<StationControlPage>(root),
                 formOf<BridgingPage>(root),
                 formOf<SecurityPage>(root),
                 counters->ui(),
                 formOf<AdvancedPage>(root),
                 *pageControl};
}

ParameterView::ParameterView(const Pages& p, MainState& state)
    : m_state(state), m_activateAs(p.advanced.CheckBoxActivateas), m_trapTable(p.snmp.TrapTable),
      m_writeCommunity(p.snmp.EditWriteCommunity), m_sharedKeys(p.security.GridSharedKeys),
      m_preferred(p.wlan.EditPreferred) {
    const Ui::StationStatusPage& status = p.stationStatus;
    const Ui::StationControlPage& control = p.stationControl;
    const Ui::AdvancedPage& adv = p.advanced;

    m_clearedLabels = {status.StaticTextSysName,
                       control.StaticTextNoneActivever,
                       control.StaticTextNoneactivestate,
                       status.ApAddressStaticText,
                       status.StationStatusStaticText,
                       p.wlan.StaticTextPowerLevel,
                       status.STAssocDev,
                       status.STMaxAssocDev,
                       control.StaticTextActiveVer,
                       status.StaticHardwareVersion,
                       p.wlan.StaticTextCountryDomain,
                       status.FirmwareStaticText};
    m_clearedEdits = {
        status.EditLocation, status.EditMac, p.wlan.EditPreferred, adv.e_vtxWlanRTNetID,
        p.wlan.PrefixEssIdEdit, p.bridging.EditIntelligentPeriod, p.ip.RunIpEdit, p.ip.Run_gataway,
        p.ip.Run_Mask, p.wlan.EditESSID, p.ip.EditIp1, p.ip.EditSub1, p.ip.EditRouter1,
        p.snmp.EditReadCommunity,
        // the number edits of the advanced pages
        adv.ne_MaxNoOfScanning, adv.ne_RoamingDecisionWindow, adv.ne_RoamingDecisionNumerator,
        adv.ne_RoamingLivinRssi, adv.ne_JoiningDecisionRssi, adv.ne_NumberOfBeaconsForDisconnect,
        adv.ne_NumberOfProbeResponses, adv.ne_neighboringBeacons, adv.ne_RTSThreshold,
        adv.ne_MaxReTx, adv.ne_NoOfDwellsToReTX, adv.ne_maxMulticastRate, adv.ne_DwellTime,
        adv.ne_BeaconInterval, adv.ne_Dtim, adv.ne_WLANAssocAge, adv.ne_cs, adv.ne_csd,
        adv.ne_Noise, adv.ne_MultiRatedw};
    // Every combo box of the pages loses its selection.
    m_combos = p.pageControl.findChildren<QComboBox*>();
    m_authenticationTypes = p.security.gr_AuthenticationType->findChildren<QAbstractButton*>();
    m_listGrids = {status.StringGrid1, p.counters.StringGrid2, status.StringGridNbrs};
    // Some counter numbers have no display: their counters are not shown.
    const Ui::CountersPage& c = p.counters;
    for (QLabel* counter : {c.lbCounter1, c.lbCounter2, c.lbCounter3, c.lbCounter4, c.lbCounter5,
                            c.lbCounter6, c.lbCounter9, c.lbCounter11, c.lbCounter12})
        m_counterTexts.append({counter, kCounterZero});
    for (QLabel* counter : {c.lbCounter14, c.lbCounter17})
        m_counterTexts.append({counter, kShortCounterZero});

    m_editable = {
        p.snmp.TrapTable, p.snmp.EditReadCommunity, p.snmp.EditWriteCommunity, status.EditLocation,
        p.snmp.ComboBoxTrapEnable, p.snmp.cb_EventLogTrap, p.snmp.Import_event_log_file,
        p.wlan.EditESSID, p.wlan.ComboTransmitDiversity, p.wlan.ComboMaxBitRate, p.ip.EditIp1,
        p.ip.EditSub1, p.ip.EditRouter1, control.ButtonDefault, control.ButtonPartialDef,
        control.ButtonReset, c.ButtonResetCounters, control.ButtonRun, control.ButtonExport,
        p.wlan.ComboBoxMobLvl, p.wlan.ComboBoxLoadSharing, adv.ne_RTSThreshold,
        adv.e_vtxWlanRTNetID, p.bridging.ComboBoxBridgeMode, p.bridging.ComboBoxIpFiltering,
        p.bridging.ComboBoxAppltalk, adv.ComboBoxContationWindow, p.ip.UseDHCPComboBox,
        adv.CheckBoxActivateas, p.bridging.EditIntelligentPeriod, adv.ne_MaxReTx, adv.c_ack,
        adv.ne_NoOfDwellsToReTX, adv.ne_maxMulticastRate, adv.c_IpStack, adv.ne_DwellTime,
        adv.ne_WLANAssocAge, p.bridging.ComboBox_RelayUnicasr, p.bridging.ComboBox_RelayBroadcasr,
        adv.ne_Dtim, adv.c_PowerSave, adv.c_PowerSaveBitTest, adv.ne_BeaconInterval, adv.c_voice,
        adv.c_ApRedundancySupport, adv.c_domain, adv.c_power, adv.ne_cs, adv.ne_csd,
        adv.c_multirate, adv.ne_MultiRatedw,
        // the roaming page, the radio page and the access rights
        adv.ne_MaxNoOfScanning, adv.ne_RoamingDecisionWindow, adv.ne_RoamingDecisionNumerator,
        adv.ne_RoamingLivinRssi, adv.ne_JoiningDecisionRssi, adv.ne_NumberOfBeaconsForDisconnect,
        adv.ne_NumberOfProbeResponses, adv.ne_neighboringBeacons, adv.c_amp, adv.ne_Noise,
        p.units.b_access, p.units.g_access};
    m_hoppingCombos = {p.wlan.ComboChannel, p.wlan.ComboBoxHopSet};
    m_accessPointOnly =
        m_hoppingCombos + QList<QWidget*>{p.wlan.PrefixEssIdEdit, p.wlan.UsePrefixEssId};
}

void ParameterView::clearView() const {
    for (QLabel* label : m_clearedLabels)
        label->clear();
    for (QLineEdit* edit : m_clearedEdits)
        edit->clear();
    m_state.firmwareText.clear();

    for (QComboBox* combo : m_combos)
        combo->setCurrentIndex(-1);
    for (QAbstractButton* button : m_authenticationTypes) {
        // An exclusive radio button cannot be unchecked on its own.
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(exclusive);
    }
    m_activateAs->setChecked(false);

    for (int row = m_trapTable->fixedRows(); row < m_trapTable->rowCount(); ++row) {
        m_trapTable->setCell(1, row, {});
        m_trapTable->setCell(2, row, {});
    }
    for (StringAlignGrid* grid : m_listGrids) {
        for (int row = 1; row <= kListedRows; ++row)
            for (int col = 0; col < grid->colCount(); ++col)
                grid->setCell(col, row, {});
    }

    inputrules::maskWriteCommunity(*m_writeCommunity);

    for (const auto& [counter, text] : m_counterTexts)
        counter->setText(text);

    const char* rows[] = {"First", "Second", "Third", "Fourth"};
    for (int row = 0; row < 4; ++row) {
        m_sharedKeys->setCell(0, row, QString::fromLatin1(rows[row]));
        for (int col = 1; col <= 5; ++col)
            m_sharedKeys->setCell(col, row, QStringLiteral("**"));
    }

    for (QWidget* combo : m_hoppingCombos)
        combo->setEnabled(m_state.isAccessPoint);
}

void ParameterView::setEditable(bool on) const {
    for (QWidget* control : m_editable)
        control->setEnabled(on);
    for (QWidget* control : m_accessPointOnly)
        control->setEnabled(on && m_state.isAccessPoint);
    m_preferred->setEnabled(on && !m_state.isAccessPoint);
}
