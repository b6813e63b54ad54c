// "Hide to tray" and the restore from the tray icon, on a window holding the two controls
// involved.
#include "manager/main/hidetotray.h"
#include "manager/platform/timesource.h"
#include "manager/views/widgets/unitgrid.h"

#include <QApplication>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Members are built in declaration order, so grid, hideButton and tray exist before hide is
// constructed from them; the widgets are children of window.
struct Fixture {
    QWidget window;
    QStandardItemModel rows{5, 4};
    UnitGrid* grid = new UnitGrid(&window);
    QPushButton* hideButton = new QPushButton(QStringLiteral("Hide to tray"), &window);
    MainState state;
    vtx::TrayIcon tray;
    HideToTray hide{state, window, *grid, *hideButton, tray};

    // The test chooses whether a tray is available instead of asking the desktop.
    explicit Fixture(vtx::TrayIcon::Availability availability) : tray(nullptr, availability) {
        grid->setModel(&rows);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(hideButton);
        window.show();
    }
};

} // namespace

class TestHideToTray : public QObject {
    Q_OBJECT

private slots:
    // Shrinks the program's timed delays so the QTRY waits below finish quickly.
    void initTestCase() { vtx::setTimeScale(0.05); }

    // Fails any test that leaves a top-level window visible, which is why each test hides its
    // window at the end.
    void cleanup() {
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    void hides_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("trayAvailable");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("minimised");
        // Mode 0 is unit configuration: with a tray the window hides and the icon appears, without
        // one it is only minimised; multiple configuration does neither.
        QTest::newRow("unit configuration, tray") << 0 << true << true << false;
        QTest::newRow("unit configuration, no tray") << 0 << false << false << true;
        QTest::newRow("multiple configuration") << 1 << true << false << false;
    }
    void hides() {
        QFETCH(int, mode);
        QFETCH(bool, trayAvailable);
        QFETCH(bool, hidden);
        QFETCH(bool, minimised);
        Fixture f(trayAvailable ? vtx::TrayIcon::Availability::Available
                                : vtx::TrayIcon::Availability::Unavailable);
        f.state.window.setMode(WindowState::Mode(mode));
        // Gives the hide step a selected row to remember, which it does only in mode 0.
        f.grid->selectRow(3);

        f.hide.b_hideClick();
        QCOMPARE(f.window.isHidden(), hidden);
        QCOMPARE(f.window.isMinimized(), minimised);
        QCOMPARE(f.tray.isIconShown(), hidden);
        if (hidden)
            QCOMPARE(f.tray.hint(),
                     QStringLiteral("Korvane Veyra configuration software. Click to restore"));
        QCOMPARE(f.state.rememberedGridRow.has_value(), mode == 0);
        f.window.hide();
    }

    void restores_data() {
        QTest::addColumn<int>("selectedRow");
        QTest::newRow("a unit selected") << 2;
        QTest::newRow("nothing selected") << -1;
    }
    void restores() {
        QFETCH(int, selectedRow);
        Fixture f(vtx::TrayIcon::Availability::Available);
        f.grid->setCurrentIndex(f.rows.index(selectedRow, 0));
        QList<int> readRows;
        bool hideEnabledWhileReading = false;
        // Records the row and the hide button state each time the selection is read back after a
        // restore.
        f.hide.selectionAction = [&] {
            readRows << f.grid->currentRow();
            hideEnabledWhileReading = f.hideButton->isEnabled();
        };
        f.hide.b_hideClick();
        QVERIFY(f.window.isHidden());
        // Clearing the selection forces the restore to use the remembered row rather than find it
        // still selected.
        f.grid->clearSelection();
        f.grid->setCurrentIndex({});

        // Emits the icon's click signal directly, standing for a user click on the tray icon.
        emit f.tray.clicked();
        QVERIFY(f.window.isVisible());
        QVERIFY(!f.tray.isIconShown());
        // The selection is read once when a row had been selected and not at all when none was.
        QCOMPARE(readRows, selectedRow < 0 ? QList<int>{} : QList<int>{selectedRow});
        QVERIFY(!hideEnabledWhileReading);
        // Off while the window settles, on again afterwards.
        QVERIFY(!f.hideButton->isEnabled());
        // Polls until the button comes back on after the settling delay.
        QTRY_VERIFY(f.hideButton->isEnabled());
        f.window.hide();
    }
};

QTEST_MAIN(TestHideToTray)
#include "tst_hidetotray.moc"
