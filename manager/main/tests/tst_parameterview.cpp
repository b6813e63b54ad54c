// Clear view and set editable on the real view: the controls each one reaches, for an access
// point and for a station.

#include "manager/main/parameterview.h"
#include "manager/main/viewlogic/tests/mainwindowfixture.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// clearView must empty the "text" property of each named object. The property is used so labels
// and line edits can be handled alike.
const QStringList kClearedTexts{"StaticTextSysName",
                                "StaticTextNoneActivever",
                                "StaticTextNoneactivestate",
                                "EditLocation",
                                "EditMac",
                                "ApAddressStaticText",
                                "StationStatusStaticText",
                                "StaticTextPowerLevel",
                                "EditPreferred",
                                "STAssocDev",
                                "STMaxAssocDev",
                                "StaticTextActiveVer",
                                "e_vtxWlanRTNetID",
                                "PrefixEssIdEdit",
                                "EditIntelligentPeriod",
                                "StaticHardwareVersion",
                                "RunIpEdit",
                                "Run_gataway",
                                "Run_Mask",
                                "StaticTextCountryDomain",
                                "EditESSID",
                                "FirmwareStaticText",
                                "EditIp1",
                                "EditSub1",
                                "EditRouter1",
                                "EditReadCommunity"};

// setEditable(on) must set each of these controls' enabled state to on, for both unit kinds.
const QStringList kEditable{"TrapTable",
                            "EditReadCommunity",
                            "EditWriteCommunity",
                            "EditLocation",
                            "ComboBoxTrapEnable",
                            "cb_EventLogTrap",
                            "Import_event_log_file",
                            "EditESSID",
                            "ComboTransmitDiversity",
                            "ComboMaxBitRate",
                            "EditIp1",
                            "EditSub1",
                            "EditRouter1",
                            "ButtonDefault",
                            "ButtonPartialDef",
                            "ButtonReset",
                            "ButtonResetCounters",
                            "ButtonRun",
                            "ButtonExport",
                            "ComboBoxMobLvl",
                            "ComboBoxLoadSharing",
                            "ne_RTSThreshold",
                            "e_vtxWlanRTNetID",
                            "ComboBoxBridgeMode",
                            "ComboBoxIpFiltering",
                            "ComboBoxAppltalk",
                            "ComboBoxContationWindow",
                            "UseDHCPComboBox",
                            "CheckBoxActivateas",
                            "EditIntelligentPeriod",
                            "ne_MaxReTx",
                            "c_ack",
                            "ne_NoOfDwellsToReTX",
                            "ne_maxMulticastRate",
                            "c_IpStack",
                            "ne_DwellTime",
                            "ne_WLANAssocAge",
                            "ComboBox_RelayUnicasr",
                            "ComboBox_RelayBroadcasr",
                            "ne_Dtim",
                            "c_PowerSave",
                            "c_PowerSaveBitTest",
                            "ne_BeaconInterval",
                            "c_voice",
                            "c_ApRedundancySupport",
                            "c_domain",
                            "c_power",
                            "ne_cs",
                            "ne_csd",
                            "c_multirate",
                            "ne_MultiRatedw",
                            "ne_MaxNoOfScanning",
                            "ne_RoamingDecisionWindow",
                            "ne_RoamingDecisionNumerator",
                            "ne_RoamingLivinRssi",
                            "ne_JoiningDecisionRssi",
                            "ne_NumberOfBeaconsForDisconnect",
                            "ne_NumberOfProbeResponses",
                            "ne_neighboringBeacons",
                            "c_amp",
                            "ne_Noise",
                            "b_access",
                            "g_access"};
// These follow setEditable only for an access point and stay disabled for a station.
const QStringList kAccessPointOnly{"ComboChannel", "ComboBoxHopSet", "PrefixEssIdEdit",
                                   "UsePrefixEssId"};

struct Fixture : MainWindowFixture {
    MainState state;
    // state is declared before parameters, so it already exists when parameters takes a reference
    // to it.
    ParameterView parameters{view, state};

    explicit Fixture(bool accessPoint) {
        // The kind is set after parameters is built, so ParameterView sees it through state when
        // its methods are called.
        state.unit.setKind(accessPoint ? mib::UnitKind::AccessPoint : mib::UnitKind::SingleStation);
    }

    // Every number edit of the advanced pages.
    QList<QLineEdit*> numberEdits() const {
        QList<QLineEdit*> edits;
        // findChildren searches every level below p_Advanced. Only edits whose object name starts
        // with "ne_" are kept.
        for (QLineEdit* edit : get("p_Advanced")->findChildren<QLineEdit*>()) {
            if (edit->objectName().startsWith(u"ne_"))
                edits.append(edit);
        }
        return edits;
    }
};

// Shared by both data functions, so each test runs once for an access point and once for a
// station.
void addUnitKinds() {
    QTest::addColumn<bool>("accessPoint");
    QTest::newRow("access point") << true;
    QTest::newRow("station") << false;
}

} // namespace

class TestParameterView : public QObject {
    Q_OBJECT

private slots:
    // No top-level widget may remain after a test, so every fixture's windows must be destroyed by
    // then.
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }
    void clearView_data() { addUnitKinds(); }
    void clearView();
    void setEditable_data() { addUnitKinds(); }
    void setEditable();
};

void TestParameterView::clearView() {
    QFETCH(bool, accessPoint);
    Fixture f(accessPoint);
    // A firmware text is set, so its emptying by clearView can be checked.
    f.state.unit.setFirmwareText(QStringLiteral("Version: 5.1.7"));
    const QString text = QStringLiteral("x");
    for (const QString& name : kClearedTexts)
        f.get<QObject>(name.toLatin1().constData())->setProperty("text", text);
    for (QLineEdit* edit : f.numberEdits())
        edit->setText(QStringLiteral("7"));
    const QList<QComboBox*> combos = f.get("PageControl1")->findChildren<QComboBox*>();
    for (QComboBox* combo : combos) {
        // An empty combo gets one item, so index 0 is valid and a later index of -1 proves
        // clearView changed it.
        if (combo->count() == 0)
            combo->addItem(text);
        combo->setCurrentIndex(0);
    }
    f.get<QAbstractButton>("r_SharedKeys")->setChecked(true);
    f.get<QCheckBox>("CheckBoxActivateas")->setChecked(true);
    auto* traps = f.get<StringAlignGrid>("TrapTable");
    // Cells are addressed column first, so this is column 1 of row 3, and the next is column 2 of
    // row 1.
    traps->setCell(1, 3, QStringLiteral("10.0.0.1"));
    traps->setCell(2, 1, QStringLiteral("public"));
    for (const char* grid : {"StringGrid1", "StringGrid2", "StringGridNbrs"}) {
        f.get<StringAlignGrid>(grid)->setCell(1, 1, text);
        // Row 1 and row 20 are filled, so clearing is checked near the top and far down each grid.
        f.get<StringAlignGrid>(grid)->setCell(1, 20, text);
    }
    // Plain text is entered here, and clearView must replace it with the masked "********".
    f.get<QLineEdit>("EditWriteCommunity")->setText(QStringLiteral("private"));
    // lbCounter1 and lbCounter9 must reset to four zeros, and lbCounter14 and lbCounter17 to two.
    for (const char* counter : {"lbCounter1", "lbCounter9", "lbCounter14", "lbCounter17"})
        f.get<QLabel>(counter)->setText(QStringLiteral("1234"));
    auto* keys = f.get<StringAlignGrid>("GridSharedKeys");
    // Column 0 of row 2 holds a row label that clearView must restore. Column 5 of row 3 holds a
    // key that it must show as "**".
    keys->setCell(0, 2, QString());
    keys->setCell(5, 3, QStringLiteral("a1"));
    // The enabled state is set opposite to what clearView must leave, so the final check proves
    // clearView sets it by unit kind.
    f.get("ComboChannel")->setEnabled(!accessPoint);
    f.get("ComboBoxHopSet")->setEnabled(!accessPoint);

    f.parameters.clearView();

    for (const QString& name : kClearedTexts)
        QVERIFY2(f.get<QObject>(name.toLatin1().constData())->property("text").toString().isEmpty(),
                 qPrintable(name));
    for (QLineEdit* edit : f.numberEdits())
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    for (QComboBox* combo : combos)
        QVERIFY2(combo->currentIndex() == -1, qPrintable(combo->objectName()));
    QVERIFY(!f.get<QAbstractButton>("r_SharedKeys")->isChecked());
    QVERIFY(!f.get<QAbstractButton>("r_OpenSystem")->isChecked());
    QVERIFY(!f.get<QCheckBox>("CheckBoxActivateas")->isChecked());
    QCOMPARE(traps->cell(1, 3), QString());
    QCOMPARE(traps->cell(2, 1), QString());
    for (const char* grid : {"StringGrid1", "StringGrid2", "StringGridNbrs"}) {
        QCOMPARE(f.get<StringAlignGrid>(grid)->cell(1, 1), QString());
        QCOMPARE(f.get<StringAlignGrid>(grid)->cell(1, 20), QString());
    }
    QCOMPARE(f.get<QLineEdit>("EditWriteCommunity")->text(), QStringLiteral("********"));
    QCOMPARE(f.get<QLabel>("lbCounter1")->text(), QStringLiteral("0000"));
    QCOMPARE(f.get<QLabel>("lbCounter9")->text(), QStringLiteral("0000"));
    QCOMPARE(f.get<QLabel>("lbCounter14")->text(), QStringLiteral("00"));
    QCOMPARE(f.get<QLabel>("lbCounter17")->text(), QStringLiteral("00"));
    QCOMPARE(keys->cell(0, 2), QStringLiteral("Third"));
    QCOMPARE(keys->cell(5, 3), QStringLiteral("**"));
    QVERIFY(f.state.unit.firmwareText().isEmpty());
    QCOMPARE(f.get("ComboChannel")->isEnabled(), accessPoint);
    QCOMPARE(f.get("ComboBoxHopSet")->isEnabled(), accessPoint);
}

void TestParameterView::setEditable() {
    QFETCH(bool, accessPoint);
    Fixture f(accessPoint);

    // The order true, false, true checks enabling after a disable, not only from the starting
    // state.
    for (bool on : {true, false, true}) {
        f.parameters.setEditable(on);

        for (const QString& name : kEditable) {
            QVERIFY2(f.get(name.toLatin1().constData())->isEnabled() == on,
                     qPrintable(name + QStringLiteral(" %1").arg(on)));
        }
        for (const QString& name : kAccessPointOnly) {
            QVERIFY2(f.get(name.toLatin1().constData())->isEnabled() == (on && accessPoint),
                     qPrintable(name + QStringLiteral(" %1").arg(on)));
        }
        // EditPreferred works the other way round: it is enabled only for a station while editing
        // is on.
        QCOMPARE(f.get("EditPreferred")->isEnabled(), on && !accessPoint);
    }
}

QTEST_MAIN(TestParameterView)
#include "tst_parameterview.moc"
