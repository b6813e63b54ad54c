#include "manager/remote/seedbar.h"

#include "ui_seedbar.h"

#include <QLabel>
#include <QToolButton>

SeedBar::SeedBar(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::SeedBar>()) {
    ui->setupUi(this);
    for (int value = 1; value <= SeedSelection::kLocal; ++value) {
        QToolButton* button = buttonOf(value);
        connect(button, &QToolButton::clicked, this, [this, button] { Spb_5Click(button); });
    }
    connect(ui->sb_seedstatistic, &QToolButton::clicked, this, &SeedBar::statisticsRequested);
    showIndicators(SeedStatistics());
}

SeedBar::~SeedBar() = default;

QToolButton* SeedBar::buttonOf(int selection) const {
    return findChild<QToolButton*>(QStringLiteral("SpB_%1").arg(selection));
}

void SeedBar::Spb_5Click(QToolButton* button) {
    if (QToolButton* pressed = buttonOf(m_selection.current()))
        pressed->setChecked(false);
    const int selection = m_selection.click(SeedSelection::valueOfCaption(button->text()));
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

void SeedBar::showIndicators(const SeedStatistics& statistics) {
    for (int column = 1; column <= SeedStatistics::kColumns; ++column) {
        auto* label = findChild<QLabel*>(QStringLiteral("Label_%1").arg(column));
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, indicatorColor(statistics.indicator(column)));
        label->setPalette(palette);
    }
}
