/*
 * Tests StringAlignGrid: (column, row) accessors and their defaults, writes outside the grid,
 * behaviour on resize, character-code sorting, and row copying and clearing. It also covers header
 * clicks, keyboard confinement, edit rules and fixed columns, and the painting of a header
 * background. Most cases use fill(), which builds a grid with one header row.
 */
#include "manager/views/widgets/stringaligngrid.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
const QColor lime(0, 0xFF, 0), yellow(0xFF, 0xFF, 0), red(0xFF, 0, 0);

// A unit grid: a header row and three data rows of address, type.
void fill(StringAlignGrid& grid, const QStringList& addresses) {
    // The grid has one header row plus one data row per address. Each second-column text derives
    // from its address, so the sort test can check that rows move as a whole.
    grid.setColCount(2);
    grid.setRowCount(int(addresses.size()) + 1);
    grid.setCell(0, 0, QStringLiteral(" IP Address"));
    grid.setCell(1, 0, QStringLiteral("       Type"));
    for (int i = 0; i < addresses.size(); ++i) {
        grid.setCell(0, i + 1, addresses[i]);
        grid.setCell(1, i + 1, QStringLiteral("type of ") + addresses[i]);
    }
}
} // namespace

class TestStringAlignGrid : public QObject {
    Q_OBJECT

private slots:
    void cellsHoldTextColoursAndAlignment() {
        StringAlignGrid grid;
        grid.setColCount(4);
        grid.setRowCount(3);
        grid.setCell(2, 1, QStringLiteral("Poor"));
        grid.setCellTextColor(2, 1, red);
        grid.setCellBackground(1, 2, lime);
        grid.setCellAlignment(3, 2, Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(grid.cell(2, 1), QStringLiteral("Poor"));
        // item() takes (row, column), so cell (2, 1) is item(1, 2).
        QCOMPARE(grid.item(1, 2)->text(), QStringLiteral("Poor")); // (col, row) order
        QCOMPARE(grid.cellTextColor(2, 1), red);
        QCOMPARE(grid.cellBackground(1, 2), lime);
        QCOMPARE(grid.cellAlignment(3, 2), Qt::AlignRight | Qt::AlignVCenter);
        // Untouched cells read as the defaults.
        QCOMPARE(grid.cell(0, 1), QString());
        QCOMPARE(grid.cellTextColor(0, 1), grid.palette().color(QPalette::Text));
        QCOMPARE(grid.cellBackground(0, 1), grid.palette().color(QPalette::Base));
        // Cell (0, 0) lies in the default fixed row, so its background defaults to the button
        // colour.
        QCOMPARE(grid.cellBackground(0, 0), grid.palette().color(QPalette::Button));
        QCOMPARE(grid.cellAlignment(0, 1), Qt::AlignLeft | Qt::AlignVCenter);
    }

    void cellsOutsideTheGridAreIgnored_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        // In a 4 by 3 grid, column 4 and row 3 are each one past the end.
        QTest::newRow("column past the end") << 4 << 1;
        QTest::newRow("row past the end") << 0 << 3;
        QTest::newRow("negative column") << -1 << 1;
        QTest::newRow("negative row") << 1 << -1;
    }
    void cellsOutsideTheGridAreIgnored() {
        QFETCH(int, col);
        QFETCH(int, row);
        StringAlignGrid grid;
        grid.setColCount(4);
        grid.setRowCount(3);
        grid.setCell(col, row, QStringLiteral("x"));
        grid.setCellTextColor(col, row, red);
        // The grid reads empty there and keeps its size, so the writes outside it created nothing.
        QCOMPARE(grid.cell(col, row), QString());
        QCOMPARE(grid.colCount(), 4);
        QCOMPARE(grid.rowCount(), 3);
    }

    void shrinkingDropsCellsAndGrowingGivesEmptyOnes() {
        StringAlignGrid grid;
        fill(grid, {"10.0.0.1", "10.0.0.2"});
        grid.setCellTextColor(0, 2, lime);
        // Shrinking to 2 rows removes row 2 together with its colour, so the regrown row reads as
        // defaults.
        grid.setRowCount(2);
        grid.setRowCount(3);
        QCOMPARE(grid.cell(0, 2), QString());
        QCOMPARE(grid.cellTextColor(0, 2), grid.palette().color(QPalette::Text));
        QCOMPARE(grid.cell(0, 1), QStringLiteral("10.0.0.1"));
    }

    void sortsDataRowsByCharacterCode() {
        StringAlignGrid grid;
        fill(grid, {"10.0.0.2", "10.0.0.12", "9.0.0.1", "10.0.0.1"});
        grid.setCellTextColor(0, 1, lime);    // 10.0.0.2
        grid.setCellBackground(1, 3, yellow); // 9.0.0.1
        // Colours travel with their rows: the lime text of row 1 ends up in row 3, and the yellow
        // background of row 3 ends up in row 4.
        grid.sortRowsByColumn(0);
        QCOMPARE(grid.cell(0, 0), QStringLiteral(" IP Address"));
        const QStringList expected{"10.0.0.1", "10.0.0.12", "10.0.0.2", "9.0.0.1"};
        for (int r = 1; r <= 4; ++r) {
            QCOMPARE(grid.cell(0, r), expected[r - 1]);
            QCOMPARE(grid.cell(1, r), QStringLiteral("type of ") + expected[r - 1]);
        }
        QCOMPARE(grid.cellTextColor(0, 3), lime);
        QCOMPARE(grid.cellBackground(1, 4), yellow);
    }

    void copiesAndClearsRows() {
        StringAlignGrid grid;
        fill(grid, {"10.0.0.1", "10.0.0.2", "10.0.0.3"});
        grid.setRowTextColor(3, lime);
        grid.copyRow(3, 1);
        QCOMPARE(grid.cell(0, 1), QStringLiteral("10.0.0.3"));
        // The copy takes the colour along with the text.
        QCOMPARE(grid.cellTextColor(1, 1), lime);
        grid.setCell(1, 3, QStringLiteral("changed"));
        QCOMPARE(grid.cell(1, 1), QStringLiteral("type of 10.0.0.3")); // a copy, not shared
        grid.clearRow(3);
        QCOMPARE(grid.cell(0, 3), QString());
        QCOMPARE(grid.cellTextColor(0, 3), grid.palette().color(QPalette::Text));
    }

    void headerClicksDoNotSelect() {
        StringAlignGrid grid;
        fill(grid, {"10.0.0.1", "10.0.0.2"});
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // setCurrentCell takes (row, column), so this selects data row 2, while the click below
        // targets header row 0, column 1.
        grid.setCurrentCell(2, 0);
        QSignalSpy spy(&grid, &StringAlignGrid::fixedCellClicked);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(0, 1)).center());
        QCOMPARE(spy.count(), 1);
        // The signal's arguments are (column, row), the reverse of the model index used for the
        // click.
        QCOMPARE(spy.first().at(0).toInt(), 1);
        QCOMPARE(spy.first().at(1).toInt(), 0);
        // The header click leaves the current row unchanged.
        QCOMPARE(grid.currentRow(), 2);
        // A data cell click selects the whole row.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(1, 1)).center());
        QCOMPARE(grid.currentRow(), 1);
        // Row selection selects both columns of the clicked row.
        QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 2);
        QCOMPARE(spy.count(), 1);
    }

    void keyboardStaysOnDataRows() {
        StringAlignGrid grid;
        fill(grid, {"10.0.0.1", "10.0.0.2"});
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        // From the first data row, both Up and Ctrl+Home are kept out of the header; at the last
        // row, Down finds no cell and stays.
        grid.setCurrentCell(1, 0);
        QTest::keyClick(&grid, Qt::Key_Up);
        QCOMPARE(grid.currentRow(), 1);
        QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(grid.currentRow(), 1);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(grid.currentRow(), 2);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(grid.currentRow(), 2);
    }

    void onlyDataCellsCanBeEdited_data() {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("editing");
        QTest::newRow("editable data cell") << true << 1 << true;
        QTest::newRow("editable grid, header cell") << true << 0 << false;
        QTest::newRow("read-only grid") << false << 1 << false;
    }
    void onlyDataCellsCanBeEdited() {
        QFETCH(bool, editable);
        QFETCH(int, row);
        QFETCH(bool, editing);
        StringAlignGrid grid;
        fill(grid, {"10.0.0.1"});
        grid.setEditable(editable);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // F2 starts editing only under the edit triggers of an editable grid; an open editor shows
        // up as a non-null index widget.
        grid.setCurrentCell(row, 1);
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_F2);
        QCOMPARE(grid.indexWidget(grid.model()->index(row, 1)) != nullptr, editing);
    }

    void noFixedRowMakesRowZeroData() {
        StringAlignGrid grid;
        grid.setFixedRows(0);
        grid.setColCount(6);
        grid.setRowCount(4);
        grid.setCell(0, 0, QStringLiteral("First"));
        // With no fixed rows, row 0 is data and reads the base colour.
        QVERIFY(!grid.isFixed(1, 0));
        QCOMPARE(grid.cellBackground(1, 0), grid.palette().color(QPalette::Base));
        grid.setFixedCols(1);
        // A fixed column makes column 0 fixed in every row.
        QVERIFY(grid.isFixed(0, 2));
        QVERIFY(!grid.isFixed(1, 2));
    }

    void paints() {
        StringAlignGrid grid;
        fill(grid, {"10.0.0.1"});
        grid.setCellBackground(0, 0, yellow);
        grid.setCellTextColor(0, 1, lime);
        grid.resize(300, 100);
        const QImage image = grid.grab().toImage();
        const QRect header = grid.visualRect(grid.model()->index(0, 0));
        // visualRect is in viewport coordinates while the grab is of the whole grid, so the point
        // is mapped. The sampled point lies 3 pixels inside the cell, and the yellow it expects
        // shows the set background winning over the button brush.
        QCOMPARE(
            image.pixelColor(grid.viewport()->mapTo(&grid, header.bottomRight() - QPoint(3, 3))),
            yellow);
    }
};

QTEST_MAIN(TestStringAlignGrid)
#include "tst_stringaligngrid.moc"
