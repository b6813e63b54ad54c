// The unit list's views: the lines of lbHosts and the unit grid's colours, following the unit
// list model as it changes.
#include "manager/main/unitlist/unitgridlook.h"
#include "manager/main/unitlist/unitlistlines.h"
#include "manager/session/unitlistmodel.h"
#include "manager/session/windowstate.h"
#include "unitlistfixture.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

// Members are built in declaration order, so the list and the window exist before lines is
// constructed from them. The grid look and the lines both follow the same list.
struct LinesFixture {
    UnitListModel list;
    WindowState window;
    UnitListLines lines{list, window};
    UnitGridLook grid;
    // Checks the lines model's signals and structure on every change and turns a broken rule into
    // a failure of the running test.
    QAbstractItemModelTester linesTester{&lines,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest};

    LinesFixture() { grid.setSourceModel(&list); }

    // "address|type|location|M, N or X|+ or empty": Monitored, NotResponding, NotMonitored.
    void add(const QString& call) {
        const QStringList f = call.split(u'|');
        const MonitorState state = f[3] == u"M"   ? MonitorState::Monitored
                                   : f[3] == u"N" ? MonitorState::NotResponding
                                                  : MonitorState::NotMonitored;
        list.AddOrRefreshUnit(f[0], f[1], f[2], state, f[4] == u"+");
    }
    QStringList texts() const { return listLines(lines); }
};

} // namespace

class TestUnitList : public QObject {
    Q_OBJECT

private slots:
    // The calls are applied in order to one fresh list. rows is what the grid look shows
    // afterwards and lines is what the lines model shows.
    void linesAndRows_data() {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("lines");

        // Padding worked through: the 8-character address gets 7 spaces to fill 15, and "(AP)"
        // gets 4 spaces to fill 8. The location is not padded in unit configuration.
        QTest::newRow("new row") << QStringList{"10.0.0.5|(AP)|Hall|M|"}
                                 << QStringList{"10.0.0.5|(AP)|Hall||lime"}
                                 << QStringList{"10.0.0.5       \t(AP)    \tHall"};
        // X gives red, and "+" fills the mark column.
        QTest::newRow("new site member") << QStringList{"10.0.0.5|(WB)|Roof|X|+"}
                                         << QStringList{"10.0.0.5|(WB)|Roof|+|red"}
                                         << QStringList{"10.0.0.5       \t(WB)    \tRoof"};
        // The line shows the unit as it is now, as the grid does.
        QTest::newRow("refresh keeps the mark, the line follows the unit")
            << QStringList{"10.0.0.5|(AP)|Hall|M|+", "10.0.0.5|(WB)|Roof|N|"}
            << QStringList{"10.0.0.5|(WB)|Roof|+|yellow"}
            << QStringList{"10.0.0.5       \t(WB)    \tRoof"};
        // The second call carries "+" but a different type, location and state; only the mark is
        // taken, so the row keeps (AP), Hall and yellow.
        QTest::newRow("site member on a listed unit only marks it")
            << QStringList{"10.0.0.5|(AP)|Hall|N|", "10.0.0.5|(WB)|Roof|X|+"}
            << QStringList{"10.0.0.5|(AP)|Hall|+|yellow"}
            << QStringList{"10.0.0.5       \t(AP)    \tHall"};
        QTest::newRow("answering twice lists once")
            << QStringList{"10.0.0.5|(AP)|Hall|M|", "10.0.0.5|(AP)|Hall|M|"}
            << QStringList{"10.0.0.5|(AP)|Hall||lime"}
            << QStringList{"10.0.0.5       \t(AP)    \tHall"};
        QTest::newRow("addresses differ only in length")
            << QStringList{"10.0.0.1|(AP)|A|M|", "10.0.0.12|(ST-1)|B|X|"}
            << QStringList{"10.0.0.1|(AP)|A||lime", "10.0.0.12|(ST-1)|B||red"}
            << QStringList{"10.0.0.1       \t(AP)    \tA", "10.0.0.12      \t(ST-1)  \tB"};
        // An address of 16 characters and a type of 10 exceed the padded widths. They are neither
        // cut nor padded and are only followed by the tab.
        QTest::newRow("long texts stay whole")
            << QStringList{"192.168.100.200x|(LONGTYPE)|Far away|M|"}
            << QStringList{"192.168.100.200x|(LONGTYPE)|Far away||lime"}
            << QStringList{"192.168.100.200x\t(LONGTYPE)\tFar away"};
    }
    // QTEST compares against the data column of the given name for the current row.
    void linesAndRows() {
        QFETCH(QStringList, calls);
        LinesFixture f;
        for (const QString& call : calls)
            f.add(call);
        QTEST(gridRows(f.grid), "rows");
        QTEST(f.texts(), "lines");
    }

    // Sorting the list moves no line: the lines keep the order the units were listed in.
    void sortingMovesNoLine() {
        LinesFixture f;
        f.list.setSortColumn(0);
        f.add("10.0.0.2|(WB)|C|M|");
        f.add("10.0.0.12|(AP)|A|X|");
        f.list.sortNow();
        QCOMPARE(f.list.address(0), QStringLiteral("10.0.0.12"));
        QCOMPARE(f.texts(), (QStringList{"10.0.0.2       \t(WB)    \tC",
                                         "10.0.0.12      \t(AP)    \tA"}));
        QCOMPARE(f.lines.lineRow(QStringLiteral("10.0.0.12")), 1);
    }

    void pruneDeletesOnlyTheUnitsLines_data() {
        QTest::addColumn<QStringList>("keep");
        QTest::addColumn<QStringList>("lines");
        const QString one = QStringLiteral("10.0.0.1       \t(AP)    \tA");
        const QString twelve = QStringLiteral("10.0.0.12      \t(WB)    \tB");
        const QString seven = QStringLiteral("10.0.0.7       \t(ST-4)  \tC");
        // The line that starts with the pruned unit's text must stay.
        QTest::newRow("10.0.0.1 pruned, 10.0.0.12 stays")
            << QStringList{"10.0.0.12", "10.0.0.7"} << QStringList{twelve, seven};
        // Two neighbouring lines, the first two, go at once.
        QTest::newRow("two lines in a row") << QStringList{"10.0.0.7"} << QStringList{seven};
        QTest::newRow("the last line") << QStringList{"10.0.0.1", "10.0.0.12"}
                                       << QStringList{twelve, one};
        // An empty keep list removes every line, including the marked one.
        QTest::newRow("nothing known") << QStringList{} << QStringList{};
    }
    void pruneDeletesOnlyTheUnitsLines() {
        QFETCH(QStringList, keep);
        LinesFixture f;
        // 10.0.0.12 first: its line begins with the text of 10.0.0.1.
        f.add("10.0.0.12|(WB)|B|M|");
        f.add("10.0.0.1|(AP)|A|M|");
        f.add("10.0.0.7|(ST-4)|C|X|+");
        f.list.setKeepTests([&](const QString& a) { return keep.contains(a); }, {});
        f.list.PruneUnitList();
        QTEST(f.texts(), "lines");
        // After the removals, each remaining line's address still leads back to its own row
        // through lineRow.
        for (int row = 0; row < f.lines.rowCount(); ++row)
            QCOMPARE(f.lines.lineRow(UnitListLines::addressField(f.lines.lineText(row))), row);
    }

    // Multiple configuration: access points first, each group by numeric address, the location
    // padded; back in unit configuration the lines stand in the order the units were listed.
    void multipleConfigurationOrder() {
        LinesFixture f;
        f.add("10.0.0.12|(ST-1)|Dock|M|");
        f.add("10.0.0.9|(AP)|Hall|M|");
        f.add("10.0.0.2|(ST-4)|Roof|N|");
        f.add("10.0.0.10|(AP)|Gate|M|");
        const QStringList listed = f.texts();
        f.window.setMode(WindowState::Mode::MultipleConfiguration);
        QCOMPARE(f.texts(), (QStringList{"10.0.0.9       \t(AP)    \tHall           ",
                                         "10.0.0.10      \t(AP)    \tGate           ",
                                         "10.0.0.2       \t(ST-4)  \tRoof           ",
                                         "10.0.0.12      \t(ST-1)  \tDock           "}));
        // A unit listed meanwhile takes its place in the order; a changed type moves its line.
        f.add("10.0.0.3|(AP)|Yard|M|");
        f.add("10.0.0.2|(AP)|Roof|M|");
        QCOMPARE(f.texts(), (QStringList{"10.0.0.2       \t(AP)    \tRoof           ",
                                         "10.0.0.3       \t(AP)    \tYard           ",
                                         "10.0.0.9       \t(AP)    \tHall           ",
                                         "10.0.0.10      \t(AP)    \tGate           ",
                                         "10.0.0.12      \t(ST-1)  \tDock           "}));
        f.window.setMode(WindowState::Mode::UnitConfiguration);
        // Back in unit configuration, the first listed unit leads and the location loses its
        // padding.
        QCOMPARE(f.texts().first(), QStringLiteral("10.0.0.12      \t(ST-1)  \tDock"));
        QCOMPARE(f.texts().last(), QStringLiteral("10.0.0.3       \t(AP)    \tYard"));
        QCOMPARE(f.texts().size(), listed.size() + 1);
    }

    void addressField_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("address");
        // The address is the text before the first tab with the padding trimmed.
        QTest::newRow("padded") << "10.0.0.1       \t(AP)    \tA" << "10.0.0.1";
        QTest::newRow("long") << "192.168.100.200\t(AP)" << "192.168.100.200";
        QTest::newRow("empty") << "" << "";
    }
    void addressField() {
        QFETCH(QString, line);
        QTEST(UnitListLines::addressField(line), "address");
    }
};

QTEST_MAIN(TestUnitList)
#include "tst_unitlist.moc"
