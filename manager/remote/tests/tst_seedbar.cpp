#include "manager/remote/seedbar.h"
#include "manager/remote/tservecestatus.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

QToolButton* button(const QWidget& bar, int n) {
    return bar.findChild<QToolButton*>(QStringLiteral("SpB_%1").arg(n));
}

QString cell(const QWidget& window, const QString& name) {
    return window.findChild<QLabel*>(name)->text();
}

} // namespace

class TestSeedBar : public QObject {
    Q_OBJECT

private slots:
    void clicksPressAndRaiseTheButtons() {
        SeedBar bar;
        QSignalSpy selections(&bar, &SeedBar::selectionChanged);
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
        QCOMPARE(seen, QList<int>({2, 0, 2, 3, 6}));
        QCOMPARE(button(bar, 6)->toolTip(), QStringLiteral("Local Subnet"));
        QCOMPARE(button(bar, 1)->toolTip(), QStringLiteral("1st Seed"));
    }

    void theIndicatorsTakeTheirColours() {
        SeedBar bar;
        auto* first = bar.findChild<QLabel*>("Label_1");
        QCOMPARE(first->palette().color(QPalette::Window), QColor(128, 128, 128));
        SeedGroups groups;
        const std::vector<ScanPosition::Seed> seeds{{"10.1.2.0", "255.255.255.0"}};
        groups.setSeeds(seeds);
        SeedStatistics statistics;
        statistics.regroup(groups, {});
        statistics.setUnit("10.1.2.1", MonitorState::Monitored);
        bar.showIndicators(statistics);
        QCOMPARE(first->palette().color(QPalette::Window), QColor(0, 128, 0));
        statistics.setUnit("10.1.2.2", MonitorState::NotMonitored);
        bar.showIndicators(statistics);
        QCOMPARE(first->palette().color(QPalette::Window), QColor(255, 0, 0));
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
        for (int row = 1; row <= 4; ++row)
            QCOMPARE(cell(window, QStringLiteral("Label%1%2").arg(row).arg(2)), QStringLiteral("-----"));
        QCOMPARE(cell(window, "Label36"), QStringLiteral("1"));
        QCOMPARE(cell(window, "Label1"), QStringLiteral("1st Seed\n10.1.2.0"));
        QCOMPARE(cell(window, "Label6"), QStringLiteral("Local\n"));
        QVERIFY(cell(window, "Label8").contains(QStringLiteral("   ")));
        window.show();
        window.findChild<QPushButton*>("OK")->click();
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestSeedBar)
#include "tst_seedbar.moc"
