/*
 * Paints a horizontal level bar. setValue clamps to 0..100 and setColor stores the fill colour,
 * and each repaints only when its value really changes. paintEvent fills the widget black, paints
 * the value's share of the inner area and draws nine black segment lines over it.
 */
#include "manager/views/widgets/ledgauge.h"

#include <QPainter>

#include <algorithm>

LedGauge::LedGauge(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LedGauge::setValue(int value) {
    value = std::clamp(value, 0, 100);
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void LedGauge::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

QSize LedGauge::sizeHint() const {
    return {150, 16};
}

void LedGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect all = rect();
    p.fillRect(all, Qt::black);
    const QRect inner = all.adjusted(1, 1, -1, -1);
    // Integer maths truncates: with 198 inner pixels and value 50 the fill is 99 pixels wide, and
    // value 0 gives 0, so no fill is drawn.
    const int filled = inner.width() * m_value / 100;
    if (filled > 0)
        p.fillRect(QRect(inner.left(), inner.top(), filled, inner.height()), m_color);
    // Segment marks every 10 % give the bar its LED look.
    p.setPen(Qt::black);
    for (int step = 1; step < 10; ++step) {
        const int x = inner.left() + inner.width() * step / 10;
        p.drawLine(x, inner.top(), x, inner.bottom());
    }
}
