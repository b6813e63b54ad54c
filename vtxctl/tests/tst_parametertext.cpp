// The text form of unit parameters that the window and vtxctl share: values read shown as
// the window shows them, typed texts turned into Apply's bindings, and Apply's input checks.
// Links the unit session alone (no QtGui, no QtWidgets).
#include "manager/session/applychanges.h"
#include "manager/session/parametertext.h"

#include <QTest>

namespace {

// Builds a read value for an object and a control at row 0, holding either a number or octets.
UnitSnapshot::Value valueOf(const char* object, const char* control,
                            std::variant<qint64, QByteArray> v) {
    UnitSnapshot::Value value;
    value.item = mib::BatchItem{&mib::byName(object), 0, control};
    value.value = std::move(v);
    return value;
}

// The objects Apply writes from a combo box or radio group, with the items they offer.
QList<const mib::MibObject*> itemObjects() {
    // Walks Apply's order and keeps, in that order, the objects that offer item texts.
    QList<const mib::MibObject*> objects;
    for (const mib::ApplyRow& row : mib::applyOrder()) {
        const mib::MibObject& object = mib::byName(row.object);
        if (!mib::itemTexts(object).isEmpty())
            objects << &object;
    }
    return objects;
}

} // namespace

// Calls the session's parameter code directly, with no unit and no application object.
class TestParameterText : public QObject {
    Q_OBJECT

private slots:
    void shownAsTheWindowShows_data();
    void shownAsTheWindowShows();
    void everyItemTextWritesItsValueAndReadsBack();
    void tableRowsAndKeysGoToTheirCells();
    void typedInputRefused_data();
    void typedInputRefused();
    void applyChecks_data();
    void applyChecks();
};

void TestParameterText::shownAsTheWindowShows_data() {
    // Each row gives an object, the control that shows it, a number or octets, and the text
    // expected from valueText; an empty text means the value shows as nothing.
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("control");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QByteArray>("octets"); // used when not empty
    QTest::addColumn<QString>("text");

    // Six bytes show as hyphen-separated upper-case hex.
    QTest::newRow("MAC address") << "vtxMacAddress"
                                 << "EditMac" << qint64(0) << QByteArray::fromHex("02000a0102ff")
                                 << "02-00-0A-01-02-FF";
    // Five bytes are not shown as an address; the text is empty.
    QTest::newRow("MAC of 5 bytes")
        << "vtxBssAddress"
        << "ApAddressStaticText" << qint64(0) << QByteArray::fromHex("02000a0102") << "";
    // The text stops at the first NUL byte, and what follows is dropped.
    QTest::newRow("text up to NUL")
        << "MIB_sysLocation"
        << "EditLocation" << qint64(0) << QByteArray("Roof\0junk", 9) << "Roof";
    // The number 2 shows as the item "2 Mbps".
    QTest::newRow("item + 1") << "vtxMaxRate"
                              << "ComboMaxBitRate" << qint64(2) << QByteArray() << "2 Mbps";
    // The number 7 has no item, so the text is empty.
    QTest::newRow("item + 1, outside") << "vtxMaxRate"
                                       << "ComboMaxBitRate" << qint64(7) << QByteArray() << "";
    // Under this object's mapping, the number 2 shows as "Off".
    QTest::newRow("2 - item") << "vtxWlanUsePrefixEssId"
                              << "UsePrefixEssId" << qint64(2) << QByteArray() << "Off";
    // The same number shows differently by control: its combo names the domain, while the status
    // text gives "Unknown".
    QTest::newRow("domain in its combo") << "dot11CurrentRegDomain"
                                         << "c_domain" << qint64(97) << QByteArray() << "Singapore";
    QTest::newRow("domain as status")
        << "dot11CurrentRegDomain"
        << "StaticTextCountryDomain" << qint64(97) << QByteArray() << "Unknown";
    // 127 has no item in this combo, so the text is empty.
    QTest::newRow("contention 127")
        << "dot11ContentionWindow"
        << "ComboBoxContationWindow" << qint64(127) << QByteArray() << "";
    // The check box reads 1 as checked.
    QTest::newRow("check box ticked")
        << "vtxWlanStationMode"
        << "CheckBoxActivateas" << qint64(1) << QByteArray() << "checked";
    // Any other value, 3 here, reads as unchecked.
    QTest::newRow("check box, other value")
        << "vtxWlanStationMode"
        << "CheckBoxActivateas" << qint64(3) << QByteArray() << "unchecked";
    // The expected status text keeps its own letter case, "UnKnown".
    QTest::newRow("power as status")
        << "dot11CurrentTxPwrLvl"
        << "StaticTextPowerLevel" << qint64(5) << QByteArray() << "UnKnown";
    QTest::newRow("access level") << "sysCurrentRights"
                                  << "StaticTextAccess" << qint64(2) << QByteArray()
                                  << "Technician";
    // A plain number shows as its decimal text, sign included.
    QTest::newRow("number") << "sysNoiseFloor"
                            << "ne_Noise" << qint64(-92) << QByteArray() << "-92";
}

void TestParameterText::shownAsTheWindowShows() {
    QFETCH(QString, object);
    QFETCH(QString, control);
    QFETCH(qint64, number);
    QFETCH(QByteArray, octets);
    QFETCH(QString, text);
    // The names are turned into Latin-1 bytes held in locals, since valueOf takes C strings for
    // the call.
    const QByteArray objectName = object.toLatin1();
    const QByteArray controlName = control.toLatin1();
    // The octets column is used when it is not empty; otherwise the number is the value.
    const UnitSnapshot::Value value =
        octets.isEmpty() ? valueOf(objectName.constData(), controlName.constData(), number)
                         : valueOf(objectName.constData(), controlName.constData(), octets);
    QCOMPARE(parametertext::valueText(value), text);
}

// For each item of each item object, typing its text must give exactly one binding carrying the
// item's value, and reading that value back must show the original text.
void TestParameterText::everyItemTextWritesItsValueAndReadsBack() {
    const QList<const mib::MibObject*> objects = itemObjects();
    // Requires more than 20 objects, so the loop below cannot pass by testing almost nothing.
    QVERIFY(objects.size() > 20);
    for (const mib::MibObject* object : objects) {
        const QStringList items = mib::itemTexts(*object);
        for (qsizetype i = 0; i < items.size(); ++i) {
            QString why;
            // As a user types it: blanks around and letter case do not matter.
            const auto changed = parametertext::changedControls(
                {{object->nameText(), items[i].trimmed().toUpper()}}, &why);
            QVERIFY2(changed, qPrintable(why));
            const ApplyChanges encoded = encodeChanges(*changed, false);
            QCOMPARE(encoded.stop, ApplyChanges::Stop::None);
            QCOMPARE(encoded.bindings.size(), 1);
            const SetBinding& b = encoded.bindings.first();
            QCOMPARE(b.oid, object->oidText());
            // The expected integer comes from the MIB's own mapping of index i for that many
            // items.
            QCOMPARE(b.integer, qint64(*mib::valueFromItem(*object, int(i), int(items.size()))));
            // The value is read back as if from the third read batch, at row 0, on the object's
            // own control.
            const UnitSnapshot::Value back{
                mib::ReadBatch::Third, {object, 0, object->control}, b.integer};
            // Compared with the item text as listed, so reading back must give that text exactly.
            QCOMPARE(parametertext::valueText(back), items[i]);
        }
    }
}

void TestParameterText::tableRowsAndKeysGoToTheirCells() {
    QString why;
    // Rows are typed as name.row. The mix covers an address row, a community row, a key, a check
    // box word in another letter case and a plain number.
    const auto changed =
        parametertext::changedControls({{"trapIPaddress.2", "10.0.0.9"},
                                        {"trapCommunity.3", "traps"},
                                        {"dot11WEPDefaultKeyValue.3", "0a1B2c3D4e"},
                                        {"vtxWlanStationMode", "Checked"},
                                        {"dot11CurrentPattern", "7"}},
                                       &why);
    QVERIFY2(changed, qPrintable(why));
    const ApplyChanges encoded = encodeChanges(*changed, false);
    QCOMPARE(encoded.stop, ApplyChanges::Stop::None);
    // The typed lower-case key comes back upper-case, and row 3 of the key name lands at key index
    // 2.
    const QList<SetBinding> expected{
        SetBinding::ipAddress(mib::oidOf("trapIPaddress", 2), "10.0.0.9"),
        SetBinding::octetString(mib::oidOf("trapCommunity", 3), "traps"),
        SetBinding::integerValue(mib::oidOf("dot11CurrentPattern"), 7),
        SetBinding::integerValue(mib::oidOf("vtxWlanStationMode"), 1),
        // Apply writes every key when the grid changed; keys not typed are zero bytes.
        SetBinding::octetString(mib::wepKeyOid(0), "0000000000"),
        SetBinding::octetString(mib::wepKeyOid(1), "0000000000"),
        SetBinding::octetString(mib::wepKeyOid(2), "0A1B2C3D4E"),
        SetBinding::octetString(mib::wepKeyOid(3), "0000000000"),
    };
    // Apply's order, whatever order they were typed in.
    QList<SetBinding> got = encoded.bindings;
    // Each expected binding must be found once; removeOne takes one copy each time, so leftovers
    // fail the check that follows.
    for (const SetBinding& b : expected)
        QVERIFY2(got.removeOne(b), qPrintable(b.oid));
    QVERIFY(got.isEmpty());
    // Only the first place is pinned: the trap address row comes first in Apply's order.
    QCOMPARE(encoded.bindings.first().oid, mib::oidOf("trapIPaddress", 2));
}

void TestParameterText::typedInputRefused_data() {
    // Each row must be refused by changedControls.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown name") << "vtxNoSuchThing"
                                  << "1";
    QTest::newRow("read only") << "vtxMacAddress"
                               << "00-20-A6-11-00-01";
    QTest::newRow("scalar with a row") << "MIB_sysLocation.1"
                                       << "Roof";
    QTest::newRow("table without a row") << "trapIPaddress"
                                         << "10.0.0.1";
    QTest::newRow("row past the table") << "trapIPaddress.4"
                                        << "10.0.0.1";
    QTest::newRow("no such item") << "vtxMaxRate"
                                  << "4 Mbps";
    // Hopping sequence 0 is refused although it is a number.
    QTest::newRow("hopping sequence 0") << "dot11CurrentPattern"
                                        << "0";
    QTest::newRow("check box word") << "vtxWlanStationMode"
                                    << "yes";
    // 29 characters is too long for the location.
    QTest::newRow("location too long") << "MIB_sysLocation" << QString(29, u'x');
    // 1601 lies outside the RTS threshold's range.
    QTest::newRow("outside the range") << "dot11RTSThreshold"
                                       << "1601";
    // A key needs its full length in hex digits only: four digits, or a G, both fail.
    QTest::newRow("key too short") << "dot11WEPDefaultKeyValue.1"
                                   << "0A1B";
    QTest::newRow("key not hexadecimal") << "dot11WEPDefaultKeyValue.1"
                                         << "0A1B2C3D4G";
}

void TestParameterText::typedInputRefused() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QString why;
    QVERIFY(!parametertext::changedControls({{name, text}}, &why));
    // The reason must name the parameter: it starts with the name before any row, in any letter
    // case, or it contains the typed name whole.
    QVERIFY(why.startsWith(name.section(u'.', 0, 0), Qt::CaseInsensitive) || why.contains(name));
}

void TestParameterText::applyChecks_data() {
    // Each row gives the typed pairs, the read community shown ("-" when unknown) and the start of
    // the expected message, which is empty when all is accepted.
    QTest::addColumn<QStringList>("typed"); // name=value
    QTest::addColumn<QString>("readShown"); // the read community edit; "-" not known
    QTest::addColumn<QString>("message");   // refusedInput's, or encodeChanges's start
    const QString same = parametertext::sameCommunityText();
    QTest::newRow("read equals write")
        << QStringList{"readCommunity=abc", "writeCommunity=abc"} << "abc" << same;
    QTest::newRow("read equals the one in use")
        << QStringList{"readCommunity=writers"} << "writers" << same;
    QTest::newRow("write equals the read shown")
        << QStringList{"writeCommunity=viewer"} << "viewer" << same;
    // With the read community unknown, a write community that equals neither shown community
    // passes.
    QTest::newRow("read not known") << QStringList{"writeCommunity=viewer"} << "-"
                                    << "";
    QTest::newRow("communities differ")
        << QStringList{"readCommunity=public", "writeCommunity=private"} << "public"
        << "";
    // From here on, the rows pass refusedInput and are refused by encodeChanges; each message is
    // matched by its start, such as the field's label.
    QTest::newRow("preferred AP short") << QStringList{"vtxPreferredAPMacAddress=0a-1b-2c"} << "-"
                                        << parametertext::preferredApText();
    QTest::newRow("preferred AP not hex")
        << QStringList{"vtxPreferredAPMacAddress=0a-1b-2c-3d-4e-5g"} << "-"
        << "Preferred AP";
    QTest::newRow("not a number") << QStringList{"dot11RTSThreshold=abc"} << "-"
                                  << "RTS Threshold";
    QTest::newRow("not an address") << QStringList{"ipAddr=10.0.0"} << "-"
                                    << "EditIp1";
    // Valid input gives no message, and so must give bindings.
    QTest::newRow("all well") << QStringList{"vtxPreferredAPMacAddress=0a-1b-2c-3d-4e-5f",
                                             "MIB_sysLocation=Roof"}
                              << "-"
                              << "";
}

void TestParameterText::applyChecks() {
    QFETCH(QStringList, typed);
    QFETCH(QString, readShown);
    QFETCH(QString, message);
    QList<parametertext::Typed> input;
    // Each entry splits at its first '=', and the value keeps the rest of the text.
    for (const QString& t : typed)
        input << parametertext::Typed{t.section(u'=', 0, 0), t.section(u'=', 1)};
    QString why;
    const auto changed = parametertext::changedControls(input, &why);
    QVERIFY2(changed, qPrintable(why));
    QString write;
    // The typed write community is taken from the changes as set takes it, and stays empty when it
    // is not typed.
    for (const ChangedControl& c : *changed) {
        if (c.control == "EditWriteCommunity")
            write = c.value.text;
    }
    const std::optional<QString> read =
        readShown == u"-" ? std::nullopt : std::optional<QString>(readShown);
    // The community in use is "writers" in every row.
    QString refused = parametertext::refusedInput(*changed, read, write, QStringLiteral("writers"));
    // encodeChanges runs only when refusedInput passes. A message from it must come with no
    // bindings, and no message must come with bindings.
    if (refused.isEmpty()) {
        const ApplyChanges encoded = encodeChanges(*changed, false);
        refused = encoded.message;
        QCOMPARE(encoded.bindings.isEmpty(), !refused.isEmpty());
    }
    // Matched by its start, so a message may carry detail after the expected text.
    QVERIFY2(message.isEmpty() ? refused.isEmpty() : refused.startsWith(message),
             qPrintable(refused));
}

QTEST_APPLESS_MAIN(TestParameterText)
#include "tst_parametertext.moc"
