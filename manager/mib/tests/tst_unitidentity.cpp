// Device types, unit kinds, station types, MAC text and identification replies.

#include "unitidentity.h"

#include <QTest>

using namespace mib;

// Tests the tables and text helpers of unitidentity.cpp, with each *_data slot feeding its paired
// slot one row at a time.
class TestUnitIdentity : public QObject {
    Q_OBJECT

private slots:
    void deviceType_data();
    void deviceType();
    void kindFromLabel_data();
    void kindFromLabel();
    void deviceTypesAgreeWithKinds();
    void stationType_data();
    void stationType();
    void mac_data();
    void mac();
    void systemName_data();
    void systemName();
    void identification_data();
    void identification();
    void oneLine_data();
    void oneLine();
};

// Rows check that sysObjectID values match the device table as exact text. Only the four listed
// values give a label; a trailing ".0", the bare prefix or an empty value gives none.
void TestUnitIdentity::deviceType_data() {
    QTest::addColumn<QString>("sysObjectId");
    QTest::addColumn<QString>("label"); // empty: not one of our units

    QTest::newRow(".4.1") << "1.3.6.1.4.1.4242.4.1"
                          << "(AP)";
    QTest::newRow(".4.2") << "1.3.6.1.4.1.4242.4.2"
                          << "(WB)";
    QTest::newRow(".4.3") << "1.3.6.1.4.1.4242.4.3"
                          << "(ST-1)";
    QTest::newRow(".4.4") << "1.3.6.1.4.1.4242.4.4"
                          << "(ST-4)";
    QTest::newRow(".4.5") << "1.3.6.1.4.1.4242.4.5"
                          << "";
    QTest::newRow("trailing .0") << "1.3.6.1.4.1.4242.4.3.0"
                                 << "";
    QTest::newRow("prefix only") << "1.3.6.1.4.1.4242.4"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestUnitIdentity::deviceType() {
    QFETCH(QString, sysObjectId);
    QFETCH(QString, label);
    // value_or(QString()) maps the no-unit result onto the empty label column.
    QCOMPARE(deviceTypeLabel(sysObjectId).value_or(QString()), label);
}

// Kinds are UnitKind numbers, from 0 for AccessPoint to 3 for MultiStation. Labels are compared
// exactly, without trimming and case-sensitively. So "(st-4)", " (ST-1)" and the empty label fall
// to the AccessPoint default, and so does "(AP)", which kLabelKinds does not list.
void TestUnitIdentity::kindFromLabel_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("accessPoint");

    QTest::newRow("(AP)") << "(AP)" << 0 << true;
    QTest::newRow("AP") << "AP" << 0 << true;
    QTest::newRow("(AX-1)") << "(AX-1)" << 0 << true;
    QTest::newRow("(ST-1)") << "(ST-1)" << 1 << false;
    QTest::newRow("(WB)") << "(WB)" << 2 << false;
    QTest::newRow("(ST-4)") << "(ST-4)" << 3 << false;
    QTest::newRow("case matters") << "(st-4)" << 0 << true;
    QTest::newRow("blank around") << " (ST-1)" << 0 << true;
    QTest::newRow("empty") << "" << 0 << true;
}

void TestUnitIdentity::kindFromLabel() {
    QFETCH(QString, label);
    QFETCH(int, kind);
    QFETCH(bool, accessPoint);
    const UnitKind actual = unitKindFromLabel(label);
    QCOMPARE(int(actual), kind);
    QCOMPARE(isAccessPoint(actual), accessPoint);
}

// Each device type's label, mapped back through unitKindFromLabel, must give the kind stored
// beside it, so the two tables cannot drift apart. "(AP)" passes only through the default.
void TestUnitIdentity::deviceTypesAgreeWithKinds() {
    QCOMPARE(deviceTypes().size(), std::size_t(4));
    for (const DeviceType& type : deviceTypes()) {
        // The label is a string_view with no guaranteed terminator, so its length is passed
        // explicitly.
        const QString label = QString::fromLatin1(type.label.data(), qsizetype(type.label.size()));
        QCOMPARE(unitKindFromLabel(label), type.kind);
    }
}

// Only the low byte selects the label: 0x103 reads as 3, giving ST-4, and -1 reads as 255, past
// the six names, giving Unknown. Code 0 is the Unknown entry itself.
void TestUnitIdentity::stationType_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("label");
    QTest::newRow("1") << qint64(1) << "ST-1";
    QTest::newRow("2") << qint64(2) << "GX-1";
    QTest::newRow("3") << qint64(3) << "ST-4";
    QTest::newRow("4") << qint64(4) << "ST-C";
    QTest::newRow("5") << qint64(5) << "New TamlinNET";
    QTest::newRow("9") << qint64(9) << "Unknown";
    QTest::newRow("0") << qint64(0) << "Unknown";
    QTest::newRow("low byte of 0x103") << qint64(0x103) << "ST-4";
    QTest::newRow("-1") << qint64(-1) << "Unknown";
}

void TestUnitIdentity::stationType() {
    QFETCH(qint64, value);
    QFETCH(QString, label);
    QCOMPARE(stationTypeLabel(value), label);
}

// Rows expect two upper-case digits per octet joined by dashes, and an empty string for any length
// other than six.
void TestUnitIdentity::mac_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("text");
    // The length 6 is given explicitly because the literal holds a zero byte, at which the plain
    // constructor would stop.
    QTest::newRow("2 0 10 1 2 255")
        << QByteArray("\x02\x00\x0A\x01\x02\xFF", 6) << "02-00-0A-01-02-FF";
    QTest::newRow("letters upper case")
        << QByteArray::fromHex("abcdef012345") << "AB-CD-EF-01-23-45";
    QTest::newRow("5 bytes") << QByteArray::fromHex("0102030405") << "";
    QTest::newRow("7 bytes") << QByteArray::fromHex("01020304050607") << "";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestUnitIdentity::mac() {
    QFETCH(QByteArray, octets);
    QFETCH(QString, text);
    QCOMPARE(macText(octets), text);
}

// Rows check the case-sensitive 12-character prefix test: longer names that start with it count,
// while 11 characters or a different letter case do not. The function itself does no trimming.
void TestUnitIdentity::systemName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accessPoint");
    QTest::newRow("exactly") << "TamlinNET AP" << true;
    QTest::newRow("longer") << "TamlinNET AP-2 Lobby" << true;
    QTest::newRow("11 characters") << "TamlinNET A" << false;
    QTest::newRow("case") << "TAMLINNET AP" << false;
    QTest::newRow("station") << "TamlinNET ST" << false;
}

void TestUnitIdentity::systemName() {
    QFETCH(QString, name);
    QFETCH(bool, accessPoint);
    QCOMPARE(systemNameMarksAccessPoint(name), accessPoint);
}

// Each row builds a reply from a first binding (type and sysObjectID) and a location binding, then
// keeps only count of them. Only type 6 with a known sysObjectID yields a unit. An INTEGER first,
// a missing value, the unknown .4.5 or a lone binding makes the reply ignored, marked by an empty
// label.
void TestUnitIdentity::identification_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstType");
    QTest::addColumn<bool>("firstHasValue");
    QTest::addColumn<QByteArray>("sysObjectId");
    QTest::addColumn<bool>("locationHasValue");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("label"); // empty: reply ignored
    QTest::addColumn<QString>("shownLocation");

    const QByteArray st1 = "1.3.6.1.4.1.4242.4.3";
    QTest::newRow("single-station")
        << 2 << 6 << true << st1 << true << QByteArray("Lab") << "(ST-1)"
        << "Lab";
    // The length 9 keeps the bytes after the NUL, so the truncation in valueText is exercised.
    QTest::newRow("location up to NUL") << 2 << 6 << true << QByteArray("1.3.6.1.4.1.4242.4.1")
                                        << true << QByteArray("Roof\0junk", 9) << "(AP)"
                                        << "Roof";
    QTest::newRow("location without value")
        << 2 << 6 << true << st1 << false << QByteArray() << "(ST-1)"
        << "";
    // The answer to a set sent to the broadcast address carries an INTEGER first.
    QTest::newRow("INTEGER first") << 2 << 2 << true << st1 << true << QByteArray("Lab") << ""
                                   << "";
    QTest::newRow("no value") << 2 << 6 << false << QByteArray() << true << QByteArray("Lab") << ""
                              << "";
    QTest::newRow("unknown type .4.5")
        << 2 << 6 << true << QByteArray("1.3.6.1.4.1.4242.4.5") << true << QByteArray("Lab") << ""
        << "";
    QTest::newRow("one binding") << 1 << 6 << true << st1 << true << QByteArray() << ""
                                 << "";
}

void TestUnitIdentity::identification() {
    QFETCH(int, count);
    QFETCH(int, firstType);
    QFETCH(bool, firstHasValue);
    QFETCH(QByteArray, sysObjectId);
    QFETCH(bool, locationHasValue);
    QFETCH(QByteArray, location);
    QFETCH(QString, label);
    QFETCH(QString, shownLocation);

    std::vector<ReplyBinding> bindings{
        {firstType, firstHasValue ? std::optional(sysObjectId) : std::nullopt},
        {4, locationHasValue ? std::optional(location) : std::nullopt},
    };
    // resize cuts the two bindings down to count; the one-binding row relies on this to drop the
    // location.
    bindings.resize(std::size_t(count));
    const std::optional<IdentifiedUnit> unit = interpretIdentification("10.0.0.7", bindings);
    // A unit must come back exactly when a label is expected.
    QCOMPARE(unit.has_value(), !label.isEmpty());
    if (unit) {
        QCOMPARE(unit->address, "10.0.0.7");
        QCOMPARE(unit->typeLabel, label);
        QCOMPARE(unit->location, shownLocation);
    }
}

// A unit's text cannot forge a line or hide a character: every control character becomes a
// visible sign, everything else stays.
void TestUnitIdentity::oneLine_data() {
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("shown");
    // CR becomes U+240D, LF U+240A, DEL U+2421 and the C1 byte 0x85 U+2426, while Latin-1 letters
    // from 0xA0 up pass unchanged. In the NUL row, valueText stops before oneLineText ever sees
    // the line feed.
    QTest::newRow("plain") << QByteArray("Roof A 5.1") << QStringLiteral("Roof A 5.1");
    QTest::newRow("CR LF") << QByteArray("5.1\r\nOK") << QStringLiteral("5.1\u240D\u240AOK");
    QTest::newRow("tab and bell") << QByteArray("a\tb\a") << QStringLiteral("a\u2409b\u2407");
    QTest::newRow("escape and DEL")
        << QByteArray("\x1b[2J\x7f") << QStringLiteral("\u241B[2J\u2421");
    QTest::newRow("C1 next line") << QByteArray("a\x85z") << QStringLiteral("a\u2426z");
    QTest::newRow("Latin-1 letters stay")
        << QByteArray("Gr\xfc\xdf") << QStringLiteral("Gr\u00FC\u00DF");
    QTest::newRow("ends at NUL") << QByteArray("ok\0\nhidden", 10) << QStringLiteral("ok");
}

// Chains valueText into oneLineText, the path a unit's octets take to become one displayed line.
void TestUnitIdentity::oneLine() {
    QFETCH(QByteArray, octets);
    QFETCH(QString, shown);
    QCOMPARE(oneLineText(valueText(octets)), shown);
}

// Runs the slots without a QApplication; the moc include is needed because Q_OBJECT sits in this
// .cpp.
QTEST_APPLESS_MAIN(TestUnitIdentity)
#include "tst_unitidentity.moc"
