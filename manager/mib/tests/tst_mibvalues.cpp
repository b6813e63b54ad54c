// Value coding between the units' values and the controls that show them.

#include "mib.h"

#include <QTest>

using namespace mib;

// Data-driven Qt tests of the value coding in mib.h. Each *_data slot declares columns and rows,
// and its paired slot runs once per row, reading each row back with QFETCH by column name and
// type. The expected columns pin down how a unit's integer value maps to a control's item index,
// status text, check state or edited text, and back again.
class TestMibValues : public QObject {
    Q_OBJECT

private slots:
    void regDomainRead_data();
    void regDomainRead();
    void regDomainWrite_data();
    void regDomainWrite();
    void comboRead_data();
    void comboRead();
    void comboWrite_data();
    void comboWrite();
    void statusTexts_data();
    void statusTexts();
    void checkBox();
    void wepKey_data();
    void wepKey();
    void wepKeyOids();
    void typedMac_data();
    void typedMac();
    void agingPeriod_data();
    void agingPeriod();
};

// Rows tie a regulatory domain code to its combo item text, status text and hopping sequence
// count. For example, code 16 must select "USA (FCC)", show "USA" and offer sequences "1" to "26".
// Codes 16, 48, 50 and 73 carry their own counts; every other row, unknown codes included, expects
// 14. Code 97 has an item, but its status is "Unknown".
void TestMibValues::regDomainRead_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("sequences");

    QTest::newRow("97 Singapore") << 97 << "Singapore"
                                  << "Unknown" << 14;
    QTest::newRow("0") << 0 << "Ardonet"
                       << "Ardonet" << 14;
    QTest::newRow("16") << 16 << "USA (FCC)"
                        << "USA" << 26;
    QTest::newRow("48") << 48 << "Europe (ETSI)"
                        << "Europe" << 23;
    QTest::newRow("50") << 50 << "France"
                        << "France" << 21;
    QTest::newRow("55") << 55 << "Europe double deviation"
                        << "Europe Double Deviation" << 14;
    QTest::newRow("73") << 73 << "Australia"
                        << "Australia" << 20;
    // An unknown code selects no domain (it once showed the first one).
    QTest::newRow("unknown 5") << 5 << ""
                               << "Unknown" << 14;
    QTest::newRow("unknown -1") << -1 << ""
                                << "Unknown" << 14;
}

void TestMibValues::regDomainRead() {
    QFETCH(int, code);
    QFETCH(QString, item);
    QFETCH(QString, status);
    QFETCH(int, sequences);
    const MibObject& domain = byName("dot11CurrentRegDomain");
    const int index = itemFromValue(domain, code);
    // QList::value returns an empty string for an index outside the list, where at() would need a
    // valid index, so an unknown code yields the empty item text the rows expect.
    QCOMPARE(itemTexts(domain).value(index), item);
    QCOMPARE(statusText(domain, code), status);
    const QStringList channels = hoppingSequenceItems(code);
    // QCOMPARE returns from the slot when it fails, so first() and last() below run only after the
    // size has matched one of the rows' non-zero counts.
    QCOMPARE(channels.size(), sequences);
    QCOMPARE(channels.first(), "1");
    QCOMPARE(channels.last(), QString::number(sequences));
}

// Rows map an item index back to the code written: Singapore at item 13 writes 97, and Europe at
// item 3 writes 48. No selection and index 14, past the list, both write code 0 rather than
// nothing.
void TestMibValues::regDomainWrite_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("code");
    QTest::newRow("Singapore") << 13 << 97;
    QTest::newRow("Europe") << 3 << 48;
    QTest::newRow("Ardonet") << 0 << 0;
    QTest::newRow("no selection") << kNoSelection << 0;
    QTest::newRow("past the list") << 14 << 0;
}

void TestMibValues::regDomainWrite() {
    QFETCH(int, item);
    QFETCH(int, code);
    QCOMPARE(valueFromItem(byName("dot11CurrentRegDomain"), item), std::optional<int>(code));
}

// Rows read a value into a combo selection, checked by the selected item's text. A value that no
// item carries selects nothing. The contention window shows 7 and 63 but not 8, 127 or 255, and
// vtxWlanUsePrefixEssId accepts only 1 and 2. Texts are compared verbatim, leading blanks
// included.
void TestMibValues::comboRead_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown"); // empty: no selection

    QTest::newRow("window 7") << "dot11ContentionWindow" << 7 << "7";
    QTest::newRow("window 63") << "dot11ContentionWindow" << 63 << "63";
    QTest::newRow("window 127") << "dot11ContentionWindow" << 127 << "";
    QTest::newRow("window 255") << "dot11ContentionWindow" << 255 << "";
    QTest::newRow("window 8") << "dot11ContentionWindow" << 8 << "";
    QTest::newRow("prefix 2") << "vtxWlanUsePrefixEssId" << 2 << "Off";
    QTest::newRow("prefix 1") << "vtxWlanUsePrefixEssId" << 1 << "On";
    QTest::newRow("prefix 0") << "vtxWlanUsePrefixEssId" << 0 << "";
    QTest::newRow("prefix 3") << "vtxWlanUsePrefixEssId" << 3 << "";
    QTest::newRow("load sharing 2") << "vtxWIXSupport" << 2 << "Off";
    // A value outside the items selects none (it once showed "On").
    QTest::newRow("load sharing 7 selects none") << "vtxWIXSupport" << 7 << "";
    QTest::newRow("load sharing 0 selects none") << "vtxWIXSupport" << 0 << "";
    QTest::newRow("trap enable 2") << "sysTrapEnable" << 2 << "Disabled";
    QTest::newRow("trap enable 3") << "sysTrapEnable" << 3 << "";
    QTest::newRow("antenna 2") << "dot11CurrentTxAntenna" << 2 << "Antenna No. 2";
    QTest::newRow("antenna 3") << "dot11CurrentTxAntenna" << 3 << "";
    QTest::newRow("rate 0") << "vtxMaxRate" << 0 << "";
    QTest::newRow("rate 3") << "vtxMaxRate" << 3 << "3 Mbps";
    QTest::newRow("tunneling 3") << "vtxApplTunneling" << 3 << "AppleTalk Only";
    QTest::newRow("ack 1") << "vtxACKDelayed" << 1 << "Enabled";
    QTest::newRow("ip stack 1") << "vtxIPStack" << 1 << "Disabled";
    QTest::newRow("preauth 2") << "dot11Preauthentication" << 2 << "";
    QTest::newRow("auth 2") << "vtxAuthenticationType" << 2 << "    Shared Keys";
    QTest::newRow("key id 4") << "dot11WEPDefaultKeyID" << 4 << "Fourth";
    QTest::newRow("huge value") << "vtxMaxRate" << std::numeric_limits<int>::min() << "";
}

void TestMibValues::comboRead() {
    QFETCH(QString, object);
    QFETCH(int, value);
    QFETCH(QString, shown);
    const MibObject& mibObject = byName(object.toStdString());
    const int item = itemFromValue(mibObject, value);
    // No selection becomes an empty string before indexing, because at() requires a valid index.
    // An empty expected text therefore means that no item was selected.
    QCOMPARE(item == kNoSelection ? QString() : itemTexts(mibObject).at(item), shown);
}

// Rows turn a selected item into the value to write, and item order need not follow value order:
// vtxWlanUsePrefixEssId writes 1 for item 1 and 2 for item 0. The window's items 0, 2 and 3 write
// 7, 31 and 63, while item 4 writes nothing. dot11CurrentPattern takes its item count from the
// caller: with 14 items, item 13 writes 14 and item 14 writes nothing, and without a count nothing
// is written.
void TestMibValues::comboWrite_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("itemCount"); // -1: the object's own items
    QTest::addColumn<int>("value");     // -1: nothing to write

    QTest::newRow("window item 3") << "dot11ContentionWindow" << 3 << -1 << 63;
    QTest::newRow("window item 2") << "dot11ContentionWindow" << 2 << -1 << 31;
    QTest::newRow("window item 0") << "dot11ContentionWindow" << 0 << -1 << 7;
    QTest::newRow("window item 4") << "dot11ContentionWindow" << 4 << -1 << -1;
    QTest::newRow("prefix On") << "vtxWlanUsePrefixEssId" << 1 << -1 << 1;
    QTest::newRow("prefix Off") << "vtxWlanUsePrefixEssId" << 0 << -1 << 2;
    QTest::newRow("bridge Intelligent") << "vtxPositiveBrg" << 2 << -1 << 3;
    QTest::newRow("ip stack Disabled") << "vtxIPStack" << 1 << -1 << 1;
    QTest::newRow("trap enable none") << "sysTrapEnable" << kNoSelection << -1 << -1;
    QTest::newRow("sequence 14 of 14") << "dot11CurrentPattern" << 13 << 14 << 14;
    QTest::newRow("sequence 15 of 14") << "dot11CurrentPattern" << 14 << 14 << -1;
    QTest::newRow("sequence without count") << "dot11CurrentPattern" << 0 << -1 << -1;
}

void TestMibValues::comboWrite() {
    QFETCH(QString, object);
    QFETCH(int, item);
    QFETCH(int, itemCount);
    QFETCH(int, value);
    const std::optional<int> written = valueFromItem(byName(object.toStdString()), item, itemCount);
    // value_or(-1) folds an empty result into the -1 of the value column; since no row expects a
    // real -1, the two cannot be confused.
    QCOMPARE(written.value_or(-1), value);
}

// Rows check the status text per value, including each object's fallback. sysCurrentRights shows
// "N/A" above 2, the power level shows "UnKnown" above 1 (compared letter for letter), and privacy
// shows "Disabled" for every value but 1. vtxMaxRate has no status texts and gives an empty
// string.
void TestMibValues::statusTexts_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("rights 0") << "sysCurrentRights" << 0 << "User";
    QTest::newRow("rights 1") << "sysCurrentRights" << 1 << "Installer";
    QTest::newRow("rights 2") << "sysCurrentRights" << 2 << "Technician";
    QTest::newRow("rights 3") << "sysCurrentRights" << 3 << "N/A";
    QTest::newRow("power 0") << "dot11CurrentTxPwrLvl" << 0 << "Low";
    QTest::newRow("power 1") << "dot11CurrentTxPwrLvl" << 1 << "High";
    QTest::newRow("power 2") << "dot11CurrentTxPwrLvl" << 2 << "UnKnown";
    QTest::newRow("privacy 1") << "dot11PrivacyOptionImplemented" << 1 << "Enabled";
    QTest::newRow("privacy 0") << "dot11PrivacyOptionImplemented" << 0 << "Disabled";
    QTest::newRow("privacy 2") << "dot11PrivacyOptionImplemented" << 2 << "Disabled";
    QTest::newRow("domain 96") << "dot11CurrentRegDomain" << 96 << "Proprietary";
    QTest::newRow("no status texts") << "vtxMaxRate" << 1 << "";
}

void TestMibValues::statusTexts() {
    QFETCH(QString, object);
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(statusText(byName(object.toStdString()), value), text);
}

// Only value 1 checks the box; 2 and an unexpected 0 both leave it clear. Writing gives 1 for
// checked and 2 for clear.
void TestMibValues::checkBox() {
    const MibObject& mode = byName("vtxWlanStationMode");
    QVERIFY(checkedFromValue(mode, 1));
    QVERIFY(!checkedFromValue(mode, 2));
    QVERIFY(!checkedFromValue(mode, 0));
    QCOMPARE(valueFromChecked(mode, true), 1);
    QCOMPARE(valueFromChecked(mode, false), 2);
}

// Each row gives a key's five hex cells and the ten upper-case digits expected. A cell that is not
// hex, such as "**", "g1", "*5" or an empty cell, counts as 00. Only the low 8 bits of a cell
// survive: "1FF" gives FF, "100" gives 00, and the 18-digit cell keeps AB.
void TestMibValues::wepKey_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("key");

    QTest::newRow("untouched") << QStringList{"**", "**", "**", "**", "**"} << "0000000000";
    QTest::newRow("mixed") << QStringList{"0a", "1B", "ff", "**", "g1"} << "0A1BFF0000";
    QTest::newRow("low 8 bits") << QStringList{"1FF", "100", "7", "", "*5"} << "FF00070000";
    QTest::newRow("long cell") << QStringList{"123456789ABCDEF0AB", "0", "0", "0", "0"}
                               << "AB00000000";
}

void TestMibValues::wepKey() {
    QFETCH(QStringList, cells);
    QFETCH(QString, key);
    const std::array<QString, kWepKeyBytes> row{cells[0], cells[1], cells[2], cells[3], cells[4]};
    QCOMPARE(wepKeyText(row), key);
}

// In these cases the sub-identifier before the trailing .0 is the key index plus one, so index 0
// ends in .1.0 and index 3 ends in .4.0.
void TestMibValues::wepKeyOids() {
    QCOMPARE(wepKeyOid(0), "1.3.6.1.4.1.4242.3.2.6.1.3.1.0");
    QCOMPARE(wepKeyOid(2), "1.3.6.1.4.1.4242.3.2.6.1.3.3.0");
    QCOMPARE(wepKeyOid(3), "1.3.6.1.4.1.4242.3.2.6.1.3.4.0");
}

// Rows parse a typed MAC address. Dashes and blanks, including leading and trailing ones, are
// dropped, and either letter case is accepted. Ten or thirteen digits give WrongLength, a non-hex
// letter gives NotHex, and on either error the octets stay empty.
void TestMibValues::typedMac_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("octets");

    const QByteArray bytes = QByteArray::fromHex("0A1B2C3D4E5F");
    QTest::newRow("dashes") << "0a-1b-2c-3d-4e-5f" << int(TypedMac::Error::None) << bytes;
    QTest::newRow("blanks") << " 0A 1B 2C 3D 4E 5F " << int(TypedMac::Error::None) << bytes;
    QTest::newRow("short") << "0a1b2c3d4e" << int(TypedMac::Error::WrongLength) << QByteArray();
    QTest::newRow("long") << "0a1b2c3d4e5f0" << int(TypedMac::Error::WrongLength) << QByteArray();
    QTest::newRow("not hex") << "0a1b2c3d4e5g" << int(TypedMac::Error::NotHex) << QByteArray();
}

void TestMibValues::typedMac() {
    QFETCH(QString, typed);
    QFETCH(int, error);
    QFETCH(QByteArray, octets);
    const TypedMac mac = parseTypedMac(typed);
    QCOMPARE(int(mac.error), error);
    QCOMPARE(mac.octets, octets);
}

// Rows pin down how a typed aging period is corrected: 0 is kept, 1 to 29 are raised to 30, and
// values above 180, such as 200, are lowered to 180.
void TestMibValues::agingPeriod_data() {
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("kept");
    QTest::newRow("0 stays") << 0 << 0;
    QTest::newRow("1") << 1 << 30;
    QTest::newRow("10") << 10 << 30;
    QTest::newRow("29") << 29 << 30;
    QTest::newRow("30") << 30 << 30;
    QTest::newRow("180") << 180 << 180;
    QTest::newRow("200") << 200 << 180;
}

void TestMibValues::agingPeriod() {
    QFETCH(int, typed);
    QFETCH(int, kept);
    QCOMPARE(correctedAgingPeriod(typed), kept);
}

// Builds a main that runs the slots without creating a QApplication; the moc include follows
// because Q_OBJECT sits in this .cpp.
QTEST_APPLESS_MAIN(TestMibValues)
#include "tst_mibvalues.moc"
