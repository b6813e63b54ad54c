/*
 * Runs LocateUnit against a recording dialog layer, an operation gate and a unit list kept in a
 * QStringList. The Fixture's callbacks act as the main window: a lookup in `listed`, and select
 * and identify requests logged into `calls`. An identify of the `answering` address adds it to
 * `listed` after a scaled delay, as an answer would. Each test queues a modal handler that types
 * addresses, presses Locate, waits for the gate to go idle and then presses Close; b_LocateClick
 * runs that handler when it opens the window.
 */
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/tools/locateunit.h"
#include "manager/tools/tf_locateunit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The unit list and the window around LocateUnit, recorded.
struct Fixture {
    vtx::RecordingDialogs dialogs;
    // The modal handler counts a run as ended once gate.idle() holds.
    OperationGate gate;
    QWidget window;
    QStringList listed;
    // What LocateUnit asked of the window, in order.
    QStringList calls;
    // An address the identification query lists after `answerAfterMs` (none: silent).
    QString answering;
    int answerAfterMs = 0;
    LocateUnit locate{LocateUnit::Context{
        dialogs, gate, window, [this](const QString& a) { return listed.contains(a); },
        [this](const QString& a) { calls << "select " + a; },
        [this](const QString& a) {
            calls << "identify " + a;
            // Only the `answering` address is ever listed. An identify of any other address gets
            // no answer, and the no-answer tests rely on that.
            if (a == answering)
                QTimer::singleShot(vtx::scaledInterval(answerAfterMs), &window,
                                   [this, a] { listed << a; });
        }}};

    // Opens the window and, inside it, locates each address in turn (the run of the last ended),
    // then closes it with Close.
    void locateInWindow(const QStringList& addresses) {
        dialogs.queueModal([this, addresses](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>("EditIPAddress");
            for (const QString& address : addresses) {
                edit->setText(address);
                dialog.findChild<QPushButton*>("b_locate")->click();
                // Waits up to 10 s for the run to end. A timeout is recorded as false instead of
                // failing here, so the test's enabledAfter comparison reports it.
                const bool ended = QTest::qWaitFor([this] { return gate.idle(); }, 10000);
                enabledAfter << (ended && dialog.isEnabled());
            }
            // Read just before Close. On an opening with no addresses, it therefore holds the text
            // the window was preset with.
            presetSeen = edit->text();
            dialog.findChild<QPushButton*>("BitBtn1")->click();
            return dialog.result();
        });
        locate.b_LocateClick();
    }
    QList<bool> enabledAfter;
    QString presetSeen;
};

QStringList messageTexts(const vtx::RecordingDialogs& dialogs) {
    QStringList texts;
    for (const auto& m : dialogs.messages())
        texts << m.text;
    return texts;
}

} // namespace

class TestLocateUnit : public QObject {
    Q_OBJECT

private slots:
    // Delays from vtx::scaledInterval are scaled by 0.05. An answerAfterMs of 500 answers long
    // before the run gives up, while 3000 answers only after the failure message.
    void initTestCase() { vtx::setTimeScale(0.05); }

    void aListedUnitIsSelectedWithoutAQuery() {
        Fixture f;
        f.listed << "10.0.0.5";
        f.locateInWindow({"10.0.0.5"});
        QCOMPARE(f.calls, QStringList("select 10.0.0.5"));
        QVERIFY(f.dialogs.messages().isEmpty());
    }

    void anAnswerWithinTwoSecondsListsTheUnit() {
        Fixture f;
        f.answering = "10.0.0.9";
        f.answerAfterMs = 500;
        f.locateInWindow({"10.0.0.9"});
        QCOMPARE(f.calls, QStringList("identify 10.0.0.9"));
        QVERIFY(f.listed.contains("10.0.0.9"));
        QVERIFY(f.dialogs.messages().isEmpty());
        QCOMPARE(f.enabledAfter, QList<bool>{true});
    }

    void noAnswerSaysSoAndTheWindowStaysForAnother() {
        Fixture f;
        f.listed << "10.0.0.5";
        f.locateInWindow({"10.0.0.77", "10.0.0.5"});
        QCOMPARE(messageTexts(f.dialogs), QStringList("Could not locate device."));
        QCOMPARE(f.calls, QStringList({"identify 10.0.0.77", "select 10.0.0.5"}));
        QCOMPARE(f.enabledAfter, QList<bool>({true, true}));
    }

    // The answer arrives after the window has already reported failure. The unit is still listed
    // later, and no second message is raised for it.
    void aLateAnswerListsTheUnitWithoutAWord() {
        Fixture f;
        f.answering = "10.0.0.9";
        f.answerAfterMs = 3000;
        f.locateInWindow({"10.0.0.9"});
        QCOMPARE(messageTexts(f.dialogs), QStringList("Could not locate device."));
        QTRY_VERIFY(f.listed.contains("10.0.0.9"));
        QCOMPARE(f.dialogs.messages().size(), 1);
    }

    // The all-blank entry leads to no call at all. The padded address goes to identify with its
    // spaces, and stays unlisted because nothing answers it.
    void blanksAreKeptAndOnlyAnEmptyAddressIsIgnored() {
        Fixture f;
        f.locateInWindow({"   ", " 10.0.0.3 "});
        QCOMPARE(f.calls, QStringList("identify  10.0.0.3 "));
        // The address of the run is kept, as typed, for the next opening.
        QCOMPARE(f.locate.lastAddress(), QStringLiteral(" 10.0.0.3 "));
        f.locateInWindow({});
        QCOMPARE(f.presetSeen, QStringLiteral(" 10.0.0.3 "));
    }

    void closingKeepsTheTextTyped() {
        Fixture f;
        f.dialogs.queueModal([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("EditIPAddress")->setText("10.9.9.9");
            dialog.findChild<QPushButton*>("BitBtn1")->click();
            return dialog.result();
        });
        f.locate.b_LocateClick();
        QCOMPARE(f.locate.lastAddress(), QStringLiteral("10.9.9.9"));
        // After Close, LocateUnit no longer holds the window. The typed text survives only in
        // lastAddress.
        QVERIFY(!f.locate.window());
        QCOMPARE(f.dialogs.modals(), QStringList("Tf_locateunit"));
    }
};

QTEST_MAIN(TestLocateUnit)
#include "tst_locateunit.moc"
