// The unit list view's keys and clicks: Up and Down move the current line only.
#include "manager/main/unitlist/unitlistview.h"
#include "manager/session/windowstate.h"

#include <QListView>
#include <QStringListModel>
#include <QTest>

namespace {

// Returns the rows the selection model reports as selected, in ascending order.
QList<int> selectedRows(const QListView& list) {
    QList<int> rows;
    for (int i = 0; i < list.model()->rowCount(); ++i)
        if (list.selectionModel()->isRowSelected(i))
            rows << i;
    return rows;
}

QStringList addresses(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("10.0.0.%1").arg(i + 1);
    return lines;
}

} // namespace

class TestUnitListView : public QObject {
    Q_OBJECT

private slots:
    void arrows_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // The key is kept as an int for the data table and cast back for the click. expected is
        // the current row after the key, with -1 for none.
        QTest::newRow("down on the last line") << 3 << 2 << int(Qt::Key_Down) << 2;
        QTest::newRow("down") << 3 << 0 << int(Qt::Key_Down) << 1;
        // With no current line, Down lands on the first line.
        QTest::newRow("down without a current line") << 3 << -1 << int(Qt::Key_Down) << 0;
        QTest::newRow("up") << 3 << 2 << int(Qt::Key_Up) << 1;
        QTest::newRow("up on the first line") << 3 << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("up in an empty list") << 0 << -1 << int(Qt::Key_Up) << -1;
        QTest::newRow("down in an empty list") << 0 << -1 << int(Qt::Key_Down) << -1;
    }
    void arrows() {
        QFETCH(int, lines);
        QFETCH(int, current);
        QFETCH(int, key);
        WindowState window;
        QStringListModel model(addresses(lines));
        QListView list;
        list.setModel(&model);
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // NoUpdate moves only the current index. A current of -1 gives an invalid index, so there
        // is no current line.
        list.selectionModel()->setCurrentIndex(model.index(current), QItemSelectionModel::NoUpdate);
        // Row 1 is selected apart from the current line, so a key that moved the selection as well
        // would change the selected rows compared below.
        if (lines > 1)
            list.selectionModel()->select(model.index(1), QItemSelectionModel::Select);
        const QList<int> selected = selectedRows(list);
        UnitListViewHandlers handlers(list, window);
        int actions = 0;
        handlers.setSelectionAction([&actions] { ++actions; });

        // Through the list's own key handling, which would move the selection as well.
        QTest::keyClick(&list, Qt::Key(key));
        QTEST(list.currentIndex().row(), "expected");
        QCOMPARE(selectedRows(list), selected);
        // Arrow keys never start the selection action.
        QCOMPARE(actions, 0);
    }

    void selectionAction_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("runs");
        QTest::newRow("space in unit configuration") << 0 << "space" << true;
        QTest::newRow("space in multiple configuration") << 1 << "space" << false;
        QTest::newRow("other key") << 0 << "a" << false;
        QTest::newRow("click") << 1 << "click" << true;
        QTest::newRow("double click") << 0 << "double click" << true;
    }
    void selectionAction() {
        QFETCH(int, mode);
        QFETCH(QString, input);
        WindowState window;
        // The mode is cast from the data column; 0 and 1 match the row names.
        window.setMode(WindowState::Mode(mode));
        QStringListModel model(addresses(2));
        QListView list;
        list.setModel(&model);
        // Gives the view a size so the first line has a visible rect to click on.
        list.resize(200, 100);
        UnitListViewHandlers handlers(list, window);
        int actions = 0;
        handlers.setSelectionAction([&actions] { ++actions; });
        const QPoint onFirstLine = list.visualRect(model.index(0)).center();
        if (input == u"space")
            QTest::keyClick(&list, Qt::Key_Space);
        else if (input == u"a")
            QTest::keyClick(&list, Qt::Key_A);
        else if (input == u"click")
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onFirstLine);
        else { // the click of the first press, then the double click, counted alone
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, onFirstLine);
            // The count is cleared so only what the double click itself triggers is judged.
            actions = 0;
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, onFirstLine);
        }
        // Only whether the action ran at least once is checked, not how often.
        QTEST(actions > 0, "runs");
    }
};

QTEST_MAIN(TestUnitListView)
#include "tst_unitlistview.moc"
