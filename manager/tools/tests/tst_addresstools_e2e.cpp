// Set IP by MAC and Locate Device through the main window against the demo's simulated units,
// inside the private test network. Set IP: the unit with the MAC typed moves to the new address
// and the rediscovery lists it there; a MAC no unit has changes nothing. Locate: an address
// that answers is listed, a listed one is read, a silent one is told.
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/main/reading/unitgridselection.h"
#include "manager/main/reading/unitreader.h"
#include "manager/tools/addresstools.h"
#include "manager/tools/locateunit.h"
#include "manager/tools/setipbymac.h"
#include "manager/tools/tsetipdlg.h"
#include "manager/views/widgets/unitgrid.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "sim/tests/simprocess.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr double kTimeScale = 0.2;
constexpr int kDeadlineMs = 10000;

struct Fixture {
    vtx::RecordingDialogs dialogs;
    TMainSnmpManagerForm form{dialogs, [](int) {}, {}};

    ~Fixture() { form.hide(); }

    bool showAndWait() {
        QSignalSpy finished(&form.startup(), &StartupSequence::startupFinished);
        form.show();
        return finished.wait(kDeadlineMs);
    }

    QStringList listed() {
        QStringList addresses;
        const UnitListModel& units = form.units().model();
        for (int row = 0; row < units.count(); ++row)
            addresses << units.address(row);
        return addresses;
    }

    // Types the MAC's last three octets and the new address 10.77.9.<lastOctet> into the window
    // (not shown here, so nothing is preset), then OK.
    void answerSetIp(const QStringList& macTail, const QString& lastOctet) {
        dialogs.queueModal([macTail, lastOctet](QDialog& dialog) {
            const QStringList macEdits{"EditMac4", "EditMac5", "EditMac6"};
            for (int i = 0; i < 3; ++i)
                dialog.findChild<QLineEdit*>(macEdits[i])->setText(macTail[i]);
            dialog.findChild<QLineEdit*>("EditIp1")->setText("10");
            dialog.findChild<QLineEdit*>("EditIp2")->setText("77");
            dialog.findChild<QLineEdit*>("EditIp3")->setText("9");
            dialog.findChild<QLineEdit*>("EditIp4")->setText(lastOctet);
            dialog.findChild<QLineEdit*>("EditSub3")->setText("0");
            dialog.findChild<QLineEdit*>("EditSub4")->setText("0");
            dialog.findChild<QPushButton*>("OKBtn")->click();
            return dialog.result();
        });
    }

    // A click on `button`, then until the operation it started has ended.
    bool clickAndWait(const QString& button) {
        QSignalSpy idle(&form.gate(), &OperationGate::runningChanged);
        form.findChild<QAbstractButton*>(button)->click();
        return QTest::qWaitFor(
            [&] {
                return !idle.isEmpty() && idle.last().first().value<OperationGate::Operation>() ==
                                              OperationGate::Operation::None;
            },
            kDeadlineMs * 2);
    }
    bool discover() { return clickAndWait(QStringLiteral("b_GetIPs")) && !listed().isEmpty(); }
    bool setIpAndWait() { return clickAndWait(QStringLiteral("b_SetIP")); }
};

// The set-IP SetRequests in the request log: "<unit> <community> <request-id>".
QStringList setIpRequests(const SimProcess& sim) {
    QStringList seen;
    for (const QByteArray& line : sim.logLines()) {
        // <time> <unit> in|bcast <sender>:<port> <community> <pdu> <request-id> <result> <binding>
        const QList<QByteArray> f = line.trimmed().split(' ');
        if (f.size() >= 9 && f[2] == "bcast" && f[5] == "set" &&
            f[8].startsWith("1.3.6.1.4.1.4242.6.1.2.6.0="))
            seen << QString::fromLatin1(f[1] + ' ' + f[4] + ' ' + f[7]);
    }
    return seen;
}

} // namespace

class TestSetIpEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
            QSKIP("needs the private test network: run through scripts/netns-run.sh");
        vtx::setTimeScale(kTimeScale);
        QVERIFY(m_sim.startNetwork(QStringLiteral(VTX_DEMO_NETWORK), kTimeScale));
    }
    void cleanupTestCase() { m_sim.stop(); }

    void theUnitWithTheMacMovesAndIsListedThere() {
        Fixture f;
        QVERIFY(f.showAndWait());
        QVERIFY(f.discover());
        QVERIFY(f.listed().contains("10.77.1.5"));
        const qsizetype before = f.listed().size();
        // A unit selected and read plays no part: the record goes to the broadcast address.
        QSignalSpy read(&f.form.reader(), &UnitReader::readFinished);
        auto* grid = f.form.findChild<UnitGrid*>(QStringLiteral("AliGrid"));
        grid->setCurrentIndex(grid->model()->index(0, 0));
        f.form.unitGridSelection().AliGridClick();
        QVERIFY(read.wait(kDeadlineMs));
        QCOMPARE(f.form.state().unit.address(), grid->cellText(0, 0));

        f.answerSetIp({"51", "00", "05"}, "9");
        QVERIFY(f.setIpAndWait());
        QCOMPARE(f.dialogs.modals(), QStringList("TSetIpDlg"));
        QTRY_VERIFY_WITH_TIMEOUT(f.listed().contains("10.77.9.9"), kDeadlineMs);
        QVERIFY(!f.listed().contains("10.77.1.5"));
        QCOMPARE(f.listed().size(), before);
        // Every unit saw the one broadcast with the write community; only the MAC's took it.
        const QStringList requests = setIpRequests(m_sim);
        QCOMPARE(requests.size(), before);
        for (const QString& request : requests)
            QVERIFY2(request.section(' ', 1, 1) == "writers", qPrintable(request));
    }

    void aMacNoUnitHasChangesNothing() {
        Fixture f;
        QVERIFY(f.showAndWait());
        QVERIFY(f.discover());
        QStringList before = f.listed();
        before.sort();
        f.answerSetIp({"99", "99", "99"}, "10");
        QVERIFY(f.setIpAndWait());
        QStringList after = f.listed();
        after.sort();
        QCOMPARE(after, before);
    }

    void cancelSendsNothingAndOtherModesDoNothing() {
        Fixture f;
        QVERIFY(f.showAndWait());
        const qsizetype sent = setIpRequests(m_sim).size();
        f.dialogs.queueModal([](QDialog&) { return int(QDialog::Rejected); });
        QVERIFY(f.setIpAndWait());
        f.form.state().window.setMode(WindowState::Mode::MultipleConfiguration);
        f.form.addressTools().setIp().SpeedButton8Click();
        QTest::qWait(200);
        f.form.state().window.setMode(WindowState::Mode::UnitConfiguration);
        QCOMPARE(f.dialogs.modals(), QStringList("TSetIpDlg"));
        QCOMPARE(setIpRequests(m_sim).size(), sent);
    }

    // The window starts with an empty list here (no start-up discovery without the settings
    // window): Locate lists the unit, then reads it, and tells of an address nobody answers.
    void locateListsReadsAndTells() {
        Fixture f;
        QVERIFY(f.showAndWait());
        QVERIFY(f.listed().isEmpty());
        QSignalSpy reads(&f.form.reader(), &UnitReader::readFinished);
        QStringList readUnits;
        f.dialogs.queueModal([&f, &reads, &readUnits](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>("EditIPAddress");
            auto* locate = dialog.findChild<QPushButton*>("b_locate");
            const auto idle = [&f] { return f.form.gate().idle(); };
            for (const QString& address : {"10.77.1.3", "10.77.1.3", "10.77.200.1"}) {
                edit->setText(address);
                locate->click();
                if (!QTest::qWaitFor(idle, kDeadlineMs))
                    break;
                // A read the locate started has ended (the query of the next one resets the
                // current unit).
                if (!reads.isEmpty() || QTest::qWaitFor([&] { return !reads.isEmpty(); }, 2000)) {
                    readUnits << f.form.state().unit.address();
                    reads.clear();
                }
            }
            dialog.findChild<QPushButton*>("BitBtn1")->click();
            return dialog.result();
        });
        f.form.findChild<QAbstractButton*>(QStringLiteral("b_Locate"))->click();
        QCOMPARE(f.listed(), QStringList("10.77.1.3"));
        QCOMPARE(readUnits, QStringList("10.77.1.3"));
        QCOMPARE(f.dialogs.messages().size(), 1);
        QCOMPARE(f.dialogs.messages().first().text, LocateUnit::notFoundText());
        QCOMPARE(f.form.addressTools().locate().lastAddress(), QStringLiteral("10.77.200.1"));
    }

private:
    SimProcess m_sim;
};

QTEST_MAIN(TestSetIpEndToEnd)
#include "tst_addresstools_e2e.moc"
