/*
 * Puts each counter reply's values into the labels of the counters page and stamps when each label
 * was set, so graphs can later ask when a display last changed. A fixed table maps reply positions
 * to labels, with gaps where the page has none. show() writes every value received. It then
 * rewrites two displays as percentages worked out from the texts just shown, and hides or shows
 * the Ethernet Tx bytes display by firmware digit.
 */
#include "manager/monitor/counterdisplays.h"

#include "manager/views/pages/pages.h"

#include <QLabel>

#include <chrono>

namespace {

// Reply positions, which are also array indices; the label number is one higher.
constexpr int kWlanTxPackets = 4;   // lbCounter5
constexpr int kWlanRetries = 8;     // lbCounter9
constexpr int kWlanRxPackets = 10;  // lbCounter11
constexpr int kWlanRxBad = 13;      // lbCounter14
constexpr int kRetryPercent = 16;   // lbCounter17
constexpr int kEthernetTxBytes = 1; // lbCounter2

// Reads a display back as a number. A missing label gives nothing, and so does text that is not an
// unsigned integer, such as a label no reply has set yet.
std::optional<quint32> shown(const QLabel* label) {
    if (!label)
        return std::nullopt;
    bool ok = false;
    const quint32 value = label->text().toUInt(&ok);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

} // namespace

CounterDisplays::CounterDisplays(const Ui::CountersPage& page) : m_txBytesCaption(page.Label26) {
    // Indices 6, 7, 9, 12, 14 and 15 have no display; show() drops values arriving at those
    // positions.
    m_displays = {page.lbCounter1,  page.lbCounter2,  page.lbCounter3,  page.lbCounter4,
                  page.lbCounter5,  page.lbCounter6,  nullptr,          nullptr,
                  page.lbCounter9,  nullptr,          page.lbCounter11, page.lbCounter12,
                  nullptr,          page.lbCounter14, nullptr,          nullptr,
                  page.lbCounter17, page.lbCounter18, page.lbCounter19, page.lbCounter20};
}

QString CounterDisplays::format(int position, quint32 value) {
    // Example: position 13 with value 5 gives "05", and position 4 with value 7 gives "0007";
    // longer values keep all their digits.
    const int digits = position == kWlanRxBad || position == kRetryPercent ? 2 : 4;
    return QString::number(value).rightJustified(digits, QLatin1Char('0'));
}

QString CounterDisplays::percentage(quint32 part, quint32 other) {
    // Wide arithmetic: a count times 100 does not fit 32 bits for large counters.
    const quint64 sum = quint64(part) + quint64(other);
    if (sum == 0)
        return QStringLiteral("00");
    // Integer division truncates: part 1 and other 2 give 100 / 3 = "33"; part 3 and other 97 give
    // "03".
    return QString::number(quint64(part) * 100 / sum).rightJustified(2, QLatin1Char('0'));
}

std::optional<qint64> CounterDisplays::polledAt(const QLabel* display) const {
    // A null argument never matches, so it gives nothing even though the table holds nulls.
    for (std::size_t p = 0; p < m_displays.size(); ++p)
        if (display && m_displays[p] == display)
            return m_polledAt[p];
    return std::nullopt;
}

void CounterDisplays::show(const Values& values, QChar firmwareDigit) {
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    // Only positions with both a display and a value get new text and a new time stamp.
    for (int p = 0; p < kPositions; ++p) {
        if (QLabel* label = display(p); label && values[std::size_t(p)]) {
            label->setText(format(p, *values[std::size_t(p)]));
            m_polledAt[std::size_t(p)] = now;
        }
    }
    QLabel* txBytes = display(kEthernetTxBytes);
    // With firmware digit 4, the retry display shows retries as a share of retries plus
    // transmitted packets, read back from the texts just written.
    if (firmwareDigit == QLatin1Char('4')) {
        if (txBytes)
            txBytes->hide();
        if (m_txBytesCaption)
            m_txBytesCaption->hide();
        const auto tx = shown(display(kWlanTxPackets));
        const auto retries = shown(display(kWlanRetries));
        if (!tx || !retries)
            return;
        if (QLabel* retry = display(kRetryPercent))
            retry->setText(percentage(*retries, *tx));
    } else {
        if (txBytes)
            txBytes->show();
        if (m_txBytesCaption)
            m_txBytesCaption->show();
    }
    // The bad-receive display first gets its raw count in the loop. It is then replaced by bad
    // packets as a share of bad plus received packets.
    const auto rx = shown(display(kWlanRxPackets));
    const auto bad = shown(display(kWlanRxBad));
    if (!rx || !bad)
        return;
    display(kWlanRxBad)->setText(percentage(*bad, *rx));
}
