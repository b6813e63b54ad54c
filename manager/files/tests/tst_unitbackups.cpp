// File -> back up and restore unit configuration without the window: two fake units on fake
// channels, the dialogs recorded, the multiple-configuration window played by a runner that
// serves its job's units in order. Backups land in one file per unit, a restore sends each
// unit its own file's values and asks for its reset, another unit's file is refused, Cancel
// sends nothing.
#include "manager/files/unitbackups.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/session/tests/fakeunit.h"
#include "manager/session/unitbackupfile.h"
#include "manager/session/unitbackupplan.h"
#include "manager/session/windowstate.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using mib::ReadBatch;

namespace {

constexpr double kTimeScale = 0.01;
const QString kAp = QStringLiteral("10.77.3.5");
const QString kStation = QStringLiteral("10.77.3.6");

// Two units behind the window's channels: each answers its own address, with its own MAC,
// IpAddress values as dotted text as the library hands them over.
struct Network {
    QHash<QString, FakeUnit> units;
    RecordingChannel first, second, third, traps, set;

    Network() {
        FakeUnit ap;
        ap.address = kAp;
        FakeUnit station;
        station.address = kStation;
        station.systemName = QStringLiteral("Station 7");
        units.insert(kAp, ap);
        units.insert(kStation, station);
        serve(first, ReadBatch::First);
        serve(second, ReadBatch::Second);
        serve(third, ReadBatch::Third);
        serve(traps, ReadBatch::TrapCommunity);
        set.onRequest = [this](const RecordingChannel::Request& request) {
            set.reply(SnmpReply{request.requestId, 0, request.host, 161, {}});
        };
    }

    void serve(RecordingChannel& channel, ReadBatch batch) {
        channel.onRequest = [this, &channel, batch](const RecordingChannel::Request& request) {
            if (!units.contains(request.host))
                return;
            SnmpReply reply = units[request.host].replyTo(batch, request);
            for (SnmpReply::Binding& b : reply.bindings) {
                const mib::OidMatch match = mib::byOid(QString::fromLatin1(b.oid));
                if (b.type == SNMP_TYPE_IPADDRESS)
                    b.octets = request.host.toLatin1();
                else if (match.object->name == "vtxMacAddress")
                    b.octets =
                        QByteArray::fromHex("0020a60a03") + char(request.host.back().unicode());
            }
            channel.reply(reply);
        };
    }

    QList<RecordingChannel::Request> setsTo(const QString& address) const {
        QList<RecordingChannel::Request> list;
        for (const RecordingChannel::Request& r : set.requests()) {
            if (r.host == address)
                list << r;
        }
        return list;
    }
};

// Plays the multiple-configuration window with its Apply pressed: serves each device line of
// the job in order and keeps what it would show.
struct MultipleRunner {
    MultipleJob job;
    QStringList log;
    QStringList toReset;

    QCoro::Task<int> run(vtx::SequenceWaits& waits, MultipleJob given) {
        job = std::move(given);
        log.clear();
        toReset.clear();
        const MultipleJob::LogLine logLine = [this](const QString& line) { log << line; };
        for (const QString& line : std::as_const(job.devices)) {
            const QString address = MultipleServing::unitAddress(line);
            const std::optional<bool> reset = co_await job.serveUnit(waits, address, logLine);
            if (!reset)
                co_return QDialog::Rejected;
            if (*reset)
                toReset << address;
        }
        co_return QDialog::Accepted;
    }
};

struct Fixture {
    Network network;
    MultipleRunner multiple;
    vtx::RecordingDialogs dialogs;
    OperationGate gate;
    WindowState window;
    quint32 requestCounter = 0;
    QList<UnitBackups::Unit> selected{
        {kAp, mib::UnitKind::AccessPoint, kAp + "\t(AP)"},
        {kStation, mib::UnitKind::SingleStation, kStation + "\t(SA)"}};
    UnitBackups backups{UnitBackups::Context{
        dialogs,
        gate,
        window,
        ReadChannels{network.first, network.second, network.third, network.traps},
        requestCounter,
        network.set,
        [this] { return selected; },
        [] { return QStringLiteral("writers"); },
        {},
        [this](vtx::SequenceWaits& waits, MultipleJob job) {
            return multiple.run(waits, std::move(job));
        }}};

    Fixture() { window.setMode(WindowState::Mode::MultipleConfiguration); }

    // Runs a click to its end.
    bool finishes(void (UnitBackups::*click)()) {
        (backups.*click)();
        return QTest::qWaitFor([&] { return gate.idle(); }, 60'000);
    }
};

} // namespace

class TestUnitBackups : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { vtx::setTimeScale(kTimeScale); }

    void selectedUnitsGoToOneFileEach();
    void aRestoreSendsEachUnitItsOwnFile();
    void anotherUnitsFileIsNotRestored();
    void aCommunityThatMayNotWriteIsSaidOnce();
    void cancelSendsNothing();
};

void TestUnitBackups::selectedUnitsGoToOneFileEach() {
    Fixture f;
    QTemporaryDir dir;
    f.dialogs.queueFile(dir.filePath(QStringLiteral("any.vtxbak")));
    QVERIFY(f.finishes(&UnitBackups::BackupClick));

    const QString apFile = dir.filePath(QStringLiteral("10.77.3.5.vtxbak"));
    const QString stationFile = dir.filePath(QStringLiteral("10.77.3.6.vtxbak"));
    QCOMPARE(f.multiple.job.summary, QStringList{"Back up unit configuration to " + dir.path() +
                                                 " (each unit to its address.vtxbak)"});
    QCOMPARE(f.multiple.job.devices, (QStringList{kAp + "\t(AP)", kStation + "\t(SA)"}));
    QCOMPARE(f.multiple.job.resetUnits, std::optional<bool>(false));
    QCOMPARE(f.multiple.log,
             (QStringList{kAp + " - Saved to " + apFile, kStation + " - Saved to " + stationFile}));
    QVERIFY(f.multiple.toReset.isEmpty());
    QCOMPARE(backup::loadBackup(apFile).backup->mac, QStringLiteral("00-20-A6-0A-03-35"));
    QCOMPARE(backup::loadBackup(stationFile).backup->kind, mib::UnitKind::SingleStation);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("any.vtxbak"))));
    // The lines are the multiple-configuration window's: no message of their own.
    QVERIFY(f.dialogs.messages().isEmpty());
    QVERIFY(f.network.set.requests().isEmpty());

    // A unit that does not answer is named in the log; the other is saved again.
    f.network.units.remove(kStation);
    f.dialogs.queueFile(dir.filePath(QStringLiteral("any.vtxbak")));
    QVERIFY(f.finishes(&UnitBackups::BackupClick));
    QCOMPARE(f.multiple.log.size(), 2);
    QVERIFY(f.multiple.log.first().startsWith(kAp + " - Saved to "));
    QVERIFY2(f.multiple.log.last().startsWith(kStation + ": "), qPrintable(f.multiple.log.last()));
}

void TestUnitBackups::aRestoreSendsEachUnitItsOwnFile() {
    Fixture f;
    QTemporaryDir dir;
    f.dialogs.queueFile(dir.filePath(QStringLiteral("any.vtxbak")));
    QVERIFY(f.finishes(&UnitBackups::BackupClick));

    f.dialogs.queueFile(dir.filePath(QStringLiteral("10.77.3.6.vtxbak")));
    QVERIFY(f.finishes(&UnitBackups::RestoreClick));
    for (const QString& address : {kAp, kStation}) {
        const backup::UnitBackup saved =
            *backup::loadBackup(dir.filePath(backup::fileNameFor(address))).backup;
        const QList<RecordingChannel::Request> sets = f.network.setsTo(address);
        QVERIFY(!sets.isEmpty());
        QList<SetBinding> written;
        for (const RecordingChannel::Request& request : sets)
            written += request.set;
        // What the unit's own file holds, its own address included: it is the same unit.
        const backup::RestorePlan plan = backup::planRestore(
            saved, backup::RestoreTarget{saved.kind, saved.firmware, saved.mac, "writers"});
        QCOMPARE(written, plan.bindings);
        QVERIFY(written.contains(SetBinding::ipAddress(mib::oidOf("ipAddr"), address)));
        // The window resets them once every unit is served.
        QCOMPARE(sets.last().requestId, MultipleServing::kWriteRequestId);
        QVERIFY(f.multiple.log.contains(address + " - Success"));
    }
    QCOMPARE(f.multiple.toReset, (QStringList{kAp, kStation}));
    QCOMPARE(f.multiple.job.resetUnits, std::optional<bool>(true));
    // All of the access point's file goes back; a station's hopping is an access point's.
    QCOMPARE(
        f.multiple.log.filter(" not restored: "),
        (QStringList{kStation + " - dot11CurrentPattern not restored: written to access "
                                "points only",
                     kStation + " - dot11CurrentSet not restored: written to access points only"}));
}

void TestUnitBackups::anotherUnitsFileIsNotRestored() {
    Fixture f;
    QTemporaryDir dir;
    f.dialogs.queueFile(dir.filePath(QStringLiteral("any.vtxbak")));
    QVERIFY(f.finishes(&UnitBackups::BackupClick));
    // The station's file now holds the access point's backup.
    const QString stationFile = dir.filePath(QStringLiteral("10.77.3.6.vtxbak"));
    QVERIFY(QFile::remove(stationFile));
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("10.77.3.5.vtxbak")), stationFile));

    f.dialogs.queueFile(stationFile);
    QVERIFY(f.finishes(&UnitBackups::RestoreClick));
    QVERIFY(f.network.setsTo(kStation).isEmpty());
    QVERIFY(!f.network.setsTo(kAp).isEmpty());
    QCOMPARE(f.multiple.toReset, QStringList{kAp});
    QVERIFY(f.multiple.log.contains(
        kStation + " - " + stationFile +
        " is the backup of another unit (MAC 00-20-A6-0A-03-35, the unit has "
        "00-20-A6-0A-03-36); not restored"));
}

// Every value refused as read-only: one line says why, rather than one line per value.
void TestUnitBackups::aCommunityThatMayNotWriteIsSaidOnce() {
    Fixture f;
    QTemporaryDir dir;
    f.dialogs.queueFile(dir.filePath(QStringLiteral("any.vtxbak")));
    QVERIFY(f.finishes(&UnitBackups::BackupClick));
    f.network.set.onRequest = [&f](const RecordingChannel::Request& request) {
        f.network.set.reply(SnmpReply{request.requestId, 4, request.host, 161, {}, 1});
    };

    f.dialogs.queueFile(dir.filePath(QStringLiteral("any.vtxbak")));
    QVERIFY(f.finishes(&UnitBackups::RestoreClick));
    QVERIFY(f.network.setsTo(kAp).size() > 1);
    // After the plan's own report (what the backup lacks), the reason and the result.
    const QStringList apLines = f.multiple.log.filter(kAp + " - ");
    QCOMPARE(apLines.mid(apLines.size() - 2),
             (QStringList{kAp + " - The unit refused every value: \"writers\" may not write here; "
                                "a restore needs the unit's write community",
                          kAp + " - SNMP Error, Check unit type and access rights"}));
    QVERIFY(apLines.filter(" not restored: ").isEmpty());
    QVERIFY(f.multiple.toReset.isEmpty());
}

void TestUnitBackups::cancelSendsNothing() {
    Fixture f;
    f.selected = {{kAp, mib::UnitKind::AccessPoint, {}}};
    f.window.setMode(WindowState::Mode::UnitConfiguration);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("roof.vtxbak"));
    f.dialogs.queueFile(file);
    QVERIFY(f.finishes(&UnitBackups::BackupClick));
    QCOMPARE(f.backups.resultLog(), QStringList{kAp + " - Saved to " + file});

    f.dialogs.queueFile(file);
    f.dialogs.queueAnswer(vtx::Answer::Cancel);
    QVERIFY(f.finishes(&UnitBackups::RestoreClick));
    QCOMPARE(f.dialogs.messages().last().text, "Restore the configuration of " + kAp + " from " +
                                                   file + "? The unit restarts afterwards.");
    QVERIFY(f.network.set.requests().isEmpty());

    // Nothing selected: the message, no file dialog.
    f.selected.clear();
    const qsizetype fileDialogs = f.dialogs.fileDialogs().size();
    QVERIFY(f.finishes(&UnitBackups::RestoreClick));
    QCOMPARE(f.dialogs.messages().last().text, UnitBackups::noUnitText());
    QCOMPARE(f.dialogs.fileDialogs().size(), fileDialogs);
}

QTEST_MAIN(TestUnitBackups)
#include "tst_unitbackups.moc"
