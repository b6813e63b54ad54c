// Unit backups: a fake unit read into a backup, the file written and read back, a table of
// files that must be refused, the rule against replacing another unit's file, the differences
// of two backups, and a restore planned for other units and sent.
// Setting VTX_CAPTURE_DIR writes the backups of the round trip there (the fuzz target's seeds).
#include "manager/platform/timesource.h"
#include "manager/session/tests/fakeunit.h"
#include "manager/session/unitbackupfile.h"
#include "manager/session/unitbackupplan.h"
#include "manager/session/unitbackupread.h"
#include "manager/snmp/requestbindings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

using backup::UnitBackup;
using mib::ReadBatch;

namespace {

// Handed to vtx::setTimeScale before the first test, so every read and send below runs under this
// scale.
constexpr double kTimeScale = 0.01;
// The address the fake unit's backups carry. The read is compared with it, and the send is
// addressed to it.
const QString kAddress = QStringLiteral("10.77.3.5");
// Bytes that are no text: stored as hexadecimal.
const QByteArray kBinaryEssid = QByteArray::fromHex("00ff7f0d0a41");

// A fake unit as the library hands its replies over: IpAddress values as dotted text, and a
// few values of our own so that every kind of value is in the file.
struct Reading {
    FakeUnit fake;
    // One channel per read batch, each served by serve() with the batch it answers.
    RecordingChannel first, second, third, traps;
    quint32 requestCounter = 0;
    // Declared after the channels and the counter it is handed, so those members are already built
    // when the reader is constructed.
    backup::UnitReader reader{ReadChannels{first, second, third, traps}, requestCounter};

    // Copies the unit, then wires every channel before any read is started.
    explicit Reading(const FakeUnit& unit) : fake(unit) {
        serve(first, ReadBatch::First);
        serve(second, ReadBatch::Second);
        serve(third, ReadBatch::Third);
        serve(traps, ReadBatch::TrapCommunity);
    }

    void serve(RecordingChannel& channel, ReadBatch batch) {
        // The handler captures `this` and `channel`, so a Reading must stay where it was built
        // while reads run.
        channel.onRequest = [this, &channel, batch](const RecordingChannel::Request& request) {
            // A unit faulted with an error status on this batch gets its reply untouched, so the
            // error reaches the reader as sent.
            if (fake.fault == FakeUnit::Fault::ErrorStatus && fake.faultBatch == batch) {
                channel.reply(fake.replyTo(batch, request));
                return;
            }
            SnmpReply reply = fake.replyTo(batch, request);
            for (SnmpReply::Binding& b : reply.bindings) {
                const mib::OidMatch match = mib::byOid(QString::fromLatin1(b.oid));
                if (b.type == SNMP_TYPE_IPADDRESS)
                    b.octets = QStringLiteral("10.77.%1.9").arg(match.index).toLatin1();
                else if (match.object->name == "MIB_sysLocation")
                    b.octets = QByteArray("Roof \"north\" \\ mast");
                else if (match.object->name == "vtxWlanNetID")
                    b.octets = kBinaryEssid;
                else if (match.object->name == "vtxMaxRate")
                    b.number = 3;
                else if (match.object->name == "readCommunity")
                    b.octets = QByteArray("public");
            }
            channel.reply(reply);
        };
    }

    backup::ReadOutcome read(mib::UnitKind listedAs) {
        std::optional<backup::ReadOutcome> outcome;
        // The coroutine stores the outcome; nothing else signals the end of the read.
        const auto run = [&]() -> QCoro::Task<> {
            vtx::SequenceWaits waits;
            outcome =
                co_await reader.read(waits, fake.address, QStringLiteral("writers"), listedAs);
        };
        // The task stays in a local until the wait ends. qWaitFor spins the event loop that drives
        // it, for up to 60 s.
        const QCoro::Task<> task = run();
        if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 60'000))
            return {std::nullopt, QStringLiteral("the read did not end"), false};
        return *outcome;
    }
};

// `level` 1 is the default for every unit here. Level 0 is the User level that
// aRestoreToTheSameUnitKeepsItsAddress and the trap-community check rely on.
FakeUnit unitOf(const char* firmware, const char* systemName, int level = 1) {
    FakeUnit u;
    u.firmware = QString::fromLatin1(firmware);
    u.systemName = QString::fromLatin1(systemName);
    u.level = level;
    return u;
}

// Ends the whole test run when no backup comes. Use it only where the read must succeed;
// anIncompleteReadGivesNoBackup reads through Reading instead.
UnitBackup read(const FakeUnit& unit, mib::UnitKind listedAs) {
    Reading r(unit);
    const backup::ReadOutcome outcome = r.read(listedAs);
    if (!outcome.backup)
        qFatal("no backup: %s", qPrintable(outcome.error));
    return *outcome.backup;
}

UnitBackup accessPoint() {
    return read(unitOf("Version: 5.1.3", "TamlinNET AP E"), mib::UnitKind::AccessPoint);
}

QStringList leftNames(const backup::RestorePlan& plan) {
    QStringList list;
    for (const auto& l : plan.left)
        list << l.name;
    return list;
}

QStringList oids(const QList<SetBinding>& bindings) {
    QStringList list;
    for (const SetBinding& b : bindings)
        list << b.oid;
    return list;
}

// The parameters of `backup` a read of `unit` brings too, in the backup's order.
QStringList sharedNames(const UnitBackup& backup, const UnitBackup& unit) {
    QStringList list;
    for (const backup::Value& v : backup.values) {
        if (unit.value(v.name))
            list << v.name;
    }
    return list;
}

// Inserts `line` right after the first occurrence of `after`. Used after the parameters opener, so
// the row becomes parameter 1, as the error texts expect.
QByteArray withLine(QByteArray content, const QByteArray& after, const QByteArray& line) {
    const qsizetype at = content.indexOf(after);
    Q_ASSERT(at >= 0);
    return content.insert(at + after.size(), line);
}

} // namespace

class TestUnitBackup : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other test.
    void initTestCase() { vtx::setTimeScale(kTimeScale); }

    void aReadBecomesABackup();
    void aBackupReadsBackAsWritten();
    void refusedFiles_data();
    void refusedFiles();
    void anotherUnitsFileIsNeverReplaced();
    void differencesAreExactlyTheChangedParameters();
    void anAccessPointsBackupPlannedForAStation();
    void aRestoreToTheSameUnitKeepsItsAddress();
    void aPlanIsSentAsApplySendsIt();
    void anIncompleteReadGivesNoBackup();
};

void TestUnitBackup::aReadBecomesABackup() {
    const UnitBackup b = accessPoint();
    QCOMPARE(b.address, kAddress);
    // The MAC is kept as upper-case pairs joined by dashes. "bad MAC" relies on this exact form.
    QCOMPARE(b.mac, QStringLiteral("00-20-A6-0A-03-05"));
    QCOMPARE(b.kind, mib::UnitKind::AccessPoint);
    QCOMPARE(b.firmware, QStringLiteral("Version: 5.1.3"));
    QVERIFY(b.time.isValid());
    // Every value as the unit gave it, typed as the table keeps it.
    QCOMPARE(b.value(u"vtxMaxRate")->number, 3);
    QCOMPARE(b.value(u"vtxWlanNetID")->octets, kBinaryEssid);
    // The rewritten dotted text is kept as octets, typed IpAddress.
    QCOMPARE(b.value(u"trapIPaddress.2")->octets, QByteArray("10.77.2.9"));
    QCOMPARE(b.value(u"trapIPaddress.2")->type, mib::SnmpType::IpAddress);
    QVERIFY(b.value(u"trapCommunity.3"));
    QVERIFY(b.value(u"vtxApplTunneling"));    // an access point's own
    // A station's object is absent from an access point's backup, not kept empty.
    QVERIFY(!b.value(u"vtxRoamDecisionWin")); // a station's own
    // Status values and things Apply never writes are no parameters.
    QVERIFY(!b.value(u"vtxSystemName"));
    QVERIFY(!b.value(u"vtxActiveIpAddress"));
    // What the unit never gives away is named, and never given a value.
    for (const char* secret : {"writeCommunity", "dot11WEPDefaultKeyValue.1",
                               "dot11WEPDefaultKeyValue.4", "sysChangeInstallerPassword"}) {
        QVERIFY2(b.notReadable.contains(QLatin1String(secret)), secret);
        QVERIFY2(!b.value(QString::fromLatin1(secret)), secret);
    }

    // At User level the trap communities are not read: the backup says so.
    const UnitBackup user =
        read(unitOf("Version: 5.1.3", "TamlinNET AP E", 0), mib::UnitKind::AccessPoint);
    QVERIFY(!user.value(u"trapCommunity.1"));
    QVERIFY(user.notReadable.contains(QStringLiteral("trapCommunity.1")));
}

void TestUnitBackup::aBackupReadsBackAsWritten() {
    const UnitBackup b = accessPoint();
    const QByteArray content = backup::toFileContent(b);
    // Bytes that are no text are written as upper-case hex pairs. "odd hex" and "wrong type" edit
    // these exact texts.
    QVERIFY(content.contains("\"hex\": \"00FF7F0D0A41\""));
    // Lines end in CR LF, down to the closing brace.
    QVERIFY(content.endsWith("}\r\n"));
    const backup::Parsed parsed = backup::fromFileContent(content);
    QVERIFY2(parsed.backup, qPrintable(parsed.error));
    QCOMPARE(*parsed.backup, b);

    QTemporaryDir dir;
    const QString path = dir.filePath(backup::fileNameFor(b.address));
    // An empty string from saveBackup means it was saved.
    QCOMPARE(backup::saveBackup(b, path), QString());
    QCOMPARE(*backup::loadBackup(path).backup, b);
    // A backup of a station of another firmware as well.
    const UnitBackup station =
        read(unitOf("Version: 4.2", "Station 7"), mib::UnitKind::SingleStation);
    // Round-trips a station of older firmware as well, whose set of values differs.
    QCOMPARE(*backup::fromFileContent(backup::toFileContent(station)).backup, station);

    // Only when the variable is set, so normal runs write nothing outside the temporary directory.
    if (const QString capture = qEnvironmentVariable("VTX_CAPTURE_DIR"); !capture.isEmpty()) {
        QCOMPARE(backup::saveBackup(b, capture + "/access-point-5.1.vtxbak"), QString());
        QCOMPARE(backup::saveBackup(station, capture + "/station-4.2.vtxbak"), QString());
    }
}

void TestUnitBackup::refusedFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");

    // Each row below edits this content by exact text replacement. If toFileContent changes its
    // spacing, a replace finds nothing, the content still parses, and the row fails.
    const QByteArray good = backup::toFileContent(accessPoint());
    QByteArray newer = good;
    newer.replace("\"version\": 1,", "\"version\": 2,");
    QByteArray wrongType = good;
    wrongType.replace("\"vtxMaxRate\", \"type\": \"INTEGER\", \"value\": 3",
                      "\"vtxMaxRate\", \"type\": \"OCTET STRING\", \"text\": \"3\"");
    QByteArray fraction = good;
    fraction.replace("\"vtxMaxRate\", \"type\": \"INTEGER\", \"value\": 3",
                     "\"vtxMaxRate\", \"type\": \"INTEGER\", \"value\": 3.5");
    QByteArray oddHex = good;
    // Drops the last digit, leaving 11 hex digits, an odd count.
    oddHex.replace("00FF7F0D0A41", "00FF7F0D0A4");
    QByteArray otherMac = good;
    otherMac.replace("00-20-A6-0A-03-05", "00:20:A6:0A:03:05");
    const QByteArray params = "\"parameters\": [\r\n";
    // Eight spaces and a trailing comma, as a first array element.
    const auto row = [](const char* line) { return QByteArray("        ") + line + ",\r\n"; };

    QTest::newRow("empty") << QByteArray("\r\n  \r\n") << "empty, not a unit backup";
    // The explicit length keeps the NUL and the bytes after it. Without it the text would stop at
    // the first NUL.
    QTest::newRow("binary") << QByteArray("{\"format\"\0\x01\x02", 13)
                            << "binary data, not a unit backup";
    QTest::newRow("not UTF-8") << QByteArray("{\"format\": \"\xff\xfe\"}")
                               << "binary data, not a unit backup";
    QTest::newRow("truncated") << good.left(good.size() / 2) << "truncated: the file ends at line";
    QTest::newRow("truncated before its last brace")
        << good.left(good.lastIndexOf('}')) << "truncated: the file ends at line";
    // Blank lines before the content shift the line reported, but the file is still truncated.
    QTest::newRow("truncated after blank lines")
        << "\r\n\r\n\r\n" + good.left(120) << "truncated: the file ends at line";
    QTest::newRow("malformed") << QByteArray(good).replace("\"mac\":", "\"mac\"=")
                               << "malformed at line 5, column 11: missing name separator";
    QTest::newRow("other JSON") << QByteArray("{\"site\": [1, 2]}")
                                << "not a unit backup (no \"format\": \"VtxMgr unit backup\")";
    QTest::newRow("newer format") << newer
                                  << "written in format version 2 by a newer program; this one "
                                     "reads up to version 1";
    QTest::newRow("unknown parameter")
        << withLine(good, params,
                    row("{\"name\": \"vtxTurbo\", \"type\": \"INTEGER\", \"value\": 1}"))
        << "unknown parameter \"vtxTurbo\" (parameter 1)";
    QTest::newRow("a status value")
        << withLine(
               good, params,
               row("{\"name\": \"vtxSystemName\", \"type\": \"OCTET STRING\", \"text\": \"x\"}"))
        << "unknown parameter \"vtxSystemName\" (parameter 1)";
    QTest::newRow("twice")
        << withLine(good, params,
                    row("{\"name\": \"vtxMaxRate\", \"type\": \"INTEGER\", \"value\": 1}"))
        << "malformed: parameter \"vtxMaxRate\" appears twice";
    QTest::newRow("wrong type")
        << wrongType
        << "parameter \"vtxMaxRate\": type \"OCTET STRING\", the unit keeps "
           "it as INTEGER";
    QTest::newRow("not whole")
        << fraction << "parameter \"vtxMaxRate\": the value is not a 32-bit whole number";
    QTest::newRow("odd hex") << oddHex
                             << "parameter \"vtxWlanNetID\": \"hex\" is not pairs of hexadecimal "
                                "digits";
    QTest::newRow("bad MAC") << otherMac
                             << "malformed: the MAC \"00:20:A6:0A:03:05\" is not six hexadecimal "
                                "pairs";
    QTest::newRow("a secret with a value")
        << withLine(
               good, params,
               row("{\"name\": \"writeCommunity\", \"type\": \"OCTET STRING\", \"text\": \"x\"}"))
        << "unknown parameter \"writeCommunity\" (parameter 1)";
    // The control characters come back as the Unicode control pictures for line feed and bell, so
    // the error stays on one line.
    QTest::newRow("a line break in a field")
        << QByteArray(good).replace("\"time\": \"", "\"time\": \"\\n\\u0007")
        << QString::fromUtf8("malformed: the time \"\u240a\u2407");
    // One byte over the limit, all spaces: the size is refused before any parsing.
    QTest::newRow("too large") << QByteArray(backup::kMaxFileSize + 1, ' ')
                               << "too large for a unit backup";
}

void TestUnitBackup::refusedFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    const backup::Parsed parsed = backup::fromFileContent(content);
    QVERIFY(!parsed.backup);
    // Only the start is fixed; the rest of each error, such as the line number, may vary.
    QVERIFY2(parsed.error.startsWith(error), qPrintable(parsed.error));
    // Every error must fit on one line.
    QVERIFY(!parsed.error.contains(QLatin1Char('\n')));
}

void TestUnitBackup::anotherUnitsFileIsNeverReplaced() {
    const UnitBackup b = accessPoint();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.vtxbak"));
    QCOMPARE(backup::saveBackup(b, path), QString());

    // The same unit, read again later: replaced.
    UnitBackup later = b;
    // Same MAC, different values: the file is that unit's own and is replaced.
    later.values.first().octets = "10.1.1.1";
    QCOMPARE(backup::saveBackup(later, path), QString());
    QCOMPARE(*backup::loadBackup(path).backup, later);

    // Another unit: refused, and the file holds what it held.
    UnitBackup other = b;
    // A different MAC makes it another unit, whatever the values. The error names the unit the
    // file already holds.
    other.mac = QStringLiteral("00-20-A6-0A-03-06");
    other.address = QStringLiteral("10.77.3.6");
    const QString refused = backup::saveBackup(other, path);
    QCOMPARE(refused, path + " holds the backup of another unit (10.77.3.5, MAC "
                             "00-20-A6-0A-03-05); not replaced");
    QCOMPARE(*backup::loadBackup(path).backup, later);

    // A file that is no backup at all stays too.
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    QFile file(notes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("my notes\n");
    file.close();
    // A file that does not parse as a backup is never overwritten either.
    QVERIFY(backup::saveBackup(b, notes).endsWith("is not a readable unit backup; not replaced"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("my notes\n"));
}

void TestUnitBackup::differencesAreExactlyTheChangedParameters() {
    const UnitBackup a = accessPoint();
    QVERIFY(backup::differences(a, a).isEmpty());

    UnitBackup b = a;
    // A different time alone makes no difference, as the expected lines show.
    b.time = a.time.addDays(3); // not a parameter
    // A value present in only one backup shows as "(none)" on the missing side.
    b.values.removeIf([](const backup::Value& v) { return v.name == "vtxIpFilter"; });
    for (backup::Value& v : b.values) {
        if (v.name == "vtxMaxRate")
            v.number = 1;
        if (v.name == "MIB_sysLocation")
            v.octets = "Cellar";
    }
    const QList<backup::Difference> diff = backup::differences(a, b);
    QStringList lines;
    for (const backup::Difference& d : diff)
        lines << backup::differenceLine(d);
    // In the order Apply writes them.
    QCOMPARE(lines, (QStringList{"MIB_sysLocation: \"Roof \"north\" \\ mast\" -> \"Cellar\"",
                                 "vtxMaxRate: 3 -> 1", "vtxIpFilter: 1 -> (none)"}));

    // A live read compares as its backup.
    Reading live(unitOf("Version: 5.1.3", "TamlinNET AP E"));
    QVERIFY(live.read(mib::UnitKind::AccessPoint).backup);
    // The values of a live read compare equal to the backup of the same unit.
    QVERIFY(backup::differences(a, backup::liveValues(live.reader.snapshot())).isEmpty());
}

void TestUnitBackup::anAccessPointsBackupPlannedForAStation() {
    const UnitBackup ap = accessPoint();
    const UnitBackup station =
        read(unitOf("Version: 5.1.3", "Station 7"), mib::UnitKind::SingleStation);
    backup::RestoreTarget target{station.kind, station.firmware, station.mac,
                                 QStringLiteral("writers")};
    // A MAC unlike both units makes the target another unit, so its own ipAddr is kept.
    target.mac = QStringLiteral("00-20-A6-0A-03-99");
    const backup::RestorePlan plan = backup::planRestore(ap, target);

    // Sent: what the station has, except its own address and the hopping of access points,
    // with exactly the values read, in Apply's order.
    QStringList sent = sharedNames(ap, station);
    sent.removeAll(QStringLiteral("ipAddr"));
    sent.removeAll(QStringLiteral("dot11CurrentPattern"));
    sent.removeAll(QStringLiteral("dot11CurrentSet"));
    QStringList sentOids;
    for (const QString& name : sent)
        sentOids << backup::readableParameter(name)->oid();
    QCOMPARE(oids(plan.bindings), sentOids);
    for (const SetBinding& b : plan.bindings) {
        // Rebuilds the backup name from the OID: the object name, plus ".index" when the index is
        // not zero (trapIPaddress, index 2, gives "trapIPaddress.2").
        const backup::Value& v = *ap.value(
            mib::byOid(b.oid).object->nameText() +
            (mib::byOid(b.oid).index ? "." + QString::number(mib::byOid(b.oid).index) : QString()));
        QCOMPARE(b.type, int(v.type));
        // Integers are compared as decimal text against the stored number, octets byte for byte.
        QCOMPARE(b.type == SNMP_TYPE_INTEGER ? QByteArray::number(b.integer) : b.octets,
                 v.type == mib::SnmpType::Integer ? QByteArray::number(v.number) : v.octets);
    }
    QVERIFY(leftNames(plan).contains(QStringLiteral("vtxApplTunneling")));
    QVERIFY(leftNames(plan).contains(QStringLiteral("ipAddr")));
    QVERIFY(leftNames(plan).contains(QStringLiteral("dot11CurrentSet")));
    // Every value of the backup is either sent or left with a reason; none is dropped silently.
    QCOMPARE(leftNames(plan).size() + plan.bindings.size(), ap.values.size());
    // The station's share fits in a single request.
    QCOMPARE(plan.requests().size(), 1);
    const QStringList report = plan.report();
    QVERIFY(report.contains("vtxApplTunneling not restored: the target unit ((ST-1), Version: "
                            "5.1.3) does not have it"));
    QVERIFY(report.contains("dot11CurrentSet not restored: written to access points only"));
    // The last report line names the secrets that were never read.
    QVERIFY(report.last().startsWith("Not in the backup (the unit does not give them away): "
                                     "writeCommunity, dot11WEPDefaultKeyValue.1"));
}

void TestUnitBackup::aRestoreToTheSameUnitKeepsItsAddress() {
    const UnitBackup ap = accessPoint();
    backup::RestoreTarget same{ap.kind, ap.firmware, ap.mac, QStringLiteral("writers")};
    backup::RestorePlan plan = backup::planRestore(ap, same);
    // Nothing is left and ipAddr is sent, because the target's MAC is the backup's own.
    QVERIFY(plan.left.isEmpty());
    QCOMPARE(plan.bindings.size(), ap.values.size());
    QVERIFY(oids(plan.bindings).contains(mib::oidOf("ipAddr")));

    // A read community equal to the community of the restore would become the write one.
    same.community = QStringLiteral("public");
    plan = backup::planRestore(ap, same);
    QCOMPARE(leftNames(plan), QStringList{"readCommunity"});

    // At User level a unit of firmware 5 takes nothing: nothing is sent.
    same.community = QStringLiteral("writers");
    same.level = mib::AccessLevel::User;
    plan = backup::planRestore(ap, same);
    // User level on firmware 5: every value is left, each with the same reason.
    QVERIFY(plan.bindings.isEmpty());
    QCOMPARE(plan.left.size(), ap.values.size());
    QCOMPARE(plan.left.first().reason,
             QStringLiteral("the unit gives the community of the restore User access only"));
    // Older firmware knows no levels.
    same.firmware = QStringLiteral("Version: 4.2");
    // Firmware 4.2 sends again at the same level.
    QVERIFY(!backup::planRestore(ap, same).bindings.isEmpty());
}

void TestUnitBackup::aPlanIsSentAsApplySendsIt() {
    const UnitBackup ap = accessPoint();
    const backup::RestorePlan plan = backup::planRestore(
        ap, backup::RestoreTarget{ap.kind, ap.firmware, ap.mac, QStringLiteral("writers")});
    RecordingChannel channel;
    // The unit's answer to each write: error status and index.
    QList<std::pair<int, int>> answers;
    // Only writes are answered, and answers are taken in order; an empty queue gives success at
    // index 0. The reset gets no answer.
    channel.onRequest = [&](const RecordingChannel::Request& request) {
        if (request.requestId != MultipleServing::kWriteRequestId)
            return;
        const auto [status, index] = answers.isEmpty() ? std::pair(0, 0) : answers.takeFirst();
        SnmpReply reply{request.requestId, status, request.host, 161, {}};
        reply.errorIndex = index;
        channel.reply(reply);
    };
    MultipleServing serving(channel);
    std::optional<backup::SendOutcome> outcome;
    const auto send = [&] {
        // Cleared before each send, so requests() holds only that send's requests.
        channel.clear();
        outcome.reset();
        const auto run = [&]() -> QCoro::Task<> {
            vtx::SequenceWaits waits;
            outcome = co_await backup::sendPlan(serving, waits, kAddress, QStringLiteral("writers"),
                                                plan);
        };
        const QCoro::Task<> task = run();
        return QTest::qWaitFor([&] { return outcome.has_value(); }, 60'000);
    };
    const SetBinding reset = SetBinding::integerValue(mib::oidOf("sysReset"), 1);

    QVERIFY(send());
    QCOMPARE(int(outcome->outcome), int(MultipleServing::Outcome::Success));
    QVERIFY(outcome->refused.isEmpty());
    // An access point of firmware 5.1 with rights has 56 values: more than one request holds.
    QList<RecordingChannel::Request> sent = channel.requests();
    // Two writes and the reset: the first request is full and the second holds the rest.
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[0].set, plan.bindings.mid(0, RequestBindings::kEntries));
    QCOMPARE(sent[1].set, plan.bindings.mid(RequestBindings::kEntries));
    QCOMPARE(sent[0].requestId, MultipleServing::kWriteRequestId);
    QCOMPARE(sent[1].requestId, MultipleServing::kWriteRequestId);
    QCOMPARE(sent[2].requestId, MultipleServing::kResetRequestId);
    QCOMPARE(sent[2].set, QList<SetBinding>{reset});

    // A value the unit keeps read-only (its third): the request goes again without it, the
    // rest moves up, and the unit is reset.
    answers = {{4, 3}};
    QVERIFY(send());
    QCOMPARE(int(outcome->outcome), int(MultipleServing::Outcome::Success));
    QList<SetBinding> without = plan.bindings;
    without.removeAt(2);
    sent = channel.requests();
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[0].set, plan.bindings.mid(0, RequestBindings::kEntries));
    QCOMPARE(sent[1].set, without);
    QCOMPARE(sent[2].set, QList<SetBinding>{reset});
    // The refused binding is reported by its backup name, and the send still counts as a success.
    QCOMPARE(outcome->refused,
             QStringList{"trapIPaddress.2 not restored: the unit keeps it read-only at the "
                         "access level in use"});

    // Any other failure ends the restore: neither the rest nor the reset.
    answers = {{5, 0}};
    QVERIFY(send());
    QCOMPARE(int(outcome->outcome), int(MultipleServing::Outcome::SnmpError));
    QCOMPARE(channel.requests().size(), 1);
}

void TestUnitBackup::anIncompleteReadGivesNoBackup() {
    FakeUnit unit = unitOf("Version: 5.1.3", "TamlinNET AP E");
    unit.fault = FakeUnit::Fault::ErrorStatus;
    // Only the third batch answers with an error status; the first two answer normally.
    unit.faultBatch = ReadBatch::Third;
    Reading r(unit);
    const backup::ReadOutcome outcome = r.read(mib::UnitKind::AccessPoint);
    QVERIFY(!outcome.backup);
    // The error starts with the unit's address.
    QVERIFY2(outcome.error.startsWith(kAddress + ": "), qPrintable(outcome.error));
}

QTEST_GUILESS_MAIN(TestUnitBackup)
#include "tst_unitbackup.moc"
