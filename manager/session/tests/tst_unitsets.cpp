// The writes to the current unit against a fake channel: each set's outcome comes from its own
// reply (identifier and sender), whatever else arrives meanwhile; and multiple configuration's
// serving of one unit. No socket: the replies go straight to the sets.
#include "manager/mib/mib.h"
#include "manager/platform/timesource.h"
#include "manager/session/applychanges.h"
#include "manager/session/multipleserving.h"
#include "manager/session/recordingchannel.h"
#include "manager/session/unitsession.h"
#include "manager/session/unitsets.h"

#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

// Handed to vtx::setTimeScale in initTestCase before any row runs; the rows that expect no reply
// depend on the sets' waits ending within QTRY_VERIFY's timeout.
constexpr double kTimeScale = 0.01;
// Address of the selected unit; every Reply defaults its sender to it, and each request is checked
// to go to it.
const QString kUnit = QStringLiteral("10.77.4.1");

// One reply fed to the channel. The defaults describe the awaited answer to Apply's set
// (configuration-category identifier, sent from kUnit at port 161, no error status), so each row
// names only the field it changes.
struct Reply {
    int requestId = UnitSets::kConfigurationCategory;
    QString from = kUnit;
    quint16 port = 161;
    int snmpError = 0;
};

// Copies the four fields into an SnmpReply; every other field keeps its default.
SnmpReply snmpReply(const Reply& r) {
    SnmpReply reply;
    reply.requestId = r.requestId;
    reply.from = r.from;
    reply.fromPort = r.port;
    reply.snmpError = r.snmpError;
    return reply;
}

// Lets the test start configure and poll for its end. The outer optional stays empty until the
// coroutine finishes; the inner one is what configure returned. The waits object lives in the
// coroutine frame for the whole call.
[[nodiscard]] QCoro::Task<> configure(UnitSets& sets, QList<SetBinding> bindings,
                                      std::optional<std::optional<UnitSets::Answer>>& answer) {
    vtx::SequenceWaits waits;
    answer = co_await sets.configure(waits, std::move(bindings));
}

// Same shape as configure, serving kUnit with the community "writers".
[[nodiscard]] QCoro::Task<> serve(MultipleServing& serving, QList<SetBinding> variables,
                                  std::optional<std::optional<MultipleServing::Outcome>>& outcome) {
    vtx::SequenceWaits waits;
    outcome = co_await serving.serve(waits, kUnit, QStringLiteral("writers"), std::move(variables));
}

} // namespace

// Needed so QTest::addColumn and QFETCH can carry QList<Reply> and MultipleServing::Outcome
// values.
Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(MultipleServing::Outcome)

class TestUnitSets : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before every row of every test.
    void initTestCase() { vtx::setTimeScale(kTimeScale); }

    void outcomeOfApplysSet_data();
    void outcomeOfApplysSet();
    void changedValuesBecomeApplysSetAndTheReset();
    void noUnitNothingSent();
    void servingOneUnit_data();
    void servingOneUnit();
};

// answered and snmpError are expected in the Answer; unacknowledged is whether a set is still
// awaiting its reply afterwards; ignored counts replies matched to no set.
void TestUnitSets::outcomeOfApplysSet_data() {
    QTest::addColumn<bool>("commandAnswered"); // the command before Apply was answered at once
    QTest::addColumn<QList<Reply>>("replies"); // what arrives once Apply's set went out
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("snmpError");
    QTest::addColumn<bool>("unacknowledged");
    QTest::addColumn<int>("ignored");

    const int command = UnitSets::kCommandCategory;
    QTest::newRow("acknowledged") << true << QList<Reply>{{}} << true << 0 << false << 0;
    QTest::newRow("error status") << true << QList<Reply>{{.snmpError = 2}} << true << 2 << false
                                  << 0;
    // A reply to one set never ends another.
    QTest::newRow("late reply to the command, then the set's")
        << false << QList<Reply>{{.requestId = command}, {}} << true << 0 << false << 0;
    QTest::newRow("the set's reply, then a late one to the command")
        << false << QList<Reply>{{}, {.requestId = command}} << true << 0 << false << 0;
    // An earlier command whose reply never came is still missing.
    QTest::newRow("command never answered") << false << QList<Reply>{{}} << true << 0 << true << 0;
    QTest::newRow("no reply") << true << QList<Reply>{} << false << 0 << true << 0;
    // A wrong sender address, a wrong port or an unknown identifier each cost one ignored reply
    // and leave Apply's set unanswered.
    QTest::newRow("from another address")
        << true << QList<Reply>{{.from = QStringLiteral("10.77.4.9")}} << false << 0 << true << 1;
    QTest::newRow("from another port")
        << true << QList<Reply>{{.port = 1161}} << false << 0 << true << 1;
    QTest::newRow("unknown identifier")
        << true << QList<Reply>{{.requestId = 7}} << false << 0 << true << 1;
    // The first reply decides with error 0; the second is counted as ignored and its error 3 does
    // not replace it.
    QTest::newRow("duplicated") << true << QList<Reply>{{}, {.snmpError = 3}} << true << 0 << false
                                << 1;
    // The command was already answered, so one more reply with its identifier matches nothing.
    QTest::newRow("a second command reply")
        << true << QList<Reply>{{.requestId = command}} << false << 0 << true << 1;
}

void TestUnitSets::outcomeOfApplysSet() {
    QFETCH(bool, commandAnswered);
    QFETCH(QList<Reply>, replies);
    QFETCH(bool, answered);
    QFETCH(int, snmpError);
    QFETCH(bool, unacknowledged);
    QFETCH(int, ignored);

    UnitSession unit;
    unit.beginSelection(kUnit, QStringLiteral("writers"), mib::UnitKind::AccessPoint);
    RecordingChannel channel;
    UnitSets sets(channel, unit);
    // Reset Counters, a command of its own.
    sets.SendSingleSet(UnitSets::kCommandCategory, mib::oidOf("sysReset"), qint64(1));
    // Without this reply the command stays outstanding for the rest of the row.
    if (commandAnswered)
        channel.reply(snmpReply({.requestId = UnitSets::kCommandCategory}));
    // Installed after the command went out, and guarded by identifier, so the row's replies only
    // ever follow Apply's set.
    channel.onRequest = [&](const RecordingChannel::Request& request) {
        if (request.requestId != UnitSets::kConfigurationCategory)
            return;
        for (const Reply& r : replies)
            channel.reply(snmpReply(r));
    };

    std::optional<std::optional<UnitSets::Answer>> done;
    const QCoro::Task<> task =
        configure(sets, {SetBinding::octetString(mib::oidOf("MIB_sysLocation"), "Yard")}, done);
    // Spins the event loop until the coroutine finishes; for rows with no matching reply this is
    // where the sets' wait runs out.
    QTRY_VERIFY(done.has_value());

    const std::optional<UnitSets::Answer>& answer = *done;
    QVERIFY(answer);
    QCOMPARE(answer->answered, answered);
    QCOMPARE(answer->snmpError, snmpError);
    QCOMPARE(sets.unacknowledged(), unacknowledged);
    QCOMPARE(sets.ignoredReplies(), ignored);
    // The reset command plus Apply's set: no row sends anything more.
    QCOMPARE(channel.requests().size(), 2);
    const RecordingChannel::Request& set = channel.requests().last();
    QCOMPARE(set.host, kUnit);
    QCOMPARE(set.community, QStringLiteral("writers"));
    QCOMPARE(set.requestId, UnitSets::kConfigurationCategory);
    QCOMPARE(set.set.size(), 1);
}

// What the user changed, in the window's order, becomes one SetRequest in the apply table's
// order; once the unit acknowledged it, the reset follows.
void TestUnitSets::changedValuesBecomeApplysSetAndTheReset() {
    // Listed in the window's order; the expected bindings below come out in a different order.
    const QList<ChangedControl> changed{
        {"ne_RTSThreshold", ControlValue::ofText(QStringLiteral("500"))},
        {"EditLocation", ControlValue::ofText(QStringLiteral("Yard"))},
        {"c_IpStack", ControlValue::ofItem(0, 2, QStringLiteral("Enabled"))}};
    const ApplyChanges changes = encodeChanges(changed, false);
    QCOMPARE(changes.stop, ApplyChanges::Stop::None);
    QVERIFY(!changes.asksIpStack);
    // The combo's item 0 becomes the integer 0, the text "500" the integer 500, and the location
    // text stays an octet string.
    const QList<SetBinding> expected{
        SetBinding::integerValue(mib::oidOf("vtxIPStack"), 0),
        SetBinding::octetString(mib::oidOf("MIB_sysLocation"), "Yard"),
        SetBinding::integerValue(mib::oidOf("dot11RTSThreshold"), 500)};
    QCOMPARE(changes.bindings, expected);

    UnitSession unit;
    unit.beginSelection(kUnit, QStringLiteral("writers"), mib::UnitKind::AccessPoint);
    RecordingChannel channel;
    UnitSets sets(channel, unit);
    // Every request is answered at once with its own identifier, so both the set and the later
    // reset are acknowledged.
    channel.onRequest = [&](const RecordingChannel::Request& request) {
        channel.reply(snmpReply({.requestId = request.requestId}));
    };
    std::optional<std::optional<UnitSets::Answer>> done;
    const QCoro::Task<> task = configure(sets, changes.bindings, done);
    QTRY_VERIFY(done.has_value());
    QVERIFY(done->has_value() && (*done)->answered);
    // Called only once the set was answered; it sends the sysReset command as the second request.
    sets.resetUnit();

    QCOMPARE(channel.requests().size(), 2);
    QCOMPARE(channel.requests()[0].requestId, UnitSets::kConfigurationCategory);
    QCOMPARE(channel.requests()[0].set, expected);
    QCOMPARE(channel.requests()[1].requestId, UnitSets::kCommandCategory);
    QCOMPARE(channel.requests()[1].set,
             QList<SetBinding>{SetBinding::integerValue(mib::oidOf("sysReset"), 1)});
    // The reset's reply arrived immediately, so nothing is left outstanding.
    QVERIFY(!sets.unacknowledged());
}

void TestUnitSets::noUnitNothingSent() {
    UnitSession unit;
    // With no unit selected, SendSingleSet records no request and leaves nothing awaiting a reply.
    unit.clear();
    RecordingChannel channel;
    UnitSets sets(channel, unit);
    sets.SendSingleSet(UnitSets::kCommandCategory, mib::oidOf("sysReset"), qint64(1));
    QVERIFY(channel.requests().isEmpty());
    QVERIFY(!sets.unacknowledged());
}

void TestUnitSets::servingOneUnit_data() {
    QTest::addColumn<QList<Reply>>("replies");
    QTest::addColumn<MultipleServing::Outcome>("outcome");

    const int write = MultipleServing::kWriteRequestId;
    using O = MultipleServing::Outcome;
    QTest::newRow("success") << QList<Reply>{{.requestId = write}} << O::Success;
    QTest::newRow("error status") << QList<Reply>{{.requestId = write, .snmpError = 2}}
                                  << O::SnmpError;
    // No reply at all: serve ends on its wait with NoAnswer.
    QTest::newRow("silent") << QList<Reply>{} << O::NoAnswer;
    // The unit served before answers late: it does not decide for this one.
    QTest::newRow("late reply of the unit before")
        << QList<Reply>{{.requestId = write, .from = QStringLiteral("10.77.4.5")}} << O::NoAnswer;
    // The earlier unit's error is skipped, and kUnit's own reply then decides Success.
    QTest::newRow("late reply of the unit before, then its own")
        << QList<Reply>{{.requestId = write, .from = QStringLiteral("10.77.4.5"), .snmpError = 2},
                        {.requestId = write}}
        << O::Success;
    // Identifier 5 is not the write identifier, so this reply matches nothing.
    QTest::newRow("a reply to the reset") << QList<Reply>{{.requestId = 5}} << O::NoAnswer;
}

void TestUnitSets::servingOneUnit() {
    QFETCH(QList<Reply>, replies);
    QFETCH(MultipleServing::Outcome, outcome);

    RecordingChannel channel;
    MultipleServing serving(channel);
    // Replies to every request whatever its identifier; serving sends only one.
    channel.onRequest = [&](const RecordingChannel::Request&) {
        for (const Reply& r : replies)
            channel.reply(snmpReply(r));
    };
    std::optional<std::optional<MultipleServing::Outcome>> done;
    const QCoro::Task<> task =
        serve(serving, {SetBinding::octetString(mib::oidOf("MIB_sysLocation"), "Yard")}, done);
    QTRY_VERIFY(done.has_value());

    QVERIFY(done->has_value());
    QCOMPARE(**done, outcome);
    QCOMPARE(channel.requests().size(), 1);
    QCOMPARE(channel.requests().first().host, kUnit);
    QCOMPARE(channel.requests().first().requestId, MultipleServing::kWriteRequestId);
}

QTEST_GUILESS_MAIN(TestUnitSets)
#include "tst_unitsets.moc"
