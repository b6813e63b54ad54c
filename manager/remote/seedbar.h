#pragma once

#include "manager/remote/seedselection.h"
#include "manager/remote/seedstatistics.h"

#include <QWidget>

#include <memory>

class QToolButton;
namespace Ui {
class SeedBar;
}

// The seed view's row on the main window: a button per group (seeds "1".."5", "L" for the local
// segment) that narrows the unit grid to it, a coloured indicator beside each, and the button
// that opens "Device Status".
class SeedBar : public QWidget {
    Q_OBJECT

public:
    explicit SeedBar(QWidget* parent = nullptr);
    ~SeedBar() override;

    int selection() const { return m_selection.current(); }
    const SeedSelection& seedSelection() const { return m_selection; }
    void showIndicators(const SeedStatistics& statistics);
    static QColor indicatorColor(SeedStatistics::Indicator indicator);

signals:
    // After a group button was clicked: the grid shows `selection` now.
    void selectionChanged(int selection);
    void statisticsRequested();

private:
    void Spb_5Click(QToolButton* button);
    QToolButton* buttonOf(int selection) const;

    std::unique_ptr<Ui::SeedBar> ui;
    SeedSelection m_selection;
};
