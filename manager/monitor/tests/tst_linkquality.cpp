// An access point's station walk, fed reply by reply: a row without its MAC address ends the
// walk without showing the table.
#include "manager/monitor/linkquality.h"
#include "manager/session/linkqualitywatch.h"
#include "manager/session/pollchannel.h"
#include "manager/session/unitsession.h"
#include "manager/snmp/requestbindings.h"
#include "manager/snmp/tsnmpplus.h"
#include "manager/views/widgets/stringaligngrid.h"
#include "windowfixture.h"

#include <QTest>
#include <QTimer>

namespace {

constexpr char kUnit[] = "10.77.5.1";

struct Fixture : WindowFixture {
    UnitSession unit;
    TSnmpPlus component; // never connected: requests go nowhere, replies are handed in
    RequestBindings bindings;
    QTimer TimerForCounters;
    ComponentPollChannel channel{component, bindings};
    LinkQualityWatch watch{unit, channel, TimerForCounters};
    LinkQuality quality{view, watch};
    int nextId = 1; // the walk's requests are numbered from 1

    Fixture() {
        unit.beginSelection(QLatin1String(kUnit), QStringLiteral("public"),
                            mib::UnitKind::AccessPoint);
        unit.setFirmwareText(QStringLiteral("Version: 4.2.7"));
        showUnitPage(form.TabSheet6);
        TimerForCounters.start(60000);
    }
    StringAlignGrid& list() const { return *view.stationStatus.StringGrid1; }
};

// One reply of the walk: row `row` of every column asked; `mac` in the first column as
// `macType` (an empty MAC as octets is a value of no length).
struct WalkReply {
    QList<QByteArray> oidTexts;
    QList<SnmpObjectId> ids;
    QList<SnmpObjectValue> values;
    QList<SnmpObjectType> types;
    QByteArray macRecord;

    WalkReply(const UnitSession& unit, int row, const QByteArray& mac, SnmpObjectType macType,
              bool pastTheTable = false) {
        const QList<mib::BatchItem> columns =
            mib::batch(mib::ReadBatch::AssociationWalk, unit.context());
        // A counted value: 16-bit little-endian length, then the octets.
        macRecord = QByteArray(1, char(mac.size())) + '\0' + mac;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QString column =
                pastTheTable ? QStringLiteral("1.3.6.1.4.1.4242.3.2.9.9") : columns[i].oid();
            oidTexts << (column + QStringLiteral(".1.") + QString::number(row)).toLatin1();
            values << SnmpObjectValue(row);
            types << SNMP_TYPE_INTEGER;
        }
        for (QByteArray& text : oidTexts)
            ids << text.data();
        types[0] = macType;
        values[0] = macType == SNMP_TYPE_OCTETS
                        ? reinterpret_cast<SnmpObjectValue>(macRecord.constData())
                        : 0;
    }
    MonitorReply reply(int id) {
        return MonitorReply{
            id, 0, int(ids.size()), ids.data(), values.data(), types.data(), QLatin1String(kUnit),
            161};
    }
};

const QByteArray kMac("\x00\x20\xA6\x21\x00\x01", 6);

} // namespace

class TestLinkQuality : public QObject {
    Q_OBJECT

private slots:
    void stationWithoutMacEndsTheWalkUnshown_data();
    void stationWithoutMacEndsTheWalkUnshown();
};

void TestLinkQuality::stationWithoutMacEndsTheWalkUnshown_data() {
    QTest::addColumn<QByteArray>("mac");
    QTest::addColumn<int>("macType");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a MAC: the walk goes on") << kMac << int(SNMP_TYPE_OCTETS) << true;
    QTest::newRow("no value") << QByteArray() << int(SNMP_TYPE_NULL) << false;
    QTest::newRow("empty octets") << QByteArray() << int(SNMP_TYPE_OCTETS) << false;
}

void TestLinkQuality::stationWithoutMacEndsTheWalkUnshown() {
    QFETCH(QByteArray, mac);
    QFETCH(int, macType);
    QFETCH(bool, shown);
    Fixture f;
    for (int row = 1; row <= LinkQuality::kGridRows; ++row)
        f.list().setCell(1, row, QStringLiteral("stale"));
    f.watch.step(); // starts the walk
    WalkReply first(f.unit, 1, kMac, SNMP_TYPE_OCTETS);
    f.watch.receive(first.reply(1));
    QCOMPARE(f.watch.stations().size(), 1);
    WalkReply second(f.unit, 2, mac, SnmpObjectType(macType));
    f.watch.receive(second.reply(2));
    // Past the table: the answer to a third request, if the walk asked for one.
    WalkReply end(f.unit, 3, kMac, SNMP_TYPE_OCTETS, true);
    f.watch.receive(end.reply(3));
    QCOMPARE(f.watch.stations().size(), shown ? 2 : 1);
    QCOMPARE(f.list().cell(1, 1),
             shown ? QStringLiteral("00-20-A6-21-00-01") : QStringLiteral("stale"));
    QCOMPARE(f.list().cell(1, 3), shown ? QString() : QStringLiteral("stale"));
}

QTEST_MAIN(TestLinkQuality)
#include "tst_linkquality.moc"
