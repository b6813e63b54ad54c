// The SNMPv1 codec against byte-exact examples: lengths, integers, OID text rules, message
// layouts, splitting, traps, decoded records and the refusal paths.
#include "codec_test_support.h"

#include <QTest>

using namespace codectest;
using codec::BuildStatus;
using codec::DecodeStatus;

// Registering both status enums with the meta-type system lets them serve as QTest data columns,
// as refusedBindings_data and withoutBindings_data use them.
Q_DECLARE_METATYPE(snmplink::codec::DecodeStatus)
Q_DECLARE_METATYPE(snmplink::codec::BuildStatus)

namespace {

// Builds a one-binding message and returns its bytes (empty on failure).
QByteArray buildOne(int messageType, const std::string& name, SnmpObjectType type,
                    SnmpObjectValue value, size_t bufferSize = 1024)
{
    // The set owns the name string, so the pointer that view() puts into ids stays valid for the
    // whole build below.
    BindingSet set;
    set.add(name, type, value);
    GuardedBuffer buffer(bufferSize);
    // buildAll starts at the last index, 0 here, with request ID 1 and zero error status and
    // index; a single binding should come out as exactly one datagram.
    const auto series = buildAll(buffer, "public", messageType, 1, 0, 0, set.view());
    // A refusal, a split into several datagrams, a write into the guards or a datagram outside the
    // buffer all give an empty result, which callers catch with QVERIFY(!message.isEmpty()).
    if (series.status != BuildStatus::Ok || series.datagrams.size() != 1 || !buffer.guardsIntact()
        || !series.inside)
        return {};
    return series.datagrams.first();
}

// The value slot points into the Counted block, so the record must live until buildOne returns.
// Message type 3 is used because SetRequest, like GetResponse, encodes the supplied value, as
// supplyValues shows.
QByteArray buildOneCounted(const std::string& name, SnmpObjectType type, const QByteArray& octets,
                           int lengthField = -1, size_t bufferSize = 1024)
{
    Counted record(octets, lengthField);
    return buildOne(3, name, type, record.slot(), bufferSize);
}

// Size the decoder needs for these bindings on this platform: the three arrays, then every name
// text with its NUL and every pointer-type value record (length, octets, NUL).
size_t requiredArea(const codec::Decoded& d)
{
    // The array part takes one id pointer, one value slot and one type entry per binding, sized by
    // this platform's types.
    size_t n = size_t(d.count) * (sizeof(SnmpObjectId) + sizeof(SnmpObjectValue)
                                  + sizeof(SnmpObjectType));
    for (int i = 0; i < d.count; ++i) {
        // Each name text is stored with its NUL, so "0.0" takes 4 octets.
        n += strlen(d.ids[i]) + 1;
        const auto t = d.types[i];
        // Only these four types keep a record; integer types and NULL keep their value in the slot
        // itself. The 3 covers the two length octets and the NUL, so "abc" needs 6.
        if (t == SNMP_TYPE_OCTETS || t == SNMP_TYPE_OPAQUE || t == SNMP_TYPE_OID
            || t == SNMP_TYPE_IPADDRESS)
            n += size_t(recordOctets(d.values[i]).size()) + 3;
    }
    // This is a lower bound; capacity() searches upward from it for the size the decoder actually
    // accepts.
    return n;
}

// Each constant is a whole OID TLV: tag 06, length, content. The first two numbers share one
// octet, 1*40 + 3 = 43 = 2B.
const QByteArray kName1 = hex("06 08 2B 06 01 02 01 01 06 00"); // 1.3.6.1.2.1.1.6.0
const QByteArray kName2 = hex("06 08 2B 06 01 02 01 01 02 00"); // 1.3.6.1.2.1.1.2.0
const QByteArray kMac = hex("06 0D 2B 06 01 04 01 A1 12 03 02 01 02 01 00"); // vtxMacAddress

} // namespace

// Each private slot is one test; QTest pairs a slot named X_data with X and runs X once for every
// row added there.
class TestCodec : public QObject
{
    Q_OBJECT

private slots:
    void oidTextRules_data();
    void oidTextRules();
    void oidTextLimit();
    void oidEncoding_data();
    void oidEncoding();
    void oidContentToText_data();
    void oidContentToText();
    void oidContentToTextTooSmall();
    void lengths_data();
    void lengths();
    void integers_data();
    void integers();
    void supplyValues_data();
    void supplyValues();
    void requestLayout_data();
    void requestLayout();
    void setRequestLayout();
    void responseLayout();
    void nothingToSend();
    void badType_data();
    void badType();
    void refusedBindings_data();
    void refusedBindings();
    void splitOverflowingSet();
    void splitNeverOverflows();
    void tooLarge_data();
    void tooLarge();
    void trapLayout_data();
    void trapLayout();
    void badAgentAddress_data();
    void badAgentAddress();
    void decodedValues_data();
    void decodedValues();
    void unknownValueTag_data();
    void unknownValueTag();
    void messageTypes_data();
    void messageTypes();
    void headerFields();
    void longFormLengths();
    void versionRefused_data();
    void versionRefused();
    void withoutBindings_data();
    void withoutBindings();
    void capacity();
    void capacityTrap();
    void manyBindings();
};

// The expected list holds output entries, where the first two text numbers are already combined
// into one.
void TestCodec::oidTextRules_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("absent");
    QTest::addColumn<QList<quint32>>("subids");

    // Absent and empty text both give a single entry 0, so the count is 1, not 0.
    QTest::newRow("absent") << QByteArray() << true << QList<quint32>{0};
    QTest::newRow("empty") << QByteArray("") << false << QList<quint32>{0};
    // A lone number combines with an implied second 0: 5*40 + 0 = 200.
    QTest::newRow("single number") << QByteArray("5") << false << QList<quint32>{200};
    QTest::newRow("sysObjectID") << QByteArray("1.3.6.1.2.1.1.2.0") << false
                                 << QList<quint32>{43, 6, 1, 2, 1, 1, 2, 0};
    // Empty pieces before, between or after dots are skipped, so "1..3" is just 1 and 3, giving
    // 43.
    QTest::newRow("empty piece") << QByteArray("1..3") << false << QList<quint32>{43};
    QTest::newRow("leading dot") << QByteArray(".1.3.6") << false << QList<quint32>{43, 6};
    QTest::newRow("trailing dot") << QByteArray("1.3.6.") << false << QList<quint32>{43, 6};
    QTest::newRow("blanks and plus") << QByteArray(" 1.  3.+6") << false
                                     << QList<quint32>{43, 6};
    // "-1" wraps to the 32-bit value 4294967295.
    QTest::newRow("minus one") << QByteArray("1.3.-1") << false
                               << QList<quint32>{43, 4294967295u};
    // A piece is read only as far as its digits go: "6x" gives 6, while "abc" gives 0 yet still
    // counts as an entry.
    QTest::newRow("stops at non-digit") << QByteArray("1.3.6x.7") << false
                                        << QList<quint32>{43, 6, 7};
    QTest::newRow("no digits") << QByteArray("1.3.abc.4") << false
                               << QList<quint32>{43, 0, 4};
    QTest::newRow("32-bit") << QByteArray("1.3.4294967295") << false
                            << QList<quint32>{43, 4294967295u};
    // The first number is not limited to 0..2: 2*40 + 999 = 1079.
    QTest::newRow("first two combined") << QByteArray("2.999.1") << false
                                        << QList<quint32>{1079, 1};
    QTest::newRow("16384") << QByteArray("1.3.16384") << false << QList<quint32>{43, 16384};

    // "1.3" plus 199 more numbers is 201 text numbers, which combine into 200 entries and are
    // accepted; one more number makes 201 entries and the parse returns 0, compared as an empty
    // list.
    QByteArray most = "1.3";
    QList<quint32> mostIds{43};
    for (int i = 0; i < 199; ++i) {
        most += "." + QByteArray::number(i);
        mostIds.append(quint32(i));
    }
    QTest::newRow("200 subidentifiers") << most << false << mostIds;
    QTest::newRow("201 subidentifiers refused") << most + ".1" << false << QList<quint32>{};
}

void TestCodec::oidTextRules()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, absent);
    QFETCH(QList<quint32>, subids);

    // The output holds maxSubids + 1 entries (the first two numbers share one); guard entries
    // after that catch a parser that writes further.
    std::vector<uint32_t> out(codec::kMaxSubids + 1 + 8, 0xDEADBEEF);
    // The limit passed is the protocol's own kMaxSubids, so the refused row exercises exactly that
    // bound.
    const int n = codec::parseOidText(absent ? nullptr : text.constData(), out.data(),
                                      codec::kMaxSubids);
    // The count is compared first, so a refused text returning 0 meets an empty expected list.
    QCOMPARE(n, int(subids.size()));
    QList<quint32> got(out.begin(), out.begin() + n);
    QCOMPARE(got, subids);
    // Only entries beyond kMaxSubids + 1 are guards; entries inside that range may be written as
    // scratch.
    for (size_t i = codec::kMaxSubids + 1; i < out.size(); ++i)
        QCOMPARE(out[i], 0xDEADBEEFu);
}

void TestCodec::oidTextLimit()
{
    // The caller's maxSubids bounds the output even below the protocol limit.
    std::vector<uint32_t> out(8, 0xDEADBEEF);
    // Six text numbers give five entries, exactly the limit; the second text has eight numbers,
    // seven entries, so it returns 0.
    QCOMPARE(codec::parseOidText("1.3.6.1.2.1", out.data(), 5), 5);
    QCOMPARE(codec::parseOidText("1.3.6.1.2.1.1.1", out.data(), 5), 0);
    // Index 6 would hold the seventh entry of the refused text; its guard value shows the parser
    // stopped rather than writing it.
    QCOMPARE(out[6], 0xDEADBEEFu);
}

void TestCodec::oidEncoding_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QByteArray>("decodedText");

    QTest::newRow("sysLocation") << QByteArray("1.3.6.1.2.1.1.6.0") << kName1
                                 << QByteArray("1.3.6.1.2.1.1.6.0");
    // 200 = 1*128 + 72 encodes as 81 48; the decoder splits 200 by 40 into 5 and 0, so the text
    // comes back as "5.0".
    QTest::newRow("single number") << QByteArray("5") << hex("06 02 81 48") << QByteArray("5.0");
    // Empty text parses to the single entry 0, encoded as one 00 octet and read back as "0.0".
    QTest::newRow("empty") << QByteArray("") << hex("06 01 00") << QByteArray("0.0");
    QTest::newRow("empty piece") << QByteArray("1..3") << hex("06 01 2B") << QByteArray("1.3");
    QTest::newRow("leading dot") << QByteArray(".1.3.6.1") << hex("06 03 2B 06 01")
                                 << QByteArray("1.3.6.1");
    QTest::newRow("127") << QByteArray("1.3.127") << hex("06 02 2B 7F") << QByteArray("1.3.127");
    // 128 is the first value needing a second base-128 digit: 81 00.
    QTest::newRow("128") << QByteArray("1.3.128") << hex("06 03 2B 81 00")
                         << QByteArray("1.3.128");
    QTest::newRow("200") << QByteArray("1.3.200") << hex("06 03 2B 81 48")
                         << QByteArray("1.3.200");
    QTest::newRow("16384") << QByteArray("1.3.16384") << hex("06 04 2B 81 80 00")
                           << QByteArray("1.3.16384");
    // 4294967295 needs five 7-bit groups; the top group carries the remaining four bits, 0F,
    // giving 8F FF FF FF 7F.
    QTest::newRow("32-bit") << QByteArray("1.3.4294967295") << hex("06 06 2B 8F FF FF FF 7F")
                            << QByteArray("1.3.4294967295");
    QTest::newRow("minus one") << QByteArray("1.3.-1") << hex("06 06 2B 8F FF FF FF 7F")
                               << QByteArray("1.3.4294967295");
    // 1079 = 8*128 + 55 encodes as 88 37; split by 40 it reads back as 26 and 39, so the text
    // changes.
    QTest::newRow("first above 2") << QByteArray("2.999") << hex("06 02 88 37")
                                   << QByteArray("26.39");
    QTest::newRow("enterprise") << QByteArray("1.3.6.1.4.1.4242.3.2.1.2.1.0") << kMac
                                << QByteArray("1.3.6.1.4.1.4242.3.2.1.2.1.0");
}

void TestCodec::oidEncoding()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, encoded);
    QFETCH(QByteArray, decodedText);

    // The single binding is the last element of the message, so its name TLV followed by the NULL
    // value 05 00 ends the bytes.
    const QByteArray message = buildOne(0, text.toStdString(), SNMP_TYPE_NULL, 0);
    QVERIFY(!message.isEmpty());
    QVERIFY2(message.endsWith(encoded + hex("05 00")), qPrintable(toHex(message)));
    QCOMPARE(checkBer(message), QString());

    const auto r = decodeGuarded(message);
    QCOMPARE(r.status, DecodeStatus::Message);
    QVERIFY(r.guardsIntact && r.pointersInside);
    QCOMPARE(r.decoded.count, 1);
    QCOMPARE(QByteArray(r.decoded.ids[0]), decodedText);
}

void TestCodec::oidContentToText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("text");

    // Empty content and a single 00 both read as "0.0".
    QTest::newRow("empty") << QByteArray() << QByteArray("0.0");
    QTest::newRow("zero") << hex("00") << QByteArray("0.0");
    QTest::newRow("1.3.6.1") << hex("2B 06 01") << QByteArray("1.3.6.1");
    QTest::newRow("200 first") << hex("81 48") << QByteArray("5.0");
    QTest::newRow("16384") << hex("2B 81 80 00") << QByteArray("1.3.16384");
    QTest::newRow("32-bit") << hex("2B 8F FF FF FF 7F") << QByteArray("1.3.4294967295");
    QTest::newRow("enterprise") << hex("2B 06 01 04 01 A1 12") << QByteArray("1.3.6.1.4.1.4242");
}

void TestCodec::oidContentToText()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, text);

    ExactBytes bytes(content);
    char out[64];
    // Filling with Z makes QByteArray(out) depend on the NUL the function writes; the return value
    // is the text length without that NUL.
    std::memset(out, 'Z', sizeof out);
    const int n = codec::oidContentToText(bytes.data(), bytes.size(), out, sizeof out);
    QCOMPARE(n, int(text.size()));
    QCOMPARE(QByteArray(out), text);
}

void TestCodec::oidContentToTextTooSmall()
{
    const QByteArray content = hex("2B 06 01"); // "1.3.6.1": 7 characters and a NUL
    char out[16];
    std::memset(out, 'Z', sizeof out);
    QCOMPARE(codec::oidContentToText(reinterpret_cast<const uint8_t*>(content.constData()), 3,
                                     out, 7),
             -1);
    for (size_t i = 7; i < sizeof out; ++i)
        QCOMPARE(out[i], 'Z');
    QCOMPARE(codec::oidContentToText(reinterpret_cast<const uint8_t*>(content.constData()), 3,
                                     out, 8),
             7);
    QCOMPARE(QByteArray(out), QByteArray("1.3.6.1"));
}

void TestCodec::lengths_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("0") << 0 << hex("04 00");
    QTest::newRow("127") << 127 << hex("04 7F");
    // 128 is the first length needing the long form: 81 and one length octet.
    QTest::newRow("128") << 128 << hex("04 81 80");
    QTest::newRow("200") << 200 << hex("04 81 C8");
    QTest::newRow("255") << 255 << hex("04 81 FF");
    // 256 no longer fits one octet, so the long form takes two: 82 01 00.
    QTest::newRow("256") << 256 << hex("04 82 01 00");
    QTest::newRow("300") << 300 << hex("04 82 01 2C");
    QTest::newRow("8192") << 8192 << hex("04 82 20 00");
    QTest::newRow("65535") << 65535 << hex("04 82 FF FF");
}

void TestCodec::lengths()
{
    QFETCH(int, length);
    QFETCH(QByteArray, header);

    const QByteArray octets(length, 'x');
    // The 70000-octet buffer leaves room for the largest 65535-octet value plus all headers; "1.3"
    // encodes as 06 01 2B.
    const QByteArray message = buildOneCounted("1.3", SNMP_TYPE_OCTETS, octets, -1, 70000);
    QVERIFY(!message.isEmpty());
    QVERIFY(message.endsWith(hex("06 01 2B") + header + octets));
    // Every enclosing length (binding, list, PDU, message) is consistent and minimal.
    QCOMPARE(checkBer(message), QString());

    // Values longer than kMaxValueOctets are checked only as built, not decoded.
    if (length <= int(codec::kMaxValueOctets)) {
        const auto r = decodeGuarded(message, 70000);
        QCOMPARE(r.status, DecodeStatus::Message);
        QVERIFY(r.guardsIntact && r.pointersInside);
        QCOMPARE(r.decoded.count, 1);
        QCOMPARE(r.decoded.types[0], SNMP_TYPE_OCTETS);
        QCOMPARE(recordWithNul(r.decoded.values[0]), decodedRecord(octets));
    }
}

void TestCodec::integers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("slot");
    QTest::addColumn<QByteArray>("encoded");

    QTest::newRow("0") << 2 << qint64(0) << hex("02 01 00");
    QTest::newRow("127") << 2 << qint64(127) << hex("02 01 7F");
    // 128 has its top bit set in one octet, so INTEGER adds a leading 00 to stay positive.
    QTest::newRow("128") << 2 << qint64(128) << hex("02 02 00 80");
    QTest::newRow("256") << 2 << qint64(256) << hex("02 02 01 00");
    QTest::newRow("-1") << 2 << qint64(-1) << hex("02 01 FF");
    QTest::newRow("-128") << 2 << qint64(-128) << hex("02 01 80");
    // -129 no longer fits one signed octet and becomes FF 7F.
    QTest::newRow("-129") << 2 << qint64(-129) << hex("02 02 FF 7F");
    QTest::newRow("32768") << 2 << qint64(32768) << hex("02 03 00 80 00");
    QTest::newRow("int max") << 2 << qint64(2147483647) << hex("02 04 7F FF FF FF");
    QTest::newRow("int min") << 2 << qint64(-2147483648LL) << hex("02 04 80 00 00 00");
    // Slots are pointer-sized; only the low 32 bits carry the value.
    QTest::newRow("int from 32-bit pattern") << 2 << qint64(0xFFFFFFFFLL) << hex("02 01 FF");
    // Counter is unsigned, so four all-ones octets need a leading 00 to read as positive, length
    // 5.
    QTest::newRow("counter max") << 65 << qint64(4294967295LL) << hex("41 05 00 FF FF FF FF");
    // A slot of -1 has its low 32 bits all ones, the same as the counter maximum above.
    QTest::newRow("counter sign-extended slot") << 65 << qint64(-1)
                                                << hex("41 05 00 FF FF FF FF");
    QTest::newRow("counter 0") << 65 << qint64(0) << hex("41 01 00");
    QTest::newRow("counter 128") << 65 << qint64(128) << hex("41 02 00 80");
    QTest::newRow("gauge 127") << 66 << qint64(127) << hex("42 01 7F");
    QTest::newRow("gauge top bit") << 66 << qint64(0x80000000LL) << hex("42 05 00 80 00 00 00");
    QTest::newRow("timeticks 1234") << 67 << qint64(1234) << hex("43 02 04 D2");
    QTest::newRow("timeticks 0x800000") << 67 << qint64(0x800000) << hex("43 04 00 80 00 00");
}

void TestCodec::integers()
{
    QFETCH(int, type);
    QFETCH(qint64, slot);
    QFETCH(QByteArray, encoded);

    const QByteArray message = buildOne(3, "1.3", type, SnmpObjectValue(slot));
    QVERIFY(!message.isEmpty());
    QVERIFY2(message.endsWith(hex("06 01 2B") + encoded), qPrintable(toHex(message)));
    QCOMPARE(checkBer(message), QString());

    const auto r = decodeGuarded(message);
    QCOMPARE(r.status, DecodeStatus::Message);
    QVERIFY(r.guardsIntact);
    QCOMPARE(r.decoded.types[0], type);
    // Only the low 32 bits are compared because value slots are pointer-sized.
    QCOMPARE(uint32_t(r.decoded.values[0]), uint32_t(slot));
}

void TestCodec::supplyValues_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<int>("lengthField");
    QTest::addColumn<QByteArray>("encoded");

    QTest::newRow("octets") << 4 << QByteArray("abc") << -1 << hex("04 03 61 62 63");
    QTest::newRow("octets with NUL") << 4 << QByteArray("a\0b", 3) << -1 << hex("04 03 61 00 62");
    QTest::newRow("octets empty") << 4 << QByteArray() << -1 << hex("04 00");
    // The length field 2 limits the value to "ab" although the block holds six octets.
    QTest::newRow("octets counted, not NUL-ended") << 4 << QByteArray("abcdef") << 2
                                                   << hex("04 02 61 62");
    QTest::newRow("mac") << 4 << hex("00 20 A6 11 22 33") << -1 << hex("04 06 00 20 A6 11 22 33");
    QTest::newRow("opaque") << 68 << QByteArray("xy") << -1 << hex("44 02 78 79");
    // IpAddress takes dotted text: 192, 168, 1, 254 become C0 A8 01 FE.
    QTest::newRow("ip") << 64 << QByteArray("192.168.1.254") << -1 << hex("40 04 C0 A8 01 FE");
    QTest::newRow("ip reads only its length") << 64 << QByteArray("10.0.0.199") << 8
                                              << hex("40 04 0A 00 00 01");
    // Each number keeps its low 8 bits, so 256 becomes 00 and 259 becomes 03.
    QTest::newRow("ip low 8 bits") << 64 << QByteArray("256.1.2.259") << -1
                                   << hex("40 04 00 01 02 03");
    // An OID value is read as NUL-ended text and its length field 0 is ignored; the 21-octet array
    // includes that NUL.
    QTest::newRow("oid ignores length") << 6 << QByteArray("1.3.6.1.4.1.4242.4.1", 21) << 0
                                        << hex("06 09 2B 06 01 04 01 A1 12 04 01");
    // A single NUL is empty text, encoded as 06 01 00 like an empty name.
    QTest::newRow("oid empty") << 6 << QByteArray("", 1) << 0 << hex("06 01 00");
    QTest::newRow("null ignores value") << 5 << QByteArray("zz") << -1 << hex("05 00");
}

void TestCodec::supplyValues()
{
    QFETCH(int, type);
    QFETCH(QByteArray, octets);
    QFETCH(int, lengthField);
    QFETCH(QByteArray, encoded);

    // A fresh record each pass, since both GetResponse (2) and SetRequest (3) encode the supplied
    // value.
    for (int messageType : {2, 3}) {
        Counted record(octets, lengthField);
        const QByteArray message = buildOne(messageType, "1.3", type, record.slot());
        QVERIFY(!message.isEmpty());
        QVERIFY2(message.endsWith(hex("06 01 2B") + encoded), qPrintable(toHex(message)));
        QCOMPARE(checkBer(message), QString());
    }
}

void TestCodec::requestLayout_data()
{
    QTest::addColumn<int>("messageType");
    QTest::addColumn<QByteArray>("expected");

    // The fields are request ID 1234 (04 D2) and two zeros; the binding list is 14 + 14 + 19 = 47
    // = 0x2F octets.
    const QByteArray body = hex("02 02 04 D2 02 01 00 02 01 00 30 2F"
                                "30 0C 06 08 2B 06 01 02 01 01 02 00 05 00"
                                "30 0C 06 08 2B 06 01 02 01 01 06 00 05 00"
                                "30 11 06 0D 2B 06 01 04 01 A1 12 03 02 01 02 01 00 05 00");
    // 0x48 = 72 = version 3 + community 8 + PDU header 2 + PDU content 0x3B = 59.
    const QByteArray head = hex("30 48 02 01 00 04 06 70 75 62 6C 69 63");
    QTest::newRow("GetRequest") << 0 << head + hex("A0 3B") + body;
    QTest::newRow("GetNextRequest") << 1 << head + hex("A1 3B") + body;
}

void TestCodec::requestLayout()
{
    QFETCH(int, messageType);
    QFETCH(QByteArray, expected);

    std::string names[] = {"1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.6.0",
                           "1.3.6.1.4.1.4242.3.2.1.2.1.0"};
    SnmpObjectId ids[] = {names[0].data(), names[1].data(), names[2].data()};
    codec::Bindings b;
    b.count = 3;
    b.ids = ids; // values and types stay null: a request must not read them

    GuardedBuffer buffer(512);
    codec::Built out;
    // One call with last index 2 covers all three bindings; nextIndex -1 then means nothing is
    // left to send.
    QCOMPARE(codec::buildMessage(buffer.data(), buffer.size(), "public", messageType, 1234, 0, 0,
                                 b, 2, out),
             BuildStatus::Ok);
    QVERIFY(buffer.guardsIntact());
    QVERIFY(buffer.contains(out.start, out.length));
    QCOMPARE(out.start + out.length, buffer.data() + buffer.size()); // built from the end
    QCOMPARE(out.nextIndex, -1);
    const QByteArray got(reinterpret_cast<const char*>(out.start), qsizetype(out.length));
    QCOMPARE(toHex(got), toHex(expected));

    const auto r = decodeGuarded(got);
    // Request bindings decode as NULL, type 5, with value 0.
    QCOMPARE(summary(r), QStringLiteral("community=public type=%1 id=1234 status=0 index=0 n=3"
                                        " | 1.3.6.1.2.1.1.2.0 t=5 0"
                                        " | 1.3.6.1.2.1.1.6.0 t=5 0"
                                        " | 1.3.6.1.4.1.4242.3.2.1.2.1.0 t=5 0")
                             .arg(messageType));
}

void TestCodec::setRequestLayout()
{
    BindingSet set;
    set.add("1.3.6.1.4.1.4242.3.2.1.1.4.0", SNMP_TYPE_INTEGER, 2);
    set.addCounted("1.3.6.1.2.1.1.6.0", SNMP_TYPE_OCTETS, "Lab 3");
    set.addCounted("1.3.6.1.4.1.4242.3.2.2.2.0", SNMP_TYPE_IPADDRESS, "10.0.0.1");
    // Length field 0 is ignored for OID values; the 21 octets include the NUL the text needs.
    set.addCounted("1.3.6.1.2.1.1.2.0", SNMP_TYPE_OID, QByteArray("1.3.6.1.4.1.4242.4.1", 21), 0);
    // The counter maximum carries a leading 00, seen as 41 05 00 FF FF FF FF below.
    set.add("1.3.6.1.4.1.4242.3.2.4.1.1.0", SNMP_TYPE_COUNTER, SnmpObjectValue(4294967295LL));

    GuardedBuffer buffer(512);
    const auto series = buildAll(buffer, "private", 3, 6, 0, 0, set.view());
    QCOMPARE(series.status, BuildStatus::Ok);
    QVERIFY(buffer.guardsIntact() && series.inside);
    QCOMPARE(series.datagrams.size(), 1);
    // The content is 133 = 0x85 octets, above 127, so only the outer sequence takes the long form
    // 81 85.
    const QByteArray expected = hex(
        "30 81 85 02 01 00 04 07 70 72 69 76 61 74 65 A3 77 02 01 06 02 01 00 02 01 00 30 6C"
        "30 12 06 0D 2B 06 01 04 01 A1 12 03 02 01 01 04 00 02 01 02"
        "30 11 06 08 2B 06 01 02 01 01 06 00 04 05 4C 61 62 20 33"
        "30 14 06 0C 2B 06 01 04 01 A1 12 03 02 02 02 00 40 04 0A 00 00 01"
        "30 15 06 08 2B 06 01 02 01 01 02 00 06 09 2B 06 01 04 01 A1 12 04 01"
        "30 16 06 0D 2B 06 01 04 01 A1 12 03 02 04 01 01 00 41 05 00 FF FF FF FF");
    QCOMPARE(toHex(series.datagrams.first()), toHex(expected));
}

void TestCodec::responseLayout()
{
    // The error index travels as a non-negative INTEGER of its 16-bit value.
    BindingSet set;
    set.add("1.3");
    GuardedBuffer buffer(256);
    // Error status 2 and the largest 16-bit error index, 65535.
    const auto series = buildAll(buffer, "public", 2, 7, 2, 65535, set.view());
    QCOMPARE(series.status, BuildStatus::Ok);
    QCOMPARE(series.datagrams.size(), 1);
    QCOMPARE(toHex(series.datagrams.first()),
             toHex(hex("30 21 02 01 00 04 06 70 75 62 6C 69 63 A2 14 02 01 07 02 01 02"
                       "02 03 00 FF FF 30 07 30 05 06 01 2B 05 00")));
    // The decoder hands the 16-bit index back unchanged.
    const auto r = decodeGuarded(series.datagrams.first());
    QCOMPARE(r.decoded.errorStatus, 2);
    QCOMPARE(r.decoded.errorIndex, 65535);
}

void TestCodec::nothingToSend()
{
    // Default-constructed Bindings with last index -1 give NothingToSend for all four message
    // types, and nothing is written into the guards.
    codec::Bindings none;
    GuardedBuffer buffer(256);
    for (int type = 0; type <= 3; ++type) {
        codec::Built out;
        QCOMPARE(codec::buildMessage(buffer.data(), buffer.size(), "public", type, 1, 0, 0, none,
                                     -1, out),
                 BuildStatus::NothingToSend);
    }
    QVERIFY(buffer.guardsIntact());
}

void TestCodec::badType_data()
{
    QTest::addColumn<int>("type");
    // None of these values is an accepted value type for building.
    for (int t : {0, 1, 3, 7, 0x30, 0xA0, 0x80, -1})
        QTest::newRow(qPrintable(QString::number(t))) << t;
}

void TestCodec::badType()
{
    QFETCH(int, type);
    for (int messageType : {2, 3}) {
        BindingSet set;
        set.add("1.3.6.1.2.1.1.5.0", SNMP_TYPE_INTEGER, 1);
        // The bad type sits in the second binding, index 1, the last index buildAll starts from.
        set.add("1.3.6.1.2.1.1.6.0", type, 1);
        GuardedBuffer buffer(256);
        const auto series = buildAll(buffer, "public", messageType, 1, 0, 0, set.view());
        QCOMPARE(series.status, BuildStatus::BadType);
        QVERIFY(buffer.guardsIntact());

        codec::Built out;
        GuardedBuffer trapBuffer(256);
        // The same set in a trap, last index 1, must be refused with the same status.
        QCOMPARE(codec::buildTrap(trapBuffer.data(), trapBuffer.size(), "public", "1.3.6.1",
                                  "10.0.0.1", 6, 1, 0, set.view(), 1, out),
                 BuildStatus::BadType);
        QVERIFY(trapBuffer.guardsIntact());
    }
}

void TestCodec::refusedBindings_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("octets"); // null: a null value pointer
    QTest::addColumn<BuildStatus>("status");

    // "1.3" plus 200 ".7" pieces is 202 numbers, 201 entries, one over what oidTextRules accepts.
    QByteArray longName = "1.3";
    for (int i = 0; i < 200; ++i)
        longName += ".7";
    QTest::newRow("name of 201 subidentifiers") << longName << 2 << QByteArray("") << BuildStatus::BadOid;
    // The appended NUL is needed because an OID value is read as NUL-ended text.
    QTest::newRow("oid value of 201 subidentifiers")
        << QByteArray("1.3") << 6 << longName + QByteArray(1, '\0') << BuildStatus::BadOid;
    QTest::newRow("null octets") << QByteArray("1.3") << 4 << QByteArray() << BuildStatus::BadValue;
    QTest::newRow("null ip") << QByteArray("1.3") << 64 << QByteArray() << BuildStatus::BadValue;
    QTest::newRow("ip of three numbers") << QByteArray("1.3") << 64 << QByteArray("10.0.1")
                                         << BuildStatus::BadValue;
}

void TestCodec::refusedBindings()
{
    QFETCH(QByteArray, name);
    QFETCH(int, type);
    QFETCH(QByteArray, octets);
    QFETCH(BuildStatus, status);

    // The bad binding is the lowest-indexed one, so a builder that checks only as it goes
    // would already have produced a datagram.
    BindingSet set;
    Counted record(octets);
    // isNull() separates a null array from "", so rows can hand over a null value pointer.
    set.add(name.toStdString(), type, octets.isNull() ? 0 : record.slot());
    set.add("1.3.6.1.2.1.1.5.0", SNMP_TYPE_INTEGER, 1);
    GuardedBuffer buffer(512);
    codec::Built out;
    const auto b = set.view();
    // One call with last index 1: the refused status must come back from this very call.
    QCOMPARE(codec::buildMessage(buffer.data(), buffer.size(), "private", 3, 1, 0, 0, b, 1, out),
             status);
    QVERIFY(buffer.guardsIntact());
}

void TestCodec::splitOverflowingSet()
{
    // Six 39-octet bindings do not fit into one 200-octet datagram. The first datagram carries
    // the highest-indexed bindings and closes at the latest once the bindings pass 200 - 48
    // octets (sooner when the next one would not fit beside the headers); the rest follows
    // with the same request ID.
    constexpr int kBinding = 39;
    // Each binding is 39 octets: the thirteen-number name encodes as 06 0D plus 13 content octets
    // (15), the 20-octet value as 04 14 plus 20 (22), and the sequence header adds 2.
    BindingSet set;
    for (int i = 0; i < 6; ++i)
        set.addCounted("1.3.6.1.4.1.4242.3.2.1.2.7.0", SNMP_TYPE_OCTETS,
                       QByteArray("essid-") + QByteArray::number(i).rightJustified(14, '0'));
    GuardedBuffer buffer(200);
    const auto series = buildAll(buffer, "private", 3, 6, 0, 0, set.view());
    QCOMPARE(series.status, BuildStatus::Ok);
    QVERIFY(buffer.guardsIntact() && series.inside);
    QCOMPARE(series.datagrams.size(), 2);
    // The first nextIndex is the highest index still unsent.
    const int32_t split = series.nextIndexes.first();
    QVERIFY2(split == 1 || split == 2, qPrintable(QString::number(split)));
    QCOMPARE(series.nextIndexes.last(), -1);

    QList<int> order;
    for (const auto& d : series.datagrams) {
        QVERIFY(d.size() <= 200);
        QCOMPARE(checkBer(d), QString());
        const auto r = decodeGuarded(d);
        QCOMPARE(r.status, DecodeStatus::Message);
        QCOMPARE(r.decoded.messageType, 3);
        QCOMPARE(r.decoded.requestId, 6);
        // With 39-octet bindings this allows at most four per datagram, since 4*39 = 156 passes
        // 152 only on the fourth.
        QVERIFY((r.decoded.count - 1) * kBinding <= 200 - 48);
        for (int i = 0; i < r.decoded.count; ++i)
            order.append(recordOctets(r.decoded.values[i]).right(2).toInt());
    }
    // The first datagram holds split + 1 to 5, the second 0 to split; for split 1 that is 2, 3, 4,
    // 5, 0, 1.
    QList<int> expected;
    for (int i = split + 1; i < 6; ++i)
        expected.append(i);
    for (int i = 0; i <= split; ++i)
        expected.append(i);
    QCOMPARE(order, expected);
}

void TestCodec::splitNeverOverflows()
{
    // After the 40-octet binding the used octets are far below the 230 - 48 mark, yet the
    // 166-octet one does not fit beside it with the headers: it must go into a datagram of its
    // own, never past the buffer.
    BindingSet set;
    // The 160-octet value needs a long-form length, 81 A0, while the 33-octet one fits a short
    // length.
    set.addCounted("1.3", SNMP_TYPE_OCTETS, QByteArray(160, 'b'));
    set.addCounted("1.3", SNMP_TYPE_OCTETS, QByteArray(33, 's'));
    GuardedBuffer buffer(230);
    const auto series = buildAll(buffer, "private", 3, 9, 0, 0, set.view());
    QCOMPARE(series.status, BuildStatus::Ok);
    QVERIFY(buffer.guardsIntact() && series.inside);
    // Building starts at index 1; after the first datagram only index 0 remains, then -1.
    QCOMPARE(series.nextIndexes, (QList<int32_t>{0, -1}));
    QList<int> lengths;
    for (const auto& d : series.datagrams) {
        const auto r = decodeGuarded(d);
        QCOMPARE(r.status, DecodeStatus::Message);
        QCOMPARE(r.decoded.requestId, 9);
        for (int i = 0; i < r.decoded.count; ++i)
            lengths << int(recordOctets(r.decoded.values[i]).size());
    }
    // The lengths come in send order, so the 33-octet value from the highest index is first.
    QCOMPARE(lengths, (QList<int>{33, 160}));
}

void TestCodec::tooLarge_data()
{
    QTest::addColumn<int>("bufferSize");
    QTest::addColumn<int>("valueLength");
    QTest::addColumn<bool>("fits");

    // GetResponse of one OCTET STRING binding "1.3" with 20 octets: 53 octets in all. The
    // builder may keep a fixed reserve for headers, so "fits" leaves the 48 octets of headroom.
    QTest::newRow("fits") << 53 + 48 << 20 << true;
    // 52 is one octet short of the 53-octet message itself, so no reserve question arises.
    QTest::newRow("one short of the message") << 52 << 20 << false;
    QTest::newRow("value larger than buffer") << 200 << 300 << false;
    QTest::newRow("tiny buffer") << 8 << 1 << false;
}

void TestCodec::tooLarge()
{
    QFETCH(int, bufferSize);
    QFETCH(int, valueLength);
    QFETCH(bool, fits);

    BindingSet set;
    set.addCounted("1.3", SNMP_TYPE_OCTETS, QByteArray(valueLength, 'v'));
    GuardedBuffer buffer{size_t(bufferSize)};
    const auto series = buildAll(buffer, "public", 2, 1, 0, 0, set.view());
    QVERIFY(buffer.guardsIntact());
    // series.inside starts true and stays so on failure, so this also holds when nothing is built.
    QVERIFY(series.inside);
    if (fits) {
        QCOMPARE(series.status, BuildStatus::Ok);
        // 53 traced: binding 27 (name 3 + value 22 + header 2), list 29, PDU 40 (fields 9 + list +
        // header 2), then version 3 and community 8 give 51 plus the outer header 2.
        QCOMPARE(series.datagrams.first().size(), 53);
    } else {
        QCOMPARE(series.status, BuildStatus::TooLarge);
    }

    GuardedBuffer trapBuffer{size_t(bufferSize)};
    codec::Built out;
    // A trap adds enterprise, agent address, generic, specific and time stamp fields, so a buffer
    // fitting the GetResponse need not fit it; its status is checked only where the message
    // failed.
    const auto status = codec::buildTrap(trapBuffer.data(), trapBuffer.size(), "public",
                                         "1.3.6.1.4.1.4242", "10.1.2.3", 6, 3, 1234, set.view(),
                                         0, out);
    QVERIFY(trapBuffer.guardsIntact());
    if (!fits)
        QCOMPARE(status, BuildStatus::TooLarge);
}

void TestCodec::trapLayout_data()
{
    QTest::addColumn<bool>("withBinding");
    QTest::addColumn<uint>("timeStamp");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("no bindings")
        << false << 1234u
        << hex("30 28 02 01 00 04 06 70 75 62 6C 69 63 A4 1B 06 07 2B 06 01 04 01 A1 12"
               "40 04 0A 01 02 03 02 01 06 02 01 03 43 02 04 D2 30 00");
    // The same trap as `snmptrap -v1 -c public host 1.3.6.1.4.1.4242 10.1.2.3 6 3 1234
    // 1.3.6.1.2.1.1.6.0 s hello` sends.
    QTest::newRow("one binding")
        << true << 1234u
        << hex("30 3B 02 01 00 04 06 70 75 62 6C 69 63 A4 2E 06 07 2B 06 01 04 01 A1 12"
               "40 04 0A 01 02 03 02 01 06 02 01 03 43 02 04 D2 30 13 30 11 06 08 2B 06 01"
               "02 01 01 06 00 04 05 68 65 6C 6C 6F");
    // The largest time stamp needs a leading 00: 43 05 00 FF FF FF FF.
    QTest::newRow("largest time stamp")
        << false << 4294967295u
        << hex("30 2B 02 01 00 04 06 70 75 62 6C 69 63 A4 1E 06 07 2B 06 01 04 01 A1 12"
               "40 04 0A 01 02 03 02 01 06 02 01 03 43 05 00 FF FF FF FF 30 00");
}

void TestCodec::trapLayout()
{
    QFETCH(bool, withBinding);
    QFETCH(uint, timeStamp);
    QFETCH(QByteArray, expected);

    BindingSet set;
    if (withBinding)
        set.addCounted("1.3.6.1.2.1.1.6.0", SNMP_TYPE_OCTETS, "hello");
    const auto b = set.view();
    GuardedBuffer buffer(256);
    codec::Built out;
    // Without bindings the last index is -1, yet the trap is still built with the empty list 30
    // 00, unlike messages in nothingToSend.
    QCOMPARE(codec::buildTrap(buffer.data(), buffer.size(), "public", "1.3.6.1.4.1.4242",
                              "10.1.2.3", 6, 3, timeStamp, b, b.count - 1, out),
             BuildStatus::Ok);
    QVERIFY(buffer.guardsIntact());
    QCOMPARE(out.nextIndex, -1);
    const QByteArray got(reinterpret_cast<const char*>(out.start), qsizetype(out.length));
    QCOMPARE(toHex(got), toHex(expected));

    const auto r = decodeGuarded(got);
    QCOMPARE(r.status, DecodeStatus::Trap);
    QString expectedSummary = QStringLiteral("community=public trap ent=1.3.6.1.4.1.4242 "
                                             "agent=10.1.2.3 generic=6 specific=3 time=%1 n=%2")
                                  .arg(timeStamp)
                                  .arg(withBinding ? 1 : 0);
    if (withBinding)
        expectedSummary += QStringLiteral(" | 1.3.6.1.2.1.1.6.0 t=4 68 65 6C 6C 6F");
    QCOMPARE(summary(r), expectedSummary);
}

void TestCodec::badAgentAddress_data()
{
    QTest::addColumn<QByteArray>("agent");
    QTest::addColumn<bool>("ok");

    // Only a four-part dotted address is accepted.
    QTest::newRow("four parts") << QByteArray("10.1.2.3") << true;
    QTest::newRow("three parts") << QByteArray("10.1.2") << false;
    QTest::newRow("one part") << QByteArray("10") << false;
    QTest::newRow("empty") << QByteArray("") << false;
}

void TestCodec::badAgentAddress()
{
    QFETCH(QByteArray, agent);
    QFETCH(bool, ok);

    codec::Bindings none;
    GuardedBuffer buffer(256);
    codec::Built out;
    QCOMPARE(codec::buildTrap(buffer.data(), buffer.size(), "public", "1.3.6.1.4.1.4242",
                              agent.constData(), 6, 3, 0, none, -1, out),
             ok ? BuildStatus::Ok : BuildStatus::BadAgentAddress);
    QVERIFY(buffer.guardsIntact());
}

void TestCodec::decodedValues_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("record"); // empty: an integer type, see number
    QTest::addColumn<quint32>("number");

    // A decoded record is a 16-bit little-endian length, the octets and a NUL: "abc" gives 03 00
    // 61 62 63 00.
    QTest::newRow("octets abc") << hex("04 03 61 62 63") << 4 << hex("03 00 61 62 63 00") << 0u;
    QTest::newRow("octets empty") << hex("04 00") << 4 << hex("00 00 00") << 0u;
    QTest::newRow("octets 300") << hex("04 82 01 2C") + QByteArray(300, 'q') << 4
                                << decodedRecord(QByteArray(300, 'q')) << 0u;
    QTest::newRow("opaque") << hex("44 02 01 02") << 68 << hex("02 00 01 02 00") << 0u;
    // An IpAddress comes back as its dotted text in a record, eight characters for this address,
    // as the broadcast row shows.
    QTest::newRow("ip") << hex("40 04 0A 00 00 01") << 64
                        << hex("08 00 31 30 2E 30 2E 30 2E 31 00") << 0u;
    QTest::newRow("ip broadcast") << hex("40 04 FF FF FF FF") << 64
                                  << decodedRecord("255.255.255.255") << 0u;
    QTest::newRow("oid") << hex("06 09 2B 06 01 04 01 A1 12 04 01") << 6
                         << decodedRecord("1.3.6.1.4.1.4242.4.1") << 0u;
    // Empty OID content reads as "0.0", as in oidContentToText.
    QTest::newRow("oid empty") << hex("06 00") << 6 << decodedRecord("0.0") << 0u;
    QTest::newRow("integer FF") << hex("02 01 FF") << 2 << QByteArray() << 0xFFFFFFFFu;
    QTest::newRow("integer -129") << hex("02 02 FF 7F") << 2 << QByteArray() << quint32(-129);
    // An INTEGER with no content octets decodes as 0.
    QTest::newRow("integer empty") << hex("02 00") << 2 << QByteArray() << 0u;
    // Five content octets keep only the low 32 bits, so the leading 01 is dropped and 5 remains.
    QTest::newRow("integer 5 octets") << hex("02 05 01 00 00 00 05") << 2 << QByteArray() << 5u;
    QTest::newRow("counter all bits") << hex("41 05 00 FF FF FF FF") << 65 << QByteArray()
                                      << 0xFFFFFFFFu;
    // Gauge content is sign-extended like INTEGER: 80 becomes 0xFFFFFF80.
    QTest::newRow("gauge sign-extended") << hex("42 01 80") << 66 << QByteArray() << 0xFFFFFF80u;
    QTest::newRow("timeticks") << hex("43 02 04 D2") << 67 << QByteArray() << 1234u;
    QTest::newRow("uinteger32") << hex("47 05 00 80 00 00 00") << 71 << QByteArray()
                                << 0x80000000u;
    QTest::newRow("null") << hex("05 00") << 5 << QByteArray() << 0u;
}

void TestCodec::decodedValues()
{
    QFETCH(QByteArray, value);
    QFETCH(int, type);
    QFETCH(QByteArray, record);
    QFETCH(quint32, number);

    // The value sits between two other bindings so a wrong skip shows in the neighbours.
    const QByteArray bindings = binding(kName2, hex("02 01 11")) + binding(kName1, value)
        + binding(kMac, hex("04 06 00 20 A6 11 22 33"));
    // response() wraps the list with kRequestFields and the community "public".
    const auto r = decodeGuarded(response(bindings));
    QCOMPARE(r.status, DecodeStatus::Message);
    QVERIFY(r.guardsIntact && r.pointersInside);
    const auto& d = r.decoded;
    QCOMPARE(d.count, 3);
    QCOMPARE(QByteArray(d.ids[1]), QByteArray("1.3.6.1.2.1.1.6.0"));
    QCOMPARE(d.types[1], type);
    if (record.isEmpty())
        QCOMPARE(uint32_t(d.values[1]), number);
    else
        QCOMPARE(toHex(recordWithNul(d.values[1])), toHex(record));
    // The INTEGER neighbour before the tested value must still read 0x11.
    QCOMPARE(uint32_t(d.values[0]), 0x11u);
    QCOMPARE(QByteArray(d.ids[2]), QByteArray("1.3.6.1.4.1.4242.3.2.1.2.1.0"));
    // The neighbour after it must still give its 6-octet record.
    QCOMPARE(toHex(recordWithNul(d.values[2])), toHex(hex("06 00 00 20 A6 11 22 33 00")));
}

void TestCodec::unknownValueTag_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("type");

    // For these tags the type is the raw tag, the value is not read, and the next binding must
    // still decode.
    QTest::newRow("noSuchObject") << hex("80 00") << 0x80;
    QTest::newRow("counter64") << hex("46 05 01 02 03 04 05") << 0x46;
    QTest::newRow("constructed") << hex("A0 02 05 00") << 0xA0;
    QTest::newRow("boolean") << hex("01 01 FF") << 1;
}

void TestCodec::unknownValueTag()
{
    QFETCH(QByteArray, value);
    QFETCH(int, type);

    const auto r = decodeGuarded(
        response(binding(kName1, value) + binding(kName2, hex("02 01 2A"))));
    QCOMPARE(r.status, DecodeStatus::Message);
    QVERIFY(r.guardsIntact && r.pointersInside);
    QCOMPARE(r.decoded.count, 2);
    QCOMPARE(r.decoded.types[0], type);
    QCOMPARE(QByteArray(r.decoded.ids[0]), QByteArray("1.3.6.1.2.1.1.6.0"));
    QCOMPARE(QByteArray(r.decoded.ids[1]), QByteArray("1.3.6.1.2.1.1.2.0"));
    QCOMPARE(r.decoded.types[1], SNMP_TYPE_INTEGER);
    // 2A is 42, the following neighbour's value.
    QCOMPARE(uint32_t(r.decoded.values[1]), 42u);
}

void TestCodec::messageTypes_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("messageType");

    QTest::newRow("GetRequest") << 0xA0 << 0;
    QTest::newRow("GetNextRequest") << 0xA1 << 1;
    QTest::newRow("GetResponse") << 0xA2 << 2;
    QTest::newRow("SetRequest") << 0xA3 << 3;
    // The message type is the tag's low three bits: 0xA5 gives 5, 0xA7 gives 7.
    QTest::newRow("low three bits") << 0xA5 << 5;
    QTest::newRow("seven") << 0xA7 << 7;
}

void TestCodec::messageTypes()
{
    QFETCH(int, tag);
    QFETCH(int, messageType);

    const auto r = decodeGuarded(
        datagram(uint8_t(tag), kRequestFields, binding(kName1, hex("05 00"))));
    QCOMPARE(r.status, DecodeStatus::Message);
    QCOMPARE(r.decoded.messageType, messageType);
    QCOMPARE(r.decoded.count, 1);
}

void TestCodec::headerFields()
{
    const QByteArray community(24, 'c'); // the longest community accepted
    // Request ID 80 00 00 00 is the smallest int32; error index 00 FF FF is 65535.
    const auto r = decodeGuarded(datagram(0xA2, hex("02 04 80 00 00 00 02 01 05 02 03 00 FF FF"),
                                          binding(kName1, hex("05 00")), community));
    QCOMPARE(r.status, DecodeStatus::Message);
    QCOMPARE(QByteArray(r.decoded.community), community);
    QCOMPARE(r.decoded.requestId, int32_t(0x80000000u));
    QCOMPARE(r.decoded.errorStatus, 5);
    QCOMPARE(r.decoded.errorIndex, 65535);
}

void TestCodec::longFormLengths()
{
    // Long-form lengths with more octets than needed are still read, at every level.
    const QByteArray b = hex("30 82 00 0C") + kName1 + hex("05 00");
    // A four-octet length holding 0x10, far more octets than needed.
    const QByteArray list = hex("30 84 00 00 00 10") + b;
    const QByteArray pdu = hex("A2 81 1F") + kRequestFields + list;
    const QByteArray body = hex("02 01 00 04 81 06") + QByteArray("public") + pdu;
    const QByteArray message = hex("30 83 00 00 2E") + body;
    // These size checks keep the hand-written lengths consistent: 0x0C = 12 = the 10-octet kName1
    // plus 05 00.
    QCOMPARE(b.size(), 4 + 0x0C);
    QCOMPARE(list.size(), 6 + 0x10);
    QCOMPARE(pdu.size(), 3 + 0x1F);
    // 0x2E = 46 = version 3 + community header 3 + 6 community octets + PDU 34.
    QCOMPARE(body.size(), 0x2E);
    const auto r = decodeGuarded(message);
    QCOMPARE(summary(r), QStringLiteral("community=public type=2 id=7 status=0 index=0 n=1"
                                        " | 1.3.6.1.2.1.1.6.0 t=5 0"));
}

void TestCodec::versionRefused_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("refused");

    QTest::newRow("0") << hex("02 01 00") << false;
    // Version 0 in two octets is accepted, so the version is compared by value, not by its bytes.
    QTest::newRow("0 in two octets") << hex("02 02 00 00") << false;
    QTest::newRow("1 (SNMPv2c)") << hex("02 01 01") << true;
    QTest::newRow("3 (SNMPv3)") << hex("02 01 03") << true;
    QTest::newRow("-1") << hex("02 01 FF") << true;
}

void TestCodec::versionRefused()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, refused);

    // Both a request and a trap must be refused or accepted alike.
    for (const auto& message :
         {datagram(0xA2, kRequestFields, binding(kName1, hex("05 00")), "public", version),
          datagram(0xA4, kTrapFields, QByteArray(), "public", version)}) {
        const auto r = decodeGuarded(message);
        QVERIFY(r.guardsIntact);
        if (refused)
            QCOMPARE(r.status, DecodeStatus::VersionRefused);
        else
            QVERIFY(r.status == DecodeStatus::Message || r.status == DecodeStatus::Trap);
    }
    QCOMPARE(QByteArray(codec::kVersionText),
             QByteArray("SNMP packet received: Version not supported."));
}

void TestCodec::withoutBindings_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<DecodeStatus>("status");

    QTest::newRow("response") << 0xA2 << DecodeStatus::Dropped;
    QTest::newRow("request") << 0xA0 << DecodeStatus::Dropped;
    QTest::newRow("trap") << 0xA4 << DecodeStatus::Trap;
}

void TestCodec::withoutBindings()
{
    QFETCH(int, tag);
    QFETCH(DecodeStatus, status);

    const auto r = decodeGuarded(
        datagram(uint8_t(tag), tag == 0xA4 ? kTrapFields : kRequestFields, QByteArray()), 0);
    QCOMPARE(r.status, status);
    QCOMPARE(r.decoded.count, 0);
    QVERIFY(!r.decoded.capacityExceeded);
    QVERIFY(r.guardsIntact);
}

void TestCodec::capacity()
{
    // Records and an integer are mixed so the area holds arrays, names and records together.
    const QByteArray message = response(binding(kMac, hex("04 06 00 20 A6 11 22 33"))
                                        + binding(kName1, hex("04 03 61 62 63"))
                                        + binding(kName2, hex("06 09 2B 06 01 04 01 A1 12 04 01"))
                                        + binding(kName1, hex("02 01 05")));
    const auto full = decodeGuarded(message);
    QCOMPARE(full.status, DecodeStatus::Message);
    // The layout's own size; the decoder may add a little for alignment of the records.
    const size_t need = requiredArea(full.decoded);
    size_t smallest = need;
    // The search allows up to 31 extra octets for alignment; smallest is the first size that
    // decodes.
    while (smallest < need + 4 * 8 && decodeGuarded(message, smallest).status != DecodeStatus::Message)
        ++smallest;
    {
        const auto r = decodeGuarded(message, smallest);
        // The tightest area must give exactly what the unlimited area gives.
        QCOMPARE(summary(r), summary(full));
        QVERIFY(r.guardsIntact && r.pointersInside);
        QVERIFY(!r.decoded.capacityExceeded);
    }
    // Every smaller size, down to 0, is dropped with capacityExceeded set and the guards
    // untouched.
    for (size_t size : {smallest - 1, need - 1, size_t(16), size_t(0)}) {
        const auto r = decodeGuarded(message, size);
        QCOMPARE(r.status, DecodeStatus::Dropped);
        QVERIFY(r.decoded.capacityExceeded);
        QVERIFY(r.guardsIntact);
    }
    QCOMPARE(QByteArray(codec::kCapacityText),
             QByteArray("Could not allocate memory to decode received packet"));
}

void TestCodec::capacityTrap()
{
    // A 16-octet area is too small for the binding, yet a trap keeps status Trap with its header
    // fields, n=0 and the flag set.
    const auto r = decodeGuarded(trap(binding(kName1, hex("04 03 61 62 63"))), 16);
    QCOMPARE(r.status, DecodeStatus::Trap);
    QVERIFY(r.decoded.capacityExceeded);
    QVERIFY(r.guardsIntact);
    QCOMPARE(summary(r), QStringLiteral("community=public trap ent=1.3.6.1.4.1.4242 "
                                        "agent=10.1.2.3 generic=6 specific=3 time=1234 n=0"));
}

void TestCodec::manyBindings()
{
    // 2000 bindings named 0.0 with NULL values: 12000 octets in; out, the three array entries
    // and the 4-octet name text per binding.
    QByteArray bindings;
    // Each binding is 6 octets, so the 12000-octet list needs a two-octet long-form length.
    for (int i = 0; i < 2000; ++i)
        bindings += hex("30 04 06 00 05 00");
    const QByteArray message = response(bindings);
    const auto r = decodeGuarded(message, 65535);
    QCOMPARE(r.status, DecodeStatus::Message);
    QVERIFY(r.guardsIntact && r.pointersInside);
    QCOMPARE(r.decoded.count, 2000);
    // Empty OID content reads as "0.0", 4 octets with its NUL.
    QCOMPARE(QByteArray(r.decoded.ids[1999]), QByteArray("0.0"));
    const auto small = decodeGuarded(
        message,
        2000 * (sizeof(SnmpObjectId) + sizeof(SnmpObjectValue) + sizeof(SnmpObjectType) + 4) - 1);
    QCOMPARE(small.status, DecodeStatus::Dropped);
    QVERIFY(small.decoded.capacityExceeded);
    QVERIFY(small.guardsIntact);
}

// QTEST_APPLESS_MAIN runs the TestCodec slots without creating an application object; the moc
// include supplies the Q_OBJECT code for a class declared in this file.
QTEST_APPLESS_MAIN(TestCodec)
#include "tst_codec.moc"
