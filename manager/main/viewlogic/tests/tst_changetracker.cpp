// Change marks and input rules of the main window's parameter controls, driven by the user's
// keys and clicks on the real view.

#include "manager/main/mainstate.h"
#include "manager/main/viewlogic/changetracker.h"
#include "manager/main/viewlogic/inputrules.h"
#include "manager/main/viewlogic/tests/mainwindowfixture.h"
#include "manager/main/viewlogic/viewgroups.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

namespace {

// The base builds the real view first, then the state, then a ChangeTracker wired to both. Member
// order guarantees the tracker is made after the view and state it takes.
struct Fixture : MainWindowFixture {
    MainState state;
    ChangeTracker tracker{view, state};

    // Starts at Installer level; applyButton shows this level enables Apply once a control is
    // marked. Tests that need another level call setLevel again.
    Fixture() { setLevel(1); }
    // The current unit's access level: 0 User, 1 Installer, 2 Technician.
    void setLevel(int level) { state.unit.setAccessLevel(mib::AccessLevel(level)); }

    QPushButton* apply() const { return get<QPushButton>("ButtonApply"); }

    // The control on its page, on the shown window, enabled.
    template <class T = QWidget> T* reach(const char* name) {
        // An unknown name stops the whole run through the base's qFatal, not just this test.
        T* control = get<T>(name);
        bringToFront(control);
        // Enabling every widget up to the window undoes whatever enabled state the view starts in,
        // so keys and clicks reach the control.
        for (QWidget* w = control; w; w = w->parentWidget())
            w->setEnabled(true);
        return control;
    }

    // The user changes the control: types into an edit, picks the next item of a combo, clicks
    // a button or a radio button of a group.
    void userChange(QWidget* control) {
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            // Focus first, so the key is delivered as a user's typing. One "1" is appended to
            // whatever text is already there.
            edit->setFocus();
            QTest::keyClicks(edit, QStringLiteral("1"));
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            // An empty combo gets two items so that Key_Down has an item to move to.
            if (combo->count() == 0)
                combo->addItems({QStringLiteral("1"), QStringLiteral("2")});
            QTest::keyClick(combo, Qt::Key_Down);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            clickIndicator(button);
        } else if (auto* radio = control->findChild<QAbstractButton*>()) {
            clickIndicator(radio);
        } else {
            QFAIL("no user change for this kind of control");
        }
    }

    // On the check box or radio button itself, left of its text.
    static void clickIndicator(QAbstractButton* button) {
        // The point x = 6, at half the height, lands on the indicator rather than on the text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // The user edits the destination cell of trap table row 1 and presses Enter.
    void editTrapTable() {
        auto* table = reach<StringAlignGrid>("TrapTable");
        // The grid must be editable for setCurrentCell to open an editor. The cell is emptied so
        // the typed address is its whole text.
        table->setEditable(true);
        table->setCell(1, 1, QString());
        table->setCurrentCell(1, 1); // opens the cell's editor
        // The model index takes the row first while cell() takes the column first; both name row
        // 1, column 1.
        auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(table->model()->index(1, 1)));
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("10.0.0.7"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the text from the editor once the key press is done.
        QTRY_COMPARE(table->cell(1, 1), QStringLiteral("10.0.0.7"));
    }

    void clickCell(StringAlignGrid* grid, int col, int row) {
        // visualRect is in viewport coordinates, so the click goes to the viewport at the cell's
        // centre.
        const QRect cell = grid->visualRect(grid->model()->index(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

} // namespace

class TestChangeTracker : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void userChangeMarks_data();
    void userChangeMarks();
    void otherControlsStayUnmarked_data();
    void otherControlsStayUnmarked();
    void applyButton_data();
    void applyButton();
    void loadingMarksNothing();
    void programFillMarksNothing();
    void clearMarks();
    void noiseRule_data();
    void noiseRule();
    void associationAgeRule_data();
    void associationAgeRule();
    void keyGridRule_data();
    void keyGridRule();
    void addressKeys_data();
    void addressKeys();
    void writeCommunityClick();
    void labelClickFocusesCombo_data();
    void labelClickFocusesCombo();
};

// Every Fixture lives inside its test function, so no top-level window may be left when the test
// ends.
void TestChangeTracker::cleanup() {
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestChangeTracker::userChangeMarks_data() {
    QTest::addColumn<QString>("control");
    // One user change to any of these controls must mark that control alone.
    const char* const tracked[] = {
        "EditLocation",
        "EditESSID",
        "EditPreferred",
        "PrefixEssIdEdit",
        "e_vtxWlanRTNetID",
        "UseDHCPComboBox",
        "cb_EventLogTrap",
        "ComboChannel",
        "ComboBoxHopSet",
        "ComboBoxLoadSharing",
        "ComboTransmitDiversity",
        "ComboMaxBitRate",
        "ComboBoxMobLvl",
        "UsePrefixEssId",
        "ComboBoxBridgeMode",
        "ComboBoxIpFiltering",
        "ComboBoxAppltalk",
        "ComboBox_RelayUnicasr",
        "ComboBox_RelayBroadcasr",
        "c_DefaultKeyID",
        "c_PreAuthentication",
        "ComboBoxContationWindow",
        "c_voice",
        "c_PowerSave",
        "c_PowerSaveBitTest",
        "c_ApRedundancySupport",
        "c_ack",
        "c_IpStack",
        "c_domain",
        "c_power",
        "c_amp",
        "c_multirate",
        "ne_MaxNoOfScanning",
        "ne_RoamingDecisionWindow",
        "ne_RoamingDecisionNumerator",
        "ne_RoamingLivinRssi",
        "ne_JoiningDecisionRssi",
        "ne_NumberOfBeaconsForDisconnect",
        "ne_NumberOfProbeResponses",
        "ne_neighboringBeacons",
        "ne_RTSThreshold",
        "ne_MaxReTx",
        "ne_NoOfDwellsToReTX",
        "ne_maxMulticastRate",
        "ne_DwellTime",
        "ne_BeaconInterval",
        "ne_Dtim",
        "ne_WLANAssocAge",
        "ne_cs",
        "ne_csd",
        "ne_MultiRatedw",
        "EditIp1",
        "EditSub1",
        "EditRouter1",
        "ComboBoxTrapEnable",
        "EditReadCommunity",
        "EditWriteCommunity",
        "CheckBoxActivateas",
        "gr_AuthenticationType",
    };
    // The control's name is both the row's tag and its data.
    for (const char* name : tracked)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestChangeTracker::userChangeMarks() {
    QFETCH(QString, control);
    Fixture f;
    // Keys and focus reach widgets only on a shown, active window.
    QVERIFY(f.showActive());
    QWidget* widget = f.reach(control.toLatin1().constData());

    f.userChange(widget);

    // Exactly this control is marked, with mark 1, and Apply is enabled at the fixture's Installer
    // level.
    QCOMPARE(f.tracker.markedControls(), QStringList{control});
    QCOMPARE(f.tracker.mark(control), 1);
    QVERIFY(f.apply()->isEnabled());
}

void TestChangeTracker::otherControlsStayUnmarked_data() {
    QTest::addColumn<QString>("control");
    // The community of the requests, a control the reader fills but Apply never writes.
    QTest::newRow("EditCommunity") << QStringLiteral("EditCommunity");
    // EditIntelligentPeriod is the second edit that must take keys without being marked.
    QTest::newRow("EditIntelligentPeriod") << QStringLiteral("EditIntelligentPeriod");
}

void TestChangeTracker::otherControlsStayUnmarked() {
    QFETCH(QString, control);
    Fixture f;
    QVERIFY(f.showActive());
    auto* edit = f.reach<QLineEdit>(control.toLatin1().constData());

    f.userChange(edit);

    // This proves the key arrived, so the empty mark list is not caused by a lost key.
    QVERIFY(edit->text().endsWith(QLatin1Char('1')));
    QVERIFY(f.tracker.markedControls().isEmpty());
    QVERIFY(!f.apply()->isEnabled());
}

void TestChangeTracker::applyButton_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("trapTable");
    QTest::addColumn<bool>("applyEnabled");

    // The control is marked in every row. Only a user in unit configuration who changes a plain
    // control leaves Apply disabled; a higher level, multiple configuration or the trap table
    // enables it.
    QTest::newRow("user, unit configuration: marked only") << 0 << 0 << false << false;
    QTest::newRow("installer") << 1 << 0 << false << true;
    QTest::newRow("technician") << 2 << 0 << false << true;
    QTest::newRow("user, multiple configuration") << 0 << 1 << false << true;
    QTest::newRow("user, trap table") << 0 << 0 << true << true;
}

void TestChangeTracker::applyButton() {
    QFETCH(int, level);
    QFETCH(int, mode);
    QFETCH(bool, trapTable);
    QFETCH(bool, applyEnabled);
    Fixture f;
    f.setLevel(level);
    // The level and mode are set before the window is shown and the change is made.
    f.state.window.setMode(WindowState::Mode(mode));
    QVERIFY(f.showActive());

    // Trap table edits are marked under the grid's own name, "TrapTable".
    const QString control = trapTable ? QStringLiteral("TrapTable") : QStringLiteral("c_amp");
    if (trapTable)
        f.editTrapTable();
    else
        f.userChange(f.reach("c_amp"));

    // The mark is checked apart from Apply, so a row fails on the one that is wrong.
    QCOMPARE(f.tracker.mark(control), 1);
    QCOMPARE(f.apply()->isEnabled(), applyEnabled);
}

void TestChangeTracker::loadingMarksNothing() {
    Fixture f;
    f.setLevel(2);
    f.state.window.setMode(WindowState::Mode::MultipleConfiguration);
    // Technician level and multiple configuration would enable Apply for any mark, so an empty
    // mark list here is the loading flag's doing.
    f.state.loading = true;
    QVERIFY(f.showActive());

    // While a unit is read, even the user's own edits count for nothing.
    f.userChange(f.reach("EditLocation"));
    f.userChange(f.reach("ComboMaxBitRate"));
    f.userChange(f.reach("CheckBoxActivateas"));
    f.editTrapTable();
    QVERIFY(f.tracker.markedControls().isEmpty());
    QVERIFY(!f.apply()->isEnabled());

    // Once loading is cleared, the same kind of edit marks again and enables Apply.
    f.state.loading = false;
    f.userChange(f.reach("EditLocation"));
    QCOMPARE(f.tracker.markedControls(), QStringList{QStringLiteral("EditLocation")});
    QVERIFY(f.apply()->isEnabled());
}

void TestChangeTracker::programFillMarksNothing() {
    Fixture f;
    f.setLevel(2);
    QVERIFY(f.showActive());

    // What a read (or clearing the view) writes into the controls, with and without loading.
    for (bool loading : {true, false}) {
        // The same program writes run in both loading states; each kind of control is filled by
        // code rather than by keys.
        f.state.loading = loading;
        f.get<QLineEdit>("EditLocation")->setText(QStringLiteral("Roof"));
        f.get<QComboBox>("ComboMaxBitRate")->setCurrentIndex(loading ? 2 : 1);
        // The noise and association-age edits get values in one pass and are emptied in the other,
        // so their input rules run with both.
        f.get<QLineEdit>("ne_Noise")->setText(loading ? QStringLiteral("-90") : QString());
        f.get<QLineEdit>("ne_WLANAssocAge")->setText(loading ? QStringLiteral("60") : QString());
        f.get<QAbstractButton>("CheckBoxActivateas")->setChecked(loading);
        f.get<QAbstractButton>("r_SharedKeys")->setChecked(true);
        f.get<StringAlignGrid>("TrapTable")->setCell(1, 2, QStringLiteral("10.0.0.3"));
        // Masking the write community is a program fill too and must mark nothing.
        inputrules::maskWriteCommunity(*f.get<QLineEdit>("EditWriteCommunity"));
    }
    QVERIFY(f.tracker.markedControls().isEmpty());
    QVERIFY(!f.apply()->isEnabled());
}

void TestChangeTracker::clearMarks() {
    Fixture f;
    QVERIFY(f.showActive());
    f.userChange(f.reach("EditESSID"));
    f.userChange(f.reach("c_voice"));
    // Two different controls give two marks.
    QCOMPARE(f.tracker.markedControls().size(), 2);

    // clearMarks must reset both the list and each control's mark to 0.
    f.tracker.clearMarks();

    QVERIFY(f.tracker.markedControls().isEmpty());
    QCOMPARE(f.tracker.mark(QStringLiteral("EditESSID")), 0);
    QCOMPARE(f.tracker.mark(QStringLiteral("c_voice")), 0);
}

void TestChangeTracker::noiseRule_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marked");

    // A positive noise value is emptied and leaves no mark; a negative one stays and marks
    // ne_Noise.
    QTest::newRow("positive emptied") << "12"
                                      << "" << false;
    QTest::newRow("negative accepted") << "-95"
                                       << "-95" << true;
}

void TestChangeTracker::noiseRule() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    Fixture f;
    QVERIFY(f.showActive());
    auto* noise = f.reach<QLineEdit>("ne_Noise");
    noise->setFocus();

    // Keys are typed one by one, as a user would type them.
    QTest::keyClicks(noise, typed);

    QCOMPARE(noise->text(), text);
    QCOMPARE(f.tracker.mark(QStringLiteral("ne_Noise")), marked ? 1 : 0);
    // Apply follows the mark: enabled only when the noise field is marked.
    QCOMPARE(f.apply()->isEnabled(), marked);
}

void TestChangeTracker::associationAgeRule_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("marked");

    // When focus leaves, values 1 to 29 rise to 30 and values above 180 fall to 180. 0 is kept as
    // typed. Every non-empty value marks the field again after clearMarks, even one that is kept;
    // an empty field is neither changed nor marked.
    QTest::newRow("10 raised") << "10"
                               << "30" << true;
    QTest::newRow("1 raised") << "1"
                              << "30" << true;
    QTest::newRow("29 raised") << "29"
                               << "30" << true;
    QTest::newRow("30 kept") << "30"
                             << "30" << true;
    QTest::newRow("180 kept") << "180"
                              << "180" << true;
    QTest::newRow("181 lowered") << "181"
                                 << "180" << true;
    QTest::newRow("200 lowered") << "200"
                                 << "180" << true;
    QTest::newRow("0 kept") << "0"
                            << "0" << true;
    QTest::newRow("empty left alone") << ""
                                      << "" << false;
}

void TestChangeTracker::associationAgeRule() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    Fixture f;
    QVERIFY(f.showActive());
    auto* age = f.reach<QLineEdit>("ne_WLANAssocAge");
    auto* next = f.reach<QLineEdit>("ne_Dtim");
    age->setFocus();
    QTest::keyClicks(age, typed);
    f.tracker.clearMarks(); // what follows is the rule's own doing

    // Moving focus to ne_Dtim is what runs the rule on ne_WLANAssocAge.
    next->setFocus();

    // A failed focus move would otherwise pass as "rule did nothing".
    QVERIFY(next->hasFocus());
    QCOMPARE(age->text(), text);
    QCOMPARE(f.tracker.mark(QStringLiteral("ne_WLANAssocAge")), marked ? 1 : 0);
}

void TestChangeTracker::keyGridRule_data() {
    QTest::addColumn<QStringList>("cells"); // "col,row,text" put in before the click
    QTest::addColumn<QStringList>("after"); // "col,row,text" expected after it
    QTest::addColumn<bool>("marked");

    // Cells longer than two characters are cut and marked. A bad character or a single character
    // becomes "00" without a mark. An empty cell becomes "00" with a mark. Hex digits in either
    // case and "*" are kept.
    QTest::newRow("long cell cut") << QStringList{"1,0,abc"} << QStringList{"1,0,ab"} << true;
    QTest::newRow("bad digit") << QStringList{"1,0,g1"} << QStringList{"1,0,00"} << false;
    QTest::newRow("one character") << QStringList{"3,2,5"} << QStringList{"3,2,00"} << false;
    QTest::newRow("empty cell") << QStringList{"2,1,"} << QStringList{"2,1,00"} << true;
    QTest::newRow("hex and star") << QStringList{"5,3,*A", "4,0,fF"}
                                  << QStringList{"5,3,*A", "4,0,fF"} << true;
    // Columns are walked first, so the bad cell of column 1 stops the walk before column 2.
    QTest::newRow("walk stops at bad cell")
        << QStringList{"1,3,x0", "2,0,abc"} << QStringList{"1,3,00", "2,0,abc"} << false;
}

void TestChangeTracker::keyGridRule() {
    QFETCH(QStringList, cells);
    QFETCH(QStringList, after);
    QFETCH(bool, marked);
    Fixture f;
    QVERIFY(f.showActive());
    auto* keys = f.reach<StringAlignGrid>("GridSharedKeys");
    // Every key cell, columns 1 to 5 and rows 0 to 3, is first filled with "**", which the rule
    // keeps. Only the row's own cells can then trip it.
    for (int col = 1; col <= 5; ++col) {
        for (int row = 0; row < 4; ++row)
            keys->setCell(col, row, QStringLiteral("**"));
    }
    for (const QString& cell : cells) {
        const QStringList p = cell.split(QLatin1Char(','));
        // Each "col,row,text" entry is split on commas; an empty third part puts an empty cell.
        keys->setCell(p[0].toInt(), p[1].toInt(), p[2]);
    }

    // In these rows, the click on column 1, row 0 is what runs the rule over the grid.
    f.clickCell(keys, 1, 0);

    for (const QString& cell : after) {
        const QStringList p = cell.split(QLatin1Char(','));
        QCOMPARE(keys->cell(p[0].toInt(), p[1].toInt()), p[2]);
    }
    // The grid is marked as a whole, under "GridSharedKeys".
    QCOMPARE(f.tracker.mark(QStringLiteral("GridSharedKeys")), marked ? 1 : 0);
}

void TestChangeTracker::addressKeys_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("keys"); // text, with <Name> for a special key
    QTest::addColumn<QString>("text");

    // Address edits take digits and dots only; Ctrl+V and Ctrl+C work, and other Ctrl shortcuts
    // are dropped.
    QTest::newRow("letters and blanks ignored") << "EditIp1"
                                                << ""
                                                << "1a2.b3 x"
                                                << "12.3";
    QTest::newRow("paste") << "EditIp1"
                           << "10.0.0.5"
                           << "<Paste>"
                           << "10.0.0.5";
    // "10.1" is selected and copied, the cursor goes to the end, and the paste appends it: "10.1"
    // + "10.1" = "10.110.1".
    QTest::newRow("copy then paste") << "EditIp1"
                                     << ""
                                     << "10.1<SelectAll><Copy><End><Paste>"
                                     << "10.110.1";
    QTest::newRow("backspace") << "EditIp1"
                               << ""
                               << "123<Backspace>"
                               << "12";
    QTest::newRow("home") << "EditIp1"
                          << ""
                          << "12<Home>3"
                          << "312";
    // Left puts the cursor between 1 and 2, so the typed 9 lands there: "192".
    QTest::newRow("left") << "EditIp1"
                          << ""
                          << "12<Left>9"
                          << "192";
    QTest::newRow("delete") << "EditIp1"
                            << ""
                            << "123<Home><Delete>"
                            << "23";
    QTest::newRow("other shortcut discarded") << "EditIp1"
                                              << ""
                                              << "12<CtrlA>3"
                                              << "123";
    QTest::newRow("subnet mask") << "EditSub1"
                                 << ""
                                 << "255.x255"
                                 << "255.255";
    QTest::newRow("gateway") << "EditRouter1"
                             << ""
                             << "10.0.0.-1"
                             << "10.0.0.1";
}

void TestChangeTracker::addressKeys() {
    QFETCH(QString, edit);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    Fixture f;
    QVERIFY(f.showActive());
    auto* address = f.reach<QLineEdit>(edit.toLatin1().constData());
    address->setFocus();
    // The clipboard is set even when empty, so a paste or copy in one row never sees text from
    // another.
    QApplication::clipboard()->setText(clipboard);

    // Each "<Name>" is a special key; the text between tokens is typed as plain keys.
    static const QRegularExpression token(QStringLiteral("<(\\w+)>"));
    qsizetype at = 0;
    for (const QRegularExpressionMatch& m : token.globalMatch(keys)) {
        // The plain text since the end of the last token is typed before the special key; at then
        // moves past the token.
        QTest::keyClicks(address, keys.mid(at, m.capturedStart() - at));
        at = m.capturedEnd();
        const QString name = m.captured(1);
        // Each special key name maps to one key press, or to selectAll for SelectAll; an unknown
        // name fails the row.
        if (name == u"Paste")
            QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
        else if (name == u"Copy")
            QTest::keyClick(address, Qt::Key_C, Qt::ControlModifier);
        else if (name == u"SelectAll")
            address->selectAll(); // the mouse's way; Ctrl+A is not an address key
        else if (name == u"CtrlA")
            QTest::keyClick(address, Qt::Key_A, Qt::ControlModifier);
        else if (name == u"Backspace")
            QTest::keyClick(address, Qt::Key_Backspace);
        else if (name == u"Delete")
            QTest::keyClick(address, Qt::Key_Delete);
        else if (name == u"Home")
            QTest::keyClick(address, Qt::Key_Home);
        else if (name == u"End")
            QTest::keyClick(address, Qt::Key_End);
        else if (name == u"Left")
            QTest::keyClick(address, Qt::Key_Left);
        else
            QFAIL("unknown key name");
    }
    // Whatever follows the last token, or the whole text if there is none, is typed last.
    QTest::keyClicks(address, keys.mid(at));

    QCOMPARE(address->text(), text);
}

void TestChangeTracker::writeCommunityClick() {
    Fixture f;
    QVERIFY(f.showActive());
    auto* write = f.reach<QLineEdit>("EditWriteCommunity");
    // The edit is masked first, and its masked base colour is kept for comparison.
    inputrules::maskWriteCommunity(*write);
    const QColor masked = write->palette().color(QPalette::Base);

    // The click clears the masked text and gives the edit the same base colour as the read
    // community edit.
    QTest::mouseClick(write, Qt::LeftButton);

    QCOMPARE(write->text(), QString());
    QVERIFY(write->palette().color(QPalette::Base) != masked);
    QCOMPARE(write->palette().color(QPalette::Base),
             f.get<QLineEdit>("EditReadCommunity")->palette().color(QPalette::Base));
    // Nothing typed yet: nothing to write.
    QCOMPARE(f.tracker.mark(QStringLiteral("EditWriteCommunity")), 0);

    // Only the typed text marks the write community.
    QTest::keyClicks(write, QStringLiteral("secret"));
    QCOMPARE(write->text(), QStringLiteral("secret"));
    QCOMPARE(f.tracker.mark(QStringLiteral("EditWriteCommunity")), 1);
}

void TestChangeTracker::labelClickFocusesCombo_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<bool>("enabled");

    // Each combo is tried enabled and disabled; the label click must focus only an enabled combo.
    QTest::newRow("hopping sequence") << "ComboChannel" << true;
    QTest::newRow("hopping set") << "ComboBoxHopSet" << true;
    QTest::newRow("hopping sequence disabled") << "ComboChannel" << false;
    QTest::newRow("hopping set disabled") << "ComboBoxHopSet" << false;
}

void TestChangeTracker::labelClickFocusesCombo() {
    QFETCH(QString, combo);
    QFETCH(bool, enabled);
    Fixture f;
    QVERIFY(f.showActive());
    auto* box = f.reach<QComboBox>(combo.toLatin1().constData());
    // This comes after reach, which enables every ancestor, so the row's enabled value is the one
    // that holds.
    box->setEnabled(enabled);
    auto* elsewhere = f.reach<QLineEdit>("EditESSID");
    elsewhere->setFocus();
    // Each combo must have exactly one caption label to click.
    const QList<QLabel*> labels = viewgroups::CaptionLabels(f.window).of(box);
    QCOMPARE(labels.size(), 1);

    QTest::mouseClick(labels.first(), Qt::LeftButton);

    // A disabled combo takes no focus, so focus stays on EditESSID.
    QCOMPARE(box->hasFocus(), enabled);
    QCOMPARE(elsewhere->hasFocus(), !enabled);
}

// QTEST_MAIN makes the QApplication that the widgets, clipboard and focus in these tests need.
QTEST_MAIN(TestChangeTracker)
#include "tst_changetracker.moc"
