// The MIB tables' control names against the production view of the main window: every name
// resolves once, through the typed table, to one control of the kind its use needs, and a view
// or a table that differs is reported.

#include "manager/views/mainview.h"
#include "manager/main/core/mibcontrols.h"
#include "manager/views/mainwindowview.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QApplication>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

namespace {

// Copies the bytes as Latin-1, so the MIB tables' names, which are string_views that need not end
// in a null, can be compared with object names and test data.
QString qs(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Members are built in declaration order, so window and ui exist before view's initializer runs,
// and destroyed in reverse, so the window is gone when the View leaves scope.
struct View {
    QMainWindow window;
    Ui::TMainSnmpManagerForm ui;
    // builtWindow runs setupUi first, so MainView is given a form whose widgets already exist.
    MainView view{builtWindow(), ui};

    QMainWindow& builtWindow() {
        ui.setupUi(&window);
        return window;
    }
};

// Counter positions the view has no display for.
const QStringList kCountersWithoutDisplay{"lbCounter7",  "lbCounter8",  "lbCounter10",
                                          "lbCounter13", "lbCounter15", "lbCounter16"};

} // namespace

// Each test builds its own View, and cleanup checks after each one that no window outlived it.
class TestMibControls : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void everyNameResolves();
    void resolvesToTheTypedControl_data();
    void resolvesToTheTypedControl();
    void differingViewReported_data();
    void differingViewReported();
};

// Runs after every test function and data row; a View not destroyed, or a widget made without a
// parent, remains a top-level widget and fails here.
void TestMibControls::cleanup() {
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestMibControls::everyNameResolves() {
    View v;
    const MibControls controls(v.view);

    QCOMPARE(controls.problems(), QStringList());
    // For each MIB object a control resolves exactly when the table names one, the second view
    // likewise, and a resolved control carries the name the table gives.
    for (const mib::MibObject& object : mib::objects()) {
        const QByteArray name(object.name.data(), qsizetype(object.name.size()));
        QCOMPARE(controls.control(object) != nullptr, !object.control.empty());
        QCOMPARE(controls.altControl(object) != nullptr, !object.altControl.empty());
        if (QWidget* control = controls.control(object))
            QCOMPARE(control->objectName(), qs(object.control));
    }
    // Entries with no control or kNotShown are skipped; every other entry must resolve through
    // named(), except the counter positions in kCountersWithoutDisplay, which must resolve to
    // nothing.
    for (int b = 0; b < mib::kReadBatchCount; ++b) {
        for (const mib::BatchEntry& entry : mib::batchEntries(mib::ReadBatch(b))) {
            if (entry.control.empty() || entry.control == mib::kNotShown)
                continue;
            const bool shown = !kCountersWithoutDisplay.contains(qs(entry.control));
            QVERIFY2((controls.named(entry.control) != nullptr) == shown,
                     qPrintable(qs(entry.control)));
        }
    }
    // Every apply row must name a control that resolves, since Apply reads its value through it.
    for (const mib::ApplyRow& row : mib::applyOrder())
        QVERIFY2(controls.named(row.control), qPrintable(qs(row.control)));
}

// Each row pairs an object with the typed view member it must resolve to; alt selects altControl,
// so dot11CurrentRegDomain is checked for both its combo box and its status text.
void TestMibControls::resolvesToTheTypedControl_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("control"); // as the typed view names it
    QTest::addColumn<bool>("alt");
    QTest::newRow("text edit") << "MIB_sysLocation"
                               << "EditLocation" << false;
    QTest::newRow("combo") << "dot11CurrentRegDomain"
                           << "c_domain" << false;
    QTest::newRow("status text") << "dot11CurrentRegDomain"
                                 << "StaticTextCountryDomain" << true;
    QTest::newRow("radio group") << "vtxAuthenticationType"
                                 << "gr_AuthenticationType" << false;
    QTest::newRow("grid") << "trapIPaddress"
                          << "TrapTable" << false;
    QTest::newRow("gauge") << "stationSignalLevel"
                           << "MMLEDGaugeRSSI" << false;
}

void TestMibControls::resolvesToTheTypedControl() {
    QFETCH(QString, object);
    QFETCH(QString, control);
    QFETCH(bool, alt);
    View v;
    // The expected controls come from the typed view's members, not from a search by name, so a
    // match shows resolution went through the typed table.
    const QHash<QString, QWidget*> typed{
        {"EditLocation", v.view.stationStatus.EditLocation},
        {"c_domain", v.view.advanced.c_domain},
        {"StaticTextCountryDomain", v.view.wlan.StaticTextCountryDomain},
        {"gr_AuthenticationType", v.view.security.gr_AuthenticationType},
        {"TrapTable", v.view.snmp.TrapTable},
        {"MMLEDGaugeRSSI", v.view.counters.MMLEDGaugeRSSI}};
    const MibControls controls(v.view);

    const mib::MibObject& o = mib::byName(object.toStdString());
    QWidget* resolved = alt ? controls.altControl(o) : controls.control(o);
    // A row naming a control missing from this hash would give null, which would match an object
    // that resolves to nothing.
    QVERIFY(typed.value(control));
    QCOMPARE(resolved, typed.value(control));
}

// Each row breaks one thing the check relies on; the expected text is the start of the report,
// with the object in parentheses where the control's use belongs to one.
void TestMibControls::differingViewReported_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("problem"); // the start of the one problem expected

    QTest::newRow("control renamed") << "rename EditLocation"
                                     << "EditLocation: no such control";
    QTest::newRow("table lacks a name") << "leave ne_cs out of the table"
                                        << "ne_cs: no such control";
    QTest::newRow("combo lacks an item") << "drop an item of ComboMaxBitRate"
                                         << "ComboMaxBitRate (vtxMaxRate): items";
    QTest::newRow("edit shorter than the MIB's text")
        << "shorten EditESSID"
        << "EditESSID (vtxWlanNetID): takes 31 characters";
    QTest::newRow("number edit with another range")
        << "widen ne_RTSThreshold"
        << "ne_RTSThreshold (dot11RTSThreshold): takes other numbers";
    QTest::newRow("display editable") << "make EditMac editable"
                                      << "EditMac (vtxMacAddress): an editable edit";
    QTest::newRow("applied edit read-only") << "make EditSub1 read-only"
                                            << "EditSub1 (maskIP): Apply writes it";
    QTest::newRow("applied grid read-only") << "make GridSharedKeys read-only"
                                            << "GridSharedKeys (dot11WEPDefaultKeyValue): Apply";
    QTest::newRow("wrong kind") << "swap c_amp for an edit"
                                << "c_amp (sysExternalAmplifier): not a combo box";
    QTest::newRow("name twice") << "second ne_cs"
                                << "ne_cs: more than one control";
    QTest::newRow("counter display where none is meant") << "add lbCounter7"
                                                         << "lbCounter7: a counter without display";
}

void TestMibControls::differingViewReported() {
    QFETCH(QString, change);
    QFETCH(QString, problem);
    View v;
    const MainView& view = v.view;
    // The table is taken before any change, so renaming or adding widgets alters only the window
    // searched from root, while erase and assignment alter the table itself.
    MibControls::Table table = MibControls::typedControls(view);
    if (change == u"rename EditLocation") {
        // The table still points at the widget, but the window no longer holds a control of that
        // name.
        view.stationStatus.EditLocation->setObjectName(QStringLiteral("EditLocation2"));
    } else if (change == u"leave ne_cs out of the table") {
        table.erase("ne_cs");
    } else if (change == u"drop an item of ComboMaxBitRate") {
        // The combo is left with one item fewer than the object lists.
        view.wlan.ComboMaxBitRate->removeItem(2);
    } else if (change == u"shorten EditESSID") {
        // A maximum of 31 falls short of the MIB text's length, and the report gives the edit's
        // own 31.
        view.wlan.EditESSID->setMaxLength(31);
    } else if (change == u"widen ne_RTSThreshold") {
        // The validator, owned by the edit, sets a range of 0 to 2347, which differs from the
        // numbers the object allows.
        view.advanced.ne_RTSThreshold->setValidator(
            new QIntValidator(0, 2347, view.advanced.ne_RTSThreshold));
    } else if (change == u"make EditMac editable") {
        view.stationStatus.EditMac->setReadOnly(false);
    } else if (change == u"make EditSub1 read-only") {
        view.ip.EditSub1->setReadOnly(true);
    } else if (change == u"make GridSharedKeys read-only") {
        view.security.GridSharedKeys->setEditable(false);
    } else if (change == u"swap c_amp for an edit") {
        // The old combo loses its name and a new edit takes it, both in the window and in the
        // table, so one c_amp remains and only its kind is wrong.
        view.advanced.c_amp->setObjectName(QString());
        auto* edit = new QLineEdit(view.advanced.c_amp->parentWidget());
        edit->setObjectName(QStringLiteral("c_amp"));
        table["c_amp"] = edit;
    } else if (change == u"second ne_cs") {
        // The copy shares the original's parent, so the window holds the name twice while the
        // table holds it once.
        auto* copy = new QLineEdit(view.advanced.ne_cs->parentWidget());
        copy->setObjectName(QStringLiteral("ne_cs"));
    } else if (change == u"add lbCounter7") {
        // A label beside lbCounter6 gives a display to a counter position meant to have none.
        auto* display = new QLabel(view.counters.lbCounter6->parentWidget());
        display->setObjectName(QStringLiteral("lbCounter7"));
    } else {
        QFAIL("unknown change");
    }

    // Exactly one problem must appear, so each change may break only the one thing its row names.
    const MibControls controls(v.window, table);

    QCOMPARE(controls.problems().size(), 1);
    QVERIFY2(controls.problems().first().startsWith(problem),
             qPrintable(controls.problems().first()));
}

// The moc output is included because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestMibControls)
#include "tst_mibcontrols.moc"
