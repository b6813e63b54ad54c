// The unit list: adding and refreshing rows, finding them, pruning, sorting after an add, and
// the displayed grid that mirrors it.
#include "manager/main/unitlist/unitgridmirror.h"
#include "unitlistfixture.h"

#include <QMutex>
#include <QTest>

class TestUnitList : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyWithTitles() {
        UnitPanelFixture f;
        QCOMPARE(f.list.count(), 0);
        QCOMPARE(f.grid.rowCount(), 2);
        QStringList titles;
        for (int col = 0; col < UnitList::kColumns; ++col)
            titles << f.grid.cell(col, 0);
        QCOMPARE(titles, (QStringList{" IP Address", "       Type", "   Location", "  SM"}));
    }

    void addOrRefreshUnit_data() {
        QTest::addColumn<QStringList>("presetLines");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("new row") << QStringList{} << QStringList{"10.0.0.5|(AP)|Hall|M|"}
                                 << QStringList{"10.0.0.5|(AP)|Hall||lime"}
                                 << QStringList{"10.0.0.5       \t(AP)    \tHall"};
        QTest::newRow("new site member") << QStringList{} << QStringList{"10.0.0.5|(WB)|Roof|X|+"}
                                         << QStringList{"10.0.0.5|(WB)|Roof|+|red"}
                                         << QStringList{"10.0.0.5       \t(WB)    \tRoof"};
        QTest::newRow("refresh keeps the mark and the list line")
            << QStringList{} << QStringList{"10.0.0.5|(AP)|Hall|M|+", "10.0.0.5|(WB)|Roof|N|"}
            << QStringList{"10.0.0.5|(WB)|Roof|+|yellow"}
            << QStringList{"10.0.0.5       \t(AP)    \tHall"};
        QTest::newRow("site member on a listed unit only marks it")
            << QStringList{} << QStringList{"10.0.0.5|(AP)|Hall|N|", "10.0.0.5|(WB)|Roof|X|+"}
            << QStringList{"10.0.0.5|(AP)|Hall|+|yellow"}
            << QStringList{"10.0.0.5       \t(AP)    \tHall"};
        QTest::newRow("answering twice lists once")
            << QStringList{} << QStringList{"10.0.0.5|(AP)|Hall|M|", "10.0.0.5|(AP)|Hall|M|"}
            << QStringList{"10.0.0.5|(AP)|Hall||lime"}
            << QStringList{"10.0.0.5       \t(AP)    \tHall"};
        QTest::newRow("addresses differ only in length")
            << QStringList{} << QStringList{"10.0.0.1|(AP)|A|M|", "10.0.0.12|(ST-1)|B|X|"}
            << QStringList{"10.0.0.1|(AP)|A||lime", "10.0.0.12|(ST-1)|B||red"}
            << QStringList{"10.0.0.1       \t(AP)    \tA", "10.0.0.12      \t(ST-1)  \tB"};
        QTest::newRow("long texts stay whole")
            << QStringList{} << QStringList{"192.168.100.200x|(LONGTYPE)|Far away|M|"}
            << QStringList{"192.168.100.200x|(LONGTYPE)|Far away||lime"}
            << QStringList{"192.168.100.200x\t(LONGTYPE)\tFar away"};
        QTest::newRow("identical line already there")
            << QStringList{"10.0.0.5       \t(AP)    \tHall"}
            << QStringList{"10.0.0.5|(AP)|Hall|M|"} << QStringList{"10.0.0.5|(AP)|Hall||lime"}
            << QStringList{"10.0.0.5       \t(AP)    \tHall"};
    }
    void addOrRefreshUnit() {
        QFETCH(QStringList, presetLines);
        QFETCH(QStringList, calls);
        UnitPanelFixture f;
        f.hosts.addItems(presetLines);
        for (const QString& call : calls)
            f.add(call);
        QTEST(f.rows(), "rows");
        QTEST(f.lines(), "lines");
        QCOMPARE(f.grid.rowCount(), f.list.count() + 1);
    }

    void sortAfterAdd_data() {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("blocks");
        const QStringList inOrder{"10.0.0.2|(WB)|C||lime", "10.0.0.12|(AP)|A||red",
                                  "10.0.0.1|(ST-1)|B||yellow"};
        QTest::newRow("no sort column") << -1 << inOrder << 0;
        // Text order: "10.0.0.12" before "10.0.0.2".
        QTest::newRow("by address") << 0 << QStringList{inOrder[2], inOrder[1], inOrder[0]} << 3;
        QTest::newRow("by location") << 2 << QStringList{inOrder[1], inOrder[2], inOrder[0]} << 3;
    }
    void sortAfterAdd() {
        QFETCH(int, sortColumn);
        UnitPanelFixture f;
        int blocks = 0;
        f.list.setColumnClickBlock([&blocks] { ++blocks; });
        if (sortColumn >= 0)
            f.list.setSortColumn(sortColumn);
        f.add("10.0.0.2|(WB)|C|M|");
        f.add("10.0.0.12|(AP)|A|X|");
        f.add("10.0.0.1|(ST-1)|B|N|");
        // A refresh adds no row: no sort and no block.
        f.add("10.0.0.1|(ST-1)|B|N|");
        QTEST(f.rows(), "rows");
        QTEST(blocks, "blocks");
    }

    void findUnitRow_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("row");
        QTest::newRow("first") << "10.0.0.1" << 1;
        QTest::newRow("longer address") << "10.0.0.12" << 2;
        QTest::newRow("prefix of both") << "10.0.0." << 0;
        QTest::newRow("longer than any") << "10.0.0.123" << 0;
        QTest::newRow("leading blank") << " 10.0.0.1" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void findUnitRow() {
        QFETCH(QString, address);
        UnitPanelFixture f;
        f.add("10.0.0.1|(AP)|A|M|");
        f.add("10.0.0.12|(AP)|B|M|");
        QTEST(f.list.FindUnitRow(address), "row");
        // The list line is found by the same rule and becomes current.
        QCOMPARE(f.list.SelectListLine(address), f.list.FindUnitRow(address) != 0);
    }

    void pruneUnitList_data() {
        QTest::addColumn<QStringList>("seeds");
        QTest::addColumn<QStringList>("site");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("lines");
        const QString one = QStringLiteral("10.0.0.1       \t(AP)    \tA");
        const QString twelve = QStringLiteral("10.0.0.12      \t(WB)    \tB");
        const QString seven = QStringLiteral("10.0.0.7       \t(ST-4)  \tC");
        QTest::newRow("10.0.0.1 pruned, 10.0.0.12 stays")
            << QStringList{"10.0.0.12"} << QStringList{"10.0.0.7"}
            << QStringList{"10.0.0.12|(WB)|B||lime", "10.0.0.7|(ST-4)|C|+|red"}
            << QStringList{twelve, seven};
        QTest::newRow("two rows in a row pruned")
            << QStringList{} << QStringList{"10.0.0.7"} << QStringList{"10.0.0.7|(ST-4)|C|+|red"}
            << QStringList{seven};
        QTest::newRow("the last row pruned")
            << QStringList{"10.0.0.1", "10.0.0.12"} << QStringList{}
            << QStringList{"10.0.0.12|(WB)|B||lime", "10.0.0.1|(AP)|A||lime"}
            << QStringList{twelve, one};
        QTest::newRow("nothing known")
            << QStringList{} << QStringList{} << QStringList{} << QStringList{};
    }
    void pruneUnitList() {
        QFETCH(QStringList, seeds);
        QFETCH(QStringList, site);
        UnitPanelFixture f;
        // 10.0.0.12 first: its line begins with the text of 10.0.0.1.
        f.add("10.0.0.12|(WB)|B|M|");
        f.add("10.0.0.1|(AP)|A|M|");
        f.add("10.0.0.7|(ST-4)|C|X|+");
        f.list.setKeepTests([&](const QString& a) { return seeds.contains(a); },
                            [&](const QString& a) { return site.contains(a); });
        f.list.PruneUnitList();
        QTEST(f.rows(), "rows");
        QTEST(f.lines(), "lines");
        QCOMPARE(f.grid.rowCount(), std::max(f.list.count() + 1, 2));
        if (f.list.count() == 0)
            QCOMPARE(gridRows(f.grid, 1), QStringList{"||||black"});
    }

    void mirror_data() {
        QTest::addColumn<QStringList>("listed");  // the unit list before the mirror
        QTest::addColumn<QStringList>("changes"); // calls after the grid was rebuilt
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("refreshed row copied")
            << QStringList{"10.0.0.1|(AP)|A|M|", "10.0.0.2|(WB)|B|M|"}
            << QStringList{"10.0.0.2|(ST-1)|Roof|N|"} << "10.0.0.2"
            << QStringList{"10.0.0.1|(AP)|A||lime", "10.0.0.2|(ST-1)|Roof||yellow"};
        QTest::newRow("new unit appended")
            << QStringList{"10.0.0.1|(AP)|A|M|"} << QStringList{"10.0.0.3|(WB)|C|X|+"} << "10.0.0.3"
            << QStringList{"10.0.0.1|(AP)|A||lime", "10.0.0.3|(WB)|C|+|red"};
        QTest::newRow("first unit into the empty row")
            << QStringList{} << QStringList{"10.0.0.3|(WB)|C|M|"} << "10.0.0.3"
            << QStringList{"10.0.0.3|(WB)|C||lime"};
        QTest::newRow("pruned unit removed")
            << QStringList{"10.0.0.1|(AP)|A|M|", "10.0.0.2|(WB)|B|M|", "10.0.0.3|(WB)|C|N|"}
            << QStringList{"prune 10.0.0.1"} << "10.0.0.1"
            << QStringList{"10.0.0.2|(WB)|B||lime", "10.0.0.3|(WB)|C||yellow"};
        QTest::newRow("unknown address changes nothing")
            << QStringList{"10.0.0.1|(AP)|A|M|"} << QStringList{} << "10.0.0.9"
            << QStringList{"10.0.0.1|(AP)|A||lime"};
    }
    void mirror() {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, changes);
        QFETCH(QString, address);
        UnitPanelFixture f;
        QMutex seedViewLock;
        UnitGridMirror mirror(f.list, f.shown, seedViewLock);
        for (const QString& call : listed)
            f.add(call);
        mirror.rebuild();
        QCOMPARE(gridRows(f.shown, mirror.shownCount()), gridRows(f.grid, f.list.count()));
        for (const QString& change : changes) {
            if (change.startsWith(u"prune ")) {
                const QString gone = change.mid(6);
                f.list.setKeepTests([gone](const QString& a) { return a != gone; }, {});
                f.list.PruneUnitList();
            } else {
                f.add(change);
            }
        }
        mirror.mirror(address);
        QTEST(gridRows(f.shown, mirror.shownCount()), "shown");
        QCOMPARE(f.shown.rowCount(), std::max(mirror.shownCount(), 1) + 1);
        QCOMPARE(f.shown.cell(0, 0), QStringLiteral("IP address"));
        QVERIFY2(seedViewLock.tryLock(), "the seed view lock stays held");
        seedViewLock.unlock();
    }

    void rebuildShowsOneEmptyRowWithoutUnits() {
        UnitPanelFixture f;
        QMutex seedViewLock;
        UnitGridMirror mirror(f.list, f.shown, seedViewLock);
        f.add("10.0.0.1|(AP)|A|M|");
        f.add("10.0.0.2|(AP)|B|M|");
        mirror.rebuild();
        QCOMPARE(f.shown.rowCount(), 3);
        f.list.PruneUnitList();
        mirror.rebuild();
        QCOMPARE(mirror.shownCount(), 0);
        QCOMPARE(f.shown.rowCount(), 2);
        QCOMPARE(f.shown.cell(0, 1), QString());
    }
};

QTEST_MAIN(TestUnitList)
#include "tst_unitlist.moc"
