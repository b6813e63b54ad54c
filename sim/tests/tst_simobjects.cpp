// A unit answers exactly the objects its type and firmware have: everything the manager asks a
// unit of that kind for answers without error, objects of other kinds and firmware do not exist,
// and a walk of the whole tree finds nothing else.
#include "agent.h"

#include <QSet>
#include <QTest>

using namespace vtxsim;

Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

// Prefix of the private subtree with its trailing dot, so under() can append each suffix directly.
const QByteArray P = "1.3.6.1.4.1.4242.3.2.";

QList<QByteArray> under(std::initializer_list<const char*> suffixes) {
    QList<QByteArray> out;
    for (const char* s : suffixes)
        out.append(P + s);
    return out;
}

// Flags for one test row. In addRows they are cumulative: every row with gt51 also has gt200, and
// every row with gt200 also has fw5.
struct Kinds {
    bool ap;
    bool fw5;
    bool gt200; // firmware text above "Version: 5.0.200"
    bool gt51;  // firmware text above "Version: 5.1"
};

// What the manager reads of a unit, request by request, written from its read procedure.
QList<QList<QByteArray>> managerRequests(const Kinds& k) {
    // Each list is one Get request. Every request must be answered as a whole, so an object the
    // unit lacks would make the entire request fail.
    QList<QByteArray> batch1 = under({"1.2.1.0", "3.3.1.0"});
    batch1 += "1.3.6.1.2.1.1.6.0";
    batch1 += under({"6.4.3.2.0", "3.1.1.0", "6.2.1.3.0", "6.2.1.4.0", "1.1.4.0", "6.2.1.6.0",
                     "2.2.0", "2.3.0", "2.6.0", "1.2.6.0", "3.1.6.0", "6.3.8.2.5.0", "1.2.8.0",
                     "2.1.1.2.1", "2.1.1.2.2", "2.1.1.2.3"});

    QList<QByteArray> batch2 = under({"1.2.7.0", "6.4.1.3.0", "6.3.8.2.3.0", "6.3.8.2.4.0", "2.4.0",
                                      "3.1.2.0", "6.4.5.7.0", "6.4.5.6.0", "6.4.4.11.0"});
    if (k.fw5)
        batch2 += under({"1.2.27.0", "1.2.26.0", "1.1.10.1.0", "1.1.12.0"});
    if (k.gt51)
        batch2 += under({"1.3.1.0"});
    // Stations and access points read different objects; only the newest firmware adds 1.2.31 for
    // stations and 1.2.29/1.2.30 for access points.
    if (!k.ap) {
        batch2 += under({"3.3.3.0"});
        if (k.fw5) {
            batch2 += under({"6.3.8.2.1.0"});
            if (k.gt200)
                batch2 += under({"6.2.1.9.0", "6.3.8.2.6.0"});
            if (k.gt200 && k.gt51)
                batch2 += under({"2.9.0", "2.10.0", "2.11.0", "1.2.31.0", "2.8.0"});
        }
    } else {
        batch2 += under({"3.2.1.1.0", "3.2.1.2.0", "1.2.2.0", "1.2.3.0", "1.2.4.0"});
        if (k.gt200)
            batch2 += under({"6.2.1.9.0", "6.3.8.2.6.0"});
        if (k.gt200 && k.gt51)
            batch2 += under({"2.9.0", "2.10.0", "2.11.0", "1.2.30.0", "1.2.29.0", "2.8.0"});
    }

    QList<QByteArray> batch3 = under(
        {"1.2.16.0", "6.2.1.3.0", "6.2.1.4.0", "6.4.1.3.0", "6.4.4.11.0", "1.1.6.0", "1.1.7.0"});
    if (k.fw5) {
        batch3 += under({"1.1.11.0", "6.5.1.0", "6.5.2.0", "6.2.1.5.0", "6.2.1.1.0", "2.7.0",
                         "6.1.6.1.0", "1.2.9.0"});
        if (k.ap)
            batch3 += under({"3.4.5.0", "6.4.5.5.0", "1.2.15.0", "1.2.18.0", "1.2.17.0", "1.2.19.0",
                             "1.2.22.0", "1.2.10.0", "1.2.21.0", "1.2.11.0", "1.2.12.0"});
        else
            batch3 += under(
                {"3.4.1.0", "3.4.2.0", "3.4.3.0", "3.4.4.0", "3.4.7.0", "3.4.6.0", "3.4.8.0"});
    } else {
        if (k.ap)
            batch3 +=
                under({"3.4.5.0", "6.4.5.5.0", "1.2.15.0", "1.2.18.0", "1.2.17.0", "1.2.10.0"});
        else
            batch3 += under({"3.4.1.0", "3.4.2.0", "3.4.3.0", "3.4.4.0", "3.4.7.0", "3.4.6.0"});
    }
    batch3 += under({"6.1.6.2.0", "6.1.6.4.0"});

    // Firmware 5 reads the first three counters from other OIDs (4.1.8, 4.1.6, 4.1.7) in place of
    // 4.1.1, 4.1.4, 4.1.3.
    QList<QByteArray> counters =
        under({k.fw5 ? "4.1.8.0" : "4.1.1.0", k.fw5 ? "4.1.6.0" : "4.1.4.0",
               k.fw5 ? "4.1.7.0" : "4.1.3.0", "4.1.4.0", "4.2.1.1.0", "4.2.1.2.0", "4.2.1.3.0",
               "4.2.1.4.0", "4.2.1.5.0", "4.2.1.6.0", "4.2.2.1.0", "4.2.2.2.0", "4.2.2.3.0",
               "4.2.2.4.0", "4.2.2.5.0", "4.3.1.0"});
    if (k.fw5)
        counters += under({"4.2.1.7.0"});
    if (k.fw5 && !k.ap)
        counters += under({"3.3.6.0", "3.3.7.0", "3.3.8.0"});

    // The first request reads sysObjectID and sysLocation; every later one reads the private
    // subtree only.
    QList<QList<QByteArray>> all = {{"1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.6.0"},
                                    batch1,
                                    batch2,
                                    batch3,
                                    counters,
                                    under({"2.1.1.3.1", "2.1.1.3.2", "2.1.1.3.3"}),
                                    under({"1.3.2.0"})};
    if (!k.ap)
        all += k.fw5 ? under({"3.1.3.0", "3.1.6.0", "3.1.11.0"}) : under({"3.1.3.0", "3.1.6.0"});
    return all;
}

// Table columns the link-quality walks read.
QList<QByteArray> managerColumns(const Kinds& k) {
    if (k.ap)
        return k.fw5 ? under({"3.2.2.1.1.1", "3.2.2.1.1.7", "3.2.2.1.1.18", "3.2.2.1.1.16",
                              "3.2.2.1.1.10", "3.2.2.1.1.11", "3.2.2.1.1.12", "3.2.2.1.1.13",
                              "3.2.2.1.1.23"})
                     : under({"3.2.2.1.1.1", "3.2.2.1.1.7", "3.2.2.1.1.18", "3.2.2.1.1.16",
                              "3.2.2.1.1.10", "3.2.2.1.1.11", "3.2.2.1.1.12", "3.2.2.1.1.13"});
    return k.fw5 ? under({"3.1.7.1.1", "3.1.7.1.2", "3.1.7.1.3", "3.1.7.1.4", "3.1.7.1.5",
                          "3.1.7.1.9"})
                 : under({"3.1.7.1.1", "3.1.7.1.2", "3.1.7.1.3", "3.1.7.1.4", "3.1.7.1.5"});
}

// Gives every unit two stations and one neighbour, whatever its type, so an AP table has two rows
// and a station table has one.
Unit makeUnit(int type, const QByteArray& firmware) {
    Unit u(type, "10.77.1.1", QByteArray::fromHex("0020A6010203"), firmware, 7, 100000, 5000);
    u.store("readCommunity", Value::octets("viewer"));
    u.store("writeCommunity", Value::octets("writers"));
    u.stations = {{QByteArray::fromHex("0020A6AA0001"), 1, 80, 1.0},
                  {QByteArray::fromHex("0020A6AA0002"), 3, 70, 1.0}};
    u.neighbours = {{QByteArray::fromHex("0020A6BB0001"), 70, 1, 1}};
    return u;
}

// Builds a request under the viewer community with every binding set to Null; the PDU type
// defaults to Get.
Request get(const QList<QByteArray>& oids, int pdu = PduGet) {
    Request r{"viewer", pdu, 1, {}, false};
    for (const QByteArray& o : oids)
        r.bindings.append({o, Value::null()});
    return r;
}

} // namespace

class TestSimObjects : public QObject {
    Q_OBJECT

private slots:
    void tableIsSortedAndUnique();
    void answersWhatTheManagerAsks_data();
    void answersWhatTheManagerAsks();
    void lacksOtherKindsAndFirmware_data();
    void lacksOtherKindsAndFirmware();

private:
    void addRows();
};

// Requiring each entry to sort strictly after the one before proves the table is sorted and free
// of duplicates; a failure names the later entry.
void TestSimObjects::tableIsSortedAndUnique() {
    const auto table = objectTable();
    for (int i = 1; i < int(table.size()); ++i)
        QVERIFY2(compareOid(objectOid(i - 1), objectOid(i)) < 0, table[i].oid);
}

// Four types times five firmware texts gives 20 rows, named for example "WB Version: 5.1".
// types[0] is unused so that the type number indexes its own name.
void TestSimObjects::addRows() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("firmware");
    QTest::addColumn<bool>("fw5");
    QTest::addColumn<bool>("gt200");
    QTest::addColumn<bool>("gt51");
    const struct {
        const char* fw;
        bool fw5, gt200, gt51;
    } firmwares[] = {{"Version: 4.2.7", false, false, false},
                     {"Version: 5.0.120", true, false, false},
                     {"Version: 5.0.200", true, false, false},
                     {"Version: 5.1", true, true, false},
                     {"Version: 5.1.3", true, true, true}};
    const char* types[] = {"", "AP", "WB", "ST-1", "ST-4"};
    for (int type = 1; type <= 4; ++type)
        for (const auto& f : firmwares)
            QTest::addRow("%s %s", types[type], f.fw)
                << type << QByteArray(f.fw) << f.fw5 << f.gt200 << f.gt51;
}

void TestSimObjects::answersWhatTheManagerAsks_data() {
    addRows();
}

void TestSimObjects::answersWhatTheManagerAsks() {
    QFETCH(int, type);
    QFETCH(QByteArray, firmware);
    QFETCH(bool, fw5);
    QFETCH(bool, gt200);
    QFETCH(bool, gt51);
    const Kinds kinds{type == TypeAP, fw5, gt200, gt51};
    Unit unit = makeUnit(type, firmware);

    QSet<QByteArray> expected;
    for (const QList<QByteArray>& request : managerRequests(kinds)) {
        const Outcome out = handleRequest(unit, get(request), 200000);
        // Every request must come back answered, with no error, with the same names in the same
        // order, and with no binding left Null.
        QVERIFY(out.answer);
        QCOMPARE(out.errorStatus, int(NoError));
        QCOMPARE(out.bindings.size(), request.size());
        for (qsizetype i = 0; i < request.size(); ++i) {
            QCOMPARE(out.bindings[i].oid, request[i]);
            QVERIFY2(out.bindings[i].value.type != Null, request[i]);
        }
        for (const QByteArray& o : request)
            expected.insert(o);
    }
    // Table rows are numbered from 1 up to the unit's station or neighbour count; makeUnit gives
    // an AP 2 rows and a station 1.
    const qsizetype rows = kinds.ap ? unit.stations.size() : unit.neighbours.size();
    for (const QByteArray& column : managerColumns(kinds))
        for (qsizetype r = 1; r <= rows; ++r)
            expected.insert(column + '.' + QByteArray::number(r));

    // Walk everything with GetNext: strictly increasing, and exactly the expected objects.
    QSet<QByteArray> walked;
    // "1.3" sorts before every object. The walk ends when GetNext reports NoSuchName. guard caps
    // it at 1000 steps in case the agent never reaches the end.
    QByteArray at = "1.3";
    for (int guard = 0; guard < 1000; ++guard) {
        const Outcome out = handleRequest(unit, get({at}, PduGetNext), 200000);
        QVERIFY(out.answer);
        if (out.errorStatus == NoSuchName)
            break;
        QCOMPARE(out.errorStatus, int(NoError));
        const QByteArray next = out.bindings[0].oid;
        // Each step must move strictly forward; otherwise the walk could repeat or loop.
        QVERIFY2(compareOid(*parseOid(next), *parseOid(at)) > 0, next);
        walked.insert(next);
        // Whatever a walk finds, a Get of the same name finds too.
        const Outcome direct = handleRequest(unit, get({next}), 200000);
        QCOMPARE(direct.errorStatus, int(NoError));
        QCOMPARE(direct.bindings[0].value.type, out.bindings[0].value.type);
        at = next;
    }
    // Checking both set differences shows which side has the extra names when the walk and the
    // expected set disagree.
    QCOMPARE(walked - expected, QSet<QByteArray>());
    QCOMPARE(expected - walked, QSet<QByteArray>());
}

void TestSimObjects::lacksOtherKindsAndFirmware_data() {
    addRows();
}

// Lists objects that must not exist on this unit: ones of the other kind, ones of later firmware,
// write-only objects, and one name outside the 3.2 subtree.
void TestSimObjects::lacksOtherKindsAndFirmware() {
    QFETCH(int, type);
    QFETCH(QByteArray, firmware);
    QFETCH(bool, fw5);
    QFETCH(bool, gt200);
    QFETCH(bool, gt51);
    const bool ap = type == TypeAP;
    QList<QByteArray> absent;
    if (ap)
        absent += under({"3.3.3.0", "3.4.1.0", "3.1.3.0", "1.2.31.0", "3.1.7.1.2.1"});
    else
        absent += under({"3.2.1.1.0", "1.2.2.0", "6.4.5.5.0", "1.2.29.0", "3.2.2.1.1.1.1"});
    if (!fw5)
        absent += under({"1.1.10.1.0", "1.2.27.0", "4.2.1.7.0", "4.1.8.0", "1.1.11.0", "6.5.1.0"});
    else
        absent += under({"4.1.1.0", "4.1.3.0"});
    if (!gt200)
        absent += under({"6.2.1.9.0", "6.3.8.2.6.0"});
    if (!gt51)
        absent += under({"1.3.1.0", "2.9.0", "2.8.0"});
    // Write-only objects are never read back.
    absent += under({"2.5.0", "6.1.3.1.0", "1.1.1.0"});
    absent += "1.3.6.1.4.1.4242.6.1.2.6.0";

    Unit unit = makeUnit(type, firmware);
    for (const QByteArray& oid : absent) {
        // The absent name goes second after sysObjectID, which every unit has. Under SNMPv1 the
        // whole request must then fail with NoSuchName and the 1-based error index pointing at the
        // second binding.
        const Outcome out = handleRequest(unit, get({"1.3.6.1.2.1.1.2.0", oid}), 200000);
        QVERIFY2(out.errorStatus == NoSuchName && out.errorIndex == 2, oid);
        // A failed request echoes its bindings exactly as sent, including the Null values, with
        // none of them filled in.
        QCOMPARE(out.bindings, get({"1.3.6.1.2.1.1.2.0", oid}).bindings);
    }
}

QTEST_APPLESS_MAIN(TestSimObjects)
#include "tst_simobjects.moc"
