// Reading a unit against fake channels: a table of units and faulty replies (access points and
// stations per firmware, late, duplicated, from another sender, wrong types, error status) and
// the snapshot and observer calls each gives. No socket: the replies go straight to the read.
#include "manager/platform/timesource.h"
#include "manager/session/readsequence.h"
#include "manager/session/tests/fakeunit.h"

#include <QTest>
#include <qcoro/qcorotask.h>

using mib::ReadBatch;
using Fault = FakeUnit::Fault;
Q_DECLARE_METATYPE(FakeUnit)
Q_DECLARE_METATYPE(mib::UnitKind)
Q_DECLARE_METATYPE(mib::AccessLevel)

namespace {

// Sets the time scale for every read in this file. The 60-second limit in Reading::read assumes
// this scale.
constexpr double kTimeScale = 0.01;

// Turns a batch into the label used in the expected call lines. For example, Second gives "#2",
// and any other batch gives "?".
QString name(ReadBatch batch) {
    switch (batch) {
    case ReadBatch::First:
        return QStringLiteral("#1");
    case ReadBatch::Second:
        return QStringLiteral("#2");
    case ReadBatch::Third:
        return QStringLiteral("#3");
    case ReadBatch::TrapCommunity:
        return QStringLiteral("traps");
    default:
        return QStringLiteral("?");
    }
}

// What the read tells whoever shows it, one line per call.
class Recorder : public ReadObserver {
public:
    QStringList calls;

    void readStarts(const UnitSession& unit) override { calls << "starts " + unit.address(); }
    // Each callback records a line and completes at once, so the read never waits on the observer.
    [[nodiscard]] QCoro::Task<> batchRead(ReadBatch batch, const UnitSnapshot&,
                                          vtx::SequenceWaits&) override {
        calls << "read " + name(batch);
        co_return;
    }
    [[nodiscard]] QCoro::Task<> batchInvalid(ReadBatch batch, const UnitSnapshot&,
                                             const QString& message, vtx::SequenceWaits&) override {
        // The message is added after ": " only when it is not empty. For example, "Invalid
        // response from host." gives "invalid #2: Invalid response from host.".
        calls << "invalid " + name(batch) + (message.isEmpty() ? QString() : ": " + message);
        co_return;
    }
    [[nodiscard]] QCoro::Task<> gaveUp(const QString& message, vtx::SequenceWaits&) override {
        calls << "gave up: " + message;
        co_return;
    }
};

// Runs a read to its end.
[[nodiscard]] QCoro::Task<> readToTheEnd(ReadSequence& sequence, QString address,
                                         mib::UnitKind listedAs,
                                         std::optional<ReadSequence::Result>& result) {
    // The waits object lives in the coroutine frame until the read ends. The write community
    // passed is "writers".
    vtx::SequenceWaits waits;
    result = co_await sequence.read(waits, address, QStringLiteral("writers"), listedAs);
}

// Holds a session, four recording channels, a recorder and the shared request counter. The
// sequence is declared last because it is built from references to all of them.
struct Reading {
    UnitSession unit;
    RecordingChannel first, second, third, traps;
    Recorder recorder;
    // The window's other requests have used identifiers up to here.
    quint32 requestCounter = 41;
    ReadSequence sequence{unit, ReadChannels{first, second, third, traps}, recorder,
                          requestCounter};

    // Connects the fake unit to each channel, so a request on a channel gets that batch's reply
    // from the fake.
    explicit Reading(FakeUnit& fake) {
        fake.serve(first, ReadBatch::First);
        fake.serve(second, ReadBatch::Second);
        fake.serve(third, ReadBatch::Third);
        fake.serve(traps, ReadBatch::TrapCommunity);
    }
    // The result of reading the unit at `address`; nullopt when it did not end.
    std::optional<ReadSequence::Result> read(const QString& address, mib::UnitKind listedAs) {
        std::optional<ReadSequence::Result> result;
        // The task is kept alive until this function returns. qWaitFor turns the event loop, and
        // the read moves on inside it.
        const QCoro::Task<> task = readToTheEnd(sequence, address, listedAs, result);
        // Far more than the longest read (a silent unit) takes at this time scale.
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 60'000))
            return std::nullopt;
        return result;
    }
};

// Counts the values taken per batch, in the order of the "values" column: #1, #2, #3, trap
// communities.
QList<int> counts(const UnitSnapshot& s) {
    QList<int> list;
    for (ReadBatch batch :
         {ReadBatch::First, ReadBatch::Second, ReadBatch::Third, ReadBatch::TrapCommunity})
        list << int(s.batchValues(batch).size());
    return list;
}

} // namespace

class TestReadSequence : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { vtx::setTimeScale(kTimeScale); }

    void snapshotOfEachReply_data();
    void snapshotOfEachReply();
    void aReplyOfTheLastUnitDoesNotReachTheNext();
};

void TestReadSequence::snapshotOfEachReply_data() {
    QTest::addColumn<FakeUnit>("unit");
    QTest::addColumn<mib::UnitKind>("listedAs");
    QTest::addColumn<mib::UnitKind>("kind");
    QTest::addColumn<mib::AccessLevel>("level");
    QTest::addColumn<bool>("failed");
    // Values taken per batch: #1, #2, #3, trap communities.
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QStringList>("calls");

    using K = mib::UnitKind;
    using L = mib::AccessLevel;
    const QString invalid = QStringLiteral(": Invalid response from host.");
    const QStringList whole{"read #1", "read #2", "read #3", "read traps"};
    const QStringList noTraps{"read #1", "read #2", "read #3"};
    // Builds a fake unit. By default it has level 1 and no fault, and a fault, if given, lands in
    // batch #2.
    const auto unit = [](const char* firmware, int level = 1, Fault fault = Fault::None,
                         ReadBatch batch = ReadBatch::Second) {
        FakeUnit u;
        u.firmware = QString::fromLatin1(firmware);
        u.level = level;
        u.fault = fault;
        u.faultBatch = batch;
        return u;
    };
    // A station is a unit whose system name is "Cart"; snapshotOfEachReply compares the read name
    // with it.
    const auto station = [&](const char* firmware, int level = 1) {
        FakeUnit u = unit(firmware, level);
        u.systemName = QStringLiteral("Cart");
        return u;
    };

    QTest::newRow("access point, 5.1.3")
        << unit("Version: 5.1.3") << K::AccessPoint << K::AccessPoint << L::Installer << false
        << QList<int>{19, 27, 28, 3} << whole;
    // Only batch #2 differs from 5.1.3: 20 values instead of 27.
    QTest::newRow("access point, 5.1: no event-log trap")
        << unit("Version: 5.1") << K::AccessPoint << K::AccessPoint << L::Installer << false
        << QList<int>{19, 20, 28, 3} << whole;
    // No access levels: every write of the write community is taken, no trap communities.
    QTest::newRow("access point, 4.2.7")
        << unit("Version: 4.2.7", 0) << K::AccessPoint << K::AccessPoint << L::Installer << false
        << QList<int>{19, 14, 15, 0} << noTraps;
    // Level 2 reads as Technician.
    QTest::newRow("station, 5.1.3 at Technician level")
        << station("Version: 5.1.3", 2) << K::SingleStation << K::SingleStation << L::Technician
        << false << QList<int>{19, 23, 24, 3} << whole;
    // With level 0, this station reads as User and no trap communities are taken.
    QTest::newRow("station, 5.0.200 at User level: no trap communities")
        << station("Version: 5.0.200", 0) << K::MultiStation << K::MultiStation << L::User << false
        << QList<int>{19, 15, 24, 0} << noTraps;
    QTest::newRow("station, 4.2.7")
        << station("Version: 4.2.7") << K::SingleStation << K::SingleStation << L::Installer
        << false << QList<int>{19, 10, 15, 0} << noTraps;
    // Batch #2 is asked as a station's, batch #3 as an access point's.
    QTest::newRow("station named as an access point")
        << unit("Version: 5.1.3") << K::SingleStation << K::AccessPoint << L::Installer << false
        << QList<int>{19, 23, 28, 3} << whole;

    // With the late, duplicated and earlier-read faults, the read still ends with the same counts
    // and calls as the faultless 5.1.3 access point.
    QTest::newRow("late: answers to the request before the last")
        << unit("Version: 5.1.3", 1, Fault::LateToResend, ReadBatch::First) << K::AccessPoint
        << K::AccessPoint << L::Installer << false << QList<int>{19, 27, 28, 3} << whole;
    QTest::newRow("late: a reply of an earlier read before each of batch #2")
        << unit("Version: 5.1.3", 1, Fault::EarlierRead) << K::AccessPoint << K::AccessPoint
        << L::Installer << false << QList<int>{19, 27, 28, 3} << whole;
    QTest::newRow("duplicated replies")
        << unit("Version: 5.1.3", 1, Fault::Duplicated) << K::AccessPoint << K::AccessPoint
        << L::Installer << false << QList<int>{19, 27, 28, 3} << whole;
    // A reply from another address or port counts as no reply. The read gives up with nothing
    // taken and the level left at User.
    QTest::newRow("replies from another address")
        << unit("Version: 5.1.3", 1, Fault::OtherAddress) << K::AccessPoint << K::AccessPoint
        << L::User << true << QList<int>{0, 0, 0, 0}
        << QStringList{"gave up: Could not get responce from device."};
    QTest::newRow("replies from another port")
        << unit("Version: 5.1.3", 1, Fault::OtherPort) << K::AccessPoint << K::AccessPoint
        << L::User << true << QList<int>{0, 0, 0, 0}
        << QStringList{"gave up: Could not get responce from device."};
    QTest::newRow("silent unit") << unit("Version: 5.1.3", 1, Fault::Silent) << K::AccessPoint
                                 << K::AccessPoint << L::User << true << QList<int>{0, 0, 0, 0}
                                 << QStringList{"gave up: Could not get responce from device."};
    // A broken batch #1 still lets the unit be reset: batch #2 goes out once.
    QTest::newRow("MAC address of 5 bytes")
        << unit("Version: 5.1.3", 1, Fault::ShortMac) << K::AccessPoint << K::AccessPoint
        << L::Installer << true << QList<int>{0, 14, 15, 0}
        << QStringList{"invalid #1" + invalid, "read #2", "read #3"};
    QTest::newRow("wrong type in batch #1")
        << unit("Version: 5.1.3", 1, Fault::WrongType, ReadBatch::First) << K::AccessPoint
        << K::AccessPoint << L::Installer << true << QList<int>{0, 14, 15, 0}
        << QStringList{"invalid #1" + invalid, "read #2", "read #3"};
    // A broken batch #2 leaves batch #3 read but the trap communities unread, with the level at
    // User.
    QTest::newRow("wrong type in batch #2")
        << unit("Version: 5.1.3", 1, Fault::WrongType) << K::AccessPoint << K::AccessPoint
        << L::User << true << QList<int>{19, 0, 28, 0}
        << QStringList{"read #1", "invalid #2" + invalid, "read #3"};
    QTest::newRow("error status in batch #2")
        << unit("Version: 5.1.3", 1, Fault::ErrorStatus) << K::AccessPoint << K::AccessPoint
        << L::User << true << QList<int>{19, 0, 28, 0}
        << QStringList{"read #1", "invalid #2" + invalid, "read #3"};
    // Level 7 is handled like a broken batch #2.
    QTest::newRow("access level outside the known ones")
        << unit("Version: 5.1.3", 7) << K::AccessPoint << K::AccessPoint << L::User << true
        << QList<int>{19, 0, 28, 0} << QStringList{"read #1", "invalid #2" + invalid, "read #3"};
    // One message per read, however many batches are broken.
    QTest::newRow("error status in batch #3")
        << unit("Version: 5.1.3", 1, Fault::ErrorStatus, ReadBatch::Third) << K::AccessPoint
        << K::AccessPoint << L::Installer << true << QList<int>{19, 27, 0, 0}
        << QStringList{"read #1", "read #2", "invalid #3" + invalid};
    // A batch #2 with a single value stops the read before batch #3.
    QTest::newRow("batch #2 answered with one value ends the read")
        << unit("Version: 5.1.3", 1, Fault::OneValue) << K::AccessPoint << K::AccessPoint << L::User
        << true << QList<int>{19, 0, 0, 0} << QStringList{"read #1", "invalid #2" + invalid};
}

// Reads the row's unit and checks the result, the snapshot, the observer's calls, and the request
// ids against the shared counter. It also checks that the session mirrors the snapshot and that
// nothing is left pending.
void TestReadSequence::snapshotOfEachReply() {
    QFETCH(FakeUnit, unit);
    QFETCH(mib::UnitKind, listedAs);
    QFETCH(mib::UnitKind, kind);
    QFETCH(mib::AccessLevel, level);
    QFETCH(bool, failed);
    QFETCH(QList<int>, values);
    QFETCH(QStringList, calls);

    Reading r(unit);
    const std::optional<ReadSequence::Result> result = r.read(unit.address, listedAs);

    QVERIFY(result);
    const UnitSnapshot& s = r.sequence.snapshot();
    // No row ends its read from outside; the flag only tells whether the read was ended rather
    // than run through.
    QVERIFY(!result->ended);
    QCOMPARE(result->failed, failed);
    QCOMPARE(s.failed, failed);
    // Every read reports its start with the unit's address before any batch line.
    QCOMPARE(r.recorder.calls, QStringList{"starts " + unit.address} + calls);
    QCOMPARE(counts(s), values);
    QCOMPARE(s.kind, kind);
    QCOMPARE(s.level, level);
    // The session follows the snapshot.
    QCOMPARE(r.unit.kind(), kind);
    QCOMPARE(r.unit.accessLevel(), level);
    // The firmware and MAC are checked only when batch #1 was taken, and the system name only when
    // batch #2 was.
    if (values[0] > 0) {
        QCOMPARE(s.firmware, unit.firmware);
        const UnitSnapshot::Value* mac = s.find(ReadBatch::First, "vtxMacAddress");
        QVERIFY(mac);
        QCOMPARE(mac->octets(), QByteArray::fromHex("0020a60a0305"));
    }
    if (values[1] > 0) {
        QCOMPARE(s.from, unit.address);
        QCOMPARE(s.text(ReadBatch::Second, "vtxSystemName").value_or(QString()), unit.systemName);
    }
    // Every reply that did not answer a request of this read was ignored, and counted.
    const int answers = int(r.first.requests().size() + r.second.requests().size() +
                            r.third.requests().size() + r.traps.requests().size());
    if (unit.fault == Fault::Duplicated || unit.fault == Fault::EarlierRead)
        QCOMPARE(r.unit.ignoredReplies(), unit.replies - answers);
    // The identifiers go on from the shared counter.
    QCOMPARE(r.first.requests().first().requestId, 42);
    int last = 0;
    for (const RecordingChannel* channel : {&r.first, &r.second, &r.third, &r.traps}) {
        for (const RecordingChannel::Request& request : channel->requests())
            last = qMax(last, request.requestId);
    }
    // The counter ends at the highest id used, so the window's next request goes on after this
    // read's ids.
    QCOMPARE(r.requestCounter, quint32(last));
    // Nothing of a read stays pending once it ended.
    for (auto batch : {UnitSession::Batch::First, UnitSession::Batch::Second,
                       UnitSession::Batch::Third, UnitSession::Batch::TrapCommunities})
        QVERIFY(!r.unit.pending(batch).waiting());
}

// Reads one unit, then reads a second unit on the same session and channels. During the second
// read, the first unit's last batch #2 reply arrives before each of the second unit's.
void TestReadSequence::aReplyOfTheLastUnitDoesNotReachTheNext() {
    FakeUnit before;
    before.address = QStringLiteral("10.77.3.1");
    FakeUnit unit;
    Reading r(before);
    const std::optional<ReadSequence::Result> first =
        r.read(before.address, mib::UnitKind::AccessPoint);
    QVERIFY(first && !first->failed);
    // Keeps the first read's last batch #2 request, so the stale reply answers exactly that
    // request.
    const RecordingChannel::Request lastOfBefore = r.second.requests().last();

    unit.serve(r.first, ReadBatch::First);
    unit.serve(r.second, ReadBatch::Second);
    unit.serve(r.third, ReadBatch::Third);
    unit.serve(r.traps, ReadBatch::TrapCommunity);
    // The earlier unit answers its last batch #2 again while batch #2 of this unit is asked.
    r.second.onRequest = [&](const RecordingChannel::Request& request) {
        r.second.reply(before.replyTo(ReadBatch::Second, lastOfBefore));
        r.second.reply(unit.replyTo(ReadBatch::Second, request));
    };
    r.recorder.calls.clear();
    const std::optional<ReadSequence::Result> second =
        r.read(unit.address, mib::UnitKind::AccessPoint);
    QVERIFY(second && !second->failed);

    QCOMPARE(r.sequence.snapshot().from, unit.address);
    // Only the stale reply is counted as ignored, and the snapshot's sender stays the new unit.
    QCOMPARE(r.unit.ignoredReplies(), 1);
}

QTEST_GUILESS_MAIN(TestReadSequence)
#include "tst_readsequence.moc"
