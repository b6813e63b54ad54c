// The main window's first show and the tasks just after it, with real connections. Runs inside
// a private network namespace (the form binds the trap port 162 and opens thirteen sockets).
#include "manager/main/core/mibcontrols.h"
#include "manager/main/core/widgetops.h"
#include "manager/main/mainwindowservices.h"
#include "manager/main/tmainsnmpmanagerform.h"
#include "manager/main/unitlist/unitlistanddiscovery.h"
#include "manager/monitor/monitoring.h"
#include "manager/platform/recordingdialogs.h"
#include "manager/platform/timesource.h"
#include "manager/remote/tf_nad.h"
#include "manager/views/widgets/ledlamp.h"
#include "manager/views/widgets/stringaligngrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

namespace {

constexpr int kDeadlineMs = 10000;

struct Fixture {
    vtx::RecordingDialogs dialogs;
    QList<int> exitCodes;
    // Each member is initialised in the order it is declared, so dialogs and exitCodes already
    // exist when nad and form take a reference to them or capture them. Members are destroyed in
    // reverse order, so form goes before the nad it is given in the constructor.
    Tf_NAD nad{dialogs};
    TMainSnmpManagerForm form;
    // RNAD.CFG without the local broadcast: the discovery after the first show takes the window
    // and finds nothing to do.
    QTemporaryDir settings;
    // Hook calls in order, each with the start-up-in-progress flag at that moment.
    QStringList calls;

    // The arguments reach the form's constructor as its command line. The default empty list
    // matches the "none" row of commandLine.
    explicit Fixture(const QStringList& arguments = {})
        : form(
              dialogs, [this](int code) { exitCodes.append(code); }, arguments) {
        // Everything here runs in the constructor, so it is in place before any test calls show.
        form.setDiscoveryWindow(&nad);
        // Both paths lie inside the temporary directory, so the saved settings disappear with the
        // fixture.
        const DiscoverySettingsFile file(settings.path(), settings.path());
        DiscoverySettings noBroadcast;
        noBroadcast.Broadcast = false;
        // The file is written before the form is handed it, so start-up finds the saved settings
        // with Broadcast turned off.
        file.save(noBroadcast);
        form.units().setStartupSettingsFile(file);
        // The steps of other concerns that start-up runs, under short names.
        const QHash<QString, QString> names{{"setUnitGridSortColumn", "sortColumn"},
                                            {"clearChangeMarks", "changeMarks"}};
        // QHash::value returns an empty string for a service missing from names, so every other
        // service call is ignored. The two listed ones are recorded under their short names.
        QObject::connect(&form.services(), &MainWindowServices::called, &form,
                         [this, names](const QString& service) {
                             const QString name = names.value(service);
                             // The change-mark step records whether the first show is done rather
                             // than the busy flag. That entry ends in " done" or in a single
                             // space.
                             if (name == u"changeMarks")
                                 calls << name + (form.state().window.firstShowDone() ? " done" : " ");
                             else if (!name.isEmpty())
                                 calls << name + busy();
                         });
        // Each runningChanged for the Discovery operation adds an entry. The first-show test
        // expects exactly one, recorded while start-up is still in progress.
        QObject::connect(&form.gate(), &OperationGate::runningChanged, &form,
                         [this](OperationGate::Operation operation) {
                             if (operation == OperationGate::Operation::Discovery)
                                 calls << QStringLiteral("localDiscovery") + busy();
                         });
    }
    // The suffix is " busy" or a lone space, so entries recorded after start-up end in a trailing
    // space.
    QString busy() {
        return form.state().window.startupInProgress() ? QStringLiteral(" busy")
                                                       : QStringLiteral(" ");
    }
    // A trap line on the trap page, counted until a show clears the count.
    void receiveTrap() {
        // The two numbers are passed as zeros. The call adds one line to the trap page's count.
        form.monitoring().traps.SnmpPlusRxTrapRecvTrap(QStringLiteral("10.0.0.5"), 0, 0);
    }
    int trapLines() { return form.monitoring().traps.trapLineCount(); }

    // Shows the window and waits until the post-show tasks have run.
    bool showAndWait() {
        // The spy is created before show(), so a startupFinished emitted during show() itself is
        // still caught. wait() returns false once kDeadlineMs passes without the signal, and
        // callers check that with QVERIFY.
        QSignalSpy finished(&form.startup(), &StartupSequence::startupFinished);
        form.show();
        return finished.wait(kDeadlineMs);
    }

    // The search by objectName is recursive. It returns null when no child of that type has the
    // name, so callers check the result where a control may be absent.
    template <class T = QWidget> T* control(const char* name) { return form.findChild<T*>(name); }

    // The thirteen components in the order the first show opens them.
    QList<TSnmpPlus*> openingOrder() {
        // The list mixes the form's components with the two that belong to the fixture's Tf_NAD.
        // firstShowSetsUpTheWindow walks it and expects strictly increasing handles.
        MainComponents& c = form.components();
        return {&c.SnmpPlusQuality,       &c.SnmpPlus1,    &nad.SnmpPlus1,    &nad.SnmpPlus_keep,
                &c.SnmpPlusGetreadParams, &c.SnmpPlus2,    &c.SnmpPlus3,      &c.SnmpEventLog,
                &c.SnmpPlusSet,           &c.SnmpPlusTrap, &c.SnmpPlusRxTrap, &c.SnmpPlusCounters,
                &c.SnmpPlusTrapCommunity};
    }
};

// A page outside any tab widget counts as not shown, because tabs is null.
bool tabShown(QWidget* page) {
    auto* tabs = widgetops::tabWidgetOf(page);
    return tabs && tabs->isTabVisible(tabs->indexOf(page));
}

// Several tab widgets each have their own current page, so more than one page can be in front at
// once.
bool isFront(QWidget* page) {
    auto* tabs = widgetops::tabWidgetOf(page);
    return tabs && tabs->currentWidget() == page;
}

} // namespace

class TestMainFormStartup : public QObject {
    Q_OBJECT

private slots:
    // The time scale makes the form's timers run shorter. Tests therefore compare intervals with
    // vtx::scaledInterval rather than fixed numbers.
    void initTestCase() {
        if (qEnvironmentVariable("VTX_NETNS") != QLatin1String("1"))
            QSKIP("needs the private network namespace of scripts/netns-run.sh");
        vtx::setTimeScale(0.05);
    }

    // This runs after every test, so each test must leave all windows hidden, by calling hide() or
    // by closing through b_close. A failure message names the visible window.
    void cleanup() {
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    void firstShowSetsUpTheWindow() {
        Fixture f;
        // A trap arrives before the first show, so the later check for zero lines shows that the
        // show clears the count.
        f.receiveTrap();
        QCOMPARE(f.trapLines(), 1);
        QVERIFY(f.showAndWait());

        // The expected title includes a trailing space and is compared exactly.
        QCOMPARE(f.form.windowTitle(), QStringLiteral("TamlinCONFIG Veyra "));
        QVERIFY2(f.form.mibControls().problems().isEmpty(),
                 qPrintable(f.form.mibControls().problems().join(u' ')));

        // Reads row 0 of each column, since cell takes the column first. A missing grid yields an
        // empty list, so the comparison fails instead of crashing.
        const auto headers = [&f](const char* grid) {
            auto* g = f.control<StringAlignGrid>(grid);
            QStringList cells;
            for (int col = 0; g && col < g->colCount(); ++col)
                cells << g->cell(col, 0);
            return cells;
        };
        // The leading spaces in the "#" headers belong to the expected text: two in StringGrid1
        // and StringGridNbrs, one in StringGrid2.
        QCOMPARE(headers("StringGrid1"), (QStringList{"  #", "Mac-address", "RSSI", "Type"}));
        QCOMPARE(headers("StringGrid2"),
                 (QStringList{" #", "Mac-address", "1 MBPS", "2 MBPS", "3 MBPS", "Retry"}));
        QCOMPARE(headers("StringGridNbrs"), (QStringList{"  #", "Mac-address", "RSSI"}));

        // Enabled states; parameter controls are read-only until a unit has been read.
        const std::pair<const char*, bool> enabled[] = {
            {"b_refresh", false},     {"b_CommunityChange", false}, {"ButtonApply", false},
            {"b_OpenSite", true},     {"b_NewSite", true},          {"b_DelSite", true},
            {"b_AddUnit", false},     {"b_addAll", false},          {"b_DelUnit", false},
            {"b_DelAll", false},      {"b_CloseSite", false},       {"EditLocation", false},
            {"ButtonReset", false},   {"ne_RTSThreshold", false},   {"ComboChannel", false},
            {"EditPreferred", false}, {"g_access", false},          {"b_close", true},
        };
        // The name check comes first, so a missing control fails the test with its name instead of
        // being dereferenced.
        for (const auto& [name, on] : enabled) {
            QWidget* w = f.control(name);
            QVERIFY2(w, name);
            QVERIFY2(w->isEnabled() == on, name);
        }
        // The write community is shown masked, and the counter labels are zero-padded, to four
        // digits for lbCounter1 and two for lbCounter14.
        QCOMPARE(f.control<QLineEdit>("EditWriteCommunity")->text(), QStringLiteral("********"));
        QCOMPARE(f.control<QLabel>("lbCounter1")->text(), QStringLiteral("0000"));
        QCOMPARE(f.control<QLabel>("lbCounter14")->text(), QStringLiteral("00"));
        // Column 0 of row 3 holds a row label, not a key.
        QCOMPARE(f.control<StringAlignGrid>("GridSharedKeys")->cell(0, 3),
                 QStringLiteral("Fourth"));

        // Pages in front, the installer layout and the always-shown "Station Control" tab.
        QVERIFY(tabShown(f.control("TabSheet8")));
        // Each of these pages sits in a different tab widget, so all three can be in front
        // together.
        QVERIFY(isFront(f.control("TabSheet6")));
        QVERIFY(isFront(f.control("tab_Performance")));
        QVERIFY(isFront(f.control("TabSheet14")));
        QVERIFY(!tabShown(f.control("Tab_roaming")));
        QVERIFY(!tabShown(f.control("TabSheet2")));
        // The RTS threshold edit and its label are hidden together, while c_ack stays visible.
        QVERIFY(f.control("ne_RTSThreshold")->isHidden());
        QVERIFY(f.control("l_ne_RTSThreshold")->isHidden());
        QVERIFY(!f.control("c_ack")->isHidden());

        QCOMPARE(f.control<LedLamp>("NADLed")->hint(),
                 QStringLiteral("Remote Network Auto-Discovery process status indication"));
        // The counters timer is set up with its scaled interval but is not started by the first
        // show.
        QCOMPARE(f.form.TimerForCounters().interval(), vtx::scaledInterval(2000));
        QVERIFY(!f.form.TimerForCounters().isActive());
        QCOMPARE(f.nad.keepCountText(), QStringLiteral("0"));
        QCOMPARE(f.nad.keepUnitMultiplier(), 5);
        // After start-up, keyboard focus is on the unit grid.
        QCOMPARE(f.form.focusWidget(), f.control("AliGrid"));

        // The steps of other concerns in order; start-up ends after the post-show tasks.
        QCOMPARE(f.calls,
                 (QStringList{"sortColumn busy", "changeMarks done", "localDiscovery busy"}));
        // The count was 1 before the show, so this 0 shows the first show cleared it.
        QCOMPARE(f.trapLines(), 0);
        QVERIFY(!f.form.state().window.startupInProgress());
        // An empty dialog log means start-up raised no dialog through the recording dialogs.
        QVERIFY(!f.form.PostShowTimer().isActive());
        QVERIFY(f.dialogs.log().isEmpty());

        // Every connection opened, in order (handles are handed out in increasing order).
        SnmpHandle previous = 0;
        // previous starts at 0, so a strictly increasing sequence also proves every handle is
        // non-zero, that is, opened. For example, handles 3, 4, 5 pass, while a 0 anywhere fails
        // at that component.
        for (TSnmpPlus* component : f.openingOrder()) {
            QVERIFY2(component->handle() > previous, qPrintable(component->objectName()));
            previous = component->handle();
        }
        f.form.hide();
    }

    // A later show must not rerun the start-up hooks or reopen connections. It only clears the
    // closing flag and the trap count.
    void laterShowsOnlyResetTheClosingFlag() {
        Fixture f;
        QVERIFY(f.showAndWait());
        const SnmpHandle before = f.form.components().SnmpPlus1.handle();
        // Entries from the first show are dropped, so the later comparison with an empty list
        // covers only the second show.
        f.calls.clear();
        f.receiveTrap();
        QCOMPARE(f.trapLines(), 1);
        f.form.hide();
        // The flag is set while the window is hidden, so its reset by the next show can be
        // observed.
        f.form.state().window.setClosing(true);
        f.form.show();
        // The reset may happen after show() returns, so the flag is polled until the deadline.
        QTRY_VERIFY_WITH_TIMEOUT(!f.form.state().window.closing(), kDeadlineMs);
        QCOMPARE(f.trapLines(), 0);
        QCOMPARE(f.calls, QStringList{});
        // An unchanged handle means SnmpPlus1 was not closed and reopened.
        QCOMPARE(f.form.components().SnmpPlus1.handle(), before);
        f.form.hide();
    }

    // Each row gives the command-line arguments, the text expected in EditCommunity and the
    // expected technician switch.
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("community");
        QTest::addColumn<bool>("technician");
        QTest::newRow("none") << QStringList{} << "viewer" << false;
        QTest::newRow("both, community longer than the edit")
            << QStringList{"Zolk", "community12"} << "community12" << true;
        QTest::newRow("lower case") << QStringList{"zolk", "Zolk", "x"} << "zolk" << true;
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, community);
        QFETCH(bool, technician);
        Fixture f(arguments);
        QVERIFY(f.showAndWait());
        QCOMPARE(f.control<QLineEdit>("EditCommunity")->text(), community);
        QCOMPARE(f.form.state().window.technicianSwitch(), technician);
        f.form.hide();
    }

    void trapReachesTheListener() {
        // findExecutable searches PATH and returns an empty string when the tool is absent.
        const QString snmptrap = QStandardPaths::findExecutable(QStringLiteral("snmptrap"));
        if (snmptrap.isEmpty())
            QSKIP("net-snmp's snmptrap is not installed");
        Fixture f;
        QVERIFY(f.showAndWait());
        QStringList seen;
        // The handler is replaced after start-up, so only traps received from here on are
        // recorded. Only community, enterprise, agent, generic and specific are kept.
        f.form.components().SnmpPlusRxTrap.OnRecvTrap =
            [&seen](TSnmpPlus*, const QString& community, const QString& enterprise,
                    const QString& agent, int generic, int specific, quint32, int, SnmpObjectId*,
                    SnmpObjectValue*, SnmpObjectType*, const QString&, quint16) {
                seen << QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(community, enterprise, agent)
                            .arg(generic)
                            .arg(specific);
            };
        QProcess sender;
        // The environment is built by a lambda that is called at once. Its only change is an empty
        // MIBS.
        sender.setProcessEnvironment([] {
            auto env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("MIBS"), QString()); // numeric OIDs only, no MIB files
            return env;
        }());
        // snmptrap's version 1 positional arguments follow the destination: enterprise OID, agent
        // address, generic type 6, specific type 2 and uptime 100.
        sender.start(snmptrap, {"-v1", "-c", "public", "127.0.0.1:162", "1.3.6.1.4.1.4242",
                                "10.0.0.5", "6", "2", "100"});
        // A zero exit code only shows that the packet was sent. UDP gives no delivery report, so
        // arrival is polled for separately.
        QVERIFY(sender.waitForFinished(kDeadlineMs));
        QCOMPARE(sender.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), kDeadlineMs);
        // The uptime is not part of the recorded line, so the expected text ends with the two trap
        // types.
        QCOMPARE(seen, QStringList{"public 1.3.6.1.4.1.4242 10.0.0.5 6 2"});
        f.form.hide();
    }

    void takenTrapPortDoesNotStopStartUp() {
        // holder is declared before the fixture, so it is destroyed after it and keeps UDP port
        // 162 taken for the whole test.
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 162));
        Fixture f;
        QStringList errors;
        // The handler is set before the show, so an error raised while start-up opens the listener
        // is recorded.
        f.form.components().SnmpPlusRxTrap.OnException = [&errors](TSnmpPlus*, int code,
                                                                   const QString& text) {
            errors << QStringLiteral("%1 %2").arg(code).arg(text);
        };
        QVERIFY(f.showAndWait());
        // Exactly one error is expected, with code 8.
        QCOMPARE(errors, QStringList{"8 Address Already in Use"});
        // The listener keeps handle 0, yet SnmpPlusTrapCommunity, the last in the opening order,
        // still opens. This shows start-up carries on past the failed bind.
        QCOMPARE(f.form.components().SnmpPlusRxTrap.handle(), SnmpHandle(0));
        QVERIFY(f.form.components().SnmpPlusTrapCommunity.handle() != 0);
        QVERIFY(!f.form.state().window.startupInProgress());
        QVERIFY(f.dialogs.log().isEmpty());
        f.form.hide();
    }

    void closeDuringTheFirstShowStartsNothing() {
        Fixture f;
        // Runs before the first show's settling wait; the click lands inside that wait.
        QObject::connect(&f.form.services(), &MainWindowServices::called, &f.form,
                         [&f](const QString& service) {
                             // Only the sort-column step triggers the click. singleShot with zero
                             // delay defers the click until the event loop runs again, instead of
                             // clicking inside the service call itself.
                             if (service != u"setUnitGridSortColumn")
                                 return;
                             QTimer::singleShot(0, &f.form, [&f] {
                                 f.control<QAbstractButton>("b_close")->click();
                             });
                         });
        f.form.show();
        // No hide() follows, because closing hides the window, as
        // closingClosesTheWindowsConnections checks.
        QTRY_VERIFY_WITH_TIMEOUT(!f.exitCodes.isEmpty(), kDeadlineMs);
        QCOMPARE(f.exitCodes, QList<int>{1});
        // The first show never completed, and no local discovery entry was recorded, so none of
        // the post-show tasks ran.
        QVERIFY(!f.form.state().window.firstShowDone());
        QVERIFY(!f.form.PostShowTimer().isActive());
        QVERIFY(f.form.state().window.closing());
        QVERIFY(f.calls.filter(QStringLiteral("localDiscovery")).isEmpty());
    }

    // At the smallest size the window allows, and again after growing back to its design size,
    // every label shows its whole text (its width at least its size hint; a unit's text that
    // elides itself with a tooltip excepted) and the unit grid's columns fit its width.
    void everyLabelReadableAtTheSmallestSize() {
        Fixture f;
        QVERIFY(f.showAndWait());
        auto* pages = f.control<QTabWidget>("PageControl1");
        QVERIFY(pages);
        // Labels that are hidden or empty, and those whose horizontal policy is Ignored, are
        // skipped. Each other label is reported when its width or height is below its size hint,
        // as name, text, actual size and hinted size.
        const auto cut = [&f] {
            QStringList found;
            for (const QLabel* label : f.form.findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty() ||
                    label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
                    continue;
                const QSize hint = label->sizeHint();
                if (label->width() < hint.width() || label->height() < hint.height())
                    found << QStringLiteral("%1 \"%2\" %3x%4 < %5x%6")
                                 .arg(label->objectName(), label->text())
                                 .arg(label->width())
                                 .arg(label->height())
                                 .arg(hint.width())
                                 .arg(hint.height());
            }
            // The column widths are summed and compared with the viewport width. For example,
            // columns of 300 and 250 px in a 500 px viewport give "AliGrid columns 550 px in 500
            // px".
            const auto* grid = f.form.findChild<QTableView*>(QStringLiteral("AliGrid"));
            if (grid && grid->isVisible()) {
                int columns = 0;
                for (int c = 0; c < grid->model()->columnCount(); ++c)
                    columns += grid->columnWidth(c);
                if (columns > grid->viewport()->width())
                    found << QStringLiteral("AliGrid columns %1 px in %2 px")
                                 .arg(columns)
                                 .arg(grid->viewport()->width());
            }
            return found;
        };
        // resize() is bounded by the window's minimum size, so 1x1 yields the smallest size the
        // window allows. The last 1x1 checks shrinking again after growing to 1024x700.
        for (const QSize size : {QSize(1, 1), QSize(1024, 700), QSize(1, 1)}) {
            f.form.resize(size);
            QStringList problems;
            // Each visible tab is brought to front, with a short wait so its layout settles. A
            // problem repeated across tabs, such as a label outside PageControl1, is listed once.
            for (int i = 0; i < pages->count(); ++i) {
                if (!pages->isTabVisible(i))
                    continue;
                pages->setCurrentIndex(i);
                QTest::qWait(20);
                for (const QString& problem : cut())
                    if (!problems.contains(problem))
                        problems << problem;
            }
            // The message gives the size actually reached, not the size asked for.
            QVERIFY2(
                problems.isEmpty(),
                qPrintable(QStringLiteral("at %1x%2: ").arg(f.form.width()).arg(f.form.height()) +
                           problems.join(QStringLiteral("; "))));
        }
    }

    void closingClosesTheWindowsConnections() {
        Fixture f;
        QVERIFY(f.showAndWait());
        f.control<QAbstractButton>("b_close")->click();
        QTRY_COMPARE(f.exitCodes, QList<int>{1});
        QVERIFY(!f.form.isVisible());
        MainComponents& c = f.form.components();
        // Nine of the thirteen components must have handle 0 once the window closes.
        for (TSnmpPlus* closed : {&c.SnmpPlus1, &f.nad.SnmpPlus1, &c.SnmpEventLog, &c.SnmpPlus2,
                                  &c.SnmpPlus3, &c.SnmpPlusSet, &c.SnmpPlusGetreadParams,
                                  &c.SnmpPlusCounters, &c.SnmpPlusTrapCommunity})
            QVERIFY2(closed->handle() == 0, qPrintable(closed->objectName()));
        // These close when they are destroyed.
        for (TSnmpPlus* open :
             {&c.SnmpPlusQuality, &f.nad.SnmpPlus_keep, &c.SnmpPlusTrap, &c.SnmpPlusRxTrap})
            QVERIFY2(open->handle() != 0, qPrintable(open->objectName()));
    }
};

QTEST_MAIN(TestMainFormStartup)
#include "tst_mainform_startup.moc"
