/*
 * Checks seed grouping, per-seed statistics and button selection without widgets. SeedGroups takes
 * seed and mask pairs through setSeeds and decides which seed an address belongs to.
 * SeedStatistics is regrouped against those groups and a local-segment predicate, then keeps
 * per-state counts as setUnit and removeUnit are called. SeedSelection turns clicks into a
 * selected group and a predicate for the units shown. recounted rebuilds every count by brute
 * force, and the random test compares the kept counts against it after each change.
 */
#include "manager/remote/seedgroups.h"
#include "manager/remote/seedselection.h"
#include "manager/remote/seedstatistics.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <array>
#include <vector>

namespace {

using Seed = ScanPosition::Seed;

SeedGroups groupsOf(std::vector<Seed> seeds) {
    SeedGroups groups;
    groups.setSeeds(seeds);
    return groups;
}

// The counts as the window's first version made them: every unit against every group.
std::array<std::array<int, 6>, 4> recounted(const SeedGroups& groups, const QSet<QString>& local,
                                            const QHash<QString, MonitorState>& units) {
    // Rows are indexed by MonitorState value (0 monitored, 1 not responding, 2 not monitored), and
    // row 3 is the total. Columns 0 to 4 are the five seeds and column 5 is local.
    std::array<std::array<int, 6>, 4> counts{};
    for (int seed = 1; seed <= 5; ++seed) {
        for (auto& row : counts)
            row[static_cast<size_t>(seed - 1)] = groups.hasPrefix(seed) ? 0 : -1;
    }
    for (auto it = units.begin(); it != units.end(); ++it) {
        const size_t state = static_cast<size_t>(it.value());
        for (int column = 1; column <= 6; ++column) {
            const bool in = column == 6 ? local.contains(it.key()) : groups.belongs(column, it.key());
            if (!in)
                continue;
            ++counts[state][static_cast<size_t>(column - 1)];
            // Each membership also adds one to the total row of that column.
            ++counts[3][static_cast<size_t>(column - 1)];
        }
    }
    return counts;
}

} // namespace

// Registered so that Indicator can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(SeedStatistics::Indicator)

class TestSeedView : public QObject {
    Q_OBJECT

private slots:
    void grouping_data() {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("belongs");
        // Going by the row names, the mask decides how many leading address parts are compared:
        // two for a class B mask and three for a class C mask.
        QTest::newRow("class B mask: two parts") << "10.1.0.0" << "255.255.0.0" << "10.1.7.9" << true;
        QTest::newRow("two parts, other second") << "10.1.0.0" << "255.255.0.0" << "10.2.0.9" << false;
        QTest::newRow("class C mask: three parts") << "10.1.2.0" << "255.255.255.0" << "10.1.2.77" << true;
        QTest::newRow("three parts, other third") << "10.1.2.0" << "255.255.255.0" << "10.1.3.77" << false;
        QTest::newRow(".128 sorts after .0: three parts") << "10.1.2.0" << "255.255.255.128"
                                                          << "10.1.2.200" << true;
        QTest::newRow("compared as text, not as numbers") << "10.1.2.0" << "255.255.255.0"
                                                           << "10.1.20.1" << false;
        QTest::newRow("no mask: no units") << "10.1.2.0" << "" << "10.1.2.1" << false;
        QTest::newRow("mask .252 sorts before .255.0: two parts") << "10.1.2.0" << "255.255.252.0"
                                                                  << "10.1.9.1" << true;
    }
    void grouping() {
        QFETCH(QString, seed);
        QFETCH(QString, mask);
        QFETCH(QString, address);
        QFETCH(bool, belongs);
        const SeedGroups groups = groupsOf({{seed, mask}});
        QCOMPARE(groups.belongs(1, address), belongs);
        // With only seed 1 set, membership is 1u for an address in it and 0u otherwise.
        QCOMPARE(groups.membership(address), belongs ? 1u : 0u);
        // The second seed slot was never set, so it has no prefix.
        QVERIFY(!groups.hasPrefix(2));
    }

    void theLocalSegmentLiveRule() {
        // Same first three parts: yes. A different third part: no. An empty second address: no.
        QVERIFY(SeedGroups::onSegmentOf("10.77.0.9", "10.77.0.1"));
        QVERIFY(!SeedGroups::onSegmentOf("10.77.1.9", "10.77.0.1"));
        QVERIFY(!SeedGroups::onSegmentOf("10.77.0.9", ""));
    }

    void indicators_data() {
        QTest::addColumn<QList<int>>("states"); // MonitorState values of the seed's units
        QTest::addColumn<SeedStatistics::Indicator>("indicator");
        // No units gives grey, and only monitored units give green. Any not-responding unit gives
        // yellow, and a not-monitored unit gives red even when yellow would also apply.
        QTest::newRow("no unit") << QList<int>{} << SeedStatistics::Indicator::Grey;
        QTest::newRow("all monitored") << QList<int>{0, 0} << SeedStatistics::Indicator::Green;
        QTest::newRow("two monitored, one not responding")
            << QList<int>{0, 0, 1} << SeedStatistics::Indicator::Yellow;
        QTest::newRow("and one not monitored") << QList<int>{0, 0, 1, 2}
                                               << SeedStatistics::Indicator::Red;
    }
    void indicators() {
        QFETCH(QList<int>, states);
        QFETCH(SeedStatistics::Indicator, indicator);
        SeedStatistics statistics;
        statistics.regroup(groupsOf({{"10.1.2.0", "255.255.255.0"}}), {});
        for (int i = 0; i < states.size(); ++i)
            statistics.setUnit(QStringLiteral("10.1.2.%1").arg(i + 1), MonitorState(states[i]));
        // This unit is outside every seed, so the total in column 1 still equals the number of
        // listed states.
        statistics.setUnit(QStringLiteral("10.9.9.9"), MonitorState::NotMonitored); // no seed's
        QCOMPARE(statistics.indicator(1), indicator);
        QCOMPARE(statistics.count(SeedStatistics::TotalRow, 1), states.size());
    }

    void aSeedWithoutMaskCountsMinusOneAndStaysGrey() {
        SeedStatistics statistics;
        statistics.regroup(groupsOf({{"10.1.2.0", ""}}), {});
        statistics.setUnit(QStringLiteral("10.1.2.1"), MonitorState::Monitored);
        for (int row = 0; row < SeedStatistics::kRows; ++row)
            QCOMPARE(statistics.count(SeedStatistics::Row(row), 1), -1);
        QCOMPARE(statistics.indicator(1), SeedStatistics::Indicator::Grey);
        QCOMPARE(statistics.count(SeedStatistics::TotalRow, SeedStatistics::kLocalColumn), 0);
    }

    // Kept as the list changes, the counts are those of counting every unit again: random
    // adds, state changes, removals and regroupings, compared after every step.
    void theKeptCountsAreThoseOfARecount() {
        // Overlapping seeds and an empty slot at index 3 mean some units count twice and one
        // column stays at -1.
        const std::vector<Seed> seedsA{{"10.1.0.0", "255.255.0.0"}, {"10.1.2.0", "255.255.255.0"},
                                       {"10.2.3.0", "255.255.255.128"}, {"", ""},
                                       {"10.1.2.0", "255.255.0.0"}};
        const std::vector<Seed> seedsB{{"10.2.0.0", "255.255.0.0"}, {"", ""}, {"", ""},
                                       {"10.1.3.0", "255.255.255.0"}, {"", ""}};
        // A fixed seed makes the 3000 steps repeat identically on every run.
        QRandomGenerator random(7);
        QSet<QString> local;
        QHash<QString, MonitorState> units;
        SeedGroups groups = groupsOf(seedsA);
        SeedStatistics statistics;
        statistics.regroup(groups, [&local](const QString& a) { return local.contains(a); });
        for (int step = 0; step < 3000; ++step) {
            // There are only 80 possible addresses (10.1–2.2–3.1–20), so repeats cover re-adding,
            // changing the state of existing units and removing absent ones.
            const QString address = QStringLiteral("10.%1.%2.%3")
                                        .arg(1 + random.bounded(2))
                                        .arg(2 + random.bounded(2))
                                        .arg(1 + random.bounded(20));
            // Out of 20: 12 set a unit, 6 remove one, 1 adds a local address and 1 switches the
            // seed list.
            const int what = random.bounded(20);
            if (what < 12) {
                // bounded(3) gives 0 to 2, every MonitorState value used here.
                const auto state = MonitorState(random.bounded(3));
                units.insert(address, state);
                statistics.setUnit(address, state);
            } else if (what < 18) {
                units.remove(address);
                statistics.removeUnit(address);
            } else {
                // A new local segment, or other seeds.
                if (what == 18)
                    local.insert(address);
                else
                    groups = groupsOf(step % 2 ? seedsA : seedsB);
                // The lambda reads local by reference, so this regroup sees the address just added
                // to the set.
                statistics.regroup(groups, [&local](const QString& a) { return local.contains(a); });
            }
            // All 24 cells are compared after every step.
            const auto expected = recounted(groups, local, units);
            for (int row = 0; row < 4; ++row) {
                for (int column = 1; column <= 6; ++column) {
                    QCOMPARE(statistics.count(SeedStatistics::Row(row), column),
                             expected[size_t(row)][size_t(column - 1)]);
                }
            }
        }
    }

    void buttonClicks() {
        SeedSelection selection;
        // A second click on the same caption deselects it (0). Clicking another value replaces the
        // selection, and "L" maps to 6.
        QCOMPARE(selection.click(SeedSelection::valueOfCaption("2")), 2);
        QCOMPARE(selection.click(SeedSelection::valueOfCaption("2")), 0);
        QCOMPARE(selection.click(2), 2);
        QCOMPARE(selection.click(3), 3);
        QCOMPARE(selection.click(SeedSelection::valueOfCaption("L")), 6);
    }

    void theShownUnits() {
        const SeedGroups groups = groupsOf({{"10.1.2.0", "255.255.255.0"}, {"10.2.0.0", ""}});
        const auto inLocal = [](const QString& a) { return a == QStringLiteral("10.77.0.5"); };
        SeedSelection selection;
        // With nothing selected, shownTest gives an empty predicate.
        QVERIFY(!selection.shownTest(groups, inLocal));
        selection.click(1);
        QVERIFY(selection.shownTest(groups, inLocal)("10.1.2.9"));
        QVERIFY(!selection.shownTest(groups, inLocal)("10.1.3.9"));
        selection.click(2); // a seed without a mask shows nothing
        // Seed 2 has no mask, so even an address under its prefix is not shown.
        QVERIFY(!selection.shownTest(groups, inLocal)("10.2.0.1"));
        selection.click(6);
        // Selection 6 uses the local predicate alone, so a seed-1 address is not shown.
        QVERIFY(selection.shownTest(groups, inLocal)("10.77.0.5"));
        QVERIFY(!selection.shownTest(groups, inLocal)("10.1.2.9"));
    }
};

QTEST_GUILESS_MAIN(TestSeedView)
#include "tst_seedview.moc"
