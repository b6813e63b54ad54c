// The unit grid's header: sorting by a column in character order, the yellow header of the
// sort column, and the short block of row clicks after every header click.
#include "filesfixture.h"

#include "manager/files/unitgridsort.h"
#include "manager/session/unitsession.h"
#include "manager/views/clicksuppression.h"

#include <QHeaderView>

#include <QTest>

using namespace files;

class TestUnitGridSort : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sortByTypeColoursItsHeaderAndDoesNotSortAgain();
    void addressesSortInCharacterOrder();
    void siteMarkHeaderOnlyBlocksClicks();
    void outsideUnitConfigurationNothingSorts();

private:
    void clickHeader(int col);
    void checkHeader(int yellow);

    UnitSession m_unit;
    std::unique_ptr<Fixture> m_f;
    std::unique_ptr<ClickSuppression> m_colClick;
    std::unique_ptr<UnitGridSort> m_sort;
};

void TestUnitGridSort::init() {
    m_f = std::make_unique<Fixture>();
    m_colClick = std::make_unique<ClickSuppression>(m_f->colClickTimer);
    // Long enough for the checks; the timer's own 100 ms is the window's concern.
    m_f->colClickTimer.setInterval(60000);
    m_sort = std::make_unique<UnitGridSort>(m_f->view, m_f->list, *m_colClick, m_f->services,
                                            m_unit);
    // Listed in this order, the grid not sorted yet; column 0 is the sort column as after
    // start-up.
    m_f->listUnits({{QStringLiteral("10.0.0.9"), QStringLiteral("(WB)")},
                    {QStringLiteral("10.0.0.2"), QStringLiteral("(ST-1)")},
                    {QStringLiteral("10.0.0.12"), QStringLiteral("(AP)")}});
    m_f->list.setSortColumn(0);
    m_f->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_f->window));
}

void TestUnitGridSort::cleanup() {
    m_sort.reset();
    m_colClick.reset();
    m_f.reset();
}

void TestUnitGridSort::clickHeader(int col) {
    QHeaderView& header = *m_f->grid().horizontalHeader();
    const int x = header.sectionViewportPosition(col) + header.sectionSize(col) / 2;
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(x, header.height() / 2));
}

void TestUnitGridSort::checkHeader(int yellow) {
    const UnitGrid& g = m_f->grid();
    for (int col = 0; col < 3; ++col) {
        const QColor expected =
            col == yellow ? QColor(255, 255, 0) : g.palette().color(QPalette::Button);
        QCOMPARE(g.headerColor(col), expected);
    }
}

void TestUnitGridSort::sortByTypeColoursItsHeaderAndDoesNotSortAgain() {
    Fixture& f = *m_f;
    checkHeader(0);
    clickHeader(1);
    QCOMPARE(Fixture::column(f.grid(), 1), (QStringList{"(AP)", "(ST-1)", "(WB)"}));
    QCOMPARE(Fixture::column(f.grid(), 0), (QStringList{"10.0.0.12", "10.0.0.2", "10.0.0.9"}));
    // The rows keep their colours.
    QCOMPARE(f.grid().model()->index(0, 2).data(Qt::ForegroundRole).value<QColor>(),
             QColor(0, 255, 0));
    checkHeader(1);
    QCOMPARE(f.list.sortColumn(), std::optional<int>(1));
    QVERIFY(m_colClick->isSuppressing());
    QVERIFY(f.grid().isEnabled());

    // A second click on the sort column leaves the rows as they are.
    f.list.AddOrRefreshUnit(QStringLiteral("10.0.0.12"), QStringLiteral("(ZZ)"),
                            QStringLiteral("loc"), MonitorState::Monitored, false);
    m_colClick->lift();
    clickHeader(1);
    QCOMPARE(Fixture::column(f.grid(), 1), (QStringList{"(ZZ)", "(ST-1)", "(WB)"}));
    QVERIFY(m_colClick->isSuppressing());
    checkHeader(1);
}

void TestUnitGridSort::addressesSortInCharacterOrder() {
    Fixture& f = *m_f;
    // Column 0 is the sort column already: no sort.
    clickHeader(0);
    QCOMPARE(Fixture::column(f.grid(), 0), (QStringList{"10.0.0.9", "10.0.0.2", "10.0.0.12"}));
    clickHeader(2); // equal locations keep their order
    clickHeader(0);
    QCOMPARE(Fixture::column(f.grid(), 0), (QStringList{"10.0.0.12", "10.0.0.2", "10.0.0.9"}));
    checkHeader(0);
}

void TestUnitGridSort::siteMarkHeaderOnlyBlocksClicks() {
    Fixture& f = *m_f;
    const QStringList before = Fixture::column(f.grid(), 0);
    clickHeader(3);
    QVERIFY(m_colClick->isSuppressing());
    QVERIFY(f.colClickTimer.isActive());
    QCOMPARE(Fixture::column(f.grid(), 0), before);
    checkHeader(0);
    QCOMPARE(f.list.sortColumn(), std::optional<int>(0));
}

void TestUnitGridSort::outsideUnitConfigurationNothingSorts() {
    Fixture& f = *m_f;
    // Multiple configuration: no sort column, no yellow header.
    f.services.unitConfiguration = false;
    f.list.setSortColumn(std::nullopt);
    m_sort->showSortColumn(std::nullopt);
    checkHeader(-1);
    const QStringList before = Fixture::column(f.grid(), 1);
    clickHeader(1);
    QVERIFY(m_colClick->isSuppressing());
    QCOMPARE(Fixture::column(f.grid(), 1), before);
    QCOMPARE(f.list.sortColumn(), std::nullopt);
    checkHeader(-1);
}

QTEST_MAIN(TestUnitGridSort)
#include "tst_unitgridsort.moc"
