#include "manager/main/parameterview.h"

#include "manager/main/viewlogic/inputrules.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Texts emptied by clearView (labels and edits).
constexpr const char* kClearedTexts[] = {
    "StaticTextSysName", "StaticTextNoneActivever", "StaticTextNoneactivestate", "EditLocation",
    "EditMac", "ApAddressStaticText", "StationStatusStaticText", "StaticTextPowerLevel",
    "EditPreferred", "STAssocDev", "STMaxAssocDev", "StaticTextActiveVer", "e_vtxWlanRTNetID",
    "PrefixEssIdEdit", "EditIntelligentPeriod", "StaticHardwareVersion", "RunIpEdit", "Run_gataway",
    "Run_Mask", "StaticTextCountryDomain", "EditESSID", "FirmwareStaticText", "EditIp1", "EditSub1",
    "EditRouter1", "EditReadCommunity",
    // the number edits of the advanced pages
    "ne_MaxNoOfScanning", "ne_RoamingDecisionWindow", "ne_RoamingDecisionNumerator",
    "ne_RoamingLivinRssi", "ne_JoiningDecisionRssi", "ne_NumberOfBeaconsForDisconnect",
    "ne_NumberOfProbeResponses", "ne_neighboringBeacons", "ne_RTSThreshold", "ne_MaxReTx",
    "ne_NoOfDwellsToReTX", "ne_maxMulticastRate", "ne_DwellTime", "ne_BeaconInterval", "ne_Dtim",
    "ne_WLANAssocAge", "ne_cs", "ne_csd", "ne_Noise", "ne_MultiRatedw"};

// Controls that setEditable switches whatever the unit is.
constexpr const char* kEditable[] = {
    "TrapTable", "EditReadCommunity", "EditWriteCommunity", "EditLocation", "ComboBoxTrapEnable",
    "cb_EventLogTrap", "Import_event_log_file", "EditESSID", "ComboTransmitDiversity",
    "ComboMaxBitRate", "EditIp1", "EditSub1", "EditRouter1", "ButtonDefault", "ButtonPartialDef",
    "ButtonReset", "ButtonResetCounters", "ButtonRun", "ButtonExport", "ComboBoxMobLvl",
    "ComboBoxLoadSharing", "ne_RTSThreshold", "e_vtxWlanRTNetID", "ComboBoxBridgeMode",
    "ComboBoxIpFiltering", "ComboBoxAppltalk", "ComboBoxContationWindow", "UseDHCPComboBox",
    "CheckBoxActivateas", "EditIntelligentPeriod", "ne_MaxReTx", "c_ack", "ne_NoOfDwellsToReTX",
    "ne_maxMulticastRate", "c_IpStack", "ne_DwellTime", "ne_WLANAssocAge", "ComboBox_RelayUnicasr",
    "ComboBox_RelayBroadcasr", "ne_Dtim", "c_PowerSave", "c_PowerSaveBitTest", "ne_BeaconInterval",
    "c_voice", "c_ApRedundancySupport", "c_domain", "c_power", "ne_cs", "ne_csd", "c_multirate",
    "ne_MultiRatedw",
    // the roaming page, the radio page and the access rights
    "ne_MaxNoOfScanning", "ne_RoamingDecisionWindow", "ne_RoamingDecisionNumerator",
    "ne_RoamingLivinRssi", "ne_JoiningDecisionRssi", "ne_NumberOfBeaconsForDisconnect",
    "ne_NumberOfProbeResponses", "ne_neighboringBeacons", "c_amp", "ne_Noise", "b_access",
    "g_access"};

// Enabled only when editable and the unit is an access point.
constexpr const char* kAccessPointOnly[] = {"ComboChannel", "ComboBoxHopSet", "PrefixEssIdEdit",
                                            "UsePrefixEssId"};

constexpr int kCounterLabels = 17;
constexpr int kListedRows = 20;

template <class Names>
void setEach(const NamedControls& controls, const Names& names, const char* property,
             const QVariant& value) {
    for (const char* name : names) {
        if (QObject* control = controls.get<QObject>(name))
            control->setProperty(property, value);
    }
}

} // namespace

void ParameterView::clearView() const {
    setEach(m_controls, kClearedTexts, "text", QString());
    m_state.unit.setFirmwareText({});

    if (auto* pages = m_controls.get<QTabWidget>("PageControl1")) {
        for (QComboBox* combo : pages->findChildren<QComboBox*>())
            combo->setCurrentIndex(-1);
    }
    if (QWidget* group = m_controls.get("gr_AuthenticationType")) {
        for (QAbstractButton* button : group->findChildren<QAbstractButton*>()) {
            // An exclusive radio button cannot be unchecked on its own.
            const bool exclusive = button->autoExclusive();
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(exclusive);
        }
    }
    if (auto* box = m_controls.get<QCheckBox>("CheckBoxActivateas"))
        box->setChecked(false);

    if (auto* traps = m_controls.get<StringAlignGrid>("TrapTable")) {
        for (int row = traps->fixedRows(); row < traps->rowCount(); ++row) {
            traps->setCell(1, row, {});
            traps->setCell(2, row, {});
        }
    }
    for (const char* name : {"StringGrid1", "StringGrid2", "StringGridNbrs"}) {
        if (auto* grid = m_controls.get<StringAlignGrid>(name)) {
            for (int row = 1; row <= kListedRows; ++row)
                for (int col = 0; col < grid->colCount(); ++col)
                    grid->setCell(col, row, {});
        }
    }

    if (auto* write = m_controls.get<QLineEdit>("EditWriteCommunity"))
        inputrules::maskWriteCommunity(*write);

    // Some counter numbers have no display: their counters are not shown.
    for (int n = 1; n <= kCounterLabels; ++n) {
        const QString name = QStringLiteral("lbCounter%1").arg(n);
        if (auto* counter = m_controls.root().findChild<QLabel*>(name))
            counter->setText((n == 14 || n == 17) ? QStringLiteral("00") : QStringLiteral("0000"));
    }

    if (auto* keys = m_controls.get<StringAlignGrid>("GridSharedKeys")) {
        const char* rows[] = {"First", "Second", "Third", "Fourth"};
        for (int row = 0; row < 4; ++row) {
            keys->setCell(0, row, QString::fromLatin1(rows[row]));
            for (int col = 1; col <= 5; ++col)
                keys->setCell(col, row, QStringLiteral("**"));
        }
    }

    m_controls.setEnabled({"ComboChannel", "ComboBoxHopSet"}, m_state.unit.isAccessPoint());
}

void ParameterView::setEditable(bool on) const {
    setEach(m_controls, kEditable, "enabled", on);
    setEach(m_controls, kAccessPointOnly, "enabled", on && m_state.unit.isAccessPoint());
    m_controls.setEnabled({"EditPreferred"}, on && !m_state.unit.isAccessPoint());
}
