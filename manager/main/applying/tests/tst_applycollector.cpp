// The collection of Apply on the real view: the changed controls read back through the MIB
// controls and encoded by the table's row rules (trap table, WEP keys, the IP-stack question,
// rows left out), the summary lines, and more changes than one request holds.
#include "manager/main/applying/applycollector.h"
#include "manager/main/core/mibcontrols.h"
#include "manager/main/viewlogic/tests/mainwindowfixture.h"
#include "manager/mib/mib.h"
#include "manager/views/mainview.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <set>

namespace {

QString text(const SetBinding& b) {
    if (b.type == SNMP_TYPE_INTEGER)
        return b.oid + QStringLiteral("=i:") + QString::number(b.integer);
    if (b.type == SNMP_TYPE_IPADDRESS)
        return b.oid + QStringLiteral("=a:") + QString::fromLatin1(b.octets);
    return b.oid + QStringLiteral("=x:") + QString::fromLatin1(b.octets.toHex());
}

// Hex of a C string's bytes, so expectations match how text() prints octet strings. For example,
// hex("north") gives "6e6f727468".
QString hex(const char* s) {
    return QString::fromLatin1(QByteArray(s).toHex());
}

// Members are built in declaration order, and each one is built from those before it: the window
// fixture, the typed view over it, the MIB controls over that view, and then the collector.
struct Collect {
    MainWindowFixture view;
    MainView typed{view.window, view.ui};
    MibControls controls{typed};
    ApplyCollector collector{controls};
    // std::less<> makes the set transparent, so count() accepts the predicate's string_view
    // without building a std::string.
    std::set<std::string, std::less<>> marked;

    // A control counts as changed exactly when its name is in marked, whatever its value. This
    // lets each test choose precisely which rows Apply encodes.
    ApplyChanges run(bool multiple = false) {
        return collector.collect([this](std::string_view name) { return marked.count(name) > 0; },
                                 multiple);
    }
    QStringList bindings(const ApplyChanges& r) const {
        QStringList list;
        for (const SetBinding& b : r.bindings)
            list << text(b);
        return list;
    }
};

} // namespace

class TestApplyCollector : public QObject {
    Q_OBJECT

private slots:
    void everyApplyRowHasItsControl();
    void trapTableRows();
    void wepKeysAllFour();
    void ipStackAsksOnlyWhenDisabled_data();
    void ipStackAsksOnlyWhenDisabled();
    void badInputStopsAtItsRow();
    void rowsLeftOut();
    void moreChangesThanOneRequestHoldsAreRefused();
};

// Fails on any apply row whose control name the MIB controls cannot resolve, and prints that name.
void TestApplyCollector::everyApplyRowHasItsControl() {
    Collect c;
    for (const mib::ApplyRow& row : mib::applyOrder())
        QVERIFY2(c.controls.named(row.control), row.control.data());
}

void TestApplyCollector::trapTableRows() {
    Collect c;
    auto* grid = c.view.get<StringAlignGrid>("TrapTable");
    // Cell (1,1) becomes the address binding of column 2, row 1. Its surrounding spaces are
    // trimmed away.
    grid->setCell(1, 1, QStringLiteral(" 10.0.0.5 "));
    grid->setCell(2, 1, QStringLiteral("north"));
    // A blank address in row 2 produces no address binding, while row 2's community still goes out
    // as column 3, index 2.
    grid->setCell(1, 2, QStringLiteral("  "));
    grid->setCell(2, 2, QStringLiteral("south"));
    c.marked = {"TrapTable"};

    // Multiple configuration still writes the trap table.
    const ApplyChanges r = c.run(true);

    QCOMPARE(r.stop, ApplyChanges::Stop::None);
    const QString base = QStringLiteral("1.3.6.1.4.1.4242.3.2.2.1.1.");
    QCOMPARE(c.bindings(r), (QStringList{base + "2.1=a:10.0.0.5", base + "3.1=x:" + hex("north"),
                                         base + "3.2=x:" + hex("south")}));
    // The whole table yields a single summary line, however many bindings it produces.
    QCOMPARE(r.summary, QStringList{QStringLiteral("Trap  table update")});
}

void TestApplyCollector::wepKeysAllFour() {
    Collect c;
    auto* grid = c.view.get<StringAlignGrid>("GridSharedKeys");
    // Every key cell starts as "**". The expected bindings show such a cell encoded as "00".
    for (int row = 0; row < 4; ++row)
        for (int col = 1; col <= 5; ++col)
            grid->setCell(col, row, QStringLiteral("**"));
    // Row 1 is the second key. "ab" is upper-cased and "7" is padded to "07", giving the text
    // AB07000000 under index 2.0.
    grid->setCell(1, 1, QStringLiteral("ab"));
    grid->setCell(2, 1, QStringLiteral("7"));
    c.marked = {"GridSharedKeys"};

    const ApplyChanges r = c.run(true);

    const QString base = QStringLiteral("1.3.6.1.4.1.4242.3.2.6.1.3.");
    QCOMPARE(
        c.bindings(r),
        (QStringList{base + "1.0=x:" + hex("0000000000"), base + "2.0=x:" + hex("AB07000000"),
                     base + "3.0=x:" + hex("0000000000"), base + "4.0=x:" + hex("0000000000")}));
    // There is one masked summary line per key, so no key value ever reaches the summary.
    QCOMPARE(r.summary, QStringList(4, QStringLiteral("WEP keys = ***************")));
}

// Disabled writes 1 and Enabled writes 0. Only Disabled sets the question flag.
void TestApplyCollector::ipStackAsksOnlyWhenDisabled_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("binding");
    QTest::addColumn<QString>("summary");
    QTest::newRow("disabled") << "Disabled" << true << "1.3.6.1.4.1.4242.3.2.2.7.0=i:1"
                              << "IP stack = Disable";
    QTest::newRow("enabled") << "Enabled" << false << "1.3.6.1.4.1.4242.3.2.2.7.0=i:0"
                             << "IP stack = Enable";
}

void TestApplyCollector::ipStackAsksOnlyWhenDisabled() {
    QFETCH(QString, item);
    QFETCH(bool, asks);
    QFETCH(QString, binding);
    QFETCH(QString, summary);
    Collect c;
    auto* stack = c.view.get<QComboBox>("c_IpStack");
    // Both items must exist, because a findText() miss returns -1, which would clear the selection
    // instead of choosing.
    QVERIFY(stack->count() >= 2);
    stack->setCurrentIndex(stack->findText(item));
    c.marked = {"c_IpStack"};

    const ApplyChanges r = c.run(true);

    // Apply asks before it writes; the binding is the one written when the user agrees.
    QCOMPARE(r.asksIpStack, asks);
    QCOMPARE(r.stop, ApplyChanges::Stop::None);
    QCOMPARE(c.bindings(r), QStringList{binding});
    QCOMPARE(r.summary, QStringList{summary});
}

void TestApplyCollector::badInputStopsAtItsRow() {
    Collect c;
    c.view.get<QLineEdit>("EditLocation")->setText(QStringLiteral("Yard"));
    // "12a" fails the whole-number check. The message quotes the text after the control's label.
    c.view.get<QLineEdit>("ne_RTSThreshold")->setText(QStringLiteral("12a"));
    auto* stack = c.view.get<QComboBox>("c_IpStack");
    stack->setCurrentIndex(stack->findText(QStringLiteral("Disabled")));
    c.marked = {"EditLocation", "ne_RTSThreshold", "c_IpStack"};

    // Rows are handled in apply-table order, so the flag set by an earlier row survives a later
    // stop.
    const ApplyChanges r = c.run(false);

    // The IP stack's row comes before the bad one: the question is asked first.
    QVERIFY(r.asksIpStack);
    QCOMPARE(r.stop, ApplyChanges::Stop::BadInput);
    QCOMPARE(r.message, QStringLiteral("RTS Threshold: \"12a\" is not a whole number"));
}

void TestApplyCollector::rowsLeftOut() {
    Collect c;
    c.view.get<QLineEdit>("EditIp1")->setText(QStringLiteral("10.1.2.3"));
    // An empty write community yields no binding in either run.
    c.view.get<QLineEdit>("EditWriteCommunity")->clear();
    c.marked = {"EditIp1", "EditWriteCommunity"};

    QVERIFY(c.run(true).bindings.isEmpty()); // the address never goes to many units
    // In single configuration the unit's address is written as an address binding, and the cleared
    // community is still left out.
    QCOMPARE(c.bindings(c.run(false)),
             QStringList{QStringLiteral("1.3.6.1.4.1.4242.3.2.2.2.0=a:10.1.2.3")});
}

void TestApplyCollector::moreChangesThanOneRequestHoldsAreRefused() {
    Collect c;
    // Every control marked, each with a value that can be written.
    for (const mib::ApplyRow& row : mib::applyOrder()) {
        QWidget* w = c.controls.named(row.control);
        const mib::MibObject& object = mib::byName(row.object);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // An empty combo is filled with its object's item texts, so index 0 exists to select.
            if (combo->count() == 0)
                combo->addItems(mib::itemTexts(object));
            combo->setCurrentIndex(0);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // Each edit gets a value its object's type accepts, so no row stops the run with bad
            // input before the count limit is reached.
            if (object.applyType == SNMP_TYPE_INTEGER)
                edit->setText(QStringLiteral("1"));
            else if (object.applyType == SNMP_TYPE_IPADDRESS)
                edit->setText(QStringLiteral("10.0.0.1"));
            else if (object.coding == mib::Coding::TypedMac)
                edit->setText(QStringLiteral("00-11-22-33-44-55"));
            else
                edit->setText(QStringLiteral("x"));
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            // Checks the group's first button so the group yields a value.
            group->findChildren<QAbstractButton*>().value(0)->setChecked(true);
        }
        c.marked.insert(std::string(row.control));
    }

    const ApplyChanges r = c.run(false);

    QCOMPARE(r.stop, ApplyChanges::Stop::TooMany);
    // Bindings past the limit are still returned, which lets the message report the full count.
    QVERIFY(r.bindings.size() > RequestBindings::kEntries);
    QCOMPARE(r.message, ApplyChanges::tooManyText(r.bindings.size()));
}

QTEST_MAIN(TestApplyCollector)
#include "tst_applycollector.moc"
