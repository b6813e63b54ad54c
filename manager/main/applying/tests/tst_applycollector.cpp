// The collection of Apply on the real view: the table's row rules (trap table, WEP keys, the
// IP-stack question, rows left out), the summary lines, and more changes than one request
// holds.
#include "manager/main/applying/applycollector.h"
#include "manager/main/applying/applycontrols.h"
#include "manager/views/mainview.h"
#include "manager/main/viewlogic/tests/mainwindowfixture.h"
#include "manager/mib/mib.h"
#include "manager/platform/recordingdialogs.h"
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

QString hex(const char* s) {
    return QString::fromLatin1(QByteArray(s).toHex());
}

struct Collect {
    MainWindowFixture view;
    MainView typed{view.window, view.ui};
    ApplyControls controls{typed};
    vtx::RecordingDialogs dialogs;
    ApplyCollector collector{controls, dialogs};
    std::set<std::string, std::less<>> marked;

    ApplyCollector::Result run(bool multiple = false) {
        return collector.collect([this](std::string_view name) { return marked.count(name) > 0; },
                                 multiple);
    }
    QStringList bindings(const ApplyCollector::Result& r) const {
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
    void ipStackDisabledAsks_data();
    void ipStackDisabledAsks();
    void rowsLeftOut();
    void moreChangesThanOneRequestHoldsAreRefused();
};

void TestApplyCollector::everyApplyRowHasItsControl() {
    Collect c;
    for (const mib::ApplyRow& row : mib::applyOrder())
        QVERIFY2(c.controls.widget(row.control), row.control.data());
}

void TestApplyCollector::trapTableRows() {
    Collect c;
    auto* grid = c.view.get<StringAlignGrid>("TrapTable");
    grid->setCell(1, 1, QStringLiteral(" 10.0.0.5 "));
    grid->setCell(2, 1, QStringLiteral("north"));
    grid->setCell(1, 2, QStringLiteral("  "));
    grid->setCell(2, 2, QStringLiteral("south"));
    c.marked = {"TrapTable"};

    const ApplyCollector::Result r = c.run(true);

    QCOMPARE(r.outcome, ApplyCollector::Outcome::Collected);
    const QString base = QStringLiteral("1.3.6.1.4.1.4242.3.2.2.1.1.");
    QCOMPARE(c.bindings(r), (QStringList{base + "2.1=a:10.0.0.5", base + "3.1=x:" + hex("north"),
                                         base + "3.2=x:" + hex("south")}));
    QCOMPARE(r.summary, QStringList{QStringLiteral("Trap  table update")});
}

void TestApplyCollector::wepKeysAllFour() {
    Collect c;
    auto* grid = c.view.get<StringAlignGrid>("GridSharedKeys");
    for (int row = 0; row < 4; ++row)
        for (int col = 1; col <= 5; ++col)
            grid->setCell(col, row, QStringLiteral("**"));
    grid->setCell(1, 1, QStringLiteral("ab"));
    grid->setCell(2, 1, QStringLiteral("7"));
    c.marked = {"GridSharedKeys"};

    const ApplyCollector::Result r = c.run(true);

    const QString base = QStringLiteral("1.3.6.1.4.1.4242.3.2.6.1.3.");
    QCOMPARE(
        c.bindings(r),
        (QStringList{base + "1.0=x:" + hex("0000000000"), base + "2.0=x:" + hex("AB07000000"),
                     base + "3.0=x:" + hex("0000000000"), base + "4.0=x:" + hex("0000000000")}));
    QCOMPARE(r.summary, QStringList(4, QStringLiteral("WEP keys = ***************")));
}

void TestApplyCollector::ipStackDisabledAsks_data() {
    QTest::addColumn<vtx::Answer>("answer");
    QTest::addColumn<ApplyCollector::Outcome>("outcome");
    QTest::newRow("ok") << vtx::Answer::Ok << ApplyCollector::Outcome::Collected;
    QTest::newRow("cancel") << vtx::Answer::Cancel << ApplyCollector::Outcome::Cancelled;
}

void TestApplyCollector::ipStackDisabledAsks() {
    QFETCH(vtx::Answer, answer);
    QFETCH(ApplyCollector::Outcome, outcome);
    Collect c;
    auto* stack = c.view.get<QComboBox>("c_IpStack");
    QVERIFY(stack->count() >= 2);
    stack->setCurrentIndex(stack->findText(QStringLiteral("Disabled")));
    c.marked = {"c_IpStack"};
    c.dialogs.queueAnswer(answer);

    const ApplyCollector::Result r = c.run(true);

    QCOMPARE(c.dialogs.log(), QStringList{QStringLiteral("message confirmation: ") +
                                          ApplyCollector::ipStackQuestion()});
    QCOMPARE(r.outcome, outcome);
    if (outcome == ApplyCollector::Outcome::Collected) {
        QCOMPARE(c.bindings(r), QStringList{QStringLiteral("1.3.6.1.4.1.4242.3.2.2.7.0=i:1")});
        QCOMPARE(r.summary, QStringList{QStringLiteral("IP stack = Disable")});
    }
}

void TestApplyCollector::rowsLeftOut() {
    Collect c;
    c.view.get<QLineEdit>("EditIp1")->setText(QStringLiteral("10.1.2.3"));
    c.view.get<QLineEdit>("EditWriteCommunity")->clear();
    c.marked = {"EditIp1", "EditWriteCommunity"};

    QVERIFY(c.run(true).bindings.isEmpty()); // the address never goes to many units
    QCOMPARE(c.bindings(c.run(false)),
             QStringList{QStringLiteral("1.3.6.1.4.1.4242.3.2.2.2.0=a:10.1.2.3")});
}

void TestApplyCollector::moreChangesThanOneRequestHoldsAreRefused() {
    Collect c;
    // Every control marked, each with a value that can be written.
    for (const mib::ApplyRow& row : mib::applyOrder()) {
        QWidget* w = c.controls.widget(row.control);
        const mib::MibObject& object = mib::byName(row.object);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->count() == 0)
                combo->addItems(mib::itemTexts(object));
            combo->setCurrentIndex(0);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (object.applyType == SNMP_TYPE_INTEGER)
                edit->setText(QStringLiteral("1"));
            else if (object.applyType == SNMP_TYPE_IPADDRESS)
                edit->setText(QStringLiteral("10.0.0.1"));
            else if (object.coding == mib::Coding::TypedMac)
                edit->setText(QStringLiteral("00-11-22-33-44-55"));
            else
                edit->setText(QStringLiteral("x"));
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            group->findChildren<QAbstractButton*>().value(0)->setChecked(true);
        }
        c.marked.insert(std::string(row.control));
    }
    c.dialogs.queueAnswer(vtx::Answer::Ok);

    const ApplyCollector::Result r = c.run(false);

    QCOMPARE(r.outcome, ApplyCollector::Outcome::TooMany);
    QVERIFY(r.bindings.size() > RequestBindings::kEntries);
    QCOMPARE(c.dialogs.log().last(),
             QStringLiteral("message error: ") + ApplyCollector::tooManyText(r.bindings.size()));
}

QTEST_MAIN(TestApplyCollector)
#include "tst_applycollector.moc"
