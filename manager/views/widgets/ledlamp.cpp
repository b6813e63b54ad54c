/*
 * Draws a round lamp centred in the widget with a black outline and a shownColor() fill; the
 * setters repaint only when the value changes.
 */
#include "manager/views/widgets/ledlamp.h"

#include <QPainter>

LedLamp::LedLamp(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LedLamp::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void LedLamp::setLit(bool lit) {
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

QColor LedLamp::shownColor() const {
    return m_lit ? m_color : QColor(0x40, 0x40, 0x40);
}

QSize LedLamp::sizeHint() const {
    return {16, 16};
}

void LedLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // This keeps a pixel free on each side for the outline: a 20 by 20 widget gives an 18-pixel
    // circle at (1, 1).
    const int side = qMin(width(), height()) - 2;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(shownColor());
    p.drawEllipse(circle);
}
