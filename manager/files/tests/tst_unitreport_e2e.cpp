// The unit report on the main window against the unit simulator (inside the private test
// network): exported at once after a read, the report shows what the read filled and says
// "not read" for the counters and tables no poll has filled yet; once the counters page has
// polled the unit, its values are in the report.
#include "manager/main/reading/tests/readingfixture.h"

#include "manager/monitor/monitoring.h"
#include "manager/platform/timesource.h"
#include "manager/session/counterswatch.h"
#include "manager/session/linkqualitywatch.h"

#include <QAction>
#include <QTemporaryDir>

using namespace reading;

namespace {

constexpr double kTimeScale = 0.1;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing: ") + path.toUtf8() + ')';
}

} // namespace

class TestUnitReportE2E : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_sim.stop(); }

    void exportedAtOnceAfterARead_data();
    void exportedAtOnceAfterARead();
    void countersPolledAfterTheReadAreReported();

private:
    static bool showWithUnits(Fixture& f);
    QString exportReport(Fixture& f, const char* name);
    static int rowOf(const Fixture& f, const QString& address);

    SimProcess m_sim;
    QTemporaryDir m_dir;
};

void TestUnitReportE2E::initTestCase() {
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    QVERIFY(m_dir.isValid());
    vtx::setTimeScale(kTimeScale);
    QVERIFY(m_sim.startNetwork(QStringLiteral(VTX_DEMO_NETWORK), kTimeScale));
}

// The window shown with the demo's access point and station listed, on a page that polls
// nothing.
bool TestUnitReportE2E::showWithUnits(Fixture& f) {
    f.setCommunity(QStringLiteral("writers"));
    if (!f.showQuietAndWait())
        return false;
    f.listUnits({{QStringLiteral("10.77.1.1"), QStringLiteral("(AP)")},
                 {QStringLiteral("10.77.1.3"), QStringLiteral("(ST-1)")}});
    return true;
}

int TestUnitReportE2E::rowOf(const Fixture& f, const QString& address) {
    const QAbstractItemModel* shown = f.grid()->model();
    for (int row = 0; row < shown->rowCount(); ++row)
        if (shown->index(row, 0).data().toString() == address)
            return row + 1;
    return 0;
}

// The menu item "Export unit parameters", answered with a file of the test's folder.
QString TestUnitReportE2E::exportReport(Fixture& f, const char* name) {
    const QString path = m_dir.filePath(QLatin1String(name));
    f.dialogs.queueFile(path);
    f.control<QAction>("Exportunitparameters1")->trigger();
    return path;
}

void TestUnitReportE2E::exportedAtOnceAfterARead_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("access point with three stations") << "10.77.1.1" << "ap-after-read.Vtx";
    QTest::newRow("station with two neighbours") << "10.77.1.3" << "station-after-read.Vtx";
}

void TestUnitReportE2E::exportedAtOnceAfterARead() {
    QFETCH(QString, unit);
    QFETCH(QString, expected);
    Fixture f;
    QVERIFY(showWithUnits(f));
    const int row = rowOf(f, unit);
    QVERIFY2(row > 0, qPrintable(unit));
    QVERIFY(f.clickRow(row));

    const QString path = exportReport(f, "at-once.Vtx");
    QVERIFY2(f.dialogs.messages().isEmpty(), qPrintable(f.dialogs.log().join(u'\n')));
    QCOMPARE(readAll(path), readAll(QStringLiteral(VTX_REPORT_FIXTURES "/") + expected));
}

void TestUnitReportE2E::countersPolledAfterTheReadAreReported() {
    Fixture f;
    QVERIFY(showWithUnits(f));
    QVERIFY(f.clickRow(rowOf(f, QStringLiteral("10.77.1.1"))));

    // The counters page polls the unit: counters and its stations' table fill.
    const CountersWatch& counters = f.form.monitoring().countersWatch;
    const LinkQualityWatch& quality = f.form.monitoring().qualityWatch;
    f.form.view().main.PageControl1->setCurrentWidget(f.form.view().main.TabSheet4);
    QTRY_VERIFY_WITH_TIMEOUT(counters.answeredThisSelection() &&
                                 quality.stationsWalkedThisSelection(),
                             kDeadlineMs);

    const QList<QByteArray> lines = readAll(exportReport(f, "polled.Vtx")).split('\n');
    QVERIFY(!lines.contains("not read\r"));
    QVERIFY(!lines.contains("RX Packets: not read\r"));
    // The simulator's access point counts traffic from its start: a number, not zero.
    const auto value = [&lines](const QByteArray& label) {
        for (const QByteArray& line : lines)
            if (line.startsWith(label))
                return line.mid(label.size()).trimmed();
        return QByteArray();
    };
    QVERIFY2(value("RX Packets: ").toULongLong() > 0, value("RX Packets: "));
    // Its three stations, each with its rate line.
    for (const char* mac : {"00-20-A6-21-00-01", "00-20-A6-21-00-02", "00-20-A6-21-00-03"}) {
        int found = 0;
        for (const QByteArray& line : lines)
            found += line.contains(QByteArray("- MAC:") + mac);
        QVERIFY2(found == 2, mac);
    }
}

QTEST_MAIN(TestUnitReportE2E)
#include "tst_unitreport_e2e.moc"
