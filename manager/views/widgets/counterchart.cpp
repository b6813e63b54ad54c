/*
 * A widget that stores line segments and bars in data coordinates and maps them to pixels only
 * when painting, so changing the x or y range or the log flag redraws every stored item at its new
 * place. Each addSample advances the shared pen position by a fixed x step and, depending on
 * m_mode, adds either a segment from the previous pen position or a coloured bar. lineTo and
 * addBar both leave the pen at the new item's top, so mixed calls still chain. clear empties the
 * items and puts the pen back at the origin.
 */
#include "manager/views/widgets/counterchart.h"

#include <QPainter>

#include <cmath>

namespace {
// Bars span x ± barHalfWidth, so each is 2.6 units wide with a 0.4 unit gap between neighbours.
constexpr double sampleStep = 3.0;
constexpr double barHalfWidth = 1.3;
constexpr int gridDivisions = 5;
} // namespace

CounterChart::CounterChart(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
}

void CounterChart::setXRange(double low, double high) {
    m_xLow = low;
    m_xHigh = high;
    update();
}

void CounterChart::setYRange(double low, double high) {
    m_yLow = low;
    m_yHigh = high;
    update();
}

void CounterChart::setLogarithmic(bool on) {
    m_log = on;
    update();
}

void CounterChart::moveTo(double x, double y) {
    m_penX = x;
    m_penY = y;
}

// The segment starts at the current pen position and the pen then moves to its end, so successive
// calls draw one connected polyline.
void CounterChart::lineTo(double x, double y, const QColor& color) {
    Item item;
    item.kind = Item::Line;
    item.fromX = m_penX;
    item.fromY = m_penY;
    item.x = x;
    item.y = y;
    item.color = color;
    m_items.append(item);
    moveTo(x, y);
    update();
}

// The bar rises from zero, and the pen moves to its top centre so that a following lineTo starts
// there.
void CounterChart::addBar(double left, double right, double value, const QColor& outline,
                          const QColor& fill) {
    Item item;
    item.kind = Item::Bar;
    item.fromX = left;
    item.toX = right;
    item.x = (left + right) / 2;
    item.fromY = 0;
    item.y = value;
    item.color = outline;
    item.fill = fill;
    m_items.append(item);
    moveTo(item.x, value);
    update();
}

// Each range includes its upper bound: 100 is yellow, 101 and 400 dark green, 401 green, and
// negatives or values above 10000 red.
QColor CounterChart::barFillFor(int value) {
    if (value >= 0 && value <= 100)
        return {0xFF, 0xFF, 0x00};
    if (value > 100 && value <= 400)
        return {0x00, 0x80, 0x00};
    if (value > 400 && value <= 10000)
        return {0x00, 0xFF, 0x00};
    return {0xFF, 0x00, 0x00};
}

// The x position follows the pen, so after clear the first sample lands at x 3 and the next at x
// 6.
void CounterChart::addSample(int value) {
    const double x = m_penX + sampleStep;
    if (m_mode == Mode::Line)
        lineTo(x, value, QColor(0x00, 0x00, 0xFF));
    else
        addBar(x - barHalfWidth, x + barHalfWidth, value, QColor(0x80, 0x00, 0x80),
               barFillFor(value));
}

// The pen is not moved back, so later samples continue to the right of the removed one.
void CounterChart::removeOldest() {
    if (!m_items.isEmpty()) {
        m_items.removeFirst();
        update();
    }
}

void CounterChart::clear() {
    m_items.clear();
    moveTo(0, 0);
    update();
}

QSize CounterChart::sizeHint() const {
    return {400, 250};
}

double CounterChart::scaledY(double y) const {
    if (!m_log)
        return y;
    // Non-positive values have no logarithm: draw them at the smallest positive value.
    return std::log10(std::max(y, 1e-9));
}

// A zero span puts every point on the left or bottom edge instead of dividing by zero. For
// example, with x range 0..30, a plot left of 50 and a width of 200, x 15 maps to pixel 150.
QPointF CounterChart::toPixel(const QRectF& plot, double x, double y) const {
    const double xSpan = m_xHigh - m_xLow;
    const double yLo = scaledY(m_yLow);
    const double ySpan = scaledY(m_yHigh) - yLo;
    const double fx = xSpan != 0 ? (x - m_xLow) / xSpan : 0;
    const double fy = ySpan != 0 ? (scaledY(y) - yLo) / ySpan : 0;
    return {plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height()};
}

void CounterChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("-000000")) + 4;
    const int labelHeight = fontMetrics().height();
    // The plot leaves half a text line above it, room for the x labels below it and an 8 pixel
    // right margin.
    const QRectF plot(labelWidth, labelHeight / 2.0, width() - labelWidth - 8,
                      height() - labelHeight * 2.0);
    if (plot.width() <= 0 || plot.height() <= 0)
        return;

    p.fillRect(plot, Qt::white);
    p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    for (int i = 0; i <= gridDivisions; ++i) {
        const double fx = plot.left() + plot.width() * i / gridDivisions;
        const double fy = plot.top() + plot.height() * i / gridDivisions;
        p.drawLine(QPointF(fx, plot.top()), QPointF(fx, plot.bottom()));
        p.drawLine(QPointF(plot.left(), fy), QPointF(plot.right(), fy));
    }
    p.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i <= gridDivisions; ++i) {
        // Value labels without decimals, spread evenly over the (possibly logarithmic) axis.
        const double lo = scaledY(m_yLow);
        const double s = lo + (scaledY(m_yHigh) - lo) * i / gridDivisions;
        // In log mode the labels are powers of ten of evenly spaced exponents: a y range of
        // 1..10000 gives 1, 6, 40, 251, 1585 and 10000.
        const double value = m_log ? std::pow(10.0, s) : s;
        const double fy = plot.bottom() - plot.height() * i / gridDivisions;
        p.drawText(QRectF(0, fy - labelHeight / 2.0, labelWidth - 4, labelHeight),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(std::llround(value)));
        const double x = m_xLow + (m_xHigh - m_xLow) * i / gridDivisions;
        const double fx = plot.left() + plot.width() * i / gridDivisions;
        p.drawText(QRectF(fx - 30, plot.bottom() + 1, 60, labelHeight), Qt::AlignCenter,
                   QString::number(std::llround(x)));
    }
    p.setPen(Qt::black);
    p.drawRect(plot);

    // Items outside the current ranges are cut at the plot border instead of covering the labels.
    p.setClipRect(plot);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Item& item : m_items) {
        if (item.kind == Item::Line) {
            p.setPen(QPen(item.color, 1.5));
            p.drawLine(toPixel(plot, item.fromX, item.fromY), toPixel(plot, item.x, item.y));
        } else {
            p.setPen(QPen(item.color, 1));
            p.setBrush(item.fill);
            // normalized is needed for negative values, whose top corner lies below the zero line.
            p.drawRect(
                QRectF(toPixel(plot, item.fromX, item.y), toPixel(plot, item.toX, 0)).normalized());
            p.setBrush(Qt::NoBrush);
        }
    }
}
