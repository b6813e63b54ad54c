#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// A chart of counter samples: a plot area with dotted grid lines, a horizontal and a vertical
// range, and drawn items that are either line segments (from the previous pen position to a
// point) or bars (from 0 up to a value, with an outline and a fill). The owner decides where
// items go; addSample() is the simple way: the next sample 3 units to the right, in the mode.
class CounterChart : public QWidget {
    Q_OBJECT

public:
    enum class Mode { Line, Bar };

    struct Item {
        enum Kind { Line, Bar } kind = Line;
        double x = 0;     // line: end point; bar: centre
        double y = 0;     // value
        double fromX = 0; // line: start point; bar: left edge
        double fromY = 0; // line: start value; bar: base (0)
        double toX = 0;   // bar: right edge
        QColor color;     // line colour or bar outline
        QColor fill;      // bar fill
    };

    explicit CounterChart(QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }

    double xLow() const { return m_xLow; }
    double xHigh() const { return m_xHigh; }
    double yLow() const { return m_yLow; }
    double yHigh() const { return m_yHigh; }
    void setXRange(double low, double high);
    void setYRange(double low, double high);
    // A logarithmic value axis; values at or below 0 are drawn at the bottom of the plot.
    bool logarithmic() const { return m_log; }
    void setLogarithmic(bool on);

    // Where the next line segment starts.
    void moveTo(double x, double y);
    void lineTo(double x, double y, const QColor& color);
    void addBar(double left, double right, double value, const QColor& outline, const QColor& fill);
    // Adds one sample 3 units right of the last one: a blue line in line mode, a purple-outlined
    // bar filled by the value (0..100 yellow, ..400 green, ..10000 lime, else red) in bar mode.
    void addSample(int value);
    void removeOldest();
    void clear();

    const QList<Item>& items() const { return m_items; }
    double penX() const { return m_penX; }
    double penY() const { return m_penY; }

    static QColor barFillFor(int value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF toPixel(const QRectF& plot, double x, double y) const;
    double scaledY(double y) const;

    Mode m_mode = Mode::Line;
    double m_xLow = 0, m_xHigh = 30;
    double m_yLow = 0, m_yHigh = 100;
    bool m_log = false;
    double m_penX = 0, m_penY = 0;
    QList<Item> m_items;
};
