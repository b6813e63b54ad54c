/*
 * Switches groups of controls and tabs together, and builds each control's group along with its
 * caption labels. CaptionLabels indexes every QLabel under the root by its buddy in one pass, so
 * withCaptions finds a control's labels with a single hash lookup.
 */
#include "manager/main/viewlogic/viewgroups.h"

#include <QLabel>
#include <QTabWidget>

namespace viewgroups {

void setVisible(const Controls& controls, bool on) {
    for (QWidget* control : controls)
        control->setVisible(on);
}

void setEnabled(const Controls& controls, bool on) {
    for (QWidget* control : controls)
        control->setEnabled(on);
}

void setTabsVisible(const Tabs& tabs, bool on) {
    for (const Tab& tab : tabs)
        tab.tabs->setTabVisible(tab.tabs->indexOf(tab.page), on);
}

CaptionLabels::CaptionLabels(const QWidget& root) {
    for (QLabel* label : root.findChildren<QLabel*>()) {
        // Labels without a buddy are skipped. Several labels may share one buddy, so each buddy
        // maps to a list.
        if (const QWidget* buddy = label->buddy())
            m_byBuddy[buddy].append(label);
    }
}

Controls CaptionLabels::withCaptions(std::initializer_list<QWidget*> controls) const {
    Controls result;
    for (QWidget* control : controls) {
        Q_ASSERT(control);
        result.append(control);
        for (QLabel* label : of(control))
            result.append(label);
    }
    return result;
}

} // namespace viewgroups
