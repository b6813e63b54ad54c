// Taking a reply apart in request order: values of the wrong kind, nulls and short replies end
// it at that position, and nothing is read through a value that is not there. And what makes
// a reply an answer at all: the objects asked, in order, each of its type.
#include "manager/session/replycursor.h"

#include <QTest>

#include <vector>

namespace {

// Request: a MAC (octets), a rate (number), a firmware text (octets).
QList<mib::BatchItem> asked() {
    // Each call builds a fresh list of the same three objects in the same order. So the OIDs that
    // Reply::add looks up by position always match the request handed to ReplyCursor and
    // holdsWhatWasAsked.
    QList<mib::BatchItem> items;
    for (const char* name : {"vtxMacAddress", "vtxMaxRate", "vtxFirmwareVersion"})
        items << mib::BatchItem{&mib::byName(name), 0, {}};
    return items;
}

// A reply as the library hands it over: counted records for octet values.
struct Reply {
    // Parallel vectors with one entry per added value. `oids` owns the OID text that `ids` points
    // into, and `records` owns the counted buffers that octet entries of `values` point at.
    std::vector<QByteArray> oids;
    std::vector<SnmpObjectId> ids;
    std::vector<QByteArray> records;
    std::vector<SnmpObjectValue> values;
    std::vector<SnmpObjectType> types;

    // The value for position `types.size()` of the request, under the OID asked there (or
    // `oid` when given).
    void add(SnmpObjectType type, const QByteArray& octets, qint64 number = 0,
             QByteArray oid = {}) {
        // A value added past the third position has no asked OID to borrow, so its OID stays empty
        // unless `oid` is given.
        const QList<mib::BatchItem> request = asked();
        if (oid.isEmpty() && qsizetype(types.size()) < request.size())
            oid = request[qsizetype(types.size())].oid().toLatin1();
        oids.push_back(oid);
        types.push_back(type);
        // Octet and IpAddress values become a two-byte little-endian count, then the bytes, then a
        // NUL. Six octets give a record of 9 bytes: 06 00, the six bytes, then 00.
        if (type == SNMP_TYPE_OCTETS || type == SNMP_TYPE_IPADDRESS) {
            QByteArray record;
            record.append(char(octets.size() & 0xFF)).append(char(octets.size() >> 8));
            record.append(octets).append('\0');
            records.push_back(record);
            // The slot holds the address of the record's first byte, which is the count, not of
            // the octets themselves.
            values.push_back(reinterpret_cast<SnmpObjectValue>(records.back().constData()));
        } else {
            // Integer-like types (INTEGER, counter, null) keep the number itself in the slot, and
            // `octets` is ignored.
            values.push_back(SnmpObjectValue(number));
        }
    }
    SnmpReply reply(int count = -1) {
        // Rebuilt on every call, so the pointers are taken from `oids` as it stands after all
        // adds.
        ids.clear();
        for (QByteArray& oid : oids)
            ids.push_back(oid.data());
        // A negative `count` hands over every added value. A smaller one makes the reply claim
        // fewer values than were added, as in the "shorter than the request" and "no values" rows.
        return SnmpReply::copy(7, 0, count < 0 ? int(types.size()) : count, ids.data(),
                               values.data(), types.data(), QStringLiteral("10.77.3.1"));
    }
};

} // namespace

class TestReplyCursor : public QObject {
    Q_OBJECT

private slots:
    // `types` gives the type code of each position, named by the row names (4 octets, 2 integer, 5
    // null, 65 counter). `taken` is how many leading values the cursor yields before the reply
    // ends.
    void takesInOrderUpToTheFirstMissingValue_data() {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("count"); // values the reply holds, -1: all
        QTest::addColumn<int>("taken");
        QTest::addColumn<bool>("firstPresent");

        QTest::newRow("all present") << QList<int>{4, 2, 4} << -1 << 3 << true;
        QTest::newRow("counter for a number") << QList<int>{4, 65, 4} << -1 << 3 << true;
        // The MAC is taken, the null ends the reply at the rate, and the firmware is never
        // reached, so taken is 1.
        QTest::newRow("null in the middle") << QList<int>{4, 5, 4} << -1 << 1 << true;
        QTest::newRow("octets where a number is due") << QList<int>{4, 4, 4} << -1 << 1 << true;
        // The very first value is of the wrong kind, so nothing is taken and firstPresent is
        // false.
        QTest::newRow("number where octets are due") << QList<int>{2, 2, 4} << -1 << 0 << false;
        QTest::newRow("null first (an error answer)") << QList<int>{5, 5, 5} << -1 << 0 << false;
        // Only two values in the reply: the MAC and the rate are taken, and the firmware falls off
        // the end.
        QTest::newRow("shorter than the request") << QList<int>{4, 2, 4} << 2 << 2 << true;
        QTest::newRow("no values") << QList<int>{4, 2, 4} << 0 << 0 << false;
    }
    void takesInOrderUpToTheFirstMissingValue() {
        QFETCH(QList<int>, types);
        QFETCH(int, count);
        QFETCH(int, taken);
        QFETCH(bool, firstPresent);
        Reply r;
        for (int type : types)
            r.add(type, QByteArrayLiteral("\x00\x20\xA6\x01\x02\x03"), 2);
        ReplyCursor cursor(asked(), r.reply(count));
        QCOMPARE(cursor.firstPresent(), firstPresent);
        // All three are asked in order even after a miss. A miss must also make every later read
        // give nothing.
        const bool got[] = {cursor.octets("vtxMacAddress").has_value(),
                            cursor.number("vtxMaxRate").has_value(),
                            cursor.octets("vtxFirmwareVersion").has_value()};
        // Expected true exactly for positions below `taken`. For "null in the middle" (taken 1)
        // that is {true, false, false}.
        for (int i = 0; i < 3; ++i)
            QVERIFY2(got[i] == (i < taken), qPrintable(QString::number(i)));
        // atEnd holds in every row, broken or not.
        QCOMPARE(cursor.broken(), taken < 3);
        QVERIFY(cursor.atEnd());
    }

    void takingAnotherObjectThanAskedEndsTheReply() {
        Reply r;
        r.add(SNMP_TYPE_OCTETS, "abcdef");
        r.add(SNMP_TYPE_INTEGER, {}, 3);
        ReplyCursor cursor(asked(), r.reply());
        // Asking the rate first while position 0 holds the MAC ends the reply. The MAC asked
        // afterwards is not found either.
        QVERIFY(!cursor.number("vtxMaxRate"));
        QVERIFY(!cursor.octets("vtxMacAddress"));
        QVERIFY(cursor.broken());
    }

    void numbersAndTexts() {
        Reply r;
        r.add(SNMP_TYPE_OCTETS, QByteArrayLiteral("\x00\x20\xA6\x01\x02\xFF"));
        // INTEGER is signed 32 bits however the slot holds it.
        r.add(SNMP_TYPE_INTEGER, {}, qint64(quint32(-95)));
        // QByteArrayLiteral keeps the embedded NUL and "junk", so the record counts all 19 bytes.
        // text() must stop at the NUL.
        r.add(SNMP_TYPE_OCTETS, QByteArrayLiteral("Version: 5.1.3\0junk"));
        ReplyCursor cursor(asked(), r.reply());
        QCOMPARE(*cursor.octets("vtxMacAddress"), QByteArrayLiteral("\x00\x20\xA6\x01\x02\xFF"));
        QCOMPARE(*cursor.number("vtxMaxRate"), qint64(-95));
        QCOMPARE(*cursor.text("vtxFirmwareVersion"), QStringLiteral("Version: 5.1.3"));
        // taken() reports the object read last.
        QCOMPARE(cursor.taken().object->name, std::string_view("vtxFirmwareVersion"));

        Reply counters;
        counters.add(SNMP_TYPE_OCTETS, "abcdef");
        // Unlike INTEGER, a counter is unsigned: 0xFFFFFFFF must stay 4294967295, not become -1.
        counters.add(SNMP_TYPE_COUNTER, {}, qint64(0xFFFFFFFFu));
        ReplyCursor unsignedCursor(asked(), counters.reply());
        // skip() passes a position without taking its value, so the rate is read at position 1.
        QVERIFY(unsignedCursor.skip("vtxMacAddress"));
        QCOMPARE(*unsignedCursor.number("vtxMaxRate"), qint64(0xFFFFFFFFu));
    }

    void octetValueWithoutRecordIsMissing() {
        Reply r;
        r.add(SNMP_TYPE_OCTETS, {});
        // An octet value whose slot is zero has no record to read. It must count as missing and
        // never be followed.
        r.values.back() = 0;
        const SnmpReply reply = r.reply();
        ReplyCursor cursor(asked(), reply);
        QVERIFY(!cursor.firstPresent());
        QVERIFY(!cursor.octets("vtxMacAddress"));
        // holdsWhatWasAsked refuses it as well, even against a one-item request.
        QVERIFY(!::holdsWhatWasAsked(asked().mid(0, 1), reply));
    }

    // A broken or hostile unit: anything but the asked objects in order, each of its type, is
    // no answer.
    void holdsWhatWasAsked_data() {
        QTest::addColumn<QList<int>>("types");
        // -1 stands for an OID that the request does not hold.
        QTest::addColumn<QList<int>>("oidOrder"); // the asked position whose OID each value has
        QTest::addColumn<bool>("holds");

        QTest::newRow("the answer") << QList<int>{4, 2, 4} << QList<int>{0, 1, 2} << true;
        QTest::newRow("a gauge for an integer")
            << QList<int>{4, 66, 4} << QList<int>{0, 1, 2} << false;
        // The cursor takes a counter where a number is due (row "counter for a number"), but an
        // answer must carry the exact type asked.
        QTest::newRow("a counter for an integer")
            << QList<int>{4, 65, 4} << QList<int>{0, 1, 2} << false;
        QTest::newRow("names shifted") << QList<int>{4, 2, 4} << QList<int>{1, 2, 0} << false;
        QTest::newRow("a name changed") << QList<int>{4, 2, 4} << QList<int>{0, -1, 2} << false;
        QTest::newRow("an IpAddress for a text") << QList<int>{4, 2, 64} << QList<int>{0, 1, 2}
                                                 << false;
        QTest::newRow("a text for a number") << QList<int>{4, 4, 4} << QList<int>{0, 1, 2}
                                             << false;
        QTest::newRow("a null (an error answer)") << QList<int>{4, 5, 4} << QList<int>{0, 1, 2}
                                                  << false;
        QTest::newRow("one value short") << QList<int>{4, 2} << QList<int>{0, 1} << false;
        // The fourth value repeats the third's OID, so only the count is wrong.
        QTest::newRow("one value more") << QList<int>{4, 2, 4, 4} << QList<int>{0, 1, 2, 2}
                                        << false;
    }
    void holdsWhatWasAsked() {
        QFETCH(QList<int>, types);
        QFETCH(QList<int>, oidOrder);
        QFETCH(bool, holds);
        const QList<mib::BatchItem> request = asked();
        Reply r;
        for (qsizetype i = 0; i < types.size(); ++i) {
            const int position = oidOrder[i];
            // Every value carries its own OID, so a shifted or foreign OID can be checked
            // separately from its type.
            const QByteArray oid = position < 0 ? QByteArray("1.3.6.1.4.1.4242.9.9.9.0")
                                                : request[position].oid().toLatin1();
            r.add(types[i], QByteArrayLiteral("\x00\x20\xA6\x01\x02\x03"), 2, oid);
        }
        // True only when the count, the OID of each position and each type all match the request.
        QCOMPARE(::holdsWhatWasAsked(request, r.reply()), holds);
    }
};

// No application object is built: nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestReplyCursor)
#include "tst_replycursor.moc"
