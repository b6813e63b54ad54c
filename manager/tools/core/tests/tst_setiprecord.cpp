/*
 * Checks SetIpRecord::fromFields one row at a time. Each row gives eighteen typed strings (six MAC
 * octets, then four each of address, mask and gateway) and either the record expected in
 * upper-case hex or the refusal message. The record is those eighteen octets in the order typed.
 * MAC octets are read as hex and the other twelve as decimal, and a field that does not parse
 * refuses the whole record.
 */
#include "manager/tools/core/setiprecord.h"

#include <QTest>

class TestSetIpRecord : public QObject {
    Q_OBJECT

private slots:
    void records_data() {
        QTest::addColumn<QStringList>("typed"); // 6 MAC, 4 address, 4 mask, 4 gateway
        QTest::addColumn<QByteArray>("record");  // hex, or empty when refused
        QTest::addColumn<QString>("message");
        const QStringList example{"00", "A0", "1f", "00", "00", "07", "10", "1", "2", "3",
                                  "255", "255", "255", "0", "10", "1", "2", "254"};
        // Decimal "10", "255" and "254" come out as 0A, FF and FE, and the MAC's "1f" comes out as
        // 1F.
        QTest::newRow("the record's layout") << example << QByteArray("00A01F000007"
                                                                     "0A010203"
                                                                     "FFFFFF00"
                                                                     "0A0102FE")
                                             << QString();
        QStringList big = example;
        // 300 is 0x12C, and only its low octet 0x2C goes into the record, as the fourth address
        // byte.
        big[9] = "300";
        QTest::newRow("300 gives its low octet") << big
                                                 << QByteArray("00A01F0000070A01022CFFFFFF000A0102FE")
                                                 << QString();
        QStringList badMac = example;
        badMac[1] = "G1";
        QTest::newRow("a MAC octet that is no hex number")
            << badMac << QByteArray() << QStringLiteral("'G1' is not a valid integer value");
        QStringList hexAddress = example;
        // "A" would be a hex digit, but address fields are decimal, so the record is refused.
        hexAddress[6] = "A";
        QTest::newRow("the address is decimal")
            << hexAddress << QByteArray() << QStringLiteral("'A' is not a valid integer value");
        QStringList empty = example;
        empty[17] = "";
        QTest::newRow("an empty field") << empty << QByteArray()
                                        << QStringLiteral("'' is not a valid integer value");
    }
    void records() {
        QFETCH(QStringList, typed);
        QFETCH(QByteArray, record);
        QFETCH(QString, message);
        SetIpFields fields;
        for (int i = 0; i < 6; ++i)
            fields.mac[size_t(i)] = typed[i];
        for (int i = 0; i < 4; ++i) {
            fields.address[size_t(i)] = typed[6 + i];
            fields.mask[size_t(i)] = typed[10 + i];
            fields.gateway[size_t(i)] = typed[14 + i];
        }
        const auto result = SetIpRecord::fromFields(fields);
        // An empty message marks a row that must give a record, and a message marks a row that
        // must give that exact text.
        if (message.isEmpty()) {
            // Upper-casing the hex lets the expected strings be written in one case whatever case
            // the MAC was typed in.
            QCOMPARE(std::get<QByteArray>(result).toHex().toUpper(), record);
            // The first row's 36 hex digits are 18 bytes, so kSize must match that length.
            QCOMPARE(std::get<QByteArray>(result).size(), SetIpRecord::kSize);
        } else {
            QCOMPARE(std::get<QString>(result), message);
        }
    }
};

QTEST_GUILESS_MAIN(TestSetIpRecord)
#include "tst_setiprecord.moc"
