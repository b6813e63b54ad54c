/*
 * Connects six checkable group buttons and six indicator labels to a SeedSelection and to
 * SeedStatistics. A click on a group button unchecks the button pressed before, toggles the
 * selection by the clicked button's caption and emits selectionChanged. showIndicators repaints
 * each label's style sheet with the colour the statistics give its column. The statistics button
 * only passes its click on as statisticsRequested.
 */
#include "manager/remote/seedbar.h"

#include <QLabel>
#include <QToolButton>

SeedBar::SeedBar(const std::array<QToolButton*, kGroups>& buttons,
                 const std::array<QLabel*, kGroups>& indicators, QToolButton& sb_seedstatistic,
                 QObject* parent)
    : QObject(parent), m_buttons(buttons), m_indicators(indicators) {
    for (QToolButton* button : m_buttons) {
        button->setCheckable(true);
        // The button pointer is captured, so the button's caption decides the group, not its place
        // in the array.
        connect(button, &QToolButton::clicked, this, [this, button] { Spb_5Click(button); });
    }
    connect(&sb_seedstatistic, &QToolButton::clicked, this, &SeedBar::statisticsRequested);
    // An empty SeedStatistics paints every indicator at construction; with no seeds set, each
    // column reports Grey.
    showIndicators(SeedStatistics());
}

QToolButton* SeedBar::buttonOf(int selection) const {
    // Selection 0 (all), and any value outside 1..6, maps to no button.
    return selection >= 1 && selection <= kGroups ? m_buttons[size_t(selection - 1)] : nullptr;
}

void SeedBar::showAll() {
    if (QToolButton* pressed = buttonOf(m_selection.current()))
        pressed->setChecked(false);
    m_selection.reset();
}

void SeedBar::Spb_5Click(QToolButton* button) {
    if (QToolButton* pressed = buttonOf(m_selection.current()))
        pressed->setChecked(false);
    const int selection = m_selection.click(SeedSelection::valueOfCaption(button->text()));
    // A second click on the same button returns kAll, so that button ends up unchecked.
    button->setChecked(selection != SeedSelection::kAll);
    emit selectionChanged(selection);
}

QColor SeedBar::indicatorColor(SeedStatistics::Indicator indicator) {
    switch (indicator) {
    case SeedStatistics::Indicator::Red:
        return QColor(255, 0, 0);
    case SeedStatistics::Indicator::Green:
        return QColor(0, 128, 0);
    case SeedStatistics::Indicator::Yellow:
        return QColor(255, 255, 0);
    case SeedStatistics::Indicator::Grey:
        break;
    }
    return QColor(128, 128, 128);
}

QString SeedBar::indicatorStyle(const QColor& color) {
    return QStringLiteral("background-color: rgb(%1, %2, %3);")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}

void SeedBar::showIndicators(const SeedStatistics& statistics) {
    for (int column = 1; column <= kGroups; ++column) {
        const QString style = indicatorStyle(indicatorColor(statistics.indicator(column)));
        QLabel* label = m_indicators[size_t(column - 1)];
        // The panel's form paints the indicators by their style sheets.
        if (label->styleSheet() != style)
            label->setStyleSheet(style);
    }
}
