// The link-quality poll without a window or a socket: what each step asks for, the walks of the
// neighbour and association tables reply by reply, the station's own signal, and the replies
// that do not count.
#include "manager/session/linkqualitywatch.h"
#include "manager/session/unitsession.h"
#include "pollfixture.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The selected unit; every reply in these tests comes from it unless a case changes the sender.
constexpr char kUnit[] = "10.77.5.3";

// Prefixes each tail with the common OID base, so the lists below show only what differs.
QStringList oids(std::initializer_list<const char*> tails) {
    QStringList list;
    for (const char* tail : tails)
        list << QStringLiteral("1.3.6.1.4.1.4242.3.2.") + QLatin1String(tail);
    return list;
}

// Six bytes whose last is the row number, so each row has its own MAC; the length is given because
// the literal holds a zero byte, where the text would otherwise end.
QByteArray mac(int row) {
    return QByteArray("\x00\x20\xA6\xE0\x00", 5) + char(row);
}

// The unit, channel and timer come before the watch, which is built from them, and the spies after
// it.
struct Fixture {
    UnitSession unit;
    RecordingPollChannel channel;
    QTimer ticks;
    LinkQualityWatch watch{unit, channel, ticks};
    QSignalSpy lost{&watch, &LinkQualityWatch::signalLost};
    QSignalSpy measured{&watch, &LinkQualityWatch::signalMeasured};
    QSignalSpy stationsWalked{&watch, &LinkQualityWatch::stationsWalked};
    QSignalSpy neighboursWalked{&watch, &LinkQualityWatch::neighboursWalked};

    Fixture(mib::UnitKind kind, const QString& firmware) {
        unit.beginSelection(QLatin1String(kUnit), QStringLiteral("public"), kind);
        unit.setFirmwareText(firmware);
        // An active timer counts as polling running; stopping it, as the "stopped" case does,
        // makes a reply go untaken.
        ticks.start(60'000); // polling runs; the test makes the steps
    }
    const RecordingPollChannel::Request& last() const { return channel.requests.last(); }
    // The reply is a copy that lives until the handler returns, which its arrays need.
    void hand(ScriptedReply reply) { channel.handler(reply.reply()); }

    // The next row of the table the last request walks, as the unit gives it: each column's
    // cell `row` (row 0: past the table).
    ScriptedReply walkRow(int row) const {
        const RecordingPollChannel::Request& asked = last();
        ScriptedReply reply(asked.id, QLatin1String(kUnit));
        // Only the association table's first column holds this text, so it tells the two walks
        // apart.
        const bool stations = asked.oids.first().contains(QLatin1String(".3.2.2.1.1.1"));
        for (qsizetype i = 0; i < asked.oids.size(); ++i) {
            // The column of the asked OID: its bare column, or a cell of it.
            const QString column = bareColumn(asked.oids[i]);
            // Row 3 of a column gives the cell "column.3"; row 0 gives an OID outside both tables,
            // one per position, which ends the walk.
            const QString cell = row > 0 ? column + QLatin1Char('.') + QString::number(row)
                                         : QStringLiteral("1.3.6.1.4.1.4242.3.2.9.9.") +
                                               QString::number(i);
            // In the station table the MAC is the first column and the text the ninth, in the
            // neighbour table the second and the sixth; the text columns appear only in firmware 5
            // requests, as the lists in stepsTakeTurns_data show.
            const bool macColumn = stations ? i == 0 : i == 1;
            const bool textColumn = stations ? i == 8 : i == 5;
            if (macColumn)
                reply.octets(cell, mac(row));
            else if (textColumn)
                reply.octets(cell, row % 2 ? "Good" : "Poor");
            else
                reply.number(cell, row);
        }
        return reply;
    }
    QString bareColumn(const QString& oid) const {
        // The column lists of both walks for the selected unit are searched; the dot after the
        // column keeps "…1.1.1" from matching a cell of "…1.1.10".
        for (const QList<mib::BatchItem>& walk :
             {mib::batch(mib::ReadBatch::NeighbourWalk, unit.context()),
              mib::batch(mib::ReadBatch::AssociationWalk, unit.context())})
            for (const mib::BatchItem& item : walk)
                if (oid == item.oid() || oid.startsWith(item.oid() + QLatin1Char('.')))
                    return item.oid();
        // An OID in neither walk comes back as it is.
        return oid;
    }
};

// Five columns of the neighbour table; firmware 5 adds a sixth (3.1.7.1.9).
const QStringList kNeighbourColumns =
    oids({"3.1.7.1.1", "3.1.7.1.2", "3.1.7.1.3", "3.1.7.1.4", "3.1.7.1.5"});
// Eight columns of the association table; firmware 5 adds a ninth (3.2.2.1.1.23).
const QStringList kStationColumns =
    oids({"3.2.2.1.1.1", "3.2.2.1.1.7", "3.2.2.1.1.18", "3.2.2.1.1.16", "3.2.2.1.1.10",
          "3.2.2.1.1.11", "3.2.2.1.1.12", "3.2.2.1.1.13"});

} // namespace

class TestLinkQualityWatch : public QObject {
    Q_OBJECT

private slots:
    void stepsTakeTurns_data() {
        QTest::addColumn<mib::UnitKind>("kind");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QStringList>("first");  // a Get (station) or a GetNext (access point)
        QTest::addColumn<QStringList>("second"); // a GetNext; none for an access point
        // A station asks for its own signal (two OIDs, three with firmware 5), then walks the
        // neighbour table.
        QTest::newRow("station fw5")
            << mib::UnitKind::SingleStation << "Version: 5.1.3"
            << oids({"3.1.3.0", "3.1.6.0", "3.1.11.0"}) << kNeighbourColumns + oids({"3.1.7.1.9"});
        QTest::newRow("station fw4") << mib::UnitKind::MultiStation << "Version: 4.2.7"
                                     << oids({"3.1.3.0", "3.1.6.0"}) << kNeighbourColumns;
        QTest::newRow("access point fw5") << mib::UnitKind::AccessPoint << "Version: 5.1.3"
                                          << kStationColumns + oids({"3.2.2.1.1.23"})
                                          << QStringList();
        QTest::newRow("access point fw4")
            << mib::UnitKind::AccessPoint << "Version: 4.2.7" << kStationColumns << QStringList();
    }
    // Two steps show whether a second request follows, and a third step whether the cycle starts
    // over.
    void stepsTakeTurns() {
        QFETCH(mib::UnitKind, kind);
        QFETCH(QString, firmware);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        Fixture f(kind, firmware);
        const bool ap = mib::isAccessPoint(kind);
        f.watch.step();
        QCOMPARE(f.channel.requests.size(), 1);
        QCOMPARE(f.last().kind, ap ? RequestKind::GetNext : RequestKind::Get);
        QCOMPARE(f.last().oids, first);
        QCOMPARE(f.last().address, QLatin1String(kUnit));
        QCOMPARE(f.last().community, QStringLiteral("public"));
        f.watch.step();
        // An access point's second step sends nothing.
        QCOMPARE(f.channel.requests.size(), ap ? 1 : 2);
        if (!ap) {
            QCOMPARE(f.last().kind, RequestKind::GetNext);
            QCOMPARE(f.last().oids, second);
        }
        // An access point starts a new walk every second step, whether the last one ended or not.
        f.watch.step();
        QCOMPARE(f.last().oids, first);
    }

    void stationSignal_data() {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QByteArray>("dbmText");
        QTest::addColumn<int>("raw");
        QTest::addColumn<std::optional<int>>("dbm");
        // The raw level of 70 is passed through; the dBm text, blanks and all, is read to a whole
        // number: -64.2 gives -64, and text that cannot be read gives 0.
        QTest::newRow("fw5 -64.2dBm") << "Version: 5.1.3" << QByteArray(" -64.2dBm ") << 70
                                      << std::optional<int>(-64);
        QTest::newRow("fw5 - 0.0dBm") << "Version: 5.1.3" << QByteArray("- 0.0dBm") << 70
                                      << std::optional<int>(0);
        QTest::newRow("fw5 unreadable") << "Version: 5.1.3" << QByteArray("weakdBm") << 70
                                        << std::optional<int>(0);
        // Firmware 4 asks for no dBm text, so the level has no dBm at all.
        QTest::newRow("fw4 raw level") << "Version: 4.2.7" << QByteArray() << 82
                                       << std::optional<int>();
    }
    void stationSignal() {
        QFETCH(QString, firmware);
        QFETCH(QByteArray, dbmText);
        QFETCH(int, raw);
        QFETCH(std::optional<int>, dbm);
        Fixture f(mib::UnitKind::SingleStation, firmware);
        f.watch.step();
        const RecordingPollChannel::Request& asked = f.last();
        ScriptedReply reply(asked.id, QLatin1String(kUnit));
        // The raw level goes to the first OID and 3 to the second.
        reply.number(asked.oids[0], raw).number(asked.oids[1], 3);
        // Only firmware 5 asks for a third OID, the dBm text.
        if (asked.oids.size() > 2)
            reply.octets(asked.oids[2], dbmText);
        f.hand(reply);
        QCOMPARE(f.measured.size(), 1);
        const auto level = f.measured.first().first().value<SignalLevel>();
        QCOMPARE(level.raw, raw);
        QCOMPARE(level.dbm, dbm);
    }

    // Twelve rows are offered, but only eight are stored.
    void neighbourWalkStoresEightRows() {
        Fixture f(mib::UnitKind::SingleStation, QStringLiteral("Version: 5.1.3"));
        f.watch.step(); // own signal
        f.watch.step(); // the walk starts
        const qsizetype start = f.channel.requests.size();
        // The unit has twelve neighbours; each reply is answered with the next row.
        for (int row = 1; f.neighboursWalked.isEmpty() && row <= 12; ++row) {
            const ScriptedReply reply = f.walkRow(row);
            f.hand(reply);
            // While the walk runs, the own-signal poll is off; it is on again only once the walk
            // is reported.
            QVERIFY(!f.watch.qualityPollEnabled() || !f.neighboursWalked.isEmpty());
            if (f.neighboursWalked.isEmpty()) {
                // The walk goes on from the OIDs just returned.
                QCOMPARE(f.last().kind, RequestKind::GetNext);
                QCOMPARE(f.last().oids.first(), kNeighbourColumns.first() + QStringLiteral(".") +
                                                    QString::number(row));
            }
        }
        // Eight rows are stored; the ninth reply, which still holds a row, ends the walk.
        QCOMPARE(f.neighboursWalked.size(), 1);
        QCOMPARE(f.neighboursWalked.first().first().toBool(), true);
        QCOMPARE(f.watch.neighbours().size(), 8);
        QCOMPARE(f.watch.neighbours().at(7).mac, mac(8));
        QCOMPARE(f.watch.neighbours().at(0).signal, QStringLiteral("Good"));
        // The columns first, then one request per row up to the ninth reply.
        QCOMPARE(f.channel.requests.size() - start + 1, 9);
        QVERIFY(f.watch.qualityPollEnabled());
        // With the walk done, the next step asks for the own signal again.
        f.watch.step();
        QCOMPARE(f.last().oids.first(), oids({"3.1.3.0"}).first());
    }

    void lostWalkReplyIsGivenUp() {
        Fixture f(mib::UnitKind::SingleStation, QStringLiteral("Version: 4.2.7"));
        f.watch.step();
        f.watch.step();
        // The first row arrives and the walk asks for the second, which is never answered.
        f.hand(f.walkRow(1));
        // The walk is still under way.
        QVERIFY(!f.watch.qualityPollEnabled());
        const qsizetype sent = f.channel.requests.size();
        // The answer to the walk's second request never comes. The step after the first
        // reply and the first silent one wait for it...
        for (int step = 0; step < 2; ++step) {
            f.watch.step();
            QCOMPARE(f.channel.requests.size(), sent);
            QVERIFY(f.neighboursWalked.isEmpty());
        }
        // ... the second silent one gives it up, shows the rows so far and asks for the own
        // signal again.
        f.watch.step();
        QCOMPARE(f.neighboursWalked.size(), 1);
        // Only the row that arrived is shown.
        QCOMPARE(f.watch.neighbours().size(), 1);
        QVERIFY(f.watch.qualityPollEnabled());
        QCOMPARE(f.channel.requests.size(), sent + 1);
        QCOMPARE(f.last().oids.first(), oids({"3.1.3.0"}).first());
    }

    void associationWalk_data() {
        QTest::addColumn<int>("stations");
        QTest::addColumn<bool>("withoutMacAt2");
        QTest::newRow("three stations") << 3 << false;
        QTest::newRow("no station: past the table at once") << 0 << false;
        QTest::newRow("a station without its MAC stops the walk unshown") << 3 << true;
    }
    void associationWalk() {
        QFETCH(int, stations);
        QFETCH(bool, withoutMacAt2);
        Fixture f(mib::UnitKind::AccessPoint, QStringLiteral("Version: 5.1.3"));
        f.watch.step();
        // Each reply is one station's row, then row 0 past the table; the loop ends early once the
        // walk is reported.
        for (int row = 1; row <= stations + 1 && f.stationsWalked.isEmpty(); ++row) {
            const qsizetype sent = f.channel.requests.size();
            ScriptedReply reply = f.walkRow(row <= stations ? row : 0);
            // The second row's reply comes with NULL in place of the MAC and 2 in every other
            // cell, under the identifier of the last request.
            if (withoutMacAt2 && row == 2) {
                ScriptedReply broken(f.last().id, QLatin1String(kUnit));
                // The intact reply only serves to read the OIDs the unit would return.
                const MonitorReply whole = reply.reply();
                broken.null(whole.oid(0));
                for (int i = 1; i < whole.nObjects; ++i)
                    broken.number(whole.oid(i), 2);
                f.hand(broken);
                // Nothing more is asked and nothing is shown.
                QCOMPARE(f.channel.requests.size(), sent);
                break;
            }
            f.hand(reply);
        }
        QCOMPARE(f.stationsWalked.size(), withoutMacAt2 ? 0 : 1);
        // With the broken reply only the first row is kept, and stationsWalked is never emitted.
        QCOMPARE(f.watch.stations().size(), withoutMacAt2 ? 1 : stations);
        if (stations > 0) {
            // Row 1: its MAC, type 1 from the number cells and "Good" from the text column.
            const LinkQualityWatch::StationRow& first = f.watch.stations().first();
            QCOMPARE(first.mac, mac(1));
            QCOMPARE(first.type, quint8(1));
            QCOMPARE(first.signal, QStringLiteral("Good"));
        }
    }

    // Which replies count as seen (the misses start again) and which are taken.
    void repliesThatDoNotCount_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("seen");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the answer") << "" << true << true;
        QTest::newRow("an error status") << "error" << true << false;
        QTest::newRow("polling stopped") << "stopped" << true << false;
        QTest::newRow("from another unit") << "address" << false << false;
        QTest::newRow("another identifier") << "id" << false << false;
        QTest::newRow("after a new selection") << "selection" << false << false;
    }
    void repliesThatDoNotCount() {
        QFETCH(QString, change);
        QFETCH(bool, seen);
        QFETCH(bool, taken);
        // A firmware 4 station, so the first step asks for two OIDs with a Get.
        Fixture f(mib::UnitKind::SingleStation, QStringLiteral("Version: 4.2.7"));
        f.watch.step();
        // The step that sent a request counts as one miss until an answer is seen.
        QCOMPARE(f.watch.qualityMisses(), 1);
        const RecordingPollChannel::Request asked = f.last();
        // An identifier 7 away from the asked one, or a sender other than the selected unit, makes
        // the reply belong to another request.
        ScriptedReply reply(asked.id + (change == u"id" ? 7 : 0),
                            change == u"address" ? QStringLiteral("10.77.5.4")
                                                 : QLatin1String(kUnit));
        reply.number(asked.oids[0], 80).number(asked.oids[1], 3);
        if (change == u"error")
            reply.status(2);
        // With the timer stopped, the reply is still seen but its values are dropped.
        if (change == u"stopped")
            f.ticks.stop();
        // The new selection comes before the reply, so the reply belongs to the unit before.
        if (change == u"selection")
            f.unit.beginSelection(QStringLiteral("10.77.5.4"), QStringLiteral("public"),
                                  mib::UnitKind::SingleStation);
        f.hand(reply);
        QCOMPARE(f.measured.size(), taken ? 1 : 0);
        // The next step shows whether the reply was seen: a seen reply leaves no miss, an unseen
        // one gives two, and after a new selection the count is 1.
        f.watch.step();
        QCOMPARE(f.watch.qualityMisses(), seen ? 0 : change == u"selection" ? 1 : 2);
    }

    // Three unanswered steps emit nothing; the fourth emits signalLost, and each further silent
    // step emits it again.
    void signalLostAfterThreeSilentSteps() {
        Fixture f(mib::UnitKind::SingleStation, QStringLiteral("Version: 4.2.7"));
        for (int step = 1; step <= 3; ++step)
            f.watch.step();
        QVERIFY(f.lost.isEmpty());
        f.watch.step();
        QCOMPARE(f.lost.size(), 1);
        f.watch.step();
        QCOMPARE(f.lost.size(), 2);
    }
};

// A QCoreApplication is made because the fixture starts a QTimer, which needs one; the test itself
// never enters the event loop.
QTEST_GUILESS_MAIN(TestLinkQualityWatch)
#include "tst_linkqualitywatch.moc"
