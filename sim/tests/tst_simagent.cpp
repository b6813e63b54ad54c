// The agent of a simulated unit: community rules, SNMPv1 errors, writes, access rights,
// commands and restarts, the set-IP record, faults and traps.
#include "agent.h"
#include "simclock.h"

#include <QTest>

using namespace vtxsim;

namespace {

// Prefix of the enterprise objects; the tests append the rest of each OID to it.
const QByteArray P = "1.3.6.1.4.1.4242.3.2.";
const QByteArray kMac = QByteArray::fromHex("0020A6010203");
// Base "now" in milliseconds for every request; later times are written as offsets from it, such
// as T0 + 5000.
constexpr qint64 T0 = 1000000;

// The passwords "inst" and "tech" are the ones accessRights types in. restartMs = 5000 makes a
// reset at T0 keep the unit down until T0 + 5000. The second firmware string is the one
// runNonActive swaps in.
std::unique_ptr<Unit> makeUnit(int type = TypeAP, const QByteArray& firmware = "Version: 5.1.3") {
    auto u = std::make_unique<Unit>(type, "10.77.1.1", kMac, firmware, 7, T0, 60000);
    u->setFirmware(firmware, "Version: 4.2.7");
    u->store("readCommunity", Value::octets("viewer"));
    u->store("writeCommunity", Value::octets("writers"));
    u->store("trapIPaddress.1", Value::ip("10.77.0.1"));
    u->installerPassword = "inst";
    u->technicianPassword = "tech";
    u->restartMs = 5000;
    return u;
}

// Request id 42, a null value in each binding, and not a broadcast.
Request get(const QList<QByteArray>& oids, const QByteArray& community = "viewer") {
    Request r{community, PduGet, 42, {}, false};
    for (const QByteArray& o : oids)
        r.bindings.append({o, Value::null()});
    return r;
}

Request set(const QList<Binding>& bindings, const QByteArray& community = "writers") {
    return Request{community, PduSet, 6, bindings, false};
}

// Returns the first binding's value. When there is no answer or an error status, it returns
// Value{-1, 0, {}} instead, which equals none of the values the tests expect, so the comparison
// fails.
Value getOne(Unit& u, const QByteArray& oid, qint64 now = T0) {
    const Outcome out = handleRequest(u, get({oid}), now);
    return out.answer && out.errorStatus == NoError ? out.bindings.value(0).value
                                                    : Value{-1, 0, {}};
}

// The record is the MAC followed by three four-octet fields: the new address and two fixed ones
// that setIpRecordMovesOnlyTheMatchingUnit reads back as mask and gateway.
QByteArray setIpRecord(const QByteArray& mac, const QByteArray& ip) {
    return mac + QByteArray::fromHex(ip) + QByteArray::fromHex("FFFF0000") +
           QByteArray::fromHex("0A4D0001");
}

} // namespace

// Needed so that setChecks_data can declare a Value column and setChecks can QFETCH it.
Q_DECLARE_METATYPE(vtxsim::Value)

class TestSimAgent : public QObject {
    Q_OBJECT

private slots:
    void getAnswersOnlyKnownCommunities_data();
    void getAnswersOnlyKnownCommunities();
    void getFailsAtFirstMissingObject();
    void getNextEndsWithNoSuchName();
    void setChecks_data();
    void setChecks();
    void setIsAllOrNothing();
    void accessRights();
    void resetSilencesUnitThenColdStarts();
    void defaultsTakeEffectAtRestart();
    void resetCountersZeroes();
    void runNonActiveSwapsFirmwareWithoutAnswer();
    void setIpRecordMovesOnlyTheMatchingUnit();
    void addressWriteTakesEffectAtRestart();
    void faults();
    void trapsGoToConfiguredDestinations();
    void timeScaleShortensSimulatedTime();
};

// Only exact matches of the read or write community get an answer; "view", a prefix of "viewer",
// and the empty string are dropped silently.
void TestSimAgent::getAnswersOnlyKnownCommunities_data() {
    QTest::addColumn<QByteArray>("community");
    QTest::addColumn<bool>("answered");
    QTest::newRow("read") << QByteArray("viewer") << true;
    QTest::newRow("write") << QByteArray("writers") << true;
    QTest::newRow("unknown") << QByteArray("public") << false;
    QTest::newRow("prefix of read") << QByteArray("view") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestSimAgent::getAnswersOnlyKnownCommunities() {
    QFETCH(QByteArray, community);
    QFETCH(bool, answered);
    auto u = makeUnit();
    // The first binding is sysObjectID, which the unit answers with the enterprise OID of an
    // access point.
    const Outcome out =
        handleRequest(*u, get({"1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.6.0"}, community), T0);
    QCOMPARE(out.answer, answered);
    if (answered) {
        QCOMPARE(out.bindings.size(), 2);
        QCOMPARE(out.bindings[0].value, Value::oid("1.3.6.1.4.1.4242.4.1"));
    } else {
        QCOMPARE(out.silentReason, QByteArray("community"));
    }
}

// The third OID exists only on access points, so for an ST1 unit it is the first unknown binding.
// errorIndex counts from 1, the bindings come back unchanged, and the unit keeps answering
// afterwards.
void TestSimAgent::getFailsAtFirstMissingObject() {
    auto u = makeUnit(TypeST1);
    // The third binding is an access-point object, the fourth does not exist at all.
    const Request r = get({P + "1.2.1.0", "1.3.6.1.2.1.1.6.0", P + "3.2.1.1.0", "1.3.6.1.9.9.0"});
    const Outcome out = handleRequest(*u, r, T0);
    QCOMPARE(out.errorStatus, int(NoSuchName));
    QCOMPARE(out.errorIndex, 3);
    QCOMPARE(out.bindings, r.bindings);
    QCOMPARE(getOne(*u, P + "1.2.1.0"), Value::octets(kMac));
}

void TestSimAgent::getNextEndsWithNoSuchName() {
    auto u = makeUnit();
    Request r = get({"1.3.6.1.4.1.4242.6.1.2.6.0"}); // the last object is write-only
    r.pdu = PduGetNext;
    const Outcome out = handleRequest(*u, r, T0);
    QCOMPARE(out.errorStatus, int(NoSuchName));
    QCOMPARE(out.errorIndex, 1);

    // A walk that starts between rows continues with the next row of the same column.
    u->stations = {{QByteArray::fromHex("0020A6AA0001"), 1, 80, 1},
                   {QByteArray::fromHex("0020A6AA0002"), 3, 70, 1}};
    // The first start is exactly row 1 and moves to row 2. The second lies between rows 1 and 2
    // and also moves to row 2. The third is the last row, so the walk moves to the next column
    // shown (7) at row 1.
    r = get({P + "3.2.2.1.1.1.1", P + "3.2.2.1.1.1.1.5", P + "3.2.2.1.1.1.2"});
    r.pdu = PduGetNext;
    const Outcome walk = handleRequest(*u, r, T0);
    QCOMPARE(walk.errorStatus, int(NoError));
    QCOMPARE(walk.bindings[0].oid, P + "3.2.2.1.1.1.2");
    QCOMPARE(walk.bindings[0].value, Value::octets(QByteArray::fromHex("0020A6AA0002")));
    QCOMPARE(walk.bindings[1].oid, P + "3.2.2.1.1.1.2");
    QCOMPARE(walk.bindings[2].oid, P + "3.2.2.1.1.7.1");
}

// Each row's OID and value become the second binding of a set whose first binding writes the
// location, so the expected error index tells which binding was refused.
void TestSimAgent::setChecks_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("firmware");
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("community");
    QTest::addColumn<QByteArray>("oid");
    QTest::addColumn<Value>("value");
    QTest::addColumn<int>("status");

    const QByteArray fw5 = "Version: 5.1.3", fw4 = "Version: 4.2.7";
    const QByteArray location = "1.3.6.1.2.1.1.6.0";
    auto row = [&](const char* name, int type, const QByteArray& fw, int level,
                   const char* community, const QByteArray& oid, const Value& v, int status) {
        QTest::newRow(name) << type << fw << level << QByteArray(community) << oid << v << status;
    };
    // The read community may not write, and neither may the user level on firmware 5; firmware 4
    // ignores the access level.
    row("location", TypeAP, fw5, Installer, "writers", location, Value::octets("Roof"), NoError);
    row("read community", TypeAP, fw5, Installer, "viewer", location, Value::octets("Roof"),
        ReadOnly);
    row("user level", TypeAP, fw5, User, "writers", location, Value::octets("Roof"), ReadOnly);
    row("firmware 4 has no levels", TypeAP, fw4, User, "writers", location, Value::octets("Roof"),
        NoError);
    row("read-only object", TypeAP, fw5, Technician, "writers", P + "1.2.1.0", Value::octets(kMac),
        ReadOnly);
    row("unknown object", TypeAP, fw5, Installer, "writers", P + "1.2.99.0", Value::integer(1),
        NoSuchName);
    row("object of another kind", TypeST1, fw5, Installer, "writers", P + "1.2.3.0",
        Value::integer(1), NoSuchName);
    // Cells of the station table refuse writes even at the technician level; setChecks creates row
    // 1 so that the cell exists.
    row("table cell", TypeAP, fw5, Technician, "writers", P + "3.2.2.1.1.18.1", Value::integer(1),
        ReadOnly);
    row("wrong type", TypeAP, fw5, Installer, "writers", location, Value::integer(3), BadValue);
    // 65 characters is over the length the location accepts.
    row("too long", TypeAP, fw5, Installer, "writers", location, Value::octets(QByteArray(65, 'x')),
        BadValue);
    row("rate out of range", TypeAP, fw5, Installer, "writers", P + "3.1.1.0", Value::integer(4),
        BadValue);
    row("technician object as installer", TypeAP, fw5, Installer, "writers", P + "6.2.1.3.0",
        Value::integer(500), ReadOnly);
    row("technician object as technician", TypeAP, fw5, Technician, "writers", P + "6.2.1.3.0",
        Value::integer(500), NoError);
    // The same hopping-set object can be written on an access point but is read-only on a station,
    // even for a technician.
    row("hopping set on access point", TypeAP, fw5, Installer, "writers", P + "6.4.5.6.0",
        Value::integer(2), NoError);
    row("hopping set on station", TypeST4, fw5, Technician, "writers", P + "6.4.5.6.0",
        Value::integer(2), ReadOnly);
    // Contention 127 is accepted and 30 refused; only the two values are pinned here.
    row("contention 127", TypeAP, fw5, Installer, "writers", P + "6.2.1.9.0", Value::integer(127),
        NoError);
    row("contention 30", TypeAP, fw5, Installer, "writers", P + "6.2.1.9.0", Value::integer(30),
        BadValue);
    row("domain Japan", TypeAP, fw5, Installer, "writers", P + "6.4.1.3.0", Value::integer(64),
        NoError);
    row("domain unknown", TypeAP, fw5, Installer, "writers", P + "6.4.1.3.0", Value::integer(17),
        BadValue);
    row("pattern 26 in USA", TypeAP, fw5, Installer, "writers", P + "6.4.5.7.0", Value::integer(26),
        NoError);
    row("pattern 27 in USA", TypeAP, fw5, Installer, "writers", P + "6.4.5.7.0", Value::integer(27),
        BadValue);
    row("association age 20", TypeAP, fw5, Installer, "writers", P + "1.2.21.0", Value::integer(20),
        BadValue);
    row("association age 0", TypeAP, fw5, Installer, "writers", P + "1.2.21.0", Value::integer(0),
        NoError);
    row("WEP key", TypeAP, fw5, Installer, "writers", P + "6.1.3.2.0", Value::octets("0A1B2C3D4E"),
        NoError);
    row("WEP key not hex", TypeAP, fw5, Installer, "writers", P + "6.1.3.2.0",
        Value::octets("0A1B2C3D4G"), BadValue);
    // An address object takes only a value of IP-address type; the same address sent as octets is
    // refused.
    row("trap address", TypeAP, fw5, Installer, "writers", P + "2.1.1.2.2", Value::ip("10.77.0.9"),
        NoError);
    row("trap address as text", TypeAP, fw5, Installer, "writers", P + "2.1.1.2.2",
        Value::octets("10.77.0.9"), BadValue);
    // The preferred AP needs exactly six octets; five is refused.
    row("preferred AP", TypeST1, fw5, Installer, "writers", P + "3.3.3.0",
        Value::octets(QByteArray::fromHex("0A1B2C3D4E5F")), NoError);
    row("preferred AP 5 octets", TypeST1, fw5, Installer, "writers", P + "3.3.3.0",
        Value::octets(QByteArray::fromHex("0A1B2C3D4E")), BadValue);
    row("reset with 2", TypeAP, fw5, Installer, "writers", P + "1.1.1.0", Value::integer(2),
        BadValue);
}

// One station row is created so that the table-cell row finds an existing cell and can show that
// it is read-only.
void TestSimAgent::setChecks() {
    QFETCH(int, type);
    QFETCH(QByteArray, firmware);
    QFETCH(int, level);
    QFETCH(QByteArray, community);
    QFETCH(QByteArray, oid);
    QFETCH(Value, value);
    QFETCH(int, status);
    auto u = makeUnit(type, firmware);
    u->setAccessLevel(level);
    u->stations = {{QByteArray::fromHex("0020A6AA0001"), 1, 80, 1}};
    const Request r =
        set({{"1.3.6.1.2.1.1.6.0", Value::octets("Before")}, {oid, value}}, community);
    const Outcome out = handleRequest(*u, r, T0);
    QVERIFY(out.answer);
    QCOMPARE(out.errorStatus, status);
    QCOMPARE(out.bindings, r.bindings);
    // `&&` binds tighter than `||`. For example, the row "user level" (writers, User, firmware 5)
    // expects index 1, because the location write in binding 1 is already refused; the row "too
    // long" expects index 2.
    if (status != NoError) {
        // The read community fails at the first binding; every other check at the second.
        QCOMPARE(out.errorIndex,
                 community == "viewer" || level == User && firmware.contains("5.") ? 1 : 2);
    } else if (oid != P + "6.1.3.2.0") {
        // Each accepted write, except the WEP key object, must read back as the value that was
        // written.
        QCOMPARE(getOne(*u, oid), value);
    }
}

// The domain in binding 2 is not committed, yet binding 3 is checked against it: pattern 20 fails
// under Japan. Afterwards the unit keeps its old location value and domain 16, because nothing in
// a refused set is applied.
void TestSimAgent::setIsAllOrNothing() {
    auto u = makeUnit();
    const Value before = getOne(*u, P + "1.2.7.0");
    const Outcome out =
        handleRequest(*u,
                      set({{P + "1.2.7.0", Value::octets("Changed")},
                           {P + "6.4.1.3.0", Value::integer(64)},
                           {P + "6.4.5.7.0", Value::integer(20)}}), // Japan offers 14 sequences
                      T0);
    QCOMPARE(out.errorStatus, int(BadValue));
    QCOMPARE(out.errorIndex, 3);
    QCOMPARE(getOne(*u, P + "1.2.7.0"), before);
    QCOMPARE(getOne(*u, P + "6.4.1.3.0"), Value::integer(16));
}

// Traces the level changes. A wrong password leaves the unit at Installer; "tech" raises it to
// Technician; any integer to toUser drops it to User. A User cannot change the password. "inst"
// restores Installer. An empty new password is refused; after "fresh" is set, the old "inst" no
// longer works.
void TestSimAgent::accessRights() {
    auto u = makeUnit(TypeST4);
    const QByteArray toUser = P + "1.1.10.2.0", toInstaller = P + "1.1.10.3.0",
                     toTechnician = P + "1.1.10.4.0", newPassword = P + "1.1.10.5.0",
                     rights = P + "1.1.10.1.0";
    auto write = [&](const QByteArray& oid, const Value& v) {
        return handleRequest(*u, set({{oid, v}}), T0).errorStatus;
    };
    QCOMPARE(write(toTechnician, Value::octets("wrong")), int(BadValue));
    QCOMPARE(getOne(*u, rights), Value::integer(Installer));
    QCOMPARE(write(toTechnician, Value::octets("tech")), int(NoError));
    QCOMPARE(getOne(*u, rights), Value::integer(Technician));
    QCOMPARE(write(toUser, Value::integer(1)), int(NoError));
    QCOMPARE(getOne(*u, rights), Value::integer(User));
    QCOMPARE(write(newPassword, Value::octets("fresh")), int(ReadOnly));
    QCOMPARE(write(toInstaller, Value::octets("inst")), int(NoError));
    QCOMPARE(write(newPassword, Value::octets("")), int(BadValue));
    QCOMPARE(write(newPassword, Value::octets("fresh")), int(NoError));
    QCOMPARE(write(toUser, Value::integer(1)), int(NoError));
    QCOMPARE(write(toInstaller, Value::octets("inst")), int(BadValue));
    QCOMPARE(write(toInstaller, Value::octets("fresh")), int(NoError));
    QCOMPARE(getOne(*u, rights), Value::integer(Installer));
    // Passwords are never read back.
    QCOMPARE(handleRequest(*u, get({newPassword}), T0).errorStatus, int(NoSuchName));
}

// The reset is still answered and sets `restart`. The unit is down from T0 to T0 + 5000
// (restartMs), so a get 1 ms before the end is dropped with reason "restarting".
void TestSimAgent::resetSilencesUnitThenColdStarts() {
    auto u = makeUnit();
    const Outcome out = handleRequest(*u, set({{P + "1.1.1.0", Value::integer(1)}}), T0);
    QVERIFY(out.answer);
    QCOMPARE(out.errorStatus, int(NoError));
    QVERIFY(out.restart);
    QCOMPARE(u->downUntil(), T0 + 5000);
    const Outcome during = handleRequest(*u, get({"1.3.6.1.2.1.1.2.0"}), T0 + 4999);
    QVERIFY(!during.answer);
    QCOMPARE(during.silentReason, QByteArray("restarting"));

    const auto result = u->completeRestart(T0 + 5000);
    QVERIFY(!result.addressChanged);
    QVERIFY(handleRequest(*u, get({"1.3.6.1.2.1.1.2.0"}), T0 + 5000).answer);
    QVERIFY(u->eventLogText().endsWith("0d 00:00:00 Cold start"));
    // 1000 ms after the restart gives 100 ticks, so one tick is 10 ms here.
    QCOMPARE(u->uptimeTicks(T0 + 6000), 100u);
}

void TestSimAgent::defaultsTakeEffectAtRestart() {
    for (const bool full : {true, false}) {
        auto u = makeUnit();
        u->setAccessLevel(Technician);
        QCOMPARE(handleRequest(*u,
                               set({{P + "1.2.7.0", Value::octets("Mine")},
                                    {P + "1.1.6.0", Value::integer(77)},
                                    {P + "2.4.0", Value::octets("reader")}}),
                               T0)
                     .errorStatus,
                 int(NoError));
        const QByteArray command = full ? P + "1.1.2.0" : P + "1.1.8.0";
        QCOMPARE(handleRequest(*u, set({{command, Value::integer(1)}}), T0).errorStatus,
                 int(NoError));
        QCOMPARE(u->stored(findObject("vtxWlanNetID")), Value::octets("Mine")); // not yet
        handleRequest(*u, set({{P + "1.1.1.0", Value::integer(1)}}), T0);
        u->completeRestart(T0 + 5000);
        QCOMPARE(u->stored(findObject("sysCarrierSense")), Value::integer(48));
        QCOMPARE(u->stored(findObject("vtxWlanNetID")), Value::octets(full ? "TamlinNET" : "Mine"));
        QCOMPARE(u->readCommunity(), QByteArray(full ? "viewer" : "reader"));
        QCOMPARE(u->stored(findObject("vtxMacAddress")), Value::octets(kMac));
    }
}

// The counter grows with time, drops to 0 at the moment of the reset, and grows again from there.
void TestSimAgent::resetCountersZeroes() {
    auto u = makeUnit();
    const QByteArray rx = P + "4.2.2.1.0";
    const qint64 before = getOne(*u, rx, T0).number;
    QVERIFY(before > 1000); // an hour-long uptime has counted traffic
    QVERIFY(getOne(*u, rx, T0 + 10000).number > before);
    QCOMPARE(handleRequest(*u, set({{P + "1.1.3.0", Value::integer(1)}}), T0 + 10000).errorStatus,
             int(NoError));
    QCOMPARE(getOne(*u, rx, T0 + 10000).number, 0);
    QVERIFY(getOne(*u, rx, T0 + 20000).number > 0);
}

// The command gets no answer, yet the unit goes down. After the restart it reports the other
// firmware, and the access-rights object is gone, as on firmware 4.
void TestSimAgent::runNonActiveSwapsFirmwareWithoutAnswer() {
    auto u = makeUnit(TypeAP, "Version: 5.1.3");
    const Outcome out = handleRequest(*u, set({{P + "1.1.9.0", Value::integer(1)}}), T0);
    QVERIFY(!out.answer);
    QVERIFY(out.restart);
    QVERIFY(u->isDown(T0 + 1));
    u->completeRestart(T0 + 5000);
    QCOMPARE(getOne(*u, P + "6.3.8.2.5.0", T0 + 5000), Value::octets("Version: 4.2.7"));
    QCOMPARE(handleRequest(*u, get({P + "1.1.10.1.0"}), T0 + 5000).errorStatus, int(NoSuchName));
}

// `r` carries this unit's MAC and is a broadcast. The unit `other` gets a record for another MAC,
// so it stays silent and keeps its address.
void TestSimAgent::setIpRecordMovesOnlyTheMatchingUnit() {
    auto mine = makeUnit();
    auto other = makeUnit();
    const QByteArray oid = "1.3.6.1.4.1.4242.6.1.2.6.0";
    Request r = set({{oid, Value::octets(setIpRecord(kMac, "0A4D0505"))}});
    r.broadcast = true;

    const Outcome otherOut = handleRequest(
        *other,
        set({{oid, Value::octets(setIpRecord(QByteArray::fromHex("0020A6999999"), "0A4D0505"))}}),
        T0);
    QVERIFY(!otherOut.answer);
    QCOMPARE(other->address(), QByteArray("10.77.1.1"));

    // The right MAC but the read community: the write is refused and the unit does not move.
    Request withRead = r;
    withRead.community = "viewer";
    QCOMPARE(handleRequest(*mine, withRead, T0).errorStatus, int(ReadOnly));
    QCOMPARE(mine->address(), QByteArray("10.77.1.1"));

    const Outcome out = handleRequest(*mine, r, T0);
    QVERIFY(out.answer);
    QCOMPARE(out.errorStatus, int(NoError));
    QVERIFY(out.moved);
    // Unlike a write of the address object, which waits for a restart, the set-IP record moves the
    // unit at once.
    QCOMPARE(mine->address(), QByteArray("10.77.5.5"));
    QCOMPARE(getOne(*mine, P + "2.3.0"), Value::ip("255.255.0.0"));
    QCOMPARE(getOne(*mine, P + "2.6.0"), Value::ip("10.77.0.1"));
    QCOMPARE(getOne(*mine, P + "2.9.0"), Value::ip("10.77.5.5"));

    // A loopback or multicast address is refused.
    QCOMPARE(handleRequest(*mine, set({{oid, Value::octets(setIpRecord(kMac, "7F000001"))}}), T0)
                 .errorStatus,
             int(BadValue));
    QCOMPARE(handleRequest(*mine, set({{oid, Value::octets(setIpRecord(kMac, "E0000001"))}}), T0)
                 .errorStatus,
             int(BadValue));
    QCOMPARE(mine->address(), QByteArray("10.77.5.5"));
}

void TestSimAgent::addressWriteTakesEffectAtRestart() {
    auto u = makeUnit();
    QCOMPARE(handleRequest(*u, set({{P + "2.2.0", Value::ip("10.77.9.9")}}), T0).errorStatus,
             int(NoError));
    QCOMPARE(u->address(), QByteArray("10.77.1.1"));
    handleRequest(*u, set({{P + "1.1.1.0", Value::integer(1)}}), T0);
    const auto result = u->completeRestart(T0 + 5000);
    QVERIFY(result.addressChanged);
    QCOMPARE(result.oldAddress, QByteArray("10.77.1.1"));
    QCOMPARE(u->address(), QByteArray("10.77.9.9"));
}

// The faults are cleared with `{}` before each case, so only one is active at a time. getError
// affects gets but not the following set.
void TestSimAgent::faults() {
    auto u = makeUnit();
    const QByteArray mac = P + "1.2.1.0";
    u->faults.macLength = 5;
    QCOMPARE(getOne(*u, mac).bytes.size(), 5);
    u->faults = {};
    u->faults.getError = GenErr;
    u->faults.getErrorIndex = 2;
    Outcome out = handleRequest(*u, get({mac, "1.3.6.1.2.1.1.6.0"}), T0);
    QCOMPARE(out.errorStatus, int(GenErr));
    QCOMPARE(out.errorIndex, 2);
    QCOMPARE(handleRequest(*u, set({{"1.3.6.1.2.1.1.6.0", Value::octets("x")}}), T0).errorStatus,
             int(NoError));
    u->faults = {};
    // truncate = 1 keeps one binding of the two in an answer that still reports no error.
    u->faults.truncate = 1;
    out = handleRequest(*u, get({mac, "1.3.6.1.2.1.1.6.0"}), T0);
    QCOMPARE(out.errorStatus, int(NoError));
    QCOMPARE(out.bindings.size(), 1);
    u->faults = {};
    u->faults.silent = true;
    out = handleRequest(*u, get({mac}), T0);
    QVERIFY(!out.answer);
    QCOMPARE(out.silentReason, QByteArray("silent"));
}

// Destinations come from the filled trapIPaddress.N entries. Entry 1 has no trapCommunity set and
// uses "public"; entry 3 uses its own community. The one binding carries the MAC of the first
// station.
void TestSimAgent::trapsGoToConfiguredDestinations() {
    auto u = makeUnit();
    u->stations = {{QByteArray::fromHex("0020A6AA0001"), 1, 80, 1}};
    u->store("trapIPaddress.3", Value::ip("10.77.0.3"));
    u->store("trapCommunity.3", Value::octets("traps3"));
    TrapMessage t = makeTrap(*u, 6, 2, T0 + 1000);
    QCOMPARE(t.enterprise, QByteArray("1.3.6.1.4.1.4242.4.1"));
    QCOMPARE(t.agentAddress, QByteArray("10.77.1.1"));
    QCOMPARE(t.specific, 2);
    QCOMPARE(t.timeStamp, u->uptimeTicks(T0 + 1000));
    QCOMPARE(t.bindings.size(), 1);
    QCOMPARE(t.bindings[0].value, Value::octets(QByteArray::fromHex("0020A6AA0001")));
    QCOMPARE(t.destinations.size(), 2);
    QCOMPARE(t.destinations[0].address, QByteArray("10.77.0.1"));
    QCOMPARE(t.destinations[0].community, QByteArray("public"));
    QCOMPARE(t.destinations[1].address, QByteArray("10.77.0.3"));
    QCOMPARE(t.destinations[1].community, QByteArray("traps3"));

    // For generic trap 0 the specific code is forced to 0. With sysTrapEnable set to 2, the trap
    // has no destinations.
    QCOMPARE(makeTrap(*u, 0, 5, T0).specific, 0);
    u->store("sysTrapEnable", Value::integer(2));
    QVERIFY(makeTrap(*u, 0, 0, T0).destinations.isEmpty());
}

// Worked example: 6000 ms at scale 0.05 lasts 300 ms. A negative scale or a non-numeric variable
// falls back to 1.0. The variable is unset at the end so that later tests see the default.
void TestSimAgent::timeScaleShortensSimulatedTime() {
    // VTX_TIME_SCALE multiplies durations, as the manager's time source does.
    QCOMPARE(SimClock(0.05).realMs(6000), 300);
    QCOMPARE(SimClock(1.0).realMs(6000), 6000);
    QCOMPARE(SimClock(-2).scale(), 1.0);
    qputenv("VTX_TIME_SCALE", "0.25");
    QCOMPARE(SimClock::scaleFromEnvironment(), 0.25);
    qputenv("VTX_TIME_SCALE", "fast");
    QCOMPARE(SimClock::scaleFromEnvironment(), 1.0);
    qunsetenv("VTX_TIME_SCALE");
}

// No application object, since these tests call handleRequest directly and never wait on events.
QTEST_APPLESS_MAIN(TestSimAgent)
#include "tst_simagent.moc"
