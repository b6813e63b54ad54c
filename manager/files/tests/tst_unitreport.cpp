// The unit report: the file written for an access point with two stations and for a station,
// compared with the expected files in reports/; displays not polled since the read; the menu
// item's check and a file that cannot be written.
#include "filesfixture.h"

#include "manager/files/unitreport.h"
#include "manager/session/unitsession.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace files;

namespace {

// Writes each cell into one row, column by column; setCell takes the column first and then the
// row. Every call in this file passes row 1 or higher and leaves row 0 as the grid has it.
void setRow(StringAlignGrid& grid, int row, const QStringList& cells) {
    for (int col = 0; col < cells.size(); ++col)
        grid.setCell(col, row, cells[col]);
}

} // namespace

// init gives each test a fresh temporary folder, fixture, session and report, so nothing one test
// puts on the view reaches the next.
class TestUnitReport : public QObject {
    Q_OBJECT

private slots:
    void init();
    // The report was built from the fixture's view and dialogs, so it is destroyed first, then the
    // fixture, then the folder; the comma operator keeps the resets in that left-to-right order.
    void cleanup() { m_report.reset(), m_f.reset(), m_dir.reset(); }

    void accessPointWithTwoStations();
    void station();
    void displaysNotPolledSinceTheReadSayNotRead_data();
    void displaysNotPolledSinceTheReadSayNotRead();
    void menuItemNeedsAReadUnit();
    void unwritableFileIsReported();

private:
    void showCommonValues();
    void exportTo(const QString& path);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Fixture> m_f;
    UnitSession m_unit;
    // What the report's callback answers for which displays were filled. init sets all three flags
    // true, so every export here treats the counters and tables as polled.
    UnitReport::Filled m_filled;
    std::unique_ptr<UnitReport> m_report;
};

void TestUnitReport::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    m_f = std::make_unique<Fixture>();
    m_unit = UnitSession();
    // The three flags are in the order the data-driven test builds them, {counters, tables,
    // tables}.
    m_filled = {true, true, true};
    // The lambda captures this, so it reads m_filled at each export rather than once here.
    m_report = std::make_unique<UnitReport>(m_f->view, m_f->dialogs, m_unit,
                                            [this] { return m_filled; });
}

// The answer is queued before the click, so the save dialog the export opens returns path with no
// user involved.
void TestUnitReport::exportTo(const QString& path) {
    m_f->dialogs.queueFile(path);
    m_f->view.stationControl.ButtonExport->click();
}

// These values are set the same way for both unit kinds, so both expected files carry them.
void TestUnitReport::showCommonValues() {
    const MainView& v = m_f->view;
    v.ip.EditSub1->setText(QStringLiteral("255.255.0.0"));
    v.ip.EditRouter1->setText(QStringLiteral("10.77.0.254"));
    v.snmp.EditReadCommunity->setText(QStringLiteral("viewer"));
    v.snmp.EditWriteCommunity->setText(QStringLiteral("********"));
}

void TestUnitReport::accessPointWithTwoStations() {
    const MainView& v = m_f->view;
    // The selection sets the address, community and kind of the unit this export is made for.
    m_unit.beginSelection(QStringLiteral("10.77.3.5"), QStringLiteral("writers"),
                          mib::UnitKind::AccessPoint);
    showCommonValues();
    v.stationStatus.StaticTextSysName->setText(QStringLiteral("TamlinNET AP Roof"));
    v.stationStatus.FirmwareStaticText->setText(QStringLiteral("Version: 5.1.3"));
    v.stationStatus.EditLocation->setText(QStringLiteral("Roof E"));
    v.stationStatus.EditMac->setText(QStringLiteral("00-20-A6-0A-03-05"));
    v.stationStatus.STAssocDev->setText(QStringLiteral("2"));
    v.stationStatus.STMaxAssocDev->setText(QStringLiteral("64"));
    // Row 2 has no address: no line.
    setRow(*v.stationStatus.StringGrid1, 1, {"1", "00-20-A6-0B-00-01", "-61", "(ST-1)"});
    setRow(*v.stationStatus.StringGrid1, 2, {"2", "", "-80", "(AP)"});
    setRow(*v.stationStatus.StringGrid1, 3, {"3", "00-20-A6-0B-00-03", "-70", "(ST-4)"});
    setRow(*v.stationStatus.StringGridNbrs, 1, {"1", "00-20-A6-0A-03-09", "-50"});
    v.ip.EditIp1->setText(QStringLiteral("10.77.3.5"));
    v.snmp.ComboBoxTrapEnable->setCurrentIndex(0);
    v.snmp.cb_EventLogTrap->setCurrentIndex(1);
    v.wlan.StaticTextCountryDomain->setText(QStringLiteral("North America"));
    v.wlan.ComboBoxHopSet->setCurrentIndex(1);
    // Items are added so that index 2 can select "3".
    v.wlan.ComboChannel->addItems({"1", "2", "3", "4"});
    v.wlan.ComboChannel->setCurrentIndex(2);
    v.wlan.StaticTextPowerLevel->setText(QStringLiteral("High"));
    v.wlan.EditESSID->setText(QStringLiteral("North"));
    v.wlan.ComboMaxBitRate->setCurrentIndex(2);
    v.wlan.ComboTransmitDiversity->setCurrentIndex(0);
    v.wlan.ComboBoxMobLvl->setCurrentIndex(0);
    // Index -1 leaves load sharing with no current item.
    v.wlan.ComboBoxLoadSharing->setCurrentIndex(-1);
    v.wlan.EditPreferred->setText(QStringLiteral("not for an access point"));
    v.stationControl.StaticTextNoneActivever->setText(QStringLiteral("5.1"));
    v.stationControl.StaticTextNoneactivestate->setText(QStringLiteral("Valid"));
    // Ten counter labels with their texts, set by the loop below. lbCounter19 and lbCounter20 are
    // set only in the station case.
    const std::pair<QLabel*, const char*> counters[] = {
        {v.counters.lbCounter1, "1200"}, {v.counters.lbCounter3, "345678"},
        {v.counters.lbCounter4, "1100"}, {v.counters.lbCounter5, "900"},
        {v.counters.lbCounter17, "3"},   {v.counters.lbCounter11, "950"},
        {v.counters.lbCounter14, "1"},   {v.counters.lbCounter12, "800"},
        {v.counters.lbCounter6, "850"},  {v.counters.lbCounter18, "7777"}};
    for (const auto& [label, text] : counters)
        label->setText(QLatin1String(text));
    // Rate rows 1 and 3 match the two stations with addresses in StringGrid1. Row 2 stays empty,
    // like the station row that has no address.
    setRow(*v.counters.StringGrid2, 1, {"1", "00-20-A6-0B-00-01", "10", "20", "30", "4"});
    setRow(*v.counters.StringGrid2, 3, {"3", "00-20-A6-0B-00-03", "5", "6", "7", "0"});

    const QString path = m_dir->filePath(QStringLiteral("ap.Vtx"));
    // The 5000 bytes of 'x' must be gone after the export. If the file were not truncated, their
    // tail would remain and the comparison below would fail.
    QVERIFY(writeAll(path, QByteArray(5000, 'x'))); // replaced, not kept in part
    exportTo(path);
    // The comparison is byte for byte against the expected file, so spacing and line endings count
    // as well.
    QCOMPARE(readAll(path), readAll(QStringLiteral(VTX_REPORT_FIXTURES "/ap.Vtx")));
    // A successful export puts no message through the dialogs.
    QVERIFY(m_f->dialogs.messages().isEmpty());
    // Entry 0 is the single dialog the export opened. It must be a save dialog with the Vtx
    // filter.
    const vtx::FileDialogRequest& request = m_f->dialogs.fileDialogs()[0].request;
    QCOMPARE(request.mode, vtx::FileDialogRequest::Save);
    QCOMPARE(request.filter, QStringLiteral("Vtx File |*.Vtx"));
}

void TestUnitReport::station() {
    const MainView& v = m_f->view;
    m_unit.beginSelection(QStringLiteral("10.77.3.6"), QStringLiteral("viewer"),
                          mib::UnitKind::SingleStation);
    showCommonValues();
    v.stationStatus.FirmwareStaticText->setText(QStringLiteral("Version: 4.2.7"));
    v.stationStatus.EditLocation->setText(QStringLiteral("Cart 6"));
    v.stationStatus.EditMac->setText(QStringLiteral("00-20-A6-0B-03-06"));
    v.stationStatus.STAssocDev->setText(QStringLiteral("9"));
    v.stationStatus.ApAddressStaticText->setText(QStringLiteral("00-20-A6-0A-03-01"));
    v.stationStatus.StationStatusStaticText->setText(QStringLiteral("Associated"));
    setRow(*v.stationStatus.StringGrid1, 1, {"1", "00-20-A6-0B-00-01", "-61", "(ST-1)"});
    setRow(*v.stationStatus.StringGridNbrs, 1, {"1", "00-20-A6-0A-03-01", "-55"});
    // This neighbour row has only two cells and no RSSI.
    setRow(*v.stationStatus.StringGridNbrs, 2, {"2", "00-20-A6-0A-03-02"});
    v.ip.EditIp1->setText(QStringLiteral("10.77.3.6"));
    v.snmp.ComboBoxTrapEnable->setCurrentIndex(1);
    v.wlan.StaticTextCountryDomain->setText(QStringLiteral("Europe"));
    v.wlan.ComboBoxHopSet->setCurrentIndex(0);
    v.wlan.StaticTextPowerLevel->setText(QStringLiteral("Low"));
    v.wlan.EditESSID->setText(QStringLiteral("*******"));
    v.wlan.ComboMaxBitRate->setCurrentIndex(0);
    v.wlan.ComboTransmitDiversity->setCurrentIndex(2);
    v.wlan.ComboBoxMobLvl->setCurrentIndex(2);
    v.wlan.ComboBoxLoadSharing->setCurrentIndex(1);
    v.wlan.EditPreferred->setText(QStringLiteral("00-20-A6-0A-03-01"));
    v.stationControl.StaticTextNoneactivestate->setText(QStringLiteral("Unknown"));
    // These counter texts keep their leading zeros. The byte comparison decides how the report
    // must write them.
    for (QLabel* label : {v.counters.lbCounter1, v.counters.lbCounter3, v.counters.lbCounter4,
                          v.counters.lbCounter5, v.counters.lbCounter11, v.counters.lbCounter12,
                          v.counters.lbCounter6})
        label->setText(QStringLiteral("0000"));
    v.counters.lbCounter14->setText(QStringLiteral("00"));
    v.counters.lbCounter17->setText(QStringLiteral("00"));
    v.counters.lbCounter18->setText(QStringLiteral("100"));
    v.counters.lbCounter19->setText(QStringLiteral("200"));
    v.counters.lbCounter20->setText(QStringLiteral("300"));
    setRow(*v.counters.StringGrid2, 1, {"1", "00-20-A6-0B-00-01", "10", "20", "30", "4"});

    // Unlike the access point case, no file exists at this path before the export.
    const QString path = m_dir->filePath(QStringLiteral("station.Vtx"));
    exportTo(path);
    QCOMPARE(readAll(path), readAll(QStringLiteral(VTX_REPORT_FIXTURES "/station.Vtx")));
}

// Each row gives the unit kind, which displays were polled, and the lines that must or must not
// appear. The grid and label values are set in the test itself, the same for every row.
void TestUnitReport::displaysNotPolledSinceTheReadSayNotRead_data() {
    QTest::addColumn<bool>("accessPoint");
    QTest::addColumn<bool>("counters");
    QTest::addColumn<bool>("tables");
    // Lines that must be in the report and lines that must not.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // With nothing polled on an access point, its counters and stations table give "not read"
    // lines. The values shown in the view must stay out of the report.
    QTest::newRow("access point, nothing polled")
        << true << false << false
        << QStringList{"Associated stations:", "RX Packets: not read", "TX Packets: not read",
                       "Retransmissions (%): not read", "Tx MSDU To Wlan: not read",
                       "Rate counters"}
        << QStringList{"1- MAC:00-20-A6-0B-00-01 RSSI:-61 Type:(ST-1)", "RX Packets: 1200",
                       "1- MAC:00-20-A6-0B-00-01  1 MBPS:10  2 MBPS:20  3 MBPS:30  Retry:4"};
    // With the counters polled but not the tables, the counter values come through while the
    // stations table still does not.
    QTest::newRow("access point, counters polled, stations not yet")
        << true << true << false
        << QStringList{"RX Packets: 1200", "TX Packets: 1100"}
        << QStringList{"RX Packets: not read", "1- MAC:00-20-A6-0B-00-01 RSSI:-61 Type:(ST-1)"};
    // For a station, the neighbours and the rate counters are what say "not read". 7777 is the
    // text the test puts on lbCounter18.
    QTest::newRow("station, nothing polled")
        << false << false << false
        << QStringList{"Neighboring APs:", "1 MBPS: not read", "2 MBPS: not read",
                       "3 MBPS: not read", "RX bytes: not read"}
        << QStringList{"1- MAC:00-20-A6-0A-03-09 RSSI:-50", "1 MBPS: 7777"};
    // QStringList::contains matches whole lines, so this forbids only a line that is exactly "not
    // read", the single line an unread table gives.
    QTest::newRow("station, both polled")
        << false << true << true
        << QStringList{"1- MAC:00-20-A6-0A-03-09 RSSI:-50", "1 MBPS: 7777", "RX bytes: 345678"}
        << QStringList{"not read"};
}

// A report right after a read: what the counters and tables show is not this unit's yet.
void TestUnitReport::displaysNotPolledSinceTheReadSayNotRead() {
    QFETCH(bool, accessPoint);
    QFETCH(bool, counters);
    QFETCH(bool, tables);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const MainView& v = m_f->view;
    setRow(*v.stationStatus.StringGrid1, 1, {"1", "00-20-A6-0B-00-01", "-61", "(ST-1)"});
    setRow(*v.stationStatus.StringGridNbrs, 1, {"1", "00-20-A6-0A-03-09", "-50"});
    setRow(*v.counters.StringGrid2, 1, {"1", "00-20-A6-0B-00-01", "10", "20", "30", "4"});
    v.counters.lbCounter1->setText(QStringLiteral("1200"));
    v.counters.lbCounter3->setText(QStringLiteral("345678"));
    v.counters.lbCounter4->setText(QStringLiteral("1100"));
    v.counters.lbCounter18->setText(QStringLiteral("7777"));

    // lines is static and works on the view alone, with no file or dialog. The tables flag fills
    // both table slots of Filled.
    const QStringList lines =
        UnitReport::lines(v, accessPoint, UnitReport::Filled{counters, tables, tables});
    // Each entry must equal a report line exactly; a part of a line does not match.
    for (const QString& line : present)
        QVERIFY2(lines.contains(line), qPrintable(line));
    for (const QString& line : absent)
        QVERIFY2(!lines.contains(line), qPrintable(line));
    // The counters keep their lines and a table not read gives one line: with one row in each
    // table here, the report is as long as with everything polled.
    QCOMPARE(lines.size(), UnitReport::lines(v, accessPoint, UnitReport::Filled{true, true, true}).size());
}

void TestUnitReport::menuItemNeedsAReadUnit() {
    // No address is shown yet, so the item only tells the user to select a device and opens no
    // file dialog.
    m_f->ui.Exportunitparameters1->trigger();
    QCOMPARE(m_f->dialogs.log(), QStringList{"message information: Please select a device"});

    // The log is cleared so that the second trigger's entries are checked on their own.
    m_f->dialogs.clear();
    // An address in EditIp1 is what lets the item go on to the save dialog.
    m_f->view.ip.EditIp1->setText(QStringLiteral("10.77.3.5"));
    // No file was queued, so the save dialog comes back with nothing chosen and nothing follows it
    // in the log.
    m_f->ui.Exportunitparameters1->trigger(); // cancelled
    QCOMPARE(m_f->dialogs.log(), QStringList{"file save: Export unit parameters"});
}

void TestUnitReport::unwritableFileIsReported() {
    // The folder "missing" does not exist in the fresh temporary directory, so the file cannot be
    // created.
    const QString path = m_dir->filePath(QStringLiteral("missing/r.Vtx"));
    exportTo(path);
    QCOMPARE(m_f->dialogs.messages().size(), 1);
    QCOMPARE(m_f->dialogs.messages()[0].kind, vtx::MessageKind::Error);
    QVERIFY(!m_f->dialogs.messages()[0].text.isEmpty());
    // The failed export leaves no file behind.
    QVERIFY(!QFile::exists(path));

    // A device that takes no byte: the error is told once.
    m_f->dialogs.clear();
    // The 20000-character system name gives the report far more bytes to write. The check below
    // still expects a single error message.
    m_f->view.stationStatus.StaticTextSysName->setText(QString(20000, QLatin1Char('x')));
    // On Linux, /dev/full opens but fails every write because no space is left.
    exportTo(QStringLiteral("/dev/full"));
    QCOMPARE(m_f->dialogs.messages().size(), 1);
    QCOMPARE(m_f->dialogs.messages()[0].kind, vtx::MessageKind::Error);
}

QTEST_MAIN(TestUnitReport)
#include "tst_unitreport.moc"
