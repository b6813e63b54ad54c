// The decoder on damaged datagrams: every truncation of valid messages, lengths and limits
// broken one at a time, and seeded random damage. Nothing may be read outside the datagram
// (AddressSanitizer watches the exact-size copy) or written outside the area (guard octets).
#include "codec_test_support.h"

#include <QRandomGenerator>
#include <QTest>

using namespace codectest;
using codec::DecodeStatus;

namespace {

// kName1 and kName2 are reused as binding names wherever only the value matters, and kIpName names
// the IpAddress bindings.
const QByteArray kName1 = hex("06 08 2B 06 01 02 01 01 06 00"); // 1.3.6.1.2.1.1.6.0
const QByteArray kName2 = hex("06 08 2B 06 01 02 01 01 02 00"); // 1.3.6.1.2.1.1.2.0
const QByteArray kIpName = hex("06 0C 2B 06 01 04 01 A1 12 03 02 02 02 00");

// A GetResponse with one binding of every value kind the decoder stores.
QByteArray richBindings()
{
    // Eleven bindings in all, one per value kind, which is the count fixturesDecode requires.
    // Damage to any of them then reaches a different decoding path.
    return binding(hex("06 0D 2B 06 01 04 01 A1 12 03 02 01 02 01 00"),
                   hex("04 06 00 20 A6 11 22 33"))
        + binding(kName1, hex("04 05 4C 61 62 20 33")) + binding(kIpName, hex("40 04 0A 00 00 01"))
        + binding(kName2, hex("06 09 2B 06 01 04 01 A1 12 04 01"))
        + binding(kName1, hex("41 05 00 FF FF FF FF")) + binding(kName1, hex("02 01 FF"))
        + binding(kName1, hex("43 02 04 D2")) + binding(kName1, hex("44 02 01 02"))
        + binding(kName1, hex("47 01 07")) + binding(kName1, hex("80 00"))
        + binding(kName1, hex("05 00"));
}

QByteArray richResponse()
{
    // The same binding list always goes through response(), so truncated and randomDamage cut into
    // every value kind.
    return response(richBindings());
}

QByteArray richTrap()
{
    // Three bindings, matching the count checked in fixturesDecode. The IpAddress binding gives
    // the trap a fixed-size value to damage as well.
    return trap(binding(kName1, hex("04 05 68 65 6C 6C 6F")) + binding(kIpName, hex("40 04 0A 01 02 03"))
                + binding(kName2, hex("02 01 05")));
}

QString single(const QString& name, const QString& value)
{
    // Builds the summary text expected for a one-binding response. Every field except the name and
    // the value is fixed, so the deliver rows differ only in those two.
    return QStringLiteral("community=public type=2 id=7 status=0 index=0 n=1 | %1 %2")
        .arg(name, value);
}

// A well-formed response with one NULL binding, whose list header is given raw.
QByteArray withListHeader(const QByteArray& header, const QByteArray& content)
{
    // The outer SEQUENCE is assembled by hand, not through response(), so the binding-list header
    // can be any octets while the fields around it stay valid.
    const QByteArray body = hex("02 01 00") + tlv(0x04, "public");
    const QByteArray pdu = kRequestFields + header + content;
    // The PDU is wrapped in tag 0xA2, the tag that the "PDU length past the end" row later finds
    // with indexOf.
    return tlv(0x30, body + tlv(0xA2, pdu));
}

} // namespace

// Qt Test case whose rows feed damaged datagrams to decodeGuarded and check both the decode status
// and that the guard octets and pointers stayed inside the area.
class TestCodecMalformed : public QObject
{
    Q_OBJECT

private slots:
    void fixturesDecode();
    void truncated_data();
    void truncated();
    void damaged_data();
    void damaged();
    void randomDamage();
};

void TestCodecMalformed::fixturesDecode()
{
    // The undamaged fixtures decode, so a drop below is caused by the damage alone.
    const auto r = decodeGuarded(richResponse());
    // Any other status here would make every later drop or delivery meaningless.
    QCOMPARE(r.status, DecodeStatus::Message);
    QCOMPARE(r.decoded.count, 11);
    const auto t = decodeGuarded(richTrap());
    QCOMPARE(t.status, DecodeStatus::Trap);
    QCOMPARE(t.decoded.count, 3);
}

void TestCodecMalformed::truncated_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("response") << richResponse();
    QTest::newRow("trap") << richTrap();
    // A trap with an empty binding list gives prefixes that end inside the trap header rather than
    // inside a binding.
    QTest::newRow("trap without bindings") << trap(QByteArray());
}

void TestCodecMalformed::truncated()
{
    QFETCH(QByteArray, message);
    // n runs from 0 to one below the full size, so every proper prefix is tried, the empty
    // datagram included. The whole message is left out because it decodes.
    for (qsizetype n = 0; n < message.size(); ++n) {
        // Each prefix is tried in a large area and in one of 48 octets, so the drop has to come
        // from the truncation, whatever room the area has.
        for (size_t areaSize : {size_t(65535), size_t(48)}) {
            const auto r = decodeGuarded(message.left(n), areaSize);
            QVERIFY2(r.status == DecodeStatus::Dropped,
                     qPrintable(QStringLiteral("prefix of %1 octets: %2").arg(n).arg(summary(r))));
            // The guard octets are checked even on a drop, since a decoder that writes and then
            // gives up would still fail here.
            QVERIFY(r.guardsIntact);
        }
    }
}

void TestCodecMalformed::damaged_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("expected");   // with an area of 65535 octets
    QTest::addColumn<bool>("fitsSmallArea"); // in 64 octets; if not, a response is dropped

    const QByteArray nullBinding = binding(kName1, hex("05 00"));
    const QString nullSummary = single("1.3.6.1.2.1.1.6.0", "t=5 0");
    // Drop rows set fitsSmallArea to true, so damaged() also expects capacityExceeded to stay
    // false in the small area. The drop must therefore come from the damage, not from lack of
    // room.
    const auto drop = [](const char* name, const QByteArray& m) {
        QTest::newRow(name) << m << QStringLiteral("dropped") << true;
    };
    const auto deliver = [](const char* name, const QByteArray& m, const QString& s,
                            bool fitsSmallArea = true) {
        QTest::newRow(name) << m << s << fitsSmallArea;
    };

    drop("empty datagram", QByteArray());
    drop("lone SEQUENCE tag", hex("30"));
    drop("empty SEQUENCE", hex("30 00"));
    drop("community past the end", hex("30 0A 02 01 00 04 7F 70 75 62"));
    drop("request ID past the end", hex("30 10 02 01 00 04 06 70 75 62 6C 69 63 A2 03 02 7F 01"));
    drop("binding list past the end", withListHeader(hex("30 7F"), nullBinding));
    drop("binding past the list", withListHeader(hex("30 0C"), hex("30 7F") + kName1 + hex("05 00")));
    drop("name past the end", response(hex("30 0C 06 7F 2B 06 01 02 01 01 06 00 05 00")));
    drop("value past the end", response(hex("30 0F") + kName1 + hex("04 05 61 62 63")));
    drop("value length of four octets",
         response(hex("30 11") + kName1 + hex("04 84 FF FF FF FF 61")));
    drop("list length beyond 64 bits",
         withListHeader(hex("30 89 01 00 00 00 00 00 00 00 0E"), nullBinding));
    drop("list length 2^64 - 1", withListHeader(hex("30 88 FF FF FF FF FF FF FF FF"), nullBinding));
    drop("indefinite community", hex("30 0B 02 01 00 04 80 70 75 62 6C 69 63"));
    drop("indefinite list", withListHeader(hex("30 80"), nullBinding + hex("00 00")));
    drop("indefinite name", response(hex("30 0C 06 80 2B 06 01 02 01 01 06 00 05 00")));
    drop("indefinite value", response(hex("30 0C") + kName1 + hex("04 80")));
    drop("unknown value skipped past the end", response(hex("30 0C") + kName1 + hex("80 7F")));
    drop("integer with a long-form length", response(hex("30 0E") + kName1 + hex("02 81 01 05")));
    // The second argument to response() replaces the community, here with 25 octets.
    drop("community of 25 octets", response(nullBinding, QByteArray(25, 'c')));
    drop("IpAddress of 3 octets", response(binding(kIpName, hex("40 03 0A 00 00"))));
    drop("IpAddress of 0 octets", response(binding(kIpName, hex("40 00"))));
    drop("agent address of 3 octets",
         trap(QByteArray(), hex("06 07 2B 06 01 04 01 A1 12 40 03 0A 01 02"
                                "02 01 06 02 01 03 43 02 04 D2")));

    QByteArray hugeText = hex("2B");
    // This gives 1 + 199 * 5 = 996 octets, well under the 8193 octets of the next row. The drop
    // can then only come from the text limit the row names.
    for (int i = 0; i < 199; ++i)
        hugeText += hex("8F FF FF FF 7F");
    drop("name text over 1023 characters", response(binding(tlv(0x06, hugeText), hex("05 00"))));
    drop("name of 8193 octets", response(binding(tlv(0x06, QByteArray(8193, '\x01')), hex("05 00"))));

    // Outer lengths are read but not relied on.
    const QByteArray good = response(nullBinding);
    QByteArray outerLong = good;
    // Index 1 is the outer length octet. 0x7F claims more than the datagram holds, yet the binding
    // is still delivered.
    outerLong[1] = char(0x7F);
    deliver("outer length past the end", outerLong, nullSummary);
    QByteArray outerIndefinite = good;
    outerIndefinite[1] = char(0x80);
    deliver("indefinite outer length", outerIndefinite, nullSummary);
    QByteArray pduLong = good;
    // The octet after the first 0xA2 is the PDU length, and it is overwritten the same way.
    pduLong[good.indexOf(char(0xA2)) + 1] = char(0x7F);
    deliver("PDU length past the end", pduLong, nullSummary);
    // Three extra octets after a complete message are ignored rather than dropping it.
    deliver("trailing octets", good + hex("00 00 00"), nullSummary);
    deliver("list length in nine octets",
            withListHeader(hex("30 89 00 00 00 00 00 00 00 00 0E"), nullBinding), nullSummary);
    deliver("binding length larger than its content",
            withListHeader(hex("30 0E"), hex("30 0D") + kName1 + hex("05 00 00")), nullSummary);

    // Beyond the limits of the design. A name or OID value of more than 200 subidentifiers is
    // still delivered whole (too large for the small area); longer values, a longer enterprise
    // text and addresses not 4 octets long drop the message. Nothing is ever cut.
    QByteArray longName = hex("2B");
    QString longText = "1.3";
    // Each pass adds one octet to the encoded name and one ".7" to the expected text, so both grow
    // in step.
    for (int i = 0; i < 200; ++i) {
        longName += hex("07");
        longText += ".7";
    }
    deliver("name of 201 subidentifiers", response(binding(tlv(0x06, longName), hex("05 00"))),
            single(longText, "t=5 0"), false);
    // The OID value is summarized as type 6 followed by the hex of its dotted text.
    deliver("OID value of 201 subidentifiers", response(binding(kName1, tlv(0x06, longName))),
            single("1.3.6.1.2.1.1.6.0", "t=6 " + toHex(longText.toLatin1())), false);
    // 8193 octets is one over the 8192 that the rows below show are still delivered.
    const QByteArray big(8193, 'o');
    drop("OCTET STRING of 8193 octets", response(binding(kName1, tlv(0x04, big))));
    drop("Opaque of 8193 octets", response(binding(kName1, tlv(0x44, big))));
    drop("IpAddress of 5 octets", response(binding(kIpName, hex("40 05 0A 00 00 01 09"))));
    drop("enterprise of 28 characters",
         trap(QByteArray(), hex("06 0D 2B 06 01 04 01 A1 12 01 02 03 04 05 06 40 04 0A 01 02 03"
                                "02 01 06 02 01 03 43 02 04 D2")));
    drop("agent address of 5 octets",
         trap(QByteArray(), hex("06 07 2B 06 01 04 01 A1 12 40 05 0A 01 02 03 04"
                                "02 01 06 02 01 03 43 02 04 D2")));
    // The largest that still fit, delivered whole.
    const QByteArray most(8192, 'o');
    deliver("OCTET STRING of 8192 octets", response(binding(kName1, tlv(0x04, most))),
            single("1.3.6.1.2.1.1.6.0", "t=4 " + toHex(most)), false);
    // The trap has no bindings, so the expected text ends in n=0.
    deliver("enterprise of 27 characters",
            trap(QByteArray(), hex("06 0C 2B 06 01 04 01 A1 12 01 02 03 04 38 40 04 0A 01 02 03"
                                   "02 01 06 02 01 03 43 02 04 D2")),
            "community=public trap ent=1.3.6.1.4.1.4242.1.2.3.4.56 agent=10.1.2.3 generic=6 "
            "specific=3 time=1234 n=0");
}

void TestCodecMalformed::damaged()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, expected);
    QFETCH(bool, fitsSmallArea);

    // A 65535-octet area must always be large enough, so capacityExceeded is required to stay
    // false there.
    const auto large = decodeGuarded(message, 65535);
    QVERIFY(large.guardsIntact);
    QVERIFY(large.pointersInside);
    QVERIFY(!large.decoded.capacityExceeded);
    QCOMPARE(summary(large), expected);

    const auto small = decodeGuarded(message, 64);
    QVERIFY(small.guardsIntact);
    QVERIFY(small.pointersInside);
    // In the 64-octet area, capacityExceeded must be set exactly for the rows marked as not
    // fitting, and those rows must then summarize as dropped.
    QCOMPARE(small.decoded.capacityExceeded, !fitsSmallArea);
    QCOMPARE(summary(small), fitsSmallArea ? expected : QStringLiteral("dropped"));
}

void TestCodecMalformed::randomDamage()
{
    // Seeded, so a failure names a reproducible iteration.
    QRandomGenerator rng(0x5EED);
    // The iteration index modulo 3 rotates through the three fixtures, so each one is damaged in
    // turn.
    const QList<QByteArray> fixtures{richResponse(), richTrap(), trap(QByteArray())};
    static const uint8_t kInteresting[] = {0x00, 0x01, 0x7F, 0x80, 0x81, 0x82, 0x84, 0x88, 0xFF};
    for (int iteration = 0; iteration < 20000; ++iteration) {
        QByteArray m = fixtures[iteration % fixtures.size()];
        // Each message takes 1 to 4 edits, all applied to the same copy.
        const int edits = 1 + int(rng.bounded(4));
        // The loop stops once a truncation leaves the message empty, since no position can then be
        // drawn from it.
        for (int e = 0; e < edits && !m.isEmpty(); ++e) {
            // `at` is always a valid index into the current, possibly already edited, message.
            const auto at = qsizetype(rng.bounded(int(m.size())));
            switch (rng.bounded(5)) {
            case 0:
                // Case 0 overwrites one octet with any value, while case 1 draws from kInteresting
                // instead.
                m[at] = char(rng.bounded(256));
                break;
            case 1:
                m[at] = char(kInteresting[rng.bounded(int(sizeof kInteresting))]);
                break;
            case 2:
                m.truncate(at);
                break;
            case 3:
                // This duplicates a run of 0 to 15 octets starting at `at`. mid() stops at the
                // end, so the run can be shorter, and a length of 0 inserts nothing.
                m.insert(at, m.mid(at, qsizetype(rng.bounded(16))));
                break;
            default:
                // This removes 1 to 8 octets, fewer when `at` is near the end.
                m.remove(at, qsizetype(1 + rng.bounded(8)));
                break;
            }
        }
        // Odd iterations use the large area. Even ones draw a size from 0 to 255, zero included,
        // to push the decoder into capacity limits.
        const size_t areaSize = (iteration & 1) ? 65535 : size_t(rng.bounded(256));
        const auto r = decodeGuarded(m, areaSize);
        // The message is printed in hex so that a failing case can be reproduced directly.
        QVERIFY2(r.guardsIntact && r.pointersInside,
                 qPrintable(QStringLiteral("iteration %1, area %2: %3")
                                .arg(iteration)
                                .arg(areaSize)
                                .arg(toHex(m))));
        summary(r); // reads every delivered text and record
    }
}

// APPLESS: no application object is created, since the codec needs no event loop.
QTEST_APPLESS_MAIN(TestCodecMalformed)
#include "tst_codec_malformed.moc"
