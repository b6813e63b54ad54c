/*
 * Builds the drawable items of one counter graph from its stream of increases and keeps the
 * graph's view ranges. Each plot() moves the position one step right and adds a bar or a line from
 * the previous point. After the first steps the x range slides along, unless a pending scale
 * request refits y instead. Past the history limit, the oldest item is dropped at each step.
 */
#include "manager/monitor/graphplot.h"

#include <cmath>

namespace {
// Shared by every graph: counts the samples of all windows together.
int g_sharedSamples = 0;
constexpr int kCountBeforeFinding = 3;
} // namespace

int GraphPlot::sharedSampleCount() {
    return g_sharedSamples;
}

void GraphPlot::resetSharedSampleCount() {
    g_sharedSamples = 0;
}

QColor GraphPlot::barFill(qint64 value) {
    if (value >= 0 && value <= 100)
        return {0xFF, 0xFF, 0x00};
    if (value > 100 && value <= 400)
        return {0x00, 0x80, 0x00};
    if (value > 400 && value <= 10000)
        return {0x00, 0xFF, 0x00};
    return {0xFF, 0x00, 0x00};
}

bool GraphPlot::valuesInView(double& low, double& high) const {
    bool found = false;
    const auto consider = [&](double x, double y) {
        // A point is in view only when its x lies strictly between one step past xLow and one step
        // past xHigh, and its value strictly between -1 and 10000.
        if (x <= xLow + kStep || x >= xHigh + kStep || y <= -1 || y >= 10000)
            return;
        low = found ? std::min(low, y) : y;
        high = found ? std::max(high, y) : y;
        found = true;
    };
    for (const Item& item : m_items) {
        consider(item.x, item.y);
        if (item.kind == Item::Bar)
            consider(item.x, item.fromY);
    }
    if (!found)
        return false;
    // Example: values 0.3 to 240 in view give a range of -1 to 250; a top value of 0.5 gives 5,
    // and anything above 5000 is cut to 5000.
    if (low < 0.6)
        low = -1;
    if (high > 5000)
        high = 5000;
    else if (high >= 1)
        high += 10;
    else
        high = 5;
    return true;
}

void GraphPlot::plot(qint64 increase, const QDateTime& when) {
    // The first increase only moves the pen to the origin and is not drawn.
    if (m_firstSample) {
        m_penX = m_penY = 0;
        m_firstSample = false;
        return;
    }
    m_position += kStep;
    const double d = double(increase);
    Item item;
    if (barMode) {
        item.kind = Item::Bar;
        item.x = m_position;
        item.y = d;
        item.fromX = m_position - kBarHalfWidth;
        item.toX = m_position + kBarHalfWidth;
        item.fromY = 0;
        item.color = QColor(0x80, 0x00, 0x80);
        item.fill = barFill(std::llround(d));
    } else {
        item.kind = Item::Line;
        item.fromX = m_penX;
        item.fromY = m_penY;
        item.x = m_position;
        item.y = d;
        item.color = QColor(0x00, 0x00, 0xFF);
    }
    m_penX = m_position;
    m_penY = d;
    m_items.append(item);
    m_samples.append(Sample{when, increase});

    double low = 0, high = 0;
    // No fit is made until more than three samples have been plotted across all graphs.
    const bool found = g_sharedSamples > kCountBeforeFinding && valuesInView(low, high);
    if (scaleRequest && found) {
        yLow = low;
        yHigh = high;
        scaleRequest = false;
    } else if (m_position > kFollowFrom) {
        xLow += kStep;
        xHigh += kStep;
    }
    // Once the position passes 500, one item and one sample go at each step, so both lists keep
    // their length; removed() lets the chart drop the same number.
    if (m_position > kHistory && !m_items.isEmpty()) {
        m_items.removeFirst();
        m_samples.removeFirst();
        ++m_removed;
    }
    ++g_sharedSamples;
}
