#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>

// What one counter graph has drawn and where its ranges lie: each sample's increase as a line
// segment or a bar, 3 units right of the one before; the view follows the newest samples, and
// "Scale" fits the value range to what is in view. The chart only draws this.
class GraphPlot {
public:
    static constexpr double kStep = 3.0;
    static constexpr double kBarHalfWidth = 1.3;
    static constexpr double kFollowFrom = 27.0;
    static constexpr double kHistory = 500.0;

    struct Item {
        enum Kind { Line, Bar } kind = Line;
        double x = 0, y = 0;         // line end / bar centre and value
        double fromX = 0, fromY = 0; // line start / bar left edge and base
        double toX = 0;              // bar right edge
        QColor color;                // line colour / bar outline
        QColor fill;                 // bar fill
    };
    struct Sample {
        QDateTime time;
        qint64 value = 0;
    };

    // Plots one increase taken at `when`.
    void plot(qint64 increase, const QDateTime& when);
    // Bar fill by value: 0..100 yellow, ..400 green, ..10000 lime, else red.
    static QColor barFill(qint64 value);

    bool barMode = false;
    bool scaleRequest = false;
    double xLow = 0, xHigh = 30, yLow = 0, yHigh = 100;

    double position() const { return m_position; }
    const QList<Item>& items() const { return m_items; }
    const QList<Sample>& samples() const { return m_samples; }
    // Items removed from the front since the start (the chart drops as many).
    int removed() const { return m_removed; }

    // Samples of every graph window since the program started.
    static int sharedSampleCount();
    static void resetSharedSampleCount();

private:
    // Lowest and highest value in view, adjusted; false when nothing is in view.
    bool valuesInView(double& low, double& high) const;

    double m_position = 0;
    bool m_firstSample = true;
    double m_penX = 0, m_penY = 0;
    QList<Item> m_items;
    QList<Sample> m_samples;
    int m_removed = 0;
};
