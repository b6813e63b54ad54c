#pragma once

#include "manager/session/counterswatch.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>

class QLabel;
class QWidget;
namespace Ui {
class CountersPage;
}

// The twenty counter displays of the "Counters" page: the value at position p of the counter
// request goes to lbCounter<p+1> where that display exists. Two displays are percentages
// worked out from others after every reply.
class CounterDisplays {
public:
    static constexpr int kPositions = CountersWatch::kPositions;
    using Values = CountersWatch::Values;

    explicit CounterDisplays(const Ui::CountersPage& page);

    // The display of position p (null where the page has none).
    QLabel* display(int position) const { return m_displays.at(std::size_t(position)); }

    // Shows a reply's values (positions without a value keep their text) and the percentages;
    // `firmwareDigit` is the current unit's firmware major digit.
    void show(const Values& values, QChar firmwareDigit);
    // When a reply last set the text of `display` (ms on a monotonic clock); none before the
    // first, or for a label that is no counter display. The graphs measure the counters' growth
    // by it.
    std::optional<qint64> polledAt(const QLabel* display) const;
    // Whether `display` is one of the counter displays.
    bool shows(const QLabel* display) const {
        return display &&
               std::find(m_displays.begin(), m_displays.end(), display) != m_displays.end();
    }

    // At least four digits, two at positions 13 and 16.
    static QString format(int position, quint32 value);
    // part * 100 / (whole + part), "00" when the sum is 0; at least two digits.
    static QString percentage(quint32 part, quint32 other);

private:
    std::array<QLabel*, kPositions> m_displays{};
    std::array<std::optional<qint64>, kPositions> m_polledAt{};
    QLabel* m_txBytesCaption = nullptr;
};
