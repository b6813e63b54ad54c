// The "Auto-Discovery Settings" window: showing the file, the OK sequence with its corrections,
// warnings and seed checks, what is saved (or not), Cancel, the greyed groups, a failed save
// and the triggers that open it.
#include "manager/platform/recordingdialogs.h"
#include "manager/remote/tf_nad.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Compared verbatim with the recorded log, including the double space.
const QString kQueryFloor = QStringLiteral("message warning: Query  Interval must be greater than "
                                           "5 seconds");
const QString kKeepFloor = QStringLiteral("message warning: Keep Alive Interval must be greater "
                                          "than 5 seconds");
// Builds the recorded form of an error message.
QString error(const QString& text) {
    return QStringLiteral("message error: ") + text;
}

// The window on RNAD.CFG in a folder of its own ("bin"), the configuration folder beside it.
struct Fixture {
    // Declared before the paths, so the temporary folder exists when they are computed. It is
    // deleted with the fixture.
    QTemporaryDir dir;
    QString program = dir.filePath(QStringLiteral("bin"));
    QString config = dir.filePath(QStringLiteral("config"));
    // Declared before nad, which holds the dialogs; the dialogs log each message and each modal
    // showing.
    vtx::RecordingDialogs dialogs;
    Tf_NAD nad{dialogs, DiscoverySettingsFile(program, config)};
    // Declared after nad, so the window exists when the spy connects to it.
    QSignalSpy applied{&nad, &Tf_NAD::settingsApplied};

    // Only bin is made. The configuration folder is left for a save to create, and
    // failedSaveKeepsTheWindowOpen relies on that.
    Fixture() { QDir().mkpath(program); }
    // Hides the window so that cleanup finds no visible top-level window.
    ~Fixture() { nad.hide(); }

    // Written beside the program; read wherever the window reads it (after a save, the file
    // saved).
    bool writeCfg(const QByteArray& bytes) {
        QFile file(program + QStringLiteral("/RNAD.CFG"));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    QByteArray readCfg() const {
        // Reads from the path the window reads. When there is no file it returns empty bytes,
        // which equal the empty "none" file of the data rows.
        QFile file(nad.settingsFile().readPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    template <class T = QWidget> T* control(const QString& name) { return nad.findChild<T*>(name); }
    // "name=value": a text typed, a unit chosen by its text, a check box clicked to 1 or 0.
    bool set(const QString& assignment) {
        // The name ends at the first '='. The value is all that follows, so "e_Interval=" gives an
        // empty text.
        const QString name = assignment.section(QLatin1Char('='), 0, 0);
        const QString value = assignment.section(QLatin1Char('='), 1);
        // Line edits are tried first, then combo boxes, then check boxes.
        if (auto* edit = control<QLineEdit>(name)) {
            edit->setText(value);
            return true;
        }
        if (auto* combo = control<QComboBox>(name)) {
            combo->setCurrentText(value);
            // On a non-editable combo, setCurrentText only selects an existing item, so a unit
            // name it lacks makes set fail.
            return combo->currentText() == value;
        }
        if (auto* box = control<QCheckBox>(name)) {
            // Clicks only when the state must change, so the box emits its signals just as a
            // user's click would.
            if (box->isChecked() != (value == u"1"))
                box->click();
            return true;
        }
        return false;
    }
    // What a control shows ("1"/"0" for a check box), "RNAD:Key" a line of the saved file,
    // "window" open or closed, "interval" the query interval in ms of the settings held.
    QString get(const QString& name) {
        if (name.startsWith(u"RNAD:")) {
            // "RNAD:QueryInterval" becomes "QueryInterval=", so it cannot match a
            // "QueryInterval_s=" line. trimmed drops the '\r' of CRLF files.
            const QByteArray key = name.mid(5).toLatin1() + '=';
            for (const QByteArray& line : readCfg().split('\n'))
                if (line.startsWith(key))
                    return QString::fromUtf8(line.mid(key.size()).trimmed());
            // Returned both for a missing key and for a missing file.
            return QStringLiteral("(none)");
        }
        if (name == u"window")
            return nad.isVisible() ? QStringLiteral("open") : QStringLiteral("closed");
        if (name == u"interval")
            return QString::number(nad.settings().queryIntervalMs);
        if (auto* edit = control<QLineEdit>(name))
            return edit->text();
        if (auto* combo = control<QComboBox>(name))
            return combo->currentText();
        if (auto* box = control<QCheckBox>(name))
            return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        // This marker can never equal an expectation, so an unknown name fails the row.
        return QStringLiteral("(no control ") + name + QLatin1Char(')');
    }
    void pressOk() { control<QPushButton>(QStringLiteral("b_OK"))->click(); }
};

} // namespace

class TestTf_NAD : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and data row. A window left visible fails with its object
    // name.
    void cleanup() {
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    // Each row: a file (or none), what the user types, OK or not, the messages in order and
    // what the window and the file then hold. Unless a row says otherwise the two intervals
    // are 5 s, so no floor warning is due.
    void okSequence_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("expect");

        // Empty bytes mean no file is written.
        const QByteArray none;
        const QStringList nothing;
        // Nothing saved: the window stays open and the file has no Enable line.
        const QStringList notSaved{"window=open", "RNAD:Enable=(none)"};

        // Interval floors and the timeout rule.
        QTest::newRow("query interval 4 s: warning, 5 stored")
            << none << QStringList{"e_Interval=4", "e_interval_s=Seconds"} << true
            << QStringList{kQueryFloor}
            << QStringList{"window=closed", "RNAD:QueryInterval=5", "RNAD:QueryInterval_s=1"};
        // QueryInterval_s stores the unit in seconds: 1 for seconds, 60 for minutes, 3600 for
        // hours.
        QTest::newRow("query interval 5 s passes quietly")
            << none << QStringList{"e_Interval=5"} << true << nothing
            << QStringList{"window=closed", "RNAD:QueryInterval=5"};
        QTest::newRow("keep-alive interval 2 s: warning, 5 stored")
            << none << QStringList{"Rx_keep_hr=2"} << true << QStringList{kKeepFloor}
            << QStringList{"RNAD:KeepInterval_h=5", "RNAD:KeepInterval_s=1"};
        // When both intervals fall under 5, the query interval's warning comes first.
        QTest::newRow("both floors, the query interval's first")
            << none << QStringList{"e_Interval=1", "Rx_keep_hr=4"} << true
            << QStringList{kQueryFloor, kKeepFloor}
            << QStringList{"RNAD:QueryInterval=5", "RNAD:KeepInterval_h=5"};
        // The timeout of 5000 ms is below one minute (60000 ms), so nothing is raised.
        QTest::newRow("timeout 5000 ms with 1 minute: no change")
            << none << QStringList{"e_timeout=5000", "e_Interval=1", "e_interval_s=Minutes"} << true
            << nothing
            << QStringList{"RNAD:WaitTimeout=5000", "RNAD:QueryInterval=1",
                           "RNAD:QueryInterval_s=60"};
        // The floor lifts 4 s to 5 s, which equals the 5000 ms timeout, so it is not raised
        // further.
        QTest::newRow("4 s with timeout 5000 ms: the floor, then 5 stays")
            << none << QStringList{"e_timeout=5000", "e_Interval=4"} << true
            << QStringList{kQueryFloor} << QStringList{"RNAD:QueryInterval=5"};
        // Only the timeouts come from the file. The typed 5 and 5 are raised without a message, to
        // 11 against 9000 ms and to 9 against 7000 ms.
        QTest::newRow("timeout above the interval raises it silently")
            << QByteArray("[RNAD]\nWaitTimeout=9000\nKeepTimeout=7000\n") << nothing << true
            << nothing
            << QStringList{"RNAD:QueryInterval=11", "RNAD:WaitTimeout=9000",
                           "RNAD:KeepInterval_h=9", "RNAD:KeepTimeout=7000"};
        // An empty count reports a conversion error and saves nothing.
        QTest::newRow("a count that is not a number: nothing saved")
            << none << QStringList{"e_Interval="} << true
            << QStringList{error("'' is not a valid integer value")} << notSaved;

        // The four seed checks, with discovery on.
        const auto seed = [](const QString& s, const QString& m) {
            return QStringList{"ch_nad=1", "e_seed1=" + s, "e_mask1=" + m};
        };
        // The empty mask leaves a double space in the message.
        QTest::newRow("empty mask") << none << seed("10.1.0.0", "") << true
                                    << QStringList{error("Subnet Mask :  is invalid")} << notSaved;
        QTest::newRow("mask .255")
            << none << seed("10.1.2.0", "255.255.255.255") << true
            << QStringList{error("Subnet Mask : 255.255.255.255 is invalid")} << notSaved;
        QTest::newRow("mask .252 passes")
            << none << seed("10.1.2.0", "255.255.255.252") << true << nothing
            << QStringList{"window=closed", "RNAD:seed1=10.1.2.0", "RNAD:mask1=255.255.255.252",
                           "RNAD:Enable=1"};
        QTest::newRow("class A") << none << seed("10.0.0.0", "255.0.0.0") << true
                                 << QStringList{error(
                                        "Subnet mask: 255.0.0.0 represents an A class "
                                        "network, which is unsupported by this "
                                        "software")}
                                 << notSaved;
        QTest::newRow("class B passes")
            << none << seed("10.1.0.0", "255.255.0.0") << true << nothing
            << QStringList{"window=closed", "RNAD:seed1=10.1.0.0"};
        // Under a /16 mask the seed's third part must be 0, and 2 fails the correlation check.
        QTest::newRow("seed octet under the host part")
            << none << seed("10.1.2.0", "255.255.0.0") << true
            << QStringList{error("Seed & Mask correlation error")} << notSaved;
        // Under a /24 mask a nonzero fourth part makes the seed invalid. 127 and 230 are rejected
        // next, while 240 passes.
        QTest::newRow("host part in the seed")
            << none << seed("10.1.2.5", "255.255.255.0") << true
            << QStringList{error("Network seed: 10.1.2.5 is invalid")} << notSaved;
        QTest::newRow("loopback seed")
            << none << seed("127.1.0.0", "255.255.0.0") << true
            << QStringList{error("Network seed: 127.1.0.0 is invalid")} << notSaved;
        QTest::newRow("multicast seed")
            << none << seed("230.1.0.0", "255.255.0.0") << true
            << QStringList{error("Network seed: 230.1.0.0 is invalid")} << notSaved;
        QTest::newRow("seed 240 passes") << none << seed("240.1.0.0", "255.255.0.0") << true
                                         << nothing << QStringList{"RNAD:seed1=240.1.0.0"};
        QTest::newRow("a seed part that is not a number")
            << none << seed("10.x.0.0", "255.255.0.0") << true
            << QStringList{error("'x' is not a valid integer value")} << notSaved;
        // Slot 1 is empty and skipped, and slot 2 passes. Slot 3 fails and stops the checks, so
        // the multicast seed in slot 4 is never reported.
        QTest::newRow("empty seeds skipped, the first failing one stops")
            << none
            << QStringList{"ch_nad=1",           "e_seed2=10.2.0.0",      "e_mask2=255.255.0.0",
                           "e_seed3=10.3.0.5",   "e_mask3=255.255.255.0", "e_seed4=230.1.0.0",
                           "e_mask4=255.255.0.0"}
            << true << QStringList{error("Network seed: 10.3.0.5 is invalid")} << notSaved;
        // The floor warning still comes first and corrects the field to 5, but the failed seed
        // keeps that corrected value out of the file.
        QTest::newRow("a failed seed leaves the corrected interval unsaved")
            << none << seed("10.1.2.5", "255.255.255.0") + QStringList{"e_Interval=4"} << true
            << QStringList{kQueryFloor, error("Network seed: 10.1.2.5 is invalid")}
            << QStringList{"window=open", "e_Interval=5", "RNAD:QueryInterval=(none)"};
        // With discovery off, no seed check runs. Every slot is written as typed, and an empty
        // mask gives an empty line.
        QTest::newRow("discovery off: invalid seeds saved as typed")
            << none
            << QStringList{"ch_nad=0", "e_seed1=10.1.2.5", "e_mask1=255.255.255.255",
                           "e_seed2=junk"}
            << true << nothing
            << QStringList{"window=closed",   "RNAD:seed1=10.1.2.5", "RNAD:mask1=255.255.255.255",
                           "RNAD:seed2=junk", "RNAD:mask2=",         "RNAD:Enable=0"};

        // Shown from the file.
        QTest::newRow("15-second interval read from a file")
            << QByteArray("[RNAD]\r\nQueryInterval=3\r\nQueryInterval_s=5\r\n") << nothing << false
            << nothing << QStringList{"e_Interval=3", "e_interval_s=Seconds", "interval=15000"};
        // Keys the file lacks show their defaults: keep-alive off, broadcast on, timeout 1500.
        QTest::newRow("stored units shown back")
            << QByteArray("[RNAD]\nQueryInterval_s=3600\nKeepInterval_s=60\nEnable=1\n") << nothing
            << false << nothing
            << QStringList{"e_interval_s=Hours", "Rx_keep_sec=Minutes", "ch_nad=1",
                           "ch_keepalive=0",     "c_BroadCast=1",       "e_timeout=1500"};
    }
    void okSequence() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, input);
        QFETCH(bool, ok);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, expect);
        Fixture f;
        // Without file bytes no file is written, so the file must still read back empty at the
        // end.
        if (!file.isEmpty())
            QVERIFY(f.writeCfg(file));
        f.nad.show();
        // Prepended, so the two intervals start at 5 s. A row's own assignment comes later and
        // wins.
        if (ok)
            input = QStringList{"e_Interval=5", "Rx_keep_hr=5"} + input;
        for (const QString& assignment : input)
            QVERIFY2(f.set(assignment), qPrintable(assignment));
        if (ok)
            f.pressOk();
        // The log holds every warning and error in the order shown.
        QCOMPARE(f.dialogs.log(), messages);
        for (const QString& expectation : expect) {
            const QString name = expectation.section(QLatin1Char('='), 0, 0);
            QCOMPARE(name + QLatin1Char('=') + f.get(name), expectation);
        }
        // settingsApplied fires once only when OK saved and closed the window.
        QCOMPARE(f.applied.size(), f.nad.isVisible() || !ok ? 0 : 1);
        // Whenever nothing was saved, the file's bytes are unchanged.
        if (!ok || f.nad.isVisible())
            QCOMPARE(f.readCfg(), file);
    }

    // Every control is shown from its key and saved back to it.
    void everyControlRoundTrips() {
        Fixture f;
        DiscoverySettings s;
        for (int n = 0; n < DiscoverySettings::kSeeds; ++n) {
            s.seed[size_t(n)] = QStringLiteral("10.%1.0.0").arg(n + 1);
            s.mask[size_t(n)] = QStringLiteral("255.255.0.0");
        }
        // One seed differs from the pattern so a slot mix-up would show.
        s.seed[2] = QStringLiteral("192.168.3.0");
        s.mask[2] = QStringLiteral("255.255.255.0");
        s.responseTimeoutMs = 2500;
        s.queryCount = 7;
        s.queryUnit = 60;
        s.Broadcast = false;
        s.Enable = true;
        s.KeepEnable = true;
        s.keepCount = 3;
        s.keepUnit = 3600;
        s.keepTimeoutMs = 800;
        // The file is written by toIni, so after OK with no edits it must come back byte for byte.
        QVERIFY(f.writeCfg(s.toIni()));
        f.nad.show();
        QCOMPARE(f.get("e_seed3"), QStringLiteral("192.168.3.0"));
        f.pressOk();
        QCOMPARE(f.dialogs.log(), QStringList());
        QVERIFY(!f.nad.isVisible());
        QCOMPARE(f.readCfg(), s.toIni());
        // 7 × 60 s = 420000 ms, and 3 × 3600 s = 10800000 ms. The timeouts are far below both, so
        // nothing is raised.
        QCOMPARE(f.nad.settings().queryIntervalMs, 420000);
        QCOMPARE(f.nad.settings().keepIntervalMs, 10800000);
    }

    void cancelSavesNothingAndIsForgotten() {
        Fixture f;
        QVERIFY(f.writeCfg("[RNAD]\nseed1=10.1.0.0\n"));
        f.nad.show();
        QVERIFY(f.set("e_seed1=10.9.0.0"));
        f.control<QPushButton>("b_Cancel")->click();
        QVERIFY(!f.nad.isVisible());
        // Cancel leaves the file untouched and emits no settingsApplied.
        QCOMPARE(f.readCfg(), QByteArray("[RNAD]\nseed1=10.1.0.0\n"));
        QCOMPARE(f.applied.size(), 0);
        f.nad.show();
        // Reopening shows the file's value again, not the text typed before Cancel.
        QCOMPARE(f.get("e_seed1"), QStringLiteral("10.1.0.0"));
    }

    void checkBoxesSwitchTheirGroups() {
        Fixture f;
        f.nad.show();
        const QColor grey(128, 128, 128);
        // ch_nad appears twice, so a line edit and a combo box in its group are both checked.
        for (const auto& [box, group, input] :
             {std::tuple{"ch_nad", "g_nad", "e_seed1"},
              std::tuple{"ch_nad", "g_nad", "e_interval_s"},
              std::tuple{"ch_keepalive", "g_keepalive", "Rx_keep_hr"}}) {
            QWidget* field = f.control(input);
            QVERIFY(!f.control(group)->isEnabled());
            // A field in a disabled group has a grey base. Checking the box enables the group and
            // restores the application palette's base.
            QCOMPARE(field->palette().color(QPalette::Base), grey);
            QVERIFY(f.set(QString::fromLatin1(box) + "=1"));
            QVERIFY(f.control(group)->isEnabled());
            QCOMPARE(field->palette().color(QPalette::Base),
                     QApplication::palette(field).color(QPalette::Base));
            QVERIFY(f.set(QString::fromLatin1(box) + "=0"));
            QCOMPARE(field->palette().color(QPalette::Base), grey);
        }
    }

    // A setting that was not stored must not look stored.
    void failedSaveKeepsTheWindowOpen() {
        Fixture f;
        // The configuration folder cannot be made: a file stands where it should be.
        QFile blocker(f.config);
        // A plain file sits at the configuration path, so the folder cannot be created there.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        f.nad.show();
        QVERIFY(f.set("e_Interval=9") && f.set("Rx_keep_hr=5"));
        f.pressOk();
        QCOMPARE(f.dialogs.messages().size(), 1);
        QCOMPARE(f.dialogs.messages()[0].kind, vtx::MessageKind::Error);
        // The error names the target path, then a colon and a newline before the reason.
        QVERIFY2(f.dialogs.messages()[0].text.startsWith("The settings could not be saved to " +
                                                         f.config + "/RNAD.CFG:\n"),
                 qPrintable(f.dialogs.messages()[0].text));
        QVERIFY(f.nad.isVisible());
        QCOMPARE(f.applied.size(), 0);
        // The held settings keep their count of 0 rather than the typed 9, so a failed save
        // changes nothing held.
        QCOMPARE(f.nad.settings().queryCount, 0);
    }

    void triggersShowTheWindowModally() {
        Fixture f;
        QWidget window;
        QAction menuItem(QStringLiteral("Remote Network Discovery Settings"), &window);
        QLabel label(QStringLiteral("Remote  AutoDiscovery"), &window);
        f.nad.attachTriggers(menuItem, label);
        menuItem.trigger();
        // The recording dialogs log each modal showing by the window's object name.
        QCOMPARE(f.dialogs.modals(), QStringList{"Tf_NAD"});
        QTest::mouseDClick(&label, Qt::LeftButton);
        QCOMPARE(f.dialogs.modals(), (QStringList{"Tf_NAD", "Tf_NAD"}));
        // A single left click and a right double-click open nothing, so the count stays at 2.
        QTest::mouseClick(&label, Qt::LeftButton);
        QTest::mouseDClick(&label, Qt::RightButton);
        QCOMPARE(f.dialogs.modals().size(), 2);
    }
};

// QTEST_MAIN provides the QApplication that the widgets need.
QTEST_MAIN(TestTf_NAD)
#include "tst_tf_nad.moc"
