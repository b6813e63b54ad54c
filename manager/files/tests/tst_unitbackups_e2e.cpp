// File -> back up and restore on the main window against the unit simulator (inside the
// private test network): the access point's backup holds what the unit reported, and its
// restore reaches the unit as Apply's SetRequests with exactly those values, less those the
// unit keeps read-only at the access level in use (named in the log), followed by the reset.
#include "manager/main/applying/tests/writefixture.h"

#include "manager/files/unitbackups.h"
#include "manager/main/applying/unitapply.h"
#include "manager/session/unitbackupfile.h"
#include "manager/tools/tf_multiple.h"

#include <QFile>
#include <QTemporaryDir>

using namespace writes;
using reading::kDeadlineMs;

namespace {

constexpr double kTimeScale = 0.1;
const QString kUnit = QStringLiteral("10.77.3.5");

} // namespace

class TestUnitBackupsE2E : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_sim.stop(); }

    void anAccessPointBackedUpAndRestored();
    void theSelectedUnitsOfMultipleConfiguration();
    void noUnitAfterADiscovery();

private:
    SimProcess m_sim;
};

void TestUnitBackupsE2E::initTestCase() {
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    vtx::setTimeScale(kTimeScale);
    QVERIFY(m_sim.startNetwork(QStringLiteral(VTX_READING_NETWORK), kTimeScale));
}

void TestUnitBackupsE2E::anAccessPointBackedUpAndRestored() {
    Fixture f;
    f.setCommunity(QStringLiteral("writers"));
    QVERIFY(f.showAndWait());
    f.listUnits({{kUnit, QStringLiteral("(AP)")}});
    QVERIFY(f.clickRow(1));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("roof-e.vtxbak"));
    f.dialogs.queueFile(path);
    const qsizetype messages = f.dialogs.messages().size();
    f.control<QAction>("BackupUnit1")->trigger();
    QVERIFY(waitUntil([&] { return f.dialogs.messages().size() > messages; }, kDeadlineMs * 3));
    QCOMPARE(f.form.backups().resultLog(), QStringList{kUnit + " - Saved to " + path});
    const backup::Parsed saved = backup::loadBackup(path);
    QVERIFY2(saved.backup, qPrintable(saved.error));
    QCOMPARE(saved.backup->mac, QStringLiteral("00-20-A6-0A-03-05"));
    QCOMPARE(saved.backup->value(u"MIB_sysLocation")->octets, QByteArray("Roof E"));
    QCOMPARE(saved.backup->value(u"trapCommunity.2")->octets, QByteArray("south"));
    QCOMPARE(saved.backup->value(u"sysNoiseFloor")->number, -95);

    const qsizetype mark = logMark(m_sim);
    f.dialogs.queueFile(path);
    f.control<QAction>("RestoreUnit1")->trigger();
    QVERIFY(waitUntil([&] { return f.dialogs.messages().size() > messages + 2; }, kDeadlineMs * 3));
    // The reset goes out unawaited: it is in the unit's log a moment later.
    QVERIFY(waitUntil(
        [&] {
            const QList<LoggedSet> all = setsTo(m_sim, kUnit, mark);
            return !all.isEmpty() && all.last().requestId == MultipleServing::kResetRequestId;
        },
        kDeadlineMs));
    const QList<LoggedSet> sets = setsTo(m_sim, kUnit, mark);
    QVERIFY2(f.form.backups().resultLog().contains(kUnit + " - Success"),
             qPrintable(f.form.backups().resultLog().join('\n')));
    // The unit is at Installer level: it refuses the technician's values one by one (the
    // binding its error index names); each is logged, and the rest is taken in the end.
    QStringList written;
    QStringList refusedLines;
    for (qsizetype i = 0; i + 1 < sets.size(); ++i) {
        QCOMPARE(sets[i].requestId, MultipleServing::kWriteRequestId);
        if (sets[i].result == QLatin1String("ok")) {
            written += sets[i].bindings;
            continue;
        }
        QVERIFY2(sets[i].result.startsWith("err:4:"), qPrintable(sets[i].result));
        const QString refused =
            sets[i].bindings.value(sets[i].result.section(':', 2).toInt() - 1).section('=', 0, 0);
        const mib::OidMatch match = mib::byOid(refused);
        QVERIFY(match);
        refusedLines << kUnit + " - " + match.object->nameText() +
                            " not restored: the unit keeps it read-only at the access level in use";
    }
    QCOMPARE(f.form.backups().resultLog().filter(" not restored: the unit keeps"), refusedLines);
    QVERIFY(refusedLines.contains(kUnit + " - sysNoiseFloor not restored: the unit keeps it "
                                          "read-only at the access level in use"));
    QCOMPARE(written.size() + refusedLines.size(), saved.backup->values.size());
    QVERIFY(written.contains(mib::oidOf("MIB_sysLocation") + "=s:Roof%20E"));
    QVERIFY(written.contains(mib::oidOf("trapCommunity", 2) + "=s:south"));
    QVERIFY(written.contains(mib::oidOf("vtxWlanPrefixEssId") + "=s:NTH"));
    QCOMPARE(sets.last().requestId, MultipleServing::kResetRequestId);
    QCOMPARE(sets.last().bindings, QStringList{mib::oidOf("sysReset") + "=i:1"});

    // As after Apply: the wait window while the unit restarts, then the unit is read again.
    const qsizetype afterReset = logMark(m_sim);
    QVERIFY(reading::getsTo(m_sim, kUnit, afterReset).isEmpty());
    QVERIFY(waitUntil([&] { return f.form.gate().idle(); }, kDeadlineMs * 3));
    QCOMPARE(f.dialogs.waits().last().text, UnitApply::resettingText());
    QVERIFY(!reading::getsTo(m_sim, kUnit, afterReset).isEmpty());
    QCOMPARE(f.control<QLineEdit>("EditLocation")->text(), QStringLiteral("Roof E"));
}

// In multiple configuration the selected units run in the multiple-configuration window, a
// line of its log each: every unit goes to its own file, named by its address in the folder
// of the chosen file, and a restore from that folder sends every unit its own file and then
// resets the units that took it. The change typed in the main window stays for its Apply.
void TestUnitBackupsE2E::theSelectedUnitsOfMultipleConfiguration() {
    Fixture f;
    QVERIFY(f.showAndWait());
    const QString bridge = QStringLiteral("10.77.3.9");
    // Access points come first in the list: line 0 is 10.77.3.5, line 1 the bridge.
    enterMultiple(f, {{kUnit, QStringLiteral("(AP)")}, {bridge, QStringLiteral("(WB)")}}, {0, 1});
    typeInto(f, "EditLocation", QStringLiteral("Yard"));
    auto* apply = f.control<QWidget>("ButtonApply");
    QVERIFY(apply->isEnabled());

    QTemporaryDir dir;
    f.dialogs.queueFile(dir.filePath(QStringLiteral("site.vtxbak")));
    MultipleSeen backedUp;
    answerMultiple(f, backedUp);
    f.control<QAction>("BackupUnit1")->trigger();
    QVERIFY(waitUntil([&] { return f.form.gate().idle(); }, kDeadlineMs * 3));
    QVERIFY(backedUp.shown);
    QStringList devices;
    for (const QString& line : std::as_const(backedUp.devices))
        devices << Tf_multiple::unitAddress(line);
    QCOMPARE(devices, (QStringList{kUnit, bridge}));
    QVERIFY(!backedUp.resetChecked && !backedUp.resetEnabled);
    const QString apFile = dir.filePath(QStringLiteral("10.77.3.5.vtxbak"));
    const QString bridgeFile = dir.filePath(QStringLiteral("10.77.3.9.vtxbak"));
    QCOMPARE(backedUp.resultLog,
             (QStringList{kUnit + " - Saved to " + apFile, bridge + " - Saved to " + bridgeFile}));
    QCOMPARE(backedUp.closeCaption, QStringLiteral("Close"));
    const backup::Parsed ap = backup::loadBackup(apFile);
    const backup::Parsed wb = backup::loadBackup(bridgeFile);
    QVERIFY2(ap.backup && wb.backup, qPrintable(ap.error + wb.error));
    QCOMPARE(ap.backup->kind, mib::UnitKind::AccessPoint);
    QCOMPARE(wb.backup->kind, mib::UnitKind::WorkgroupBridge);
    QCOMPARE(wb.backup->mac, QStringLiteral("00-20-A6-0B-03-09"));
    QCOMPARE(wb.backup->value(u"MIB_sysLocation")->octets, QByteArray("Shed 9"));
    QVERIFY(apply->isEnabled());

    // The bridge's file now holds the access point's backup: the bridge is left alone, not even
    // reset; the access point gets its own values back and restarts.
    QVERIFY(QFile::remove(bridgeFile));
    QVERIFY(QFile::copy(apFile, bridgeFile));
    const qsizetype mark = logMark(m_sim);
    f.dialogs.queueFile(bridgeFile);
    MultipleSeen restored;
    answerMultiple(f, restored);
    f.control<QAction>("RestoreUnit1")->trigger();
    QVERIFY(waitUntil([&] { return f.form.gate().idle(); }, kDeadlineMs * 3));
    QVERIFY(restored.shown);
    QVERIFY(restored.resetChecked && !restored.resetEnabled);
    QVERIFY2(restored.resultLog.contains(kUnit + " - Success"),
             qPrintable(restored.resultLog.join('\n')));
    QVERIFY(restored.resultLog.contains(
        bridge + " - " + bridgeFile +
        " is the backup of another unit (MAC 00-20-A6-0A-03-05, the unit has "
        "00-20-A6-0B-03-09); not restored"));
    QCOMPARE(restored.resultLog.last(), "Resetting: " + kUnit);
    QCOMPARE(restored.resultLog.filter("Resetting: ").size(), 1);
    QVERIFY(waitUntil(
        [&] {
            const QList<LoggedSet> all = setsTo(m_sim, kUnit, mark);
            return !all.isEmpty() && all.last().requestId == MultipleServing::kResetRequestId;
        },
        kDeadlineMs));
    QStringList written;
    for (const LoggedSet& set : setsTo(m_sim, kUnit, mark)) {
        if (set.result == QLatin1String("ok") && set.requestId == MultipleServing::kWriteRequestId)
            written += set.bindings;
    }
    QVERIFY2(written.contains(mib::oidOf("MIB_sysLocation") + "=s:Roof%20E"),
             qPrintable(written.join(' ')));
    QVERIFY(setsTo(m_sim, bridge, mark).isEmpty());
    QVERIFY(apply->isEnabled());
}

// A discovery leaves no unit selected: nothing to back up, and no file asked for.
void TestUnitBackupsE2E::noUnitAfterADiscovery() {
    Fixture f;
    QVERIFY(f.showAndWait());
    f.listUnits({{kUnit, QStringLiteral("(AP)")}});
    QVERIFY(f.clickRow(1));
    f.control<QAbstractButton>("b_GetIPs")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.form.units().discovery().isRunning(), kDeadlineMs);
    const qsizetype messages = f.dialogs.messages().size();
    f.control<QAction>("BackupUnit1")->trigger();
    QVERIFY(waitUntil([&] { return f.dialogs.messages().size() > messages; }, kDeadlineMs));
    QCOMPARE(f.dialogs.messages().last().text, UnitBackups::noUnitText());
    QVERIFY(f.dialogs.fileDialogs().isEmpty());
}

QTEST_MAIN(TestUnitBackupsE2E)
#include "tst_unitbackups_e2e.moc"
