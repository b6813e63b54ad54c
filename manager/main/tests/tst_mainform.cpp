// The main window without its first show (no connection is opened): the creation step, the
// three ways of closing and the about box.
#include "manager/main/core/mibcontrols.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/remote/tf_nad.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The exit callback records codes instead of ending the process, and RecordingDialogs records
// messages, beeps and modal dialogs and hands out queued answers.
struct Fixture {
    vtx::RecordingDialogs dialogs;
    QList<int> exitCodes;
    TMainSnmpManagerForm form{dialogs, [this](int code) { exitCodes.append(code); }, {}};

    // Each lookup is by object name and gives null when no child of that name and type exists.
    QWidget* control(const char* name) { return form.findChild<QWidget*>(name); }
    QAbstractButton* button(const char* name) { return form.findChild<QAbstractButton*>(name); }
    QAction* action(const char* name) { return form.findChild<QAction*>(name); }
};

} // namespace

class TestMainForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { vtx::setTimeScale(0.05); }

    // Fails any test that leaves a top-level window visible.
    void cleanup() {
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    void creation_data() {
        QTest::addColumn<bool>("skipFile");
        QTest::newRow("SkipMsg.Dat present") << true;
        QTest::newRow("SkipMsg.Dat absent") << false;
    }
    void creation() {
        QFETCH(bool, skipFile);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (skipFile) {
            QFile marker(dir.filePath(QStringLiteral("SkipMsg.Dat")));
            QVERIFY(marker.open(QIODevice::WriteOnly));
        }
        // A file of that name elsewhere (the program's directory) does not count.
        const QString previous = QDir::currentPath();
        // The working directory is switched only while the form is built, since that is when it
        // looks for SkipMsg.Dat; restoring it keeps later tests unaffected.
        QVERIFY(QDir::setCurrent(dir.path()));
        Fixture f;
        QVERIFY(QDir::setCurrent(previous));

        const MainState& s = f.form.state();
        // The marker's presence maps one to one onto skipping the old-firmware notice.
        QCOMPARE(s.skipOldFirmwareNotice, skipFile);
        QVERIFY(s.window.unitConfiguration());
        QCOMPARE(s.unit.community(), QStringLiteral("viewer"));
        QVERIFY(s.window.startupInProgress());
        QVERIFY(!s.window.firstShowDone());
        QVERIFY(s.window.unitGridInFront());
        // Every control the MIB tables name, found once in the window's own view.
        QCOMPARE(f.form.mibControls().problems(), QStringList());
        QVERIFY(!f.form.PostShowTimer().isActive());
        // Intervals are compared through scaledInterval because the time scale set in initTestCase
        // applies to the form's timers too.
        QCOMPARE(f.form.PostShowTimer().interval(), vtx::scaledInterval(10));
        QCOMPARE(f.form.ColClickTimer().interval(), vtx::scaledInterval(100));
        QVERIFY(!f.form.TimerForCounters().isActive());
        const MainComponents& c = f.form.components();
        // Every SNMP component still has handle 0, showing that creation alone opens no
        // connection.
        for (const TSnmpPlus* component :
             {&c.SnmpPlus1, &c.SnmpPlusGetreadParams, &c.SnmpPlus2, &c.SnmpPlus3,
              &c.SnmpPlusTrapCommunity, &c.SnmpPlusSet, &c.SnmpPlusCounters, &c.SnmpPlusQuality,
              &c.SnmpEventLog, &c.SnmpPlusTrap, &c.SnmpPlusRxTrap})
            QCOMPARE(component->handle(), SnmpHandle(0));
    }

    void closing_data() {
        QTest::addColumn<QString>("way"); // "Close", "close box" or "Exit"
        QTest::addColumn<bool>("changesPending");
        QTest::addColumn<vtx::Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("ends");
        // Close never beeps; the close box beeps once when the close goes ahead; Exit never asks,
        // even with changes pending.
        QTest::addColumn<int>("beeps");

        const auto ok = vtx::Answer::Ok;
        const auto cancel = vtx::Answer::Cancel;
        QTest::newRow("Close, pending, OK") << "Close" << true << ok << true << true << 0;
        QTest::newRow("Close, pending, Cancel") << "Close" << true << cancel << true << false << 0;
        QTest::newRow("Close, nothing pending") << "Close" << false << cancel << false << true << 0;
        QTest::newRow("close box, pending, OK") << "close box" << true << ok << true << true << 1;
        QTest::newRow("close box, pending, Cancel")
            << "close box" << true << cancel << true << false << 0;
        QTest::newRow("close box, nothing pending")
            << "close box" << false << cancel << false << true << 1;
        QTest::newRow("Exit, pending") << "Exit" << true << cancel << false << true << 0;
        QTest::newRow("Exit, nothing pending") << "Exit" << false << cancel << false << true << 0;
    }
    void closing() {
        QFETCH(QString, way);
        QFETCH(bool, changesPending);
        QFETCH(vtx::Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, ends);
        QFETCH(int, beeps);

        Fixture f;
        // The Apply button's enabled state is what marks changes as pending for the closing
        // question.
        f.control("ButtonApply")->setEnabled(changesPending);
        // Queued before the request so the confirmation receives it; rows where no question is
        // asked leave it unused.
        f.dialogs.queueAnswer(answer);
        if (way == QLatin1String("Close"))
            f.button("b_close")->click();
        else if (way == QLatin1String("close box"))
            f.form.close();
        else
            f.action("Exit1")->trigger();

        if (asked) {
            QCOMPARE(f.dialogs.messages().size(), 1);
            const auto& m = f.dialogs.messages().first();
            QCOMPARE(m.kind, vtx::MessageKind::Confirmation);
            QCOMPARE(m.buttons, vtx::MessageButtons::OkCancel);
            // The text is compared exactly, including its "\n\r" line break.
            QCOMPARE(m.text, QStringLiteral("Closing the application without pressing the Apply "
                                            "button,\n\rwill cause all changes to be discarded"));
        } else {
            QVERIFY(f.dialogs.messages().isEmpty());
        }
        QCOMPARE(f.form.state().window.closing(), ends);
        // The process ends after the closing wait.
        if (ends)
            QTRY_COMPARE(f.exitCodes, QList<int>{1});
        else
            QTest::qWait(2 * vtx::scaledInterval(300) + 50);
        QCOMPARE(f.exitCodes, ends ? QList<int>{1} : QList<int>{});
        QCOMPARE(f.dialogs.beepCount(), beeps);
        // Close disables itself once it goes ahead; Exit leaves the window as it is.
        QCOMPARE(f.button("b_close")->isEnabled(), !ends || way == QLatin1String("Exit"));
    }

    void closeRequestsWhileClosingAreRefused() {
        Fixture f;
        f.control("ButtonApply")->setEnabled(false);
        // Both arrive during the wait of the first close.
        QTimer::singleShot(0, &f.form, [&f] {
            f.form.close();
            f.action("Exit1")->trigger();
        });
        f.button("b_close")->click();
        QTRY_COMPARE(f.exitCodes, QList<int>{1});
        QTest::qWait(2 * vtx::scaledInterval(300) + 50);
        // After the whole wait there is still exactly one exit code and no beep, showing that the
        // second and third requests were refused.
        QCOMPARE(f.exitCodes, QList<int>{1});
        QCOMPARE(f.dialogs.beepCount(), 0);
    }

    // While the question about unapplied changes is up, the window runs on: another close is
    // refused without a second question, Exit ends the program at once.
    void closeRequestsWhileAsking_data() {
        QTest::addColumn<QString>("meanwhile"); // "close box" or "Exit"
        QTest::addColumn<vtx::Answer>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("close box, then Cancel") << "close box" << vtx::Answer::Cancel << false;
        QTest::newRow("close box, then OK") << "close box" << vtx::Answer::Ok << true;
        QTest::newRow("Exit, then Cancel") << "Exit" << vtx::Answer::Cancel << true;
        QTest::newRow("Exit, then OK") << "Exit" << vtx::Answer::Ok << true;
    }
    void closeRequestsWhileAsking() {
        QFETCH(QString, meanwhile);
        QFETCH(vtx::Answer, answer);
        QFETCH(bool, ends);
        Fixture f;
        f.control("ButtonApply")->setEnabled(true);
        f.dialogs.queueAnswer(answer);
        // The hook runs while the question is up, so the second request arrives during it.
        f.dialogs.setMessageHook([&f, meanwhile](const vtx::RecordingDialogs::MessageRecord&) {
            if (meanwhile == QLatin1String("Exit"))
                f.action("Exit1")->trigger();
            else
                f.form.close();
        });
        f.button("b_close")->click();

        QCOMPARE(f.dialogs.messages().size(), 1);
        if (ends)
            QTRY_COMPARE(f.exitCodes, QList<int>{1});
        QTest::qWait(2 * vtx::scaledInterval(300) + 50);
        QCOMPARE(f.exitCodes, ends ? QList<int>{1} : QList<int>{});
        QCOMPARE(f.form.state().window.closing(), ends);
        QCOMPARE(f.dialogs.beepCount(), 0);
        // Still one message: the close made during the question did not ask again.
        QCOMPARE(f.dialogs.messages().size(), 1);
    }

    void aboutOpensModally() {
        Fixture f;
        f.action("About1")->trigger();
        // modals lists the class names of dialogs opened modally, here only the about box.
        QCOMPARE(f.dialogs.modals(), QStringList{QStringLiteral("TAboutBox")});
    }

    void discoverySettingsOpenFromMenuAndLabel() {
        Fixture f;
        // The discovery window uses the same recording dialogs, and it must be handed to the form
        // before the menu item or the label can open it.
        Tf_NAD nad{f.dialogs};
        f.form.setDiscoveryWindow(&nad);
        f.action("NADSettings")->trigger();
        QTest::mouseDClick(f.control("Label23"), Qt::LeftButton);
        // One modal entry per way of opening it: the menu item and the double-click on Label23.
        QCOMPARE(f.dialogs.modals(), (QStringList{"Tf_NAD", "Tf_NAD"}));
    }
};

// QTEST_MAIN creates the application object that the widgets here need.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
