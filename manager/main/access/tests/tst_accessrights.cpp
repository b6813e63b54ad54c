// Access rights end to end: the Tf_access dialog, the writes of each level to a simulated unit
// (request log), the installer password, and the hand-off in multiple configuration.
#include "manager/main/applying/tests/writefixture.h"

#include "manager/main/access/accessrights.h"
#include "manager/main/access/tf_access.h"
#include "manager/main/applying/unitapply.h"
#include "manager/platform/timesource.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace writes;

namespace {

// The time scale the simulated units and the program run with. The scale column below uses 1.0 for
// real speed.
constexpr double kTimeScale = 0.1;
// Three simulated units. multipleConfiguration selects A and C and leaves B out.
const QString kUnitA = QStringLiteral("10.77.4.1");
const QString kUnitB = QStringLiteral("10.77.4.4");
const QString kUnitC = QStringLiteral("10.77.4.6");

// Stops the whole run at once when the dialog lacks a named child, since every test depends on
// those object names.
template <class T> T* child(QDialog& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("Tf_access has no %s", name);
    return found;
}

// Picks `radio` and types `password` into the dialog, then presses its Apply.
int pickLevel(QDialog& dialog, const char* radio, const QString& password) {
    // Shown so the clicks reach visible widgets, and hidden again so cleanup finds no visible
    // window. The result returned is the one Button1 left on the dialog.
    dialog.show();
    QTest::mouseClick(child<QRadioButton>(dialog, radio), Qt::LeftButton);
    child<QLineEdit>(dialog, "e_psw")->setText(password);
    QTest::mouseClick(child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
    dialog.hide();
    return dialog.result();
}

} // namespace

class TestAccessRights : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void dialogShowsTheLevel_data();
    void dialogShowsTheLevel();
    void eachLevelIsWrittenAndTheUnitReadAgain_data();
    void eachLevelIsWrittenAndTheUnitReadAgain();
    void cancelSendsNothing();
    void installerPassword();
    void multipleConfiguration();
    void multipleConfigurationWithoutSelection();
    void refusalIsSaid_data();
    void refusalIsSaid();

private:
    void read(Fixture& f, const QString& address);

    SimProcess m_sim;
};

void TestAccessRights::initTestCase() {
    if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
        QSKIP("needs the private test network: run through scripts/netns-run.sh");
    QVERIFY(writes::startUnits(m_sim, kTimeScale));
}

void TestAccessRights::cleanupTestCase() {
    m_sim.stop();
}

void TestAccessRights::cleanup() {
    // Puts back the scale a real-time row may have left, then fails on any top-level window still
    // shown and names it.
    vtx::setTimeScale(kTimeScale);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
}

void TestAccessRights::read(Fixture& f, const QString& address) {
    // Lists the one unit as an AP, sets the write community and clicks row 1, which reads the
    // unit.
    f.listUnits({{address, QStringLiteral("(AP)")}});
    f.setCommunity(QStringLiteral("writers"));
    QVERIFY(f.clickRow(1));
}

void TestAccessRights::dialogShowsTheLevel_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("changeShown");
    // Levels 0 to 2 map to the three radio buttons. The password-change box shows only above User.
    QTest::newRow("user") << 0 << "User" << "r_user" << false;
    QTest::newRow("installer") << 1 << "Installer" << "r_installer" << true;
    QTest::newRow("technician") << 2 << "Technician" << "r_tech" << true;
}

void TestAccessRights::dialogShowsTheLevel() {
    QFETCH(int, level);
    QFETCH(QString, text);
    QFETCH(QString, checked);
    QFETCH(bool, changeShown);
    // Built with an empty callback, so nothing can be sent from this dialog.
    Tf_access dialog({});
    dialog.password = QStringLiteral("old");
    dialog.chosenLevel = level;
    dialog.show();
    QCOMPARE(child<QLabel>(dialog, "StaticTextAccess")->text(), text);
    for (const char* radio : {"r_user", "r_installer", "r_tech"})
        QCOMPARE(child<QRadioButton>(dialog, radio)->isChecked(), checked == QLatin1String(radio));
    QCOMPARE(child<QGroupBox>(dialog, "g_change")->isVisible(), changeShown);
    // Showing the dialog clears the preset "old" password, both in the member and in the field.
    QVERIFY(dialog.password.isEmpty());
    QVERIFY(child<QLineEdit>(dialog, "e_psw")->text().isEmpty());
    dialog.hide();
}

void TestAccessRights::eachLevelIsWrittenAndTheUnitReadAgain_data() {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("binding");
    QTest::addColumn<double>("scale"); // the 300 ms before the read are checked at real speed
    // User sends integer 1 whatever is typed. The other levels send the password as text, even
    // when it is empty.
    QTest::newRow("user ignores the password")
        << "r_user" << "secret" << oid("1.1.10.2.0=i:1") << kTimeScale;
    QTest::newRow("installer") << "r_installer" << "installer" << oid("1.1.10.3.0=s:installer")
                               << kTimeScale;
    QTest::newRow("technician, real time") << "r_tech" << "P" << oid("1.1.10.4.0=s:P") << 1.0;
    QTest::newRow("technician, empty password")
        << "r_tech" << "" << oid("1.1.10.4.0=s:") << kTimeScale;
}

void TestAccessRights::eachLevelIsWrittenAndTheUnitReadAgain() {
    QFETCH(QString, radio);
    QFETCH(QString, password);
    QFETCH(QString, binding);
    QFETCH(double, scale);
    Fixture f;
    QVERIFY(f.showQuietAndWait());
    read(f, kUnitA);
    // Marks the request log, so only requests made after the read are counted.
    const qsizetype mark = logMark(m_sim);
    vtx::setTimeScale(scale);
    // The queued handler answers the modal dialog when it opens, picking the row's radio and
    // password.
    f.dialogs.queueModal([&](QDialog& dialog) {
        return pickLevel(dialog, radio.toLatin1().constData(), password);
    });

    auto* button = f.control<QAbstractButton>("b_access");
    // Enabled by hand so the mouse click reaches it.
    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    // The gate goes idle only after the set, the answer wait and the reread.
    QVERIFY(waitUntil([&] { return unitWrites(f).gate().idle(); }, 30000));
    vtx::setTimeScale(kTimeScale);

    QTRY_COMPARE(setsTo(m_sim, kUnitA, mark).size(), 1);
    const LoggedSet set = setsTo(m_sim, kUnitA, mark).first();
    QCOMPARE(set.requestId, 6);
    QCOMPARE(set.bindings, QStringList{binding});
    QList<reading::LoggedGet> gets = reading::getsTo(m_sim, kUnitA, mark);
    // Drops the gets sent before the set. The rest are the reread.
    gets.removeIf([&](const reading::LoggedGet& g) { return g.time < set.time; });
    QVERIFY(!gets.isEmpty());
    // At real speed the reread must come at least 290 ms after the set, which allows 10 ms short
    // of kAfterSetMs (300 ms).
    if (scale == 1.0)
        QVERIFY(set.time.msecsTo(gets.first().time) >= 290);
}

void TestAccessRights::cancelSendsNothing() {
    Fixture f;
    QVERIFY(f.showQuietAndWait());
    read(f, kUnitB);
    const qsizetype mark = logMark(m_sim);
    // A rejected dialog ends the task before any set.
    f.dialogs.queueModal([](QDialog&) { return int(QDialog::Rejected); });
    unitWrites(f).accessRights().b_accessClick();
    QVERIFY(waitUntil([&] { return unitWrites(f).gate().idle(); }, 5000));
    // An extra 100 ms, so that a late set would still reach the log before it is checked.
    QTest::qWait(100);
    QVERIFY(setsTo(m_sim, kUnitB, mark).isEmpty());
}

void TestAccessRights::installerPassword() {
    Fixture f;
    QVERIFY(f.showQuietAndWait());
    read(f, kUnitB);
    const qsizetype mark = logMark(m_sim);
    // Empties the dialogs' log, so the comparison below sees only this test's entries.
    f.dialogs.clear();
    bool stayedOpen = false;
    f.dialogs.queueModal([&](QDialog& dialog) {
        dialog.show();
        auto* apply = child<QPushButton>(dialog, "Button3");
        // The first Apply, with the new-password field still empty, gives only the information
        // message.
        QTest::mouseClick(apply, Qt::LeftButton); // empty: refused
        child<QLineEdit>(dialog, "e_newpsw")->setText(QStringLiteral("new pass"));
        QTest::mouseClick(apply, Qt::LeftButton);
        (void)waitUntil([&] { return f.dialogs.beepCount() > 0; }, 5000);
        // The dialog must still be showing after the password change.
        stayedOpen = dialog.isVisible();
        dialog.hide();
        return int(QDialog::Rejected);
    });
    unitWrites(f).accessRights().b_accessClick();
    QVERIFY(waitUntil([&] { return unitWrites(f).gate().idle(); }, 5000));

    QVERIFY(stayedOpen);
    // Log order: the modal, the empty-password message, then the beep.
    QCOMPARE(f.dialogs.log(), (QStringList{QStringLiteral("modal: Tf_access"),
                                           QStringLiteral("message information: ") +
                                               Tf_access::emptyPasswordText(),
                                           QStringLiteral("beep default")}));
    QTRY_COMPARE(setsTo(m_sim, kUnitB, mark).size(), 1);
    const LoggedSet set = setsTo(m_sim, kUnitB, mark).first();
    QCOMPARE(set.requestId, 6);
    // The logged binding shows the space as %20.
    QCOMPARE(set.bindings, QStringList{oid("1.1.10.5.0=s:new%20pass")});
}

void TestAccessRights::multipleConfiguration() {
    Fixture f;
    QVERIFY(f.showQuietAndWait());
    const QString ap = QStringLiteral("(AP)");
    // Three units are listed with rows 0 and 2 selected, so B is not written.
    enterMultiple(f, {{kUnitA, ap}, {kUnitB, ap}, {kUnitC, ap}}, {0, 2});
    const qsizetype mark = logMark(m_sim);
    f.dialogs.queueModal([](QDialog& dialog) { return pickLevel(dialog, "r_tech", "tech"); });
    MultipleSeen seen;
    answerMultiple(f, seen);

    unitWrites(f).accessRights().b_accessClick();
    QVERIFY(waitUntil([&] { return unitWrites(f).gate().idle(); }, 30000));

    // One summary line, from the technician entry of kLevelWrites.
    QCOMPARE(seen.summary, QStringList{QStringLiteral("Change access rights to TECHNICIAN")});
    QStringList devices;
    for (const QString& line : seen.devices)
        devices << Tf_multiple::unitAddress(line);
    QCOMPARE(devices, (QStringList{kUnitA, kUnitC})); // from the first selected line down
    // The job offers no reset, and the multiple window's reset box is enabled again after the run.
    QVERIFY(!seen.resetChecked);
    QVERIFY(!seen.resetEnabled);
    QVERIFY(unitWrites(f).multiple().resetBox().isEnabled());
    // The simulated units' technician password is "technician": both refuse "tech".
    QCOMPARE(seen.resultLog,
             (QStringList{kUnitA + " - SNMP Error, Check unit type and access rights",
                          kUnitC + " - SNMP Error, Check unit type and access rights"}));
    for (const QString& unit : {kUnitA, kUnitC}) {
        QTRY_COMPARE(setsTo(m_sim, unit, mark).size(), 1);
        QCOMPARE(setsTo(m_sim, unit, mark).first().bindings,
                 QStringList{oid("1.1.10.4.0=s:tech")});
    }
    // The unselected unit gets no set.
    QVERIFY(setsTo(m_sim, kUnitB, mark).isEmpty());
}

void TestAccessRights::multipleConfigurationWithoutSelection() {
    Fixture f;
    QVERIFY(f.showQuietAndWait());
    // No rows are selected, so handOff stops with the select-devices message.
    enterMultiple(f, {{kUnitA, QStringLiteral("(AP)")}}, {});
    f.dialogs.clear();
    f.dialogs.queueModal([](QDialog& dialog) { return pickLevel(dialog, "r_user", {}); });
    unitWrites(f).accessRights().b_accessClick();
    QVERIFY(waitUntil([&] { return unitWrites(f).gate().idle(); }, 5000));
    // Only the modal and the message are logged: no job ran and no beep followed.
    QCOMPARE(f.dialogs.log(), (QStringList{QStringLiteral("modal: Tf_access"),
                                           QStringLiteral("message information: ") +
                                               UnitApply::selectDevicesText()}));
}

// What the unit answered decides what is said: a refused switch or password is never passed over
// in silence, an accepted one shows no message.
void TestAccessRights::refusalIsSaid_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("radio"); // empty: the installer password is changed instead
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("said"); // the message's start; empty: none, the level shown
    const QString refused = AccessRights::refusedText().arg(QStringLiteral("Technician"));
    const QString passwordRefused = AccessRights::passwordRefusedText();
    // 10.77.4.3 is at Installer level, 10.77.4.7 at User level.
    QTest::newRow("technician, wrong password") << "10.77.4.3"
                                                << "r_tech"
                                                << "guess" << refused.left(refused.indexOf(u'('));
    // The right password gives no message, and after the reread the access label shows Technician.
    QTest::newRow("technician, its password") << "10.77.4.3"
                                              << "r_tech"
                                              << "technician"
                                              << "";
    // An empty radio means the installer password is changed instead, and the User-level unit
    // refuses it.
    QTest::newRow("installer password at User level")
        << "10.77.4.7"
        << ""
        << "new pass" << passwordRefused.left(passwordRefused.indexOf(u'('));
}

void TestAccessRights::refusalIsSaid() {
    QFETCH(QString, unit);
    QFETCH(QString, radio);
    QFETCH(QString, password);
    QFETCH(QString, said);
    Fixture f;
    QVERIFY(f.showQuietAndWait());
    // The unit ending in 7 is listed as a station and the others as access points.
    f.listUnits({{unit, unit.endsWith(u'7') ? QStringLiteral("(ST-1)") : QStringLiteral("(AP)")}});
    f.setCommunity(QStringLiteral("writers"));
    QVERIFY(f.clickRow(1));
    f.dialogs.clear();
    f.dialogs.queueModal([&](QDialog& dialog) {
        // With a radio, a level switch is made. Otherwise the password Apply is pressed, and the
        // dialog waits up to 10 s for a message or a beep before closing.
        if (!radio.isEmpty())
            return pickLevel(dialog, radio.toLatin1().constData(), password);
        dialog.show();
        child<QLineEdit>(dialog, "e_newpsw")->setText(password);
        QTest::mouseClick(child<QPushButton>(dialog, "Button3"), Qt::LeftButton);
        (void)waitUntil(
            [&] { return !f.dialogs.messages().isEmpty() || f.dialogs.beepCount() > 0; }, 10000);
        dialog.hide();
        return int(QDialog::Rejected);
    });
    unitWrites(f).accessRights().b_accessClick();
    QVERIFY(waitUntil([&] { return unitWrites(f).gate().idle(); }, 30000));

    QStringList messages;
    for (const auto& m : f.dialogs.messages())
        messages << m.text;
    // An empty expected text means the switch must pass silently and take effect.
    if (said.isEmpty()) {
        QCOMPARE(messages, QStringList());
        QCOMPARE(f.control<QLabel>("StaticTextAccess")->text(), QStringLiteral("Technician"));
    } else {
        QCOMPARE(messages.size(), 1);
        // Only the start is compared, since the error status was cut from the expected text.
        QVERIFY2(messages.first().startsWith(said), qPrintable(messages.first()));
    }
}

QTEST_MAIN(TestAccessRights)
#include "tst_accessrights.moc"
