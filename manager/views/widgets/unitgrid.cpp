/*
 * Sets up a read-only table view that selects one row at a time, with a MarkedHeader that asks the
 * grid for each section's colour while it paints. setSortMark stores the marked column and
 * repaints the header. Header clicks are re-emitted as headerClicked. setModel sizes the columns
 * from the dynamic properties, so those properties must be set before the model is.
 */
#include "manager/views/widgets/unitgrid.h"

#include <QHeaderView>
#include <QStyleOptionHeader>

#include <algorithm>

namespace {

// The background of the marked column's header cell; every other cell gets the palette's button
// colour.
const QColor kSortMarkColor(255, 255, 0);

// Draws each header cell on the colour the grid gives it.
class MarkedHeader : public QHeaderView {
public:
    explicit MarkedHeader(UnitGrid& grid) : QHeaderView(Qt::Horizontal, &grid), m_grid(grid) {}

protected:
    // This runs for each section as it is painted, so a new colour shows on the next header
    // repaint; setting both roles makes the colour apply whichever one the style fills the section
    // with.
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const QColor color = m_grid.headerColor(logicalIndex);
        option->palette.setColor(QPalette::Button, color);
        option->palette.setColor(QPalette::Window, color);
    }

private:
    UnitGrid& m_grid;
};

} // namespace

UnitGrid::UnitGrid(QWidget* parent) : QTableView(parent) {
    auto* header = new MarkedHeader(*this);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    setHorizontalHeader(header);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    connect(header, &QHeaderView::sectionClicked, this, &UnitGrid::headerClicked);
}

void UnitGrid::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    fitColumns();
}

void UnitGrid::setSortMark(std::optional<int> column) {
    m_sortMark = column;
    horizontalHeader()->viewport()->update();
}

QColor UnitGrid::headerColor(int column) const {
    // An empty optional equals no int, so with no mark every cell gets the button colour.
    return column == m_sortMark ? kSortMarkColor : palette().color(QPalette::Button);
}

QString UnitGrid::cellText(int row, int column) const {
    return model() ? model()->index(row, column).data().toString() : QString();
}

void UnitGrid::fitColumns() {
    if (!model())
        return;
    // Without the property this yields one empty sample, so only column 0 is sized, and by its
    // title alone.
    const QStringList samples = property("colSamples").toString().split(QLatin1Char('|'));
    const QFontMetrics metrics(font());
    const int padding = 2 * metrics.horizontalAdvance(QLatin1Char('M'));
    for (int col = 0; col < model()->columnCount() && col < samples.size(); ++col) {
        const QString title = model()->headerData(col, Qt::Horizontal).toString();
        // Example: with samples "abcdef|x" and five model columns, only columns 0 and 1 get a
        // width, each the wider of sample and title plus two 'M' widths; the rest keep theirs.
        setColumnWidth(col, std::max(metrics.horizontalAdvance(samples.at(col)),
                                     metrics.horizontalAdvance(title)) +
                                padding);
    }
    bool ok = false;
    // ok stays false when the property is unset or not a number, and then no column stretches.
    const int stretch = property("stretchColumn").toInt(&ok);
    if (ok && stretch >= 0 && stretch < model()->columnCount())
        horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
}
