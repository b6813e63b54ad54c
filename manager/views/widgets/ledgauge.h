#pragma once

#include <QColor>
#include <QWidget>

// A horizontal bar from 0 to 100 filled in its colour (the signal bar of the counters page).
class LedGauge : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit LedGauge(QWidget* parent = nullptr);

    int value() const { return m_value; }
    // Values outside 0..100 are shown as 0 or 100.
    void setValue(int value);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_value = 0;
    QColor m_color{0x00, 0xFF, 0x00};
};
