// The unit list model: adding and refreshing rows, finding them, pruning, sorting once per
// burst of adds, and the grid filter that shows all or some of its rows.
#include "manager/session/unitgridfilter.h"
#include "manager/session/unitlistmodel.h"

#include <QAbstractItemModelTester>
#include <QMap>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace {

// Letters match the state letters that ModelFixture::add parses. "?" covers values outside the
// enum.
QString stateName(MonitorState state) {
    switch (state) {
    case MonitorState::Monitored:
        return QStringLiteral("M");
    case MonitorState::NotResponding:
        return QStringLiteral("N");
    case MonitorState::NotMonitored:
        return QStringLiteral("X");
    }
    return QStringLiteral("?");
}

// "address|type|location|mark|state" of every row of `model`, as views read it.
QStringList modelRows(const QAbstractItemModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < UnitListModel::kColumns; ++col)
            cells << model.index(row, col).data().toString();
        // Every cell of a row carries the unit's state.
        QString state;
        for (int col = 0; col < UnitListModel::kColumns; ++col) {
            const QString cell =
                stateName(model.index(row, col).data(UnitListModel::MonitorStateRole)
                              .value<MonitorState>());
            // The first column sets the state; any cell that disagrees turns it into "mixed", and
            // it stays so. A row whose cells differ can never match an expected M, N or X.
            state = col == 0 || cell == state ? cell : QStringLiteral("mixed");
        }
        rows << cells.join(u'|') + u'|' + state;
    }
    return rows;
}

struct ModelFixture {
    UnitListModel list;
    UnitGridFilter shown{list};
    // Each tester checks its model's consistency on every change signal, reporting through QtTest.
    QAbstractItemModelTester listTester{&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester shownTester{&shown,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest};

    // "address|type|location|M, N or X|+ or empty": Monitored, NotResponding, NotMonitored.
    void add(const QString& call) {
        const QStringList f = call.split(u'|');
        // Any letter but M or N means NotMonitored.
        const MonitorState state = f[3] == u"M"   ? MonitorState::Monitored
                                   : f[3] == u"N" ? MonitorState::NotResponding
                                                  : MonitorState::NotMonitored;
        list.AddOrRefreshUnit(f[0], f[1], f[2], state, f[4] == u"+");
    }
    QStringList rows() const { return modelRows(list); }
};

// The unit list as a plain table, changed the obvious way: a scan from the top finds a row,
// every add sorts at once. The model must end up the same after any run of calls.
struct LinearModel {
    struct Row {
        QString cells[UnitListModel::kColumns];
        QString state;
        QString text() const {
            return QStringList{cells[0], cells[1], cells[2], cells[3], state}.join(u'|');
        }
    };
    std::vector<Row> rows;
    // Empty: new rows stay where they are appended.
    std::optional<int> sortColumn;
    QString narrowedTo; // the address prefix the filter shows; empty: all

    int find(const QString& address) const {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].cells[0] == address)
                return int(i);
        }
        return -1;
    }
    void sort(int col) {
        std::stable_sort(rows.begin(), rows.end(),
                         [col](const Row& a, const Row& b) { return a.cells[col] < b.cells[col]; });
    }
    void add(const QStringList& f) {
        const bool site = f[4] == u"+";
        // On a listed unit, a site add only sets the mark. Any other add refreshes type, location
        // and state and keeps the mark. Neither re-sorts.
        if (const int row = find(f[0]); row >= 0) {
            Row& r = rows[size_t(row)];
            if (site) {
                r.cells[3] = QStringLiteral("+");
            } else {
                r.cells[1] = f[1], r.cells[2] = f[2];
                r.state = f[3];
            }
            return;
        }
        // Only a new row sorts the table, by the keys of every row as they are now.
        rows.push_back(Row{{f[0], f[1], f[2], site ? QStringLiteral("+") : QString()}, f[3]});
        if (sortColumn)
            sort(*sortColumn);
    }
    void prune(const QStringList& keep) {
        std::erase_if(rows, [&keep](const Row& r) { return !keep.contains(r.cells[0]); });
    }
    QStringList rowTexts() const {
        QStringList texts;
        for (const Row& r : rows)
            texts << r.text();
        return texts;
    }
    QStringList shownTexts() const {
        QStringList texts;
        for (const Row& r : rows) {
            // An empty prefix shows every row, since any text starts with it.
            if (r.cells[0].startsWith(narrowedTo))
                texts << r.text();
        }
        return texts;
    }
};

// A long mixed run from a fixed seed: adds of 60 addresses, refreshes, site marks, sort column
// changes, prunes, narrowing of the grid and event-loop passes in between.
QStringList generatedRun() {
    // A fixed seed gives the same run every time.
    QRandomGenerator random(20261212);
    const QStringList types{"(AP)", "(WB)", "(ST-1)", "(ST-4)"};
    const QStringList places{"Hall", "Dock", "Roof", "", "Hall"};
    QStringList calls;
    const auto unit = [&] {
        // 2 × 30 addresses, so adds often refresh and prunes often hit.
        return QStringLiteral("10.0.%1.%2").arg(random.bounded(2)).arg(random.bounded(30));
    };
    for (int i = 0; i < 600; ++i) {
        // Per 100: 70 adds, 6 marks, 4 removes, 5 event passes, 3 checks, 5 sort changes, 2
        // narrowings to a group, 2 widenings, 3 prunes.
        const int pick = random.bounded(100);
        if (pick < 70) {
            calls << QStringLiteral("add %1|%2|%3|%4|%5")
                         .arg(unit(), types[random.bounded(4)], places[random.bounded(5)],
                              QString(QChar(u"MNX"[random.bounded(3)])),
                              random.bounded(6) == 0 ? QStringLiteral("+") : QString());
        } else if (pick < 76) {
            calls << QStringLiteral("mark %1").arg(unit());
        } else if (pick < 80) {
            calls << QStringLiteral("remove %1").arg(unit());
        } else if (pick < 85) {
            calls << QStringLiteral("events");
        } else if (pick < 88) {
            calls << QStringLiteral("check");
        } else if (pick < 93) {
            // -1 gives "sort none", 0 to 3 a column.
            const int col = random.bounded(5) - 1;
            calls << (col < 0 ? QStringLiteral("sort none") : QStringLiteral("sort %1").arg(col));
        } else if (pick < 95) {
            calls << QStringLiteral("narrow 10.0.%1.").arg(random.bounded(2));
        } else if (pick < 97) {
            // An empty prefix: the grid shows all rows again.
            calls << QStringLiteral("narrow ");
        } else {
            QStringList keep;
            // Twelve draws, possibly repeated, so fewer than twelve distinct addresses may
            // survive.
            for (int k = 0; k < 12; ++k)
                keep << unit();
            calls << QStringLiteral("prune ") + keep.join(u',');
        }
    }
    return calls;
}

} // namespace

class TestUnitListModel : public QObject {
    Q_OBJECT

private slots:
    void startsEmptyWithTitles() {
        ModelFixture f;
        QCOMPARE(f.list.rowCount(), 0);
        QStringList titles;
        for (int col = 0; col < UnitListModel::kColumns; ++col)
            titles << f.list.headerData(col, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"IP address", "Type", "Location", "SM"}));
    }

    void addOrRefreshUnit_data() {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("new row") << QStringList{"10.0.0.5|(AP)|Hall|M|"}
                                 << QStringList{"10.0.0.5|(AP)|Hall||M"};
        QTest::newRow("new site member") << QStringList{"10.0.0.5|(WB)|Roof|X|+"}
                                         << QStringList{"10.0.0.5|(WB)|Roof|+|X"};
        QTest::newRow("refresh keeps the mark")
            << QStringList{"10.0.0.5|(AP)|Hall|M|+", "10.0.0.5|(WB)|Roof|N|"}
            << QStringList{"10.0.0.5|(WB)|Roof|+|N"};
        QTest::newRow("site member on a listed unit only marks it")
            << QStringList{"10.0.0.5|(AP)|Hall|N|", "10.0.0.5|(WB)|Roof|X|+"}
            << QStringList{"10.0.0.5|(AP)|Hall|+|N"};
        QTest::newRow("answering twice lists once")
            << QStringList{"10.0.0.5|(AP)|Hall|M|", "10.0.0.5|(AP)|Hall|M|"}
            << QStringList{"10.0.0.5|(AP)|Hall||M"};
        QTest::newRow("addresses differ only in length")
            << QStringList{"10.0.0.1|(AP)|A|M|", "10.0.0.12|(ST-1)|B|X|"}
            << QStringList{"10.0.0.1|(AP)|A||M", "10.0.0.12|(ST-1)|B||X"};
        QTest::newRow("long texts stay whole")
            << QStringList{"192.168.100.200x|(LONGTYPE)|Far away|M|"}
            << QStringList{"192.168.100.200x|(LONGTYPE)|Far away||M"};
    }
    void addOrRefreshUnit() {
        QFETCH(QStringList, calls);
        ModelFixture f;
        for (const QString& call : calls)
            f.add(call);
        QTEST(f.rows(), "rows");
        QTEST(modelRows(f.shown), "rows");
    }

    void sortAfterAdd_data() {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("blocks");
        const QStringList inOrder{"10.0.0.2|(WB)|C||M", "10.0.0.12|(AP)|A||X",
                                  "10.0.0.1|(ST-1)|B||N"};
        // Without a sort column, rows stay in the order they were added and no sort is scheduled.
        QTest::newRow("no sort column") << -1 << inOrder << 0;
        // Text order: "10.0.0.12" before "10.0.0.2".
        QTest::newRow("by address") << 0 << QStringList{inOrder[2], inOrder[1], inOrder[0]} << 3;
        QTest::newRow("by location") << 2 << QStringList{inOrder[1], inOrder[2], inOrder[0]} << 3;
    }
    void sortAfterAdd() {
        QFETCH(int, sortColumn);
        ModelFixture f;
        QSignalSpy blocks(&f.list, &UnitListModel::sortScheduled);
        QSignalSpy sorts(&f.list, &QAbstractItemModel::layoutChanged);
        if (sortColumn >= 0)
            f.list.setSortColumn(sortColumn);
        f.add("10.0.0.2|(WB)|C|M|");
        f.add("10.0.0.12|(AP)|A|X|");
        f.add("10.0.0.1|(ST-1)|B|N|");
        // A refresh adds no row: no sort and no block.
        f.add("10.0.0.1|(ST-1)|B|N|");
        // No layout change yet: the sort waits for the event loop.
        QCOMPARE(sorts.size(), 0);
        // The burst is sorted once, when the event loop comes round.
        QTRY_COMPARE(f.list.sortPending(), false);
        QTEST(f.rows(), "rows");
        QTEST(modelRows(f.shown), "rows");
        QTEST(int(blocks.size()), "blocks");
        // The whole burst brings at most one layout change.
        QCOMPARE(sorts.size(), sortColumn >= 0 ? 1 : 0);
    }

    void rowOf_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("row");
        QTest::newRow("first") << "10.0.0.1" << 0;
        QTest::newRow("longer address") << "10.0.0.12" << 1;
        // Lookups are exact: prefixes, longer texts and leading blanks find nothing.
        QTest::newRow("prefix of both") << "10.0.0." << -1;
        QTest::newRow("longer than any") << "10.0.0.123" << -1;
        QTest::newRow("leading blank") << " 10.0.0.1" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void rowOf() {
        QFETCH(QString, address);
        ModelFixture f;
        f.add("10.0.0.1|(AP)|A|M|");
        f.add("10.0.0.12|(AP)|B|M|");
        QTEST(f.list.rowOf(address), "row");
        QCOMPARE(f.list.isListed(address), f.list.rowOf(address) >= 0);
        // The filter shows every row here, so its row numbers equal the list's.
        QTEST(f.shown.shownRow(address), "row");
    }

    void pruneUnitList_data() {
        QTest::addColumn<QStringList>("seeds");
        QTest::addColumn<QStringList>("site");
        QTest::addColumn<QStringList>("rows");
        // A row stays if the first test (seeds) or the second (site) holds for its address.
        QTest::newRow("10.0.0.1 pruned, 10.0.0.12 stays")
            << QStringList{"10.0.0.12"} << QStringList{"10.0.0.7"}
            << QStringList{"10.0.0.12|(WB)|B||M", "10.0.0.7|(ST-4)|C|+|X"};
        QTest::newRow("two rows in a row pruned")
            << QStringList{} << QStringList{"10.0.0.7"} << QStringList{"10.0.0.7|(ST-4)|C|+|X"};
        QTest::newRow("the last row pruned")
            << QStringList{"10.0.0.1", "10.0.0.12"} << QStringList{}
            << QStringList{"10.0.0.12|(WB)|B||M", "10.0.0.1|(AP)|A||M"};
        QTest::newRow("nothing known") << QStringList{} << QStringList{} << QStringList{};
    }
    void pruneUnitList() {
        QFETCH(QStringList, seeds);
        QFETCH(QStringList, site);
        ModelFixture f;
        // 10.0.0.12 first: its address begins with the text of 10.0.0.1.
        f.add("10.0.0.12|(WB)|B|M|");
        f.add("10.0.0.1|(AP)|A|M|");
        f.add("10.0.0.7|(ST-4)|C|X|+");
        // The lambdas hold `seeds` and `site` by reference; both outlive the prune called next.
        f.list.setKeepTests([&](const QString& a) { return seeds.contains(a); },
                            [&](const QString& a) { return site.contains(a); });
        f.list.PruneUnitList();
        QTEST(f.rows(), "rows");
        QTEST(modelRows(f.shown), "rows");
        // After removals, each remaining address must still lead to its own row.
        for (int row = 0; row < f.list.count(); ++row)
            QCOMPARE(f.list.rowOf(f.list.address(row)), row);
    }

    // The grid filter: the rows it shows follow the list as it changes (what mirroring the
    // list into the grid did by hand).
    void filterFollowsTheList_data() {
        QTest::addColumn<QStringList>("listed");  // the unit list before the narrowing
        QTest::addColumn<QString>("prefix");      // the grid shows the addresses with it
        QTest::addColumn<QStringList>("changes"); // calls after the grid was narrowed
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("refreshed row shown as it is now")
            << QStringList{"10.0.0.1|(AP)|A|M|", "10.0.0.2|(WB)|B|M|"} << ""
            << QStringList{"10.0.0.2|(ST-1)|Roof|N|"}
            << QStringList{"10.0.0.1|(AP)|A||M", "10.0.0.2|(ST-1)|Roof||N"};
        QTest::newRow("new unit appended")
            << QStringList{"10.0.0.1|(AP)|A|M|"} << "" << QStringList{"10.0.0.3|(WB)|C|X|+"}
            << QStringList{"10.0.0.1|(AP)|A||M", "10.0.0.3|(WB)|C|+|X"};
        QTest::newRow("new unit of another group not shown")
            << QStringList{"10.0.1.1|(AP)|A|M|"} << "10.0.1." << QStringList{"10.0.2.3|(WB)|C|X|"}
            << QStringList{"10.0.1.1|(AP)|A||M"};
        QTest::newRow("new unit of the group shown")
            << QStringList{"10.0.1.1|(AP)|A|M|", "10.0.2.1|(AP)|A|M|"} << "10.0.1."
            << QStringList{"10.0.1.3|(WB)|C|X|"}
            << QStringList{"10.0.1.1|(AP)|A||M", "10.0.1.3|(WB)|C||X"};
        QTest::newRow("pruned unit removed")
            << QStringList{"10.0.0.1|(AP)|A|M|", "10.0.0.2|(WB)|B|M|", "10.0.0.3|(WB)|C|N|"} << ""
            << QStringList{"prune 10.0.0.1"}
            << QStringList{"10.0.0.2|(WB)|B||M", "10.0.0.3|(WB)|C||N"};
    }
    void filterFollowsTheList() {
        QFETCH(QStringList, listed);
        QFETCH(QString, prefix);
        QFETCH(QStringList, changes);
        ModelFixture f;
        for (const QString& call : listed)
            f.add(call);
        f.shown.showOnly([prefix](const QString& a) { return a.startsWith(prefix); });
        for (const QString& change : changes) {
            if (change.startsWith(u"prune ")) {
                const QString gone = change.mid(6);
                // No second test: only `gone` is removed.
                f.list.setKeepTests([gone](const QString& a) { return a != gone; }, {});
                f.list.PruneUnitList();
            } else {
                f.add(change);
            }
        }
        QTEST(modelRows(f.shown), "shown");
        for (int row = 0; row < f.shown.shownCount(); ++row)
            QCOMPARE(f.shown.shownRow(f.shown.shownAddress(row)), row);
        f.shown.showAll();
        // Widened again, the filter shows the list exactly.
        QCOMPARE(modelRows(f.shown), f.rows());
    }

    // The model, its deferred sort and the grid filter against the linear model: at "check",
    // after an event-loop pass and at the end the rows with their states, the row each address
    // finds and the rows the filter shows.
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
        QTest::newRow("no sort column in multiple configuration")
            << QStringList{"sort 0", "add 10.0.0.2|(WB)|A|M|", "add 10.0.0.1|(AP)|B|M|",
                           "sort none", "add 10.0.0.1|(ST-1)|B|N|", "add 10.0.0.0|(AP)|C|M|"};
        QTest::newRow("prune with a sort waiting, narrowed grid")
            << QStringList{"sort 0", "add 10.0.0.12|(WB)|B|M|", "add 10.0.0.1|(AP)|A|M|",
                           "add 10.0.0.7|(ST-4)|C|X|+", "narrow 10.0.0.1", "check",
                           "prune 10.0.0.7", "check", "add 10.0.0.1|(AP)|D|M|",
                           "add 10.0.0.10|(AP)|D|M|"};
        QTest::newRow("site actions while a sort waits")
            << QStringList{"sort 0", "add 10.0.0.2|(WB)|A|M|", "add 10.0.0.1|(AP)|B|M|",
                           "mark 10.0.0.1", "add 10.0.0.3|(AP)|C|M|", "remove 10.0.0.1",
                           "events", "add 10.0.0.1|(AP)|D|M|", "remove 10.0.0.3",
                           "remove 10.0.0.2", "remove 10.0.0.1"};
        QTest::newRow("re-added after a prune")
            << QStringList{"add 10.0.0.1|(AP)|A|M|", "prune ", "add 10.0.0.1|(AP)|B|M|",
                           "add 10.0.0.1|(AP)|A|M|", "prune ", "add 10.0.0.1|(AP)|C|M|"};
        QTest::newRow("generated run") << generatedRun();
    }
    void matchesLinearModel() {
        QFETCH(QStringList, calls);
        ModelFixture f;
        LinearModel model;
        QStringList keep;
        // The test reads `keep` at prune time, so each "prune" call sets it just before pruning.
        f.list.setKeepTests([&keep](const QString& a) { return keep.contains(a); }, {});
        int step = 0;
        for (const QString& call : calls) {
            ++step;
            const QString verb = call.section(u' ', 0, 0);
            // Text after the first space; "prune " gives an empty keep list, which prunes every
            // row.
            const QString arg = call.section(u' ', 1);
            if (verb == u"add") {
                f.add(arg);
                model.add(arg.split(u'|'));
            } else if (verb == u"sort") {
                const std::optional<int> col =
                    arg == u"none" ? std::nullopt : std::optional<int>(arg.toInt());
                f.list.setSortColumn(col);
                model.sortColumn = col;
            } else if (verb == u"events") {
                QCoreApplication::processEvents();
            } else if (verb == u"narrow") {
                f.shown.showOnly([arg](const QString& a) { return a.startsWith(arg); });
                model.narrowedTo = arg;
            } else if (verb == u"remove") {
                // The site actions: the unit leaves the list.
                f.list.removeUnit(arg);
                // A remove of an unlisted address changes neither model.
                if (const int row = model.find(arg); row >= 0)
                    model.rows.erase(model.rows.begin() + row);
            } else if (verb == u"mark") {
                f.list.setSiteMark(arg, true);
                if (const int row = model.find(arg); row >= 0)
                    model.rows[size_t(row)].cells[3] = QStringLiteral("+");
            } else if (verb == u"prune") {
                keep = arg.split(u',', Qt::SkipEmptyParts);
                f.list.PruneUnitList();
                model.prune(keep);
            }
            // Compares only at "check", after an event pass, and after the last call. Sorts that
            // are still waiting stay pending between those points.
            if (verb != u"check" && verb != u"events" && step < calls.size())
                continue;
            // What waits is sorted here only, so that the runs above keep theirs.
            f.list.sortNow();
            const auto where = qPrintable(QStringLiteral("after call %1: %2").arg(step).arg(call));
            for (const LinearModel::Row& row : model.rows)
                QCOMPARE(f.list.rowOf(row.cells[0]), model.find(row.cells[0]));
            QVERIFY2(f.rows() == model.rowTexts(), where);
            QVERIFY2(modelRows(f.shown) == model.shownTexts(), where);
        }
    }

    // Keep-alive's marks: each failed check advances the state; a unit no longer monitored
    // leaves the list at the next one unless it belongs to the open site. An answer lists it
    // as monitored again.
    void keepAliveMarks_data() {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<int>("marks");
        QTest::addColumn<QStringList>("rows");
        // A listed unit goes M, then N after one mark, then X after two, and is removed at the
        // third.
        QTest::newRow("one failed check") << "10.0.0.1|(AP)|Hall|M|" << 1
                                          << QStringList{"10.0.0.1|(AP)|Hall||N"};
        QTest::newRow("two") << "10.0.0.1|(AP)|Hall|M|" << 2
                             << QStringList{"10.0.0.1|(AP)|Hall||X"};
        QTest::newRow("three: removed") << "10.0.0.1|(AP)|Hall|M|" << 3 << QStringList{};
        // A site member never leaves, however many marks it gets; it stays at X.
        QTest::newRow("a site member stays")
            << "10.0.0.1|(AP)|Hall|M|+" << 5 << QStringList{"10.0.0.1|(AP)|Hall|+|X"};
    }
    void keepAliveMarks() {
        QFETCH(QString, listed);
        QFETCH(int, marks);
        ModelFixture f;
        f.add(listed);
        f.add(QStringLiteral("10.0.0.2|(WB)|Dock|M|"));
        for (int i = 0; i < marks; ++i)
            f.list.markNotResponding(QStringLiteral("10.0.0.1"));
        // An unlisted address is ignored: no row is added or changed.
        f.list.markNotResponding(QStringLiteral("10.0.0.9")); // not listed: nothing
        QTEST(f.rows().filter(QStringLiteral("10.0.0.1|")), "rows");
        QCOMPARE(f.rows().filter(QStringLiteral("10.0.0.2|")),
                 QStringList{"10.0.0.2|(WB)|Dock||M"});

        ListedUnits& units = f.list;
        // An answer through ListedUnits lists the unit as Monitored again.
        units.refreshUnit(QStringLiteral("10.0.0.1"), QStringLiteral("(AP)"),
                          QStringLiteral("Roof"));
        QCOMPARE(f.list.unit(f.list.rowOf(QStringLiteral("10.0.0.1"))).state,
                 MonitorState::Monitored);
        // addressAt counts from 1: addressAt(count) is the last row, address(count - 1).
        QCOMPARE(units.addressAt(units.count()), f.list.address(f.list.count() - 1));
    }

    // Another thread reads the rows under the list's lock while the list changes.
    void lockGuardsTheRowsForAnotherThread() {
        ModelFixture f;
        f.list.setSortColumn(0);
        std::atomic<bool> done = false;
        int mismatches = 0;
        std::thread reader([&] {
            ListedUnits& units = f.list;
            while (!done) {
                // The row walk runs under the list's lock, so it never sees a change half made.
                const std::lock_guard lock(units.UnitListLock());
                for (int row = 1; row <= units.count(); ++row)
                    mismatches += f.list.rowOf(units.addressAt(row)) != row - 1;
            }
        });
        // 300 adds across three groups, a forced sort every seventh, and a prune of addresses
        // ending in 9 every fiftieth. The reader thread sees all of it.
        for (int i = 0; i < 300; ++i) {
            f.add(QStringLiteral("10.0.%1.%2|(AP)|A|M|").arg(i % 3).arg(i));
            if (i % 7 == 0)
                f.list.sortNow();
            if (i % 50 == 49) {
                f.list.setKeepTests([](const QString& a) { return !a.endsWith(u'9'); }, {});
                f.list.PruneUnitList();
            }
        }
        done = true;
        reader.join();
        QCOMPARE(mismatches, 0);
        // The snapshot holds one entry per listed row.
        QCOMPARE(f.list.snapshot().size(), size_t(f.list.count()));
    }
};

// A core application object without GUI: the deferred sort and QTRY waits need its event loop.
QTEST_GUILESS_MAIN(TestUnitListModel)
#include "tst_unitlistmodel.moc"
