// The counters poll without a window or a socket: the request per firmware and kind, and which
// replies give values.
#include "manager/session/counterswatch.h"
#include "manager/session/unitsession.h"
#include "pollfixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The selected unit; ScriptedReply's default sender is this same address, so replies built without
// a sender come from it.
constexpr char kUnit[] = "10.77.5.1";

// Prefixes each tail with the common OID base, so the lists below show only what differs.
QStringList oids(std::initializer_list<const char*> tails) {
    QStringList list;
    for (const char* tail : tails)
        list << QStringLiteral("1.3.6.1.4.1.4242.3.2.") + QLatin1String(tail);
    return list;
}

// The thirteen OIDs every request holds after its three-OID head: an access point with firmware 5
// adds one more (17), a firmware 5 station four (20), firmware 4 none (16).
const QStringList kTail =
    oids({"4.1.4.0", "4.2.1.1.0", "4.2.1.2.0", "4.2.1.3.0", "4.2.1.4.0", "4.2.1.5.0", "4.2.1.6.0",
          "4.2.2.1.0", "4.2.2.2.0", "4.2.2.3.0", "4.2.2.4.0", "4.2.2.5.0", "4.3.1.0"});

// The unit and channel are declared before the watch, which is built from references to them, and
// the spy after the watch it listens to.
struct Fixture {
    UnitSession unit;
    RecordingPollChannel channel;
    CountersWatch watch{unit, channel};
    QSignalSpy received{&watch, &CountersWatch::countersReceived};

    Fixture(mib::UnitKind kind, const QString& firmware) {
        unit.beginSelection(QLatin1String(kUnit), QStringLiteral("public"), kind);
        unit.setFirmwareText(firmware);
    }
    // The answer to the last request: value p is `first` + p, as INTEGER.
    ScriptedReply answer(qint64 first = 1) const {
        const RecordingPollChannel::Request& asked = channel.requests.last();
        // The reply carries the last request's identifier and the default sender, so it matches
        // that request: with first = 1 and 16 OIDs the values are 1 to 16.
        ScriptedReply reply(asked.id);
        for (qsizetype p = 0; p < asked.oids.size(); ++p)
            reply.number(asked.oids[p], first + p);
        return reply;
    }
    // The reply is taken by value and its arrays point into that copy, which lives until the
    // handler returns; the caller's reply can be handed again.
    void hand(ScriptedReply reply) { channel.handler(reply.reply()); }
};

// Each case spoils one part of an otherwise right reply in repliesGiveValues.
enum class Fault { None, OtherId, OtherAddress, OtherPort, Swapped, OctetsForNumber, Short, Error };

} // namespace

// Needed so that QTest::addColumn and QFETCH can hold a Fault.
Q_DECLARE_METATYPE(Fault)

class TestCountersWatch : public QObject {
    Q_OBJECT

private slots:
    void requestPerFirmwareAndKind_data() {
        QTest::addColumn<mib::UnitKind>("kind");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QStringList>("request");
        const QStringList fw5Head = oids({"4.1.8.0", "4.1.6.0", "4.1.7.0"});
        const QStringList fw4Head = oids({"4.1.1.0", "4.1.4.0", "4.1.3.0"});
        QTest::newRow("AP fw5: 17") << mib::UnitKind::AccessPoint << "Version: 5.1.3"
                                    << fw5Head + kTail + oids({"4.2.1.7.0"});
        QTest::newRow("station fw5: 20")
            << mib::UnitKind::MultiStation << "Version: 5.0.200"
            << fw5Head + kTail + oids({"4.2.1.7.0", "3.3.6.0", "3.3.7.0", "3.3.8.0"});
        QTest::newRow("station fw4: 16")
            << mib::UnitKind::SingleStation << "Version: 4.2.7" << fw4Head + kTail;
        QTest::newRow("AP fw4: 16")
            << mib::UnitKind::AccessPoint << "Version: 4.2.7" << fw4Head + kTail;
    }
    void requestPerFirmwareAndKind() {
        QFETCH(mib::UnitKind, kind);
        QFETCH(QString, firmware);
        QFETCH(QStringList, request);
        Fixture f(kind, firmware);
        // Asking twice, with no reply in between, must send the same OIDs again under a new
        // identifier.
        f.watch.ask();
        f.watch.ask();
        QCOMPARE(f.channel.requests.size(), 2);
        for (const RecordingPollChannel::Request& r : std::as_const(f.channel.requests)) {
            QCOMPARE(r.kind, RequestKind::Get);
            QCOMPARE(r.address, QLatin1String(kUnit));
            QCOMPARE(r.community, QStringLiteral("public"));
            QCOMPARE(r.oids, request);
        }
        // The identifiers advance by two per request.
        QCOMPARE(f.channel.requests[0].id, 1);
        QCOMPARE(f.channel.requests[1].id, 3);
    }

    void repliesGiveValues_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the answer") << Fault::None << true;
        // An error status does not stop the values from being taken, as long as all of them were
        // sent.
        QTest::newRow("an error status, all values") << Fault::Error << true;
        QTest::newRow("another identifier") << Fault::OtherId << false;
        QTest::newRow("from another unit") << Fault::OtherAddress << false;
        QTest::newRow("from another port") << Fault::OtherPort << false;
        QTest::newRow("objects out of order") << Fault::Swapped << false;
        QTest::newRow("octets for a counter") << Fault::OctetsForNumber << false;
        QTest::newRow("fewer than 15 values") << Fault::Short << false;
    }
    void repliesGiveValues() {
        QFETCH(Fault, fault);
        QFETCH(bool, taken);
        Fixture f(mib::UnitKind::AccessPoint, QStringLiteral("Version: 5.1.3"));
        // Each fault below changes one thing of the reply to the request just sent.
        f.watch.ask();
        const RecordingPollChannel::Request& asked = f.channel.requests.last();
        QStringList names = asked.oids;
        int id = asked.id;
        QString from = QLatin1String(kUnit);
        quint16 port = 161;
        qsizetype count = names.size();
        switch (fault) {
        case Fault::OtherId: id += 1000; break;
        case Fault::OtherAddress: from = QStringLiteral("10.77.5.2"); break;
        case Fault::OtherPort: port = 1161; break;
        case Fault::Swapped: names.swapItemsAt(1, 2); break;
        // Fourteen of the seventeen asked values.
        case Fault::Short: count = 14; break;
        default: break;
        }
        ScriptedReply reply(id, from, port);
        reply.status(fault == Fault::Error ? 5 : 0);
        for (qsizetype p = 0; p < count; ++p) {
            // The sixth value, a counter, comes as an OCTET STRING.
            if (fault == Fault::OctetsForNumber && p == 5)
                reply.octets(names[p], "text");
            else
                reply.number(names[p], p == 0 ? qint64(4294967295u) : p);
        }
        f.hand(reply);
        QCOMPARE(f.received.size(), taken ? 1 : 0);
        if (!taken)
            return;
        // The first argument of countersReceived holds the values by position, the second the
        // firmware's major digit.
        const auto values = f.received.first().first().value<CountersWatch::Values>();
        QCOMPARE(values[0], std::optional<quint32>(4294967295u));
        QCOMPARE(values[16], std::optional<quint32>(16));
        // An access point with firmware 5 is asked 17 counters: the rest have no value.
        QCOMPARE(values[17], std::nullopt);
        QCOMPARE(f.received.first().at(1).value<QChar>(), QLatin1Char('5'));
    }

    void aReplyCountsOnce() {
        Fixture f(mib::UnitKind::SingleStation, QStringLiteral("Version: 4.2.7"));
        f.watch.ask();
        // Built once and handed twice: the second time is the same reply, which must not count
        // again.
        const ScriptedReply first = f.answer();
        // Nothing has been answered yet in this selection.
        QVERIFY(!f.watch.answeredThisSelection());
        f.hand(first);
        f.hand(first);
        QCOMPARE(f.received.size(), 1);
        QCOMPARE(f.received.first().at(1).value<QChar>(), QLatin1Char('4'));
        QVERIFY(f.watch.answeredThisSelection());
        // After a new selection, a late answer of the unit before finds nothing to answer.
        f.watch.ask();
        // This answer is to a request made while the first unit was selected.
        const ScriptedReply late = f.answer();
        f.unit.beginSelection(QStringLiteral("10.77.5.9"), QStringLiteral("public"),
                              mib::UnitKind::SingleStation);
        f.unit.setFirmwareText(QStringLiteral("Version: 4.2.7"));
        f.watch.ask();
        // The late answer comes from the old unit's address and carries the identifier of an
        // earlier request.
        f.hand(late);
        QCOMPARE(f.received.size(), 1);
        // The displays still hold the unit before's counters: not this selection's.
        QVERIFY(!f.watch.answeredThisSelection());
    }
};

// No application object is made: the watch is driven by direct calls and its signals reach the
// spies at once.
QTEST_APPLESS_MAIN(TestCountersWatch)
#include "tst_counterswatch.moc"
