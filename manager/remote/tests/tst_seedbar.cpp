/*
 * Checks the seed bar that runs a panel of toggle buttons and indicator labels, and checks the
 * device status window built from the same statistics. Controls builds the buttons, labels and
 * statistic button as children of one panel and gives them to a SeedBar. The tests click buttons
 * with QTest and read the checked state, the selectionChanged arguments, the label style sheets
 * and the window's named labels. Seed groups and statistics are filled through setSeeds, regroup
 * and setUnit before showIndicators or the status window reads them.
 */
#include "manager/remote/seedbar.h"
#include "manager/remote/tservecestatus.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// The seed view's controls as the main window's units panel holds them.
struct Controls {
    // Members are built in declaration order, so the panel exists before the children made on it.
    // The bar is destroyed first and the panel last, and the panel takes its child widgets with
    // it.
    QWidget panel;
    std::array<QToolButton*, SeedBar::kGroups> buttons{};
    std::array<QLabel*, SeedBar::kGroups> indicators{};
    // This default initializer runs before the bar is constructed, so the reference passed to
    // SeedBar points at a live button.
    QToolButton* statistic = new QToolButton(&panel);
    // Declared last, so the button and label arrays and the statistic button are already filled
    // when it takes them.
    SeedBar bar;

    // Index 5 is captioned "L" and the others i + 1, so the sixth button is the one whose click
    // selects 6.
    static std::array<QToolButton*, SeedBar::kGroups> makeButtons(QWidget& panel) {
        std::array<QToolButton*, SeedBar::kGroups> made{};
        for (int i = 0; i < SeedBar::kGroups; ++i) {
            made[size_t(i)] = new QToolButton(&panel);
            made[size_t(i)]->setText(i == 5 ? QStringLiteral("L") : QString::number(i + 1));
        }
        return made;
    }
    static std::array<QLabel*, SeedBar::kGroups> makeLabels(QWidget& panel) {
        std::array<QLabel*, SeedBar::kGroups> made{};
        for (auto& label : made)
            label = new QLabel(&panel);
        return made;
    }
    Controls()
        : buttons(makeButtons(panel)), indicators(makeLabels(panel)),
          bar(buttons, indicators, *statistic) {}
};

// Maps a 1-based button number to its array slot, for example 2 to buttons[1].
QToolButton* button(const Controls& c, int n) {
    return c.buttons[size_t(n - 1)];
}

// The status window's cells are addressed by object name, "Label" followed by row and column
// digits.
QString cell(const QWidget& window, const QString& name) {
    return window.findChild<QLabel*>(name)->text();
}

} // namespace

class TestSeedBar : public QObject {
    Q_OBJECT

private slots:
    // Clicking the checked button again unchecks it and selects 0. Clicking another button moves
    // the check to it.
    void clicksPressAndRaiseTheButtons() {
        Controls bar;
        QSignalSpy selections(&bar.bar, &SeedBar::selectionChanged);
        QTest::mouseClick(button(bar, 2), Qt::LeftButton);
        QVERIFY(button(bar, 2)->isChecked());
        QTest::mouseClick(button(bar, 2), Qt::LeftButton);
        QVERIFY(!button(bar, 2)->isChecked());
        QTest::mouseClick(button(bar, 2), Qt::LeftButton);
        QTest::mouseClick(button(bar, 3), Qt::LeftButton);
        QVERIFY(!button(bar, 2)->isChecked());
        QVERIFY(button(bar, 3)->isChecked());
        QTest::mouseClick(button(bar, 6), Qt::LeftButton);
        QVERIFY(!button(bar, 3)->isChecked());
        QList<int> seen;
        for (const auto& args : selections)
            seen << args.first().toInt();
        // One selectionChanged per click: 2, then 0 on the second click, 2 again, then 3 and 6.
        QCOMPARE(seen, QList<int>({2, 0, 2, 3, 6}));
        // showAll is called after the spy was read, so only its effect on the buttons and the
        // selection is checked.
        bar.bar.showAll();
        QVERIFY(!button(bar, 6)->isChecked());
        QCOMPARE(bar.bar.selection(), 0);
    }

    void theIndicatorsTakeTheirColours() {
        Controls c;
        QLabel* first = c.indicators[0];
        // With no statistics shown yet, the indicator is grey.
        QCOMPARE(first->styleSheet(), QStringLiteral("background-color: rgb(128, 128, 128);"));
        SeedGroups groups;
        const std::vector<ScanPosition::Seed> seeds{{"10.1.2.0", "255.255.255.0"}};
        groups.setSeeds(seeds);
        SeedStatistics statistics;
        statistics.regroup(groups, {});
        statistics.setUnit("10.1.2.1", MonitorState::Monitored);
        // One monitored unit in the /24 seed turns the first indicator green.
        c.bar.showIndicators(statistics);
        QCOMPARE(first->styleSheet(), QStringLiteral("background-color: rgb(0, 128, 0);"));
        statistics.setUnit("10.1.2.2", MonitorState::NotMonitored);
        c.bar.showIndicators(statistics);
        // Adding one not-monitored unit turns the same indicator red.
        QCOMPARE(first->styleSheet(), QStringLiteral("background-color: rgb(255, 0, 0);"));
    }

    void deviceStatusShowsTheCounts() {
        SeedGroups groups;
        const std::vector<ScanPosition::Seed> seeds{{"10.1.2.0", "255.255.255.0"},
                                                    {"10.5.0.0", ""}};
        groups.setSeeds(seeds);
        SeedStatistics statistics;
        statistics.regroup(groups, [](const QString& a) { return a.startsWith("10.77.0."); });
        statistics.setUnit("10.1.2.1", MonitorState::Monitored);
        statistics.setUnit("10.1.2.2", MonitorState::NotResponding);
        statistics.setUnit("10.77.0.3", MonitorState::NotMonitored);
        TServeceStatus window(statistics, {"10.1.2.0", "10.5.0.0", "", "", ""},
                              QDateTime(QDate(2026, 12, 13), QTime(10, 30)));
        QCOMPARE(window.windowTitle(), QStringLiteral("Device Status"));
        QCOMPARE(cell(window, "Label11"), QStringLiteral("1"));
        QCOMPARE(cell(window, "Label21"), QStringLiteral("1"));
        QCOMPARE(cell(window, "Label31"), QStringLiteral("0"));
        QCOMPARE(cell(window, "Label41"), QStringLiteral("2"));
        // The second seed has no mask, so every row of its column shows dashes instead of a count.
        for (int row = 1; row <= 4; ++row)
            QCOMPARE(cell(window, QStringLiteral("Label%1%2").arg(row).arg(2)), QStringLiteral("-----"));
        // Row 3, column 6: the one local unit, which is not monitored.
        QCOMPARE(cell(window, "Label36"), QStringLiteral("1"));
        QCOMPARE(cell(window, "Label1"), QStringLiteral("1st Seed\n10.1.2.0"));
        QCOMPARE(cell(window, "Label6"), QStringLiteral("Local\n"));
        QVERIFY(cell(window, "Label8").contains(QStringLiteral("   ")));
        window.show();
        // OK hides the window.
        window.findChild<QPushButton*>("OK")->click();
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestSeedBar)
#include "tst_seedbar.moc"
