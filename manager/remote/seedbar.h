#pragma once

#include "manager/remote/seedselection.h"
#include "manager/remote/seedstatistics.h"

#include <QObject>

#include <array>

class QLabel;
class QToolButton;

// The seed view's controls on the main window: a button per group (`SpB_1`..`SpB_5` for the
// seeds, `SpB_6` "L" for the local segment) that narrows the unit grid to it, the coloured
// indicator beside each (`Label_1`..`Label_6`), and `sb_seedstatistic`, which asks for
// "Device Status".
class SeedBar : public QObject {
    Q_OBJECT

public:
    static constexpr int kGroups = 6;

    // The controls must outlive this object.
    SeedBar(const std::array<QToolButton*, kGroups>& buttons,
            const std::array<QLabel*, kGroups>& indicators, QToolButton& sb_seedstatistic,
            QObject* parent = nullptr);

    int selection() const { return m_selection.current(); }
    const SeedSelection& seedSelection() const { return m_selection; }
    // Every unit shown again (start-up), no button pressed.
    void showAll();
    void showIndicators(const SeedStatistics& statistics);
    static QColor indicatorColor(SeedStatistics::Indicator indicator);
    static QString indicatorStyle(const QColor& color);

signals:
    // After a group button was clicked: the grid shows `selection` now.
    void selectionChanged(int selection);
    void statisticsRequested();

private:
    void Spb_5Click(QToolButton* button);
    QToolButton* buttonOf(int selection) const;

    std::array<QToolButton*, kGroups> m_buttons;
    std::array<QLabel*, kGroups> m_indicators;
    SeedSelection m_selection;
};
