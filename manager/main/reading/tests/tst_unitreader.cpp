// Reading a unit end to end: the main window selects units of the simulator (inside the private
// test network) and the test compares what each unit received, from its request log, and what
// the window shows. The OID lists here are written out as the units' MIB has them.
#include "readingfixture.h"

#include "manager/main/reading/unitreader.h"
#include "manager/main/viewlogic/changetracker.h"
#include "manager/platform/timesource.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace reading;

namespace {

// One factor for vtx::setTimeScale and for the simulator's start; cleanup sets it again after
// tests that change it.
constexpr double kTimeScale = 0.1;

// Appends each tail to one common prefix and keeps the tails in order; order matters because whole
// ordered lists are compared with what the units received.
QStringList oids(std::initializer_list<const char*> tails) {
    QStringList list;
    for (const char* tail : tails)
        list << QStringLiteral("1.3.6.1.4.1.4242.3.2.") + QLatin1String(tail);
    return list;
}

// Batch #1 is the same for every unit, and it is the only batch a silent unit ever receives,
// sixteen times.
const QStringList kBatch1 = QStringList{"1.3.6.1.4.1.4242.3.2.1.2.1.0",
                                        "1.3.6.1.4.1.4242.3.2.3.3.1.0", "1.3.6.1.2.1.1.6.0"} +
                            oids({"6.4.3.2.0", "3.1.1.0", "6.2.1.3.0", "6.2.1.4.0", "1.1.4.0",
                                  "6.2.1.6.0", "2.2.0", "2.3.0", "2.6.0", "1.2.6.0", "3.1.6.0",
                                  "6.3.8.2.5.0", "1.2.8.0", "2.1.1.2.1", "2.1.1.2.2", "2.1.1.2.3"});

// Batch #2 in pieces: the head, firmware 5, the event-log trap (above 5.1), the station's and
// the access point's own objects, the contention group (above 5.0.200), the active-IP group
// (above 5.1) of each.
const QStringList kB2Head = oids({"1.2.7.0", "6.4.1.3.0", "6.3.8.2.3.0", "6.3.8.2.4.0", "2.4.0",
                                  "3.1.2.0", "6.4.5.7.0", "6.4.5.6.0", "6.4.4.11.0"});
const QStringList kB2Fw5 = oids({"1.2.27.0", "1.2.26.0", "1.1.10.1.0", "1.1.12.0"});
const QStringList kB2EventTrap = oids({"1.3.1.0"});
const QStringList kB2Station = oids({"3.3.3.0"});
const QStringList kB2StationStatus = oids({"6.3.8.2.1.0"});
const QStringList kB2AccessPoint =
    oids({"3.2.1.1.0", "3.2.1.2.0", "1.2.2.0", "1.2.3.0", "1.2.4.0"});
const QStringList kB2Contention = oids({"6.2.1.9.0", "6.3.8.2.6.0"});
const QStringList kB2StationActive = oids({"2.9.0", "2.10.0", "2.11.0", "1.2.31.0", "2.8.0"});
const QStringList kB2AccessPointActive =
    oids({"2.9.0", "2.10.0", "2.11.0", "1.2.30.0", "1.2.29.0", "2.8.0"});

// Pieces of batch #3; the 4.2.7 rows and the short-MAC test spell out their own batch #3, which
// has kB3Head and kB3Tail but no kB3Fw5 and fewer of the kind's own objects.
const QStringList kB3Head =
    oids({"1.2.16.0", "6.2.1.3.0", "6.2.1.4.0", "6.4.1.3.0", "6.4.4.11.0", "1.1.6.0", "1.1.7.0"});
const QStringList kB3Fw5 = oids(
    {"1.1.11.0", "6.5.1.0", "6.5.2.0", "6.2.1.5.0", "6.2.1.1.0", "2.7.0", "6.1.6.1.0", "1.2.9.0"});
const QStringList kB3AccessPointFw5 =
    oids({"3.4.5.0", "6.4.5.5.0", "1.2.15.0", "1.2.18.0", "1.2.17.0", "1.2.19.0", "1.2.22.0",
          "1.2.10.0", "1.2.21.0", "1.2.11.0", "1.2.12.0"});
const QStringList kB3StationFw5 =
    oids({"3.4.1.0", "3.4.2.0", "3.4.3.0", "3.4.4.0", "3.4.7.0", "3.4.6.0", "3.4.8.0"});
const QStringList kB3Tail = oids({"6.1.6.2.0", "6.1.6.4.0"});

// Asked for after batch #3 and only where a row's trapCommunities column is true; the replies fill
// column 2 of TrapTable rows 1 to 3, for example "north" in cell(2,1).
const QStringList kTrapCommunities = oids({"2.1.1.3.1", "2.1.1.3.2", "2.1.1.3.3"});

// Full batch #3 for firmware 5 units, in order: head, firmware-5 objects, the kind's own objects,
// tail; only the kind's part differs between the two lists.
const QStringList kB3AccessPoint5 = kB3Head + kB3Fw5 + kB3AccessPointFw5 + kB3Tail;
const QStringList kB3Station5 = kB3Head + kB3Fw5 + kB3StationFw5 + kB3Tail;

} // namespace

class TestUnitReader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void readsEveryKindAndFirmware_data();
    void readsEveryKindAndFirmware();
    void silentUnitIsGivenUpAfterSixteenCycles();
    void shortMacLeavesTheViewReadOnlyWithCommands();
    void firstReplyInTheTwelfthCycleEndsTheSelection();
    void readCommunityHidesTheEssid();
    void lateRepliesOfTheLastUnitDoNotReachTheNext();
    void closingDuringAReadEndsIt();
    void systemNameMakesAStationAnAccessPoint();
    void oldFirmwareNotice_data();
    void oldFirmwareNotice();
    void readClearsMarksAndNeverEnablesApply();

private:
    // Reads `address` listed with `type` through a click on its row; returns the log position
    // the read's requests start at.
    qsizetype read(Fixture& f, const QString& address, const QString& type,
                   const QString& community = QStringLiteral("writers"));

    // Started once for the whole class; its log is shared, so each read counts only the requests
    // after its own mark.
    SimProcess m_sim;
    // The working directory for the whole run, so the old-firmware marker never lands in the
    // directory the tests were started from; oldFirmwareNotice briefly switches to its own
    // directory.
    QTemporaryDir m_workDir;
    // Empty when initTestCase skipped before recording it; cleanupTestCase then leaves the working
    // directory alone.
    QString m_previousDir;
};

void TestUnitReader::initTestCase() {
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    vtx::setTimeScale(kTimeScale);
    // The old-firmware marker is looked up in the working directory.
    QVERIFY(m_workDir.isValid());
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_workDir.path()));
    QVERIFY(m_sim.startNetwork(QStringLiteral(VTX_READING_NETWORK), kTimeScale));
}

void TestUnitReader::cleanupTestCase() {
    m_sim.stop();
    if (!m_previousDir.isEmpty())
        QDir::setCurrent(m_previousDir);
}

void TestUnitReader::cleanup() {
    // silentUnitIsGivenUpAfterSixteenCycles and lateRepliesOfTheLastUnitDoNotReachTheNext change
    // the scale, and this runs after every test, so the next one starts at kTimeScale again.
    vtx::setTimeScale(kTimeScale);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

qsizetype TestUnitReader::read(Fixture& f, const QString& address, const QString& type,
                               const QString& community) {
    // The list holds only this unit, so it is always row 1.
    f.listUnits({{address, type}});
    f.setCommunity(community);
    // Taken after the list and community are set and before the click, so the returned position
    // covers exactly this read's requests.
    const qsizetype mark = logMark(m_sim);
    // Every read runs to its end, a failed one too.
    QTest::qVerify(f.clickRow(1), "f.clickRow(1)", "the read did not end", __FILE__, __LINE__);
    return mark;
}

void TestUnitReader::readsEveryKindAndFirmware_data() {
    // Per row: batch2 and batch3 are the exact ordered lists expected; trapCommunities adds a
    // fourth request; notice says whether Tf_oldver opens; shown lists checkAll expectations for
    // that unit.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("batch2");
    QTest::addColumn<QStringList>("batch3");
    QTest::addColumn<bool>("trapCommunities");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<QStringList>("shown");

    // Firmware 4.2.7: batch #2 has no firmware-5 piece, batch #3 is the short form, no trap
    // communities are asked, no notice opens, and TrapTable cell(2,1) stays empty.
    QTest::newRow("access point, 4.2.7")
        << "10.77.3.1"
        << "(AP)" << kB2Head + kB2AccessPoint
        << oids({"1.2.16.0", "6.2.1.3.0", "6.2.1.4.0", "6.4.1.3.0", "6.4.4.11.0", "1.1.6.0",
                 "1.1.7.0", "3.4.5.0", "6.4.5.5.0", "1.2.15.0", "1.2.18.0", "1.2.17.0", "1.2.10.0",
                 "6.1.6.2.0", "6.1.6.4.0"})
        << false << false
        << QStringList{"EditMac text=00-20-A6-0A-03-01",
                       "EditLocation text=Roof A",
                       "FirmwareStaticText text=Version: 4.2.7",
                       "StaticTextActiveVer text=4.2.7",
                       "StaticTextSysName text=TamlinNET AP Roof",
                       "EditESSID text=North",
                       "StaticTextCountryDomain text=Australia",
                       "ComboChannel count=20",
                       "ComboChannel item=16",
                       "ComboChannel enabled",
                       "c_domain item=11",
                       "ne_RTSThreshold text=1234",
                       "STMaxAssocDev text=64",
                       "ComboBoxAppltalk item=2",
                       "ComboBoxBridgeMode item=1",
                       "c_ack item=1",
                       "ne_neighboringBeacons text=10",
                       "ne_DwellTime text=128",
                       "ne_Dtim text=1",
                       "c_ApRedundancySupport item=1",
                       "ne_BeaconInterval text=",
                       "ne_Noise text=",
                       "e_PrivacyOptionImplemented text=Enabled",
                       "gbo_wep enabled",
                       "StaticTextAccess text=N/A",
                       "StaticTextNoneactivestate text=Unknown",
                       "p_Advanced tab-hidden",
                       "TabSheet11 tab-shown",
                       "TabSheet16 tab-shown",
                       "RateViews front=g_apcounters",
                       "EditPreferred hidden",
                       "Label21 hidden",
                       "p_PerformanceNBN hidden",
                       "g_access disabled",
                       "EditLocation enabled",
                       "ButtonReset enabled",
                       "StringGrid1 cols=3",
                       "StringGridNbrs cols=2",
                       "TrapTable cell(2,1)="};
    // The two 5.0.120 rows, this one and the station, are the only rows whose notice column is
    // true.
    QTest::newRow("access point, 5.0.120")
        << "10.77.3.2"
        << "(AP)" << kB2Head + kB2Fw5 + kB2AccessPoint << kB3AccessPoint5 << true << true
        << QStringList{"StaticTextActiveVer text=5.0.120",
                       "StaticTextAccess text=Installer",
                       "StaticTextNoneActivever text=5.1",
                       "StaticTextNoneactivestate text=Valid",
                       "p_Advanced tab-shown",
                       "Label21 shown",
                       "ne_RTSThreshold hidden",
                       "c_ack shown",
                       "Tab_roaming tab-hidden",
                       "StaticHardwareVersion hidden",
                       "ComboBoxContationWindow hidden",
                       "GroupBox8 hidden",
                       "p_PerformanceNBN shown",
                       "ne_neighboringBeacons shown",
                       "ne_RoamingDecisionWindow hidden",
                       "g_ap shown",
                       "g_access enabled",
                       "EditLocation enabled",
                       "StringGrid1 cols=4",
                       "StringGridNbrs cols=4",
                       "e_PrivacyOptionImplemented text=Enabled",
                       "gbo_wep enabled",
                       "c_DefaultKeyID item=0",
                       "TrapTable cell(2,1)=north"};
    QTest::newRow("access point, 5.0.200")
        << "10.77.3.3"
        << "(AP)" << kB2Head + kB2Fw5 + kB2AccessPoint << kB3AccessPoint5 << true << false
        << QStringList{"StaticTextActiveVer text=5.0.200", "StaticHardwareVersion hidden",
                       "GroupBox8 hidden", "EditLocation enabled"};
    // From 5.1 on, batch #2 adds the contention group; 5.1.3 also adds the event-log trap and the
    // access point's active-IP group.
    QTest::newRow("access point, 5.1")
        << "10.77.3.4"
        << "(AP)" << kB2Head + kB2Fw5 + kB2AccessPoint + kB2Contention << kB3AccessPoint5 << true
        << false
        << QStringList{
               "StaticTextActiveVer text=5.1",   "ComboBoxContationWindow shown",
               "ComboBoxContationWindow item=3", "StaticHardwareVersion text=Hardware: Rev. C",
               "StaticHardwareVersion shown",    "GroupBox8 hidden",
               "cb_EventLogTrap item=-1"};
    QTest::newRow("access point, 5.1.3")
        << "10.77.3.5"
        << "(AP)"
        << kB2Head + kB2Fw5 + kB2EventTrap + kB2AccessPoint + kB2Contention + kB2AccessPointActive
        << kB3AccessPoint5 << true << false
        << QStringList{"StaticTextSysName text=TamlinNET AP E",
                       "cb_EventLogTrap item=1",
                       "GroupBox8 shown",
                       "RunIpEdit text=10.77.3.5",
                       // The mask under "Subnet mask", the gateway under "Default Gateway".
                       "Run_Mask text=255.255.0.0",
                       "Run_gataway text=0.0.0.0",
                       "PrefixEssIdEdit text=NTH",
                       "UsePrefixEssId item=1",
                       "UsePrefixEssId shown",
                       "UseDHCPComboBox item=2",
                       "TabSheetAccess tab-hidden",
                       "ne_Noise text=-95",
                       "TrapTable cell(2,2)=south",
                       "TrapTable cell(2,3)=east"};
    QTest::newRow("station, 4.2.7")
        << "10.77.3.6"
        << "(ST-1)" << kB2Head + kB2Station
        << oids({"1.2.16.0", "6.2.1.3.0", "6.2.1.4.0", "6.4.1.3.0", "6.4.4.11.0", "1.1.6.0",
                 "1.1.7.0", "3.4.1.0", "3.4.2.0", "3.4.3.0", "3.4.4.0", "3.4.7.0", "3.4.6.0",
                 "6.1.6.2.0", "6.1.6.4.0"})
        << false << false
        << QStringList{"ne_RoamingDecisionWindow text=8",
                       "ne_NumberOfProbeResponses text=3",
                       "ne_MaxNoOfScanning text=",
                       "ne_neighboringBeacons text=",
                       "c_ack item=1",
                       "TabSheet11 tab-hidden",
                       "p_Advanced tab-hidden",
                       "TabSheet16 tab-hidden",
                       "EditPreferred shown",
                       "EditPreferred enabled",
                       "EditPreferred text=00-20-A6-0A-03-01",
                       "Label56 hidden",
                       "StationStatusStaticText hidden",
                       "StaticHardwareVersion hidden",
                       "GroupBox8 hidden",
                       "ComboChannel disabled",
                       "ComboChannel count=26",
                       "ComboChannel item=0",
                       "RateViews front=p_StationRates",
                       "StringGridNbrs cols=2",
                       "EditLocation enabled"};
    QTest::newRow("station, 5.0.120")
        << "10.77.3.7"
        << "(ST-1)" << kB2Head + kB2Fw5 + kB2Station + kB2StationStatus << kB3Station5 << true
        << true
        << QStringList{"Label56 shown",
                       "StationStatusStaticText shown",
                       "StationStatusStaticText text=Associated",
                       "TabSheet16 tab-shown",
                       "StaticHardwareVersion hidden",
                       "TabSheetAccess tab-hidden",
                       "ne_RoamingDecisionWindow text=8",
                       "ne_MaxNoOfScanning text=4",
                       "ne_RoamingDecisionWindow shown",
                       "ne_neighboringBeacons hidden",
                       "EditPreferred text=00-00-00-00-00-00",
                       "TrapTable cell(2,1)=north"};
    // Listed as "(ST-4)" and read at User level: the trap communities are not asked for, and the
    // editing controls are disabled while g_access and b_access stay enabled.
    QTest::newRow("station at User level, 5.0.200")
        << "10.77.3.8"
        << "(ST-4)" << kB2Head + kB2Fw5 + kB2Station + kB2StationStatus << kB3Station5 << false
        << false << QStringList{"StaticTextAccess text=User", "EditLocation disabled",
                                "ButtonReset disabled",       "g_access enabled",
                                "b_access enabled",           "ComboBoxHopSet disabled",
                                "gbo_wep disabled",           "TrapTable cell(2,1)="};
    // A workgroup bridge gets the station's pieces in both batches, plus the contention group of
    // 5.1.
    QTest::newRow("workgroup bridge, 5.1")
        << "10.77.3.9"
        << "(WB)" << kB2Head + kB2Fw5 + kB2Station + kB2StationStatus + kB2Contention << kB3Station5
        << true << false
        << QStringList{"StaticHardwareVersion shown", "ComboBoxContationWindow item=2",
                       "GroupBox8 hidden", "TabSheetAccess tab-hidden", "TabSheet11 tab-hidden"};
    // 5.1.3 station: batch #2 has every piece the station can get, including kB2StationActive, and
    // Technician level shows tabs that the other station rows keep hidden.
    QTest::newRow("station at Technician level, 5.1.3")
        << "10.77.3.10"
        << "(ST-1)"
        << kB2Head + kB2Fw5 + kB2EventTrap + kB2Station + kB2StationStatus + kB2Contention +
               kB2StationActive
        << kB3Station5 << true << false
        << QStringList{"StaticTextAccess text=Technician",
                       "ne_RTSThreshold shown",
                       "Tab_roaming tab-shown",
                       "TabSheet2 tab-shown",
                       "p_RadioTech shown",
                       "TabSheetAccess tab-shown",
                       "CheckBoxActivateas checked",
                       "GroupBox8 shown",
                       "UsePrefixEssId hidden",
                       "RunIpEdit text=10.77.3.10",
                       "Run_Mask text=255.255.0.0",
                       "Run_gataway text=0.0.0.0",
                       "c_domain item=3",
                       "StaticTextCountryDomain text=Europe",
                       "ComboChannel count=23",
                       "cb_EventLogTrap item=0",
                       "EditLocation enabled"};
}

void TestUnitReader::readsEveryKindAndFirmware() {
    QFETCH(QString, address);
    QFETCH(QString, type);
    QFETCH(QStringList, batch2);
    QFETCH(QStringList, batch3);
    QFETCH(bool, trapCommunities);
    QFETCH(bool, notice);
    QFETCH(QStringList, shown);

    Fixture f;
    QVERIFY(f.showAndWait());
    // The watch starts before the read, so the final check on Apply covers the whole read.
    EnableWatch apply(f.control("ButtonApply"));
    const qsizetype mark = read(f, address, type);
    // The read is over once clickRow has returned.
    QVERIFY(!f.form.reader().isReading());
    // The trap communities are asked for last; their reply may come after the selection.
    if (trapCommunities)
        QTRY_COMPARE_WITH_TIMEOUT(f.control<StringAlignGrid>("TrapTable")->cell(2, 1),
                                  QStringLiteral("north"), kDeadlineMs);

    // Expected distinct requests, in order: batch #1, batch #2, batch #3 and, where the row asks
    // for them, the trap communities.
    QList<QStringList> expected{kBatch1, batch2, batch3};
    if (trapCommunities)
        expected << kTrapCommunities;
    const QList<LoggedGet> gets = getsTo(m_sim, address, mark);
    QCOMPARE(distinctRequests(gets), expected);
    // Every request of the read goes out with the community set by read(), "writers".
    QVERIFY(std::all_of(gets.begin(), gets.end(),
                        [](const LoggedGet& g) { return g.community == u"writers"; }));

    checkAll(f, shown);
    // Once a row-specific check has failed the common checks are skipped, so the report shows the
    // first failures only.
    if (QTest::currentTestFailed())
        return;
    // True for every row: the write community is shown as stars, the trap addresses fill column 1,
    // and Apply stays disabled while the grid and buttons are usable again.
    checkAll(f, {"EditReadCommunity text=viewer", "EditWriteCommunity text=********",
                 "TrapTable cell(1,1)=10.77.0.1", "TrapTable cell(1,2)=10.77.0.2",
                 "TrapTable cell(1,3)=0.0.0.0", "ButtonApply disabled", "AliGrid enabled",
                 "b_refresh enabled", "b_CommunityChange enabled", "b_hide enabled"});
    QCOMPARE(f.form.windowTitle(), QStringLiteral("TamlinCONFIG Veyra , Unit: ") + address);
    // The notice opens only for rows whose notice column is true.
    QCOMPARE(f.dialogs.modals(), notice ? QStringList{"Tf_oldver"} : QStringList{});
    QVERIFY2(f.dialogs.messages().isEmpty(), qPrintable(f.dialogs.log().join(u'\n')));
    // A full read gives exactly one beep, of the default kind.
    QCOMPARE(f.dialogs.beeps(), QList<vtx::BeepKind>{vtx::BeepKind::Default});
    // The unit's row in the displayed grid turns lime; the counters start on the status page.
    for (int col = 0; col < 4; ++col)
        QCOMPARE(f.gridIndex(1, col).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(0x00, 0xFF, 0x00));
    QVERIFY(f.form.TimerForCounters().isActive());
    QVERIFY(!f.form.state().loading);
    QVERIFY(!apply.everEnabled());
    // After a full read the MIB controls must report no problems.
    QVERIFY(f.form.mibControls().problems().isEmpty());
}

void TestUnitReader::silentUnitIsGivenUpAfterSixteenCycles() {
    // The one read at real speed: 16 cycles of 400 ms.
    vtx::setTimeScale(1.0);
    Fixture f;
    QVERIFY(f.showAndWait());
    const QString unit = QStringLiteral("10.77.3.20");
    const qsizetype mark = read(f, unit, QStringLiteral("(ST-1)"));

    const QList<LoggedGet> gets = getsTo(m_sim, unit, mark);
    // A unit that never answers gets batch #1 once per cycle, sixteen times, and nothing else.
    QCOMPARE(gets.size(), 16);
    // The log stamps arrival: a request that arrives late shortens the gap after it, so each
    // gap only shows that a wait happened, and the whole span shows the 15 waits in full.
    for (qsizetype i = 0; i < gets.size(); ++i) {
        QCOMPARE(gets[i].oids, kBatch1);
        if (i > 0) {
            const qint64 gap = gets[i - 1].time.msecsTo(gets[i].time);
            // Each gap must be at least 300 ms; the 100 ms allowance below the 400 ms cycle
            // absorbs requests that arrive late.
            QVERIFY2(gap >= 300, qPrintable(QStringLiteral("gap %1 ms").arg(gap)));
        }
    }
    const qint64 span = gets.first().time.msecsTo(gets.last().time);
    // Fifteen waits of 400 ms make 6000 ms; with 40 ms of slack the span must reach 5960 ms.
    QVERIFY2(span >= 15 * 400 - 40, qPrintable(QStringLiteral("span %1 ms").arg(span)));
    // The log names every message, so that an unexpected one shows what it was.
    QCOMPARE(f.dialogs.log(), QStringList{QStringLiteral(
                                  "message information: Could not get responce from device.")});
    // A failed read gives no beep, unlike the one default beep of a full read.
    QCOMPARE(f.dialogs.beepCount(), 0);
    checkAll(f, {"EditMac text=", "FirmwareStaticText text=", "EditLocation disabled",
                 "ButtonReset disabled", "AliGrid enabled", "ButtonApply disabled"});
    QVERIFY(!f.form.TimerForCounters().isActive());
    // No unit was read, so the title has no ", Unit:" part.
    QCOMPARE(f.form.windowTitle(), QStringLiteral("TamlinCONFIG Veyra "));
}

void TestUnitReader::shortMacLeavesTheViewReadOnlyWithCommands() {
    Fixture f;
    QVERIFY(f.showAndWait());
    const QString unit = QStringLiteral("10.77.3.21");
    const qsizetype mark = read(f, unit, QStringLiteral("(AP)"));

    // One message per invalid reply (a slow machine may have sent batch #1 twice).
    QVERIFY(!f.dialogs.messages().isEmpty());
    for (const auto& message : f.dialogs.messages()) {
        QCOMPARE(message.kind, vtx::MessageKind::Information);
        QCOMPARE(message.text, QStringLiteral("Invalid response from host."));
    }
    // Besides the messages, at least one error beep is heard.
    QVERIFY(f.dialogs.beeps().contains(vtx::BeepKind::Error));
    // Batches #2 and #3 still go out once, built without a firmware text.
    const QList<QStringList> asked = distinctRequests(getsTo(m_sim, unit, mark));
    QCOMPARE(asked, (QList<QStringList>{kBatch1, kB2Head + kB2AccessPoint,
                                        kB3Head +
                                            oids({"3.4.5.0", "6.4.5.5.0", "1.2.15.0", "1.2.18.0",
                                                  "1.2.17.0", "1.2.10.0"}) +
                                            kB3Tail}));
    // The unit's answer to batch #3 does not open the keys of a view left read-only.
    // Batch #2 of an access point enables the hopping controls; a failed read locks them again.
    checkAll(f, {"EditMac text=", "EditLocation disabled", "EditESSID disabled", "gbo_wep disabled",
                 "ComboChannel disabled", "ComboBoxHopSet disabled",
                 "ne_RTSThreshold disabled", "ButtonReset enabled", "ButtonDefault enabled",
                 "ButtonPartialDef enabled", "ButtonApply disabled", "AliGrid enabled"});
}

void TestUnitReader::firstReplyInTheTwelfthCycleEndsTheSelection() {
    // The unit answers 5.2 s (simulated) after each request: in the 13th of the 40 ms cycles.
    Fixture f;
    QVERIFY(f.showAndWait());
    const QString unit = QStringLiteral("10.77.3.22");
    const qsizetype mark = read(f, unit, QStringLiteral("(ST-1)"));

    QVERIFY(!f.form.reader().isReading());
    const QList<LoggedGet> gets = getsTo(m_sim, unit, mark);
    // Batch #1 is sent again each cycle until the first reply; the bounds, more than 10 and at
    // most 16, leave room for timing around the expected count.
    const auto firstBatches = std::count_if(gets.begin(), gets.end(),
                                            [](const LoggedGet& g) { return g.oids == kBatch1; });
    QVERIFY2(firstBatches > 10 && firstBatches <= 16, qPrintable(QString::number(firstBatches)));
    // The reply that came in carries the MAC, which is shown.
    QCOMPARE(f.control<QLineEdit>("EditMac")->text(), QStringLiteral("00-20-A6-0C-03-22"));
    // No beep, no message, no counters; the selection is over.
    QCOMPARE(f.dialogs.beepCount(), 0);
    QVERIFY2(f.dialogs.messages().isEmpty(), qPrintable(f.dialogs.log().join(u'\n')));
    QVERIFY(!f.form.TimerForCounters().isActive());
    QVERIFY(!f.form.state().loading);
    checkAll(f, {"AliGrid enabled", "b_refresh enabled", "ButtonApply disabled"});
    // Row 1 is red, 0xFF0000, not the lime of a full read.
    QCOMPARE(f.gridIndex(1).data(Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0x00, 0x00));
}

void TestUnitReader::readCommunityHidesTheEssid() {
    Fixture f;
    QVERIFY(f.showAndWait());
    // Read with the read community "viewer" instead of "writers".
    read(f, QStringLiteral("10.77.3.5"), QStringLiteral("(AP)"), QStringLiteral("viewer"));
    QTRY_COMPARE_WITH_TIMEOUT(f.control<StringAlignGrid>("TrapTable")->cell(2, 1),
                              QStringLiteral("north"), kDeadlineMs);
    // With the read community the ESSID is masked and the editing controls are disabled, while the
    // location text is still shown.
    checkAll(f, {"EditESSID text=*******", "EditReadCommunity text=viewer",
                 "EditLocation text=Roof E", "EditLocation disabled", "EditESSID disabled",
                 "ButtonReset disabled", "g_access disabled", "gbo_wep disabled"});
    QVERIFY(f.dialogs.messages().isEmpty());
}

void TestUnitReader::lateRepliesOfTheLastUnitDoNotReachTheNext() {
    // Half speed: the slow unit's answers to the requests sent again come in after its read,
    // while the next unit is read, and that read has time to spare on a busy machine.
    vtx::setTimeScale(0.5);
    Fixture f;
    QVERIFY(f.showAndWait());
    // The slow unit's answers to batches #2 and #3 come in while the next unit is read.
    const QString slow = QStringLiteral("10.77.3.22");
    const QString next = QStringLiteral("10.77.3.5");
    f.listUnits({{slow, QStringLiteral("(ST-1)")}, {next, QStringLiteral("(AP)")}});
    f.setCommunity(QStringLiteral("writers"));
    // The slow unit is read first; clickRow returns when its read is over.
    QVERIFY(f.clickRow(1));
    // The mark comes after the first read, so the next unit's requests are counted from here.
    const qsizetype mark = logMark(m_sim);
    // The beep count is taken between the reads; the second read must add exactly one.
    const int beeps = f.dialogs.beepCount();
    QVERIFY(f.clickRow(2));

    // value(0) gives an empty list when nothing was asked, so the comparison fails instead of
    // reading out of range.
    QCOMPARE(distinctRequests(getsTo(m_sim, next, mark)).value(0), kBatch1);
    checkAll(f, {"EditMac text=00-20-A6-0A-03-05", "EditLocation text=Roof E",
                 "StaticTextSysName text=TamlinNET AP E", "EditLocation enabled"});
    QCOMPARE(f.form.windowTitle(), QStringLiteral("TamlinCONFIG Veyra , Unit: ") + next);
    QCOMPARE(f.dialogs.beepCount(), beeps + 1);
    QVERIFY2(f.dialogs.messages().isEmpty(), qPrintable(f.dialogs.log().join(u'\n')));
    // Whatever the slow unit still sends is ignored, never shown.
    QTest::qWait(vtx::scaledInterval(3000));
    checkAll(f, {"EditMac text=00-20-A6-0A-03-05", "EditLocation text=Roof E"});
    // A positive count shows that late replies of the slow unit did arrive and were dropped.
    QVERIFY(f.form.state().unit.ignoredReplies() > 0);
}

void TestUnitReader::closingDuringAReadEndsIt() {
    Fixture f;
    QVERIFY(f.showAndWait());
    const QString silent = QStringLiteral("10.77.3.20");
    f.listUnits({{silent, QStringLiteral("(ST-1)")}});
    // click rather than clickRow, so the test does not wait for a read that would run until it
    // gives up.
    f.click(1);
    QTRY_VERIFY(f.form.reader().isReading());
    QTest::qWait(vtx::scaledInterval(1000));
    f.control<QAbstractButton>("b_close")->click();
    // Closing during the read ends the form with exit code 1.
    QTRY_COMPARE_WITH_TIMEOUT(f.exitCodes, QList<int>{1}, kDeadlineMs);
    QVERIFY(!f.form.reader().isReading());
    // Nothing goes out once the window has closed.
    const qsizetype mark = logMark(m_sim);
    QTest::qWait(vtx::scaledInterval(2000));
    QVERIFY(getsTo(m_sim, silent, mark).isEmpty());
    QVERIFY(f.dialogs.messages().isEmpty());
}

void TestUnitReader::systemNameMakesAStationAnAccessPoint() {
    Fixture f;
    QVERIFY(f.showAndWait());
    const QString unit = QStringLiteral("10.77.3.23");
    const qsizetype mark = read(f, unit, QStringLiteral("(ST-1)"));

    // Batch #2 was built for the station the list says it is, batch #3 for an access point.
    const QList<QStringList> asked = distinctRequests(getsTo(m_sim, unit, mark));
    // The list type "(ST-1)" decides batch #2, so it is the station's full 5.1.3 form.
    QCOMPARE(asked.value(1), kB2Head + kB2Fw5 + kB2EventTrap + kB2Station + kB2StationStatus +
                                 kB2Contention + kB2StationActive);
    // Batch #3 is built for an access point, as the system name in the reply to batch #2 says.
    QCOMPARE(asked.value(2), kB3AccessPoint5);
    QVERIFY(f.form.state().unit.isAccessPoint());
    QCOMPARE(f.form.state().unit.kind(), mib::UnitKind::AccessPoint);
    checkAll(f, {"StaticTextSysName text=TamlinNET AP Tower", "TabSheet11 tab-shown", "g_ap shown",
                 "StringGrid1 shown", "StringGridNbrs hidden", "RateViews front=g_apcounters",
                 "EditPreferred hidden"});
    // A station has none of the access point's objects: the unit refuses batch #3.
    QVERIFY(!f.dialogs.messages().isEmpty());
    // Every message is the same "Invalid response from host." text.
    for (const auto& message : f.dialogs.messages())
        QCOMPARE(message.text, QStringLiteral("Invalid response from host."));
}

void TestUnitReader::oldFirmwareNotice_data() {
    QTest::addColumn<bool>("tick");
    QTest::newRow("OK with \"Don't show this message again\"") << true;
    QTest::newRow("OK alone") << false;
}

void TestUnitReader::oldFirmwareNotice() {
    QFETCH(bool, tick);
    // The test moves to its own temporary directory, so the marker it may write does not reach
    // m_workDir for later tests.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString marker = dir.filePath(QStringLiteral("SkipMsg.Dat"));

    Fixture f;
    QVERIFY(f.showAndWait());
    // When the notice opens, the handler sets the box as the row says, presses OK and returns the
    // dialog's result as the notice's answer.
    f.dialogs.queueModal([tick](QDialog& notice) {
        notice.findChild<QCheckBox*>()->setChecked(tick);
        notice.findChild<QPushButton*>(QStringLiteral("b_ok"))->click();
        return notice.result();
    });
    read(f, QStringLiteral("10.77.3.7"), QStringLiteral("(ST-1)"));
    QCOMPARE(f.dialogs.modals(), QStringList{"Tf_oldver"});
    QCOMPARE(QFileInfo::exists(marker), tick);

    // The same unit again: the notice only when it was not turned off.
    QVERIFY(f.readAfter([&] { f.control<QPushButton>("b_refresh")->click(); }));
    // A marker keeps the total at one notice; without it the second read opens a second one.
    QCOMPARE(f.dialogs.modals().size(), tick ? 1 : 2);
    // Back to m_workDir, so the temporary directory can be removed and later tests share the usual
    // directory.
    QVERIFY(QDir::setCurrent(m_workDir.path()));
}

void TestUnitReader::readClearsMarksAndNeverEnablesApply() {
    Fixture f;
    QVERIFY(f.showAndWait());
    read(f, QStringLiteral("10.77.3.5"), QStringLiteral("(AP)"));
    auto* location = f.control<QLineEdit>("EditLocation");
    QVERIFY(location->isEnabled());
    // The user changes the location: marked, and Apply is on at Installer level.
    location->setFocus();
    QTest::keyClicks(location, QStringLiteral("x"));
    // The edit marks EditLocation and enables Apply; the unit was read at Installer level.
    QVERIFY(f.control("ButtonApply")->isEnabled());
    QCOMPARE(f.form.changeTracker().markedControls(), QStringList{"EditLocation"});

    // Reading the unit again forgets the change; the late trap communities change nothing.
    QVERIFY(f.readAfter([&] { f.control<QPushButton>("b_refresh")->click(); }));
    QCOMPARE(location->text(), QStringLiteral("Roof E"));
    QVERIFY(f.form.changeTracker().markedControls().isEmpty());
    QVERIFY(!f.control("ButtonApply")->isEnabled());
    // The watch starts after the second read, so it covers only the trap-community reply that may
    // come later.
    EnableWatch apply(f.control("ButtonApply"));
    QTRY_COMPARE_WITH_TIMEOUT(f.control<StringAlignGrid>("TrapTable")->cell(2, 1),
                              QStringLiteral("north"), kDeadlineMs);
    // The late reply fills TrapTable without enabling Apply or marking any control.
    QVERIFY(!apply.everEnabled());
    QVERIFY(f.form.changeTracker().markedControls().isEmpty());
}

QTEST_MAIN(TestUnitReader)
#include "tst_unitreader.moc"
