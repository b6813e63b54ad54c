// The unit list: adding and refreshing rows, finding them, pruning, sorting after an add, and
// the displayed grid that mirrors it.
#include "manager/main/unitlist/unitgridmirror.h"
#include "unitlistfixture.h"

#include <QMap>
#include <QMutex>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

// The unit list as a plain table, changed the obvious way: a scan from the top finds a row,
// every add sorts at once. The indexed list must end up the same after any run of calls.
struct LinearModel {
    struct Row {
        QString cells[UnitList::kColumns];
        QString colour;
        QString text() const {
            return QStringList{cells[0], cells[1], cells[2], cells[3], colour}.join(u'|');
        }
    };
    std::vector<Row> rows;
    QStringList lines;
    QList<std::pair<QString, QString>> shown; // the displayed grid's rows: address, text
    std::optional<int> sortColumn;

    int find(const QString& address) const {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].cells[0] == address)
                return int(i) + 1;
        }
        return 0;
    }
    void sort(int col) {
        std::stable_sort(rows.begin(), rows.end(),
                         [col](const Row& a, const Row& b) { return a.cells[col] < b.cells[col]; });
    }
    void add(const QStringList& f) {
        static const QMap<QString, QString> colours{{"M", "lime"}, {"N", "yellow"}, {"X", "red"}};
        const bool site = f[4] == u"+";
        if (const int row = find(f[0])) {
            Row& r = rows[size_t(row - 1)];
            if (site) {
                r.cells[3] = QStringLiteral("+");
            } else {
                r.cells[0] = f[0], r.cells[1] = f[1], r.cells[2] = f[2];
                r.colour = colours[f[3]];
            }
            return;
        }
        const QString line = UnitList::listLine(f[0], f[1], f[2]);
        if (!lines.contains(line))
            lines << line;
        rows.push_back(Row{{f[0], f[1], f[2], site ? QStringLiteral("+") : QString()},
                           colours[f[3]]});
        if (sortColumn)
            sort(*sortColumn);
    }
    void prune(const QStringList& keep) {
        for (size_t i = 0; i < rows.size();) {
            const QString unit = rows[i].cells[0];
            if (keep.contains(unit)) {
                ++i;
                continue;
            }
            rows.erase(rows.begin() + qsizetype(i));
            for (qsizetype l = 0; l < lines.size(); ++l) {
                if (UnitList::addressField(lines[l]) == unit) {
                    lines.removeAt(l);
                    break;
                }
            }
        }
    }
    void mirror(const QString& address) {
        const int row = find(address);
        const auto at = std::find_if(shown.begin(), shown.end(),
                                     [&](const auto& s) { return s.first == address; });
        if (at != shown.end() && row)
            at->second = rows[size_t(row - 1)].text();
        else if (at != shown.end())
            shown.erase(at);
        else if (row)
            shown.append({address, rows[size_t(row - 1)].text()});
    }
    void rebuild() {
        shown.clear();
        for (const Row& r : rows)
            shown.append({r.cells[0], r.text()});
    }
    QStringList rowTexts() const {
        QStringList texts;
        for (const Row& r : rows)
            texts << r.text();
        return texts;
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& s : shown)
            texts << s.second;
        return texts;
    }
};

// A long mixed run from a fixed seed: adds of 60 addresses, refreshes, site marks, sort column
// changes, prunes, mirrors and event-loop passes in between.
QStringList generatedRun() {
    QRandomGenerator random(20261212);
    const QStringList types{"(AP)", "(WB)", "(ST-1)", "(ST-4)"};
    const QStringList places{"Hall", "Dock", "Roof", "", "Hall"};
    QStringList calls;
    const auto unit = [&] { return QStringLiteral("10.0.%1.%2").arg(random.bounded(2)).arg(random.bounded(30)); };
    for (int i = 0; i < 600; ++i) {
        const int pick = random.bounded(100);
        if (pick < 70) {
            calls << QStringLiteral("add %1|%2|%3|%4|%5")
                         .arg(unit(), types[random.bounded(4)], places[random.bounded(5)],
                              QString(QChar(u"MNX"[random.bounded(3)])),
                              random.bounded(6) == 0 ? QStringLiteral("+") : QString());
        } else if (pick < 80) {
            calls << QStringLiteral("mirror %1").arg(unit());
        } else if (pick < 85) {
            calls << QStringLiteral("events");
        } else if (pick < 88) {
            calls << QStringLiteral("check");
        } else if (pick < 93) {
            const int col = random.bounded(5) - 1;
            calls << (col < 0 ? QStringLiteral("sort none") : QStringLiteral("sort %1").arg(col));
        } else if (pick < 95) {
            calls << QStringLiteral("multiple");
        } else if (pick < 97) {
            calls << QStringLiteral("rebuild");
        } else {
            QStringList keep;
            for (int k = 0; k < 12; ++k)
                keep << unit();
            calls << QStringLiteral("prune ") + keep.join(u',');
        }
    }
    return calls;
}

} // namespace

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

    // The indexed list, its deferred sort and the displayed grid's index against the linear
    // model: at "check" and at the end the rows with their colours, the list lines, the row and
    // the list line each address finds and the displayed grid; after an event-loop pass the
    // grid as it stands.
    void matchesLinearModel_data() {
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("burst sorted once, as after each add")
            << QStringList{"sort 0", "add 10.0.0.2|(WB)|C|M|", "add 10.0.0.12|(AP)|A|X|",
                           "add 10.0.0.1|(ST-1)|B|N|", "events", "add 10.0.0.3|(AP)|A|M|", "events"};
        QTest::newRow("sort key refreshed while a sort waits")
            << QStringList{"sort 2", "add 10.0.0.1|(AP)|b|M|", "add 10.0.0.2|(AP)|a|M|",
                           "add 10.0.0.2|(AP)|b|M|", "add 10.0.0.3|(AP)|c|M|"};
        QTest::newRow("site mark sorted by while a sort waits")
            << QStringList{"sort 3", "add 10.0.0.1|(AP)|A|M|", "add 10.0.0.2|(AP)|B|M|",
                           "add 10.0.0.1|(AP)|A|M|+", "add 10.0.0.3|(AP)|C|M|"};
        QTest::newRow("sort column changed while a sort waits")
            << QStringList{"sort 0", "add 10.0.0.2|(WB)|A|M|", "add 10.0.0.1|(AP)|B|M|",
                           "sort 2", "add 10.0.0.3|(AP)|A|M|"};
        QTest::newRow("multiple configuration sorts the grid by type")
            << QStringList{"sort 0", "add 10.0.0.2|(WB)|A|M|", "add 10.0.0.1|(AP)|B|M|",
                           "multiple", "add 10.0.0.1|(ST-1)|B|N|", "add 10.0.0.3|(AP)|C|M|",
                           "mirror 10.0.0.1"};
        QTest::newRow("prune with a sort waiting, then mirror")
            << QStringList{"sort 0", "add 10.0.0.12|(WB)|B|M|", "add 10.0.0.1|(AP)|A|M|",
                           "add 10.0.0.7|(ST-4)|C|X|+", "rebuild", "check", "prune 10.0.0.7",
                           "mirror 10.0.0.1", "check", "mirror 10.0.0.12", "add 10.0.0.1|(AP)|D|M|",
                           "mirror 10.0.0.1"};
        QTest::newRow("re-added after a kept line") // the first line of an address is deleted
            << QStringList{"add 10.0.0.1|(AP)|A|M|", "prune ", "add 10.0.0.1|(AP)|B|M|",
                           "add 10.0.0.1|(AP)|A|M|", "prune ", "add 10.0.0.1|(AP)|C|M|"};
        QTest::newRow("generated run") << generatedRun();
    }
    void matchesLinearModel() {
        QFETCH(QStringList, calls);
        UnitPanelFixture f;
        QMutex seedViewLock;
        UnitGridMirror mirror(f.list, f.shown, seedViewLock);
        LinearModel model;
        mirror.rebuild();
        QStringList keep;
        f.list.setKeepTests([&keep](const QString& a) { return keep.contains(a); }, {});
        int step = 0;
        for (const QString& call : calls) {
            ++step;
            const QString verb = call.section(u' ', 0, 0);
            const QString arg = call.section(u' ', 1);
            if (verb == u"add") {
                f.add(arg);
                model.add(arg.split(u'|'));
            } else if (verb == u"sort") {
                const std::optional<int> col =
                    arg == u"none" ? std::nullopt : std::optional<int>(arg.toInt());
                f.list.setSortColumn(col);
                model.sortColumn = col;
            } else if (verb == u"multiple") {
                // As entering multiple configuration does: no sort column, grid sorted by type.
                f.list.setSortColumn(std::nullopt);
                model.sortColumn.reset();
                f.grid.sortRowsByColumn(UnitList::TypeColumn);
                model.sort(UnitList::TypeColumn);
            } else if (verb == u"events") {
                QCoreApplication::processEvents();
            } else if (verb == u"mirror") {
                mirror.mirror(arg);
                model.mirror(arg);
            } else if (verb == u"rebuild") {
                mirror.rebuild();
                model.rebuild();
            } else if (verb == u"prune") {
                keep = arg.split(u',', Qt::SkipEmptyParts);
                f.list.PruneUnitList();
                model.prune(keep);
            }
            const auto where = qPrintable(QStringLiteral("after call %1: %2").arg(step).arg(call));
            if (verb == u"events") {
                // The waiting sort has run: the grid itself, read as other views read it.
                QVERIFY2(gridRows(f.grid, f.list.count()) == model.rowTexts(), where);
                continue;
            }
            if (verb != u"check" && step < calls.size())
                continue;
            // Looking at rows sorts what waits: only here, so the runs above keep theirs.
            for (const LinearModel::Row& row : model.rows) {
                const QString& address = row.cells[0];
                QCOMPARE(f.list.FindUnitRow(address), model.find(address));
                QVERIFY(f.list.SelectListLine(address) ==
                        std::any_of(model.lines.cbegin(), model.lines.cend(), [&](const QString& l) {
                            return UnitList::addressField(l) == address;
                        }));
                if (f.hosts.currentItem()) {
                    QCOMPARE(UnitList::addressField(f.hosts.currentItem()->text()), address);
                    QCOMPARE(f.hosts.currentRow(),
                             model.lines.indexOf(f.hosts.currentItem()->text()));
                }
            }
            QVERIFY2(f.rows() == model.rowTexts(), where);
            QVERIFY2(f.lines() == model.lines, where);
            QVERIFY2(gridRows(f.shown, mirror.shownCount()) == model.shownTexts(), where);
            QCOMPARE(f.grid.rowCount(), std::max(f.list.count() + 1, 2));
        }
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
