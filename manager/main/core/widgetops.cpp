/*
 * Loops that enable, show or hide each widget given, and page helpers built on tabWidgetOf:
 * setPageVisible hides a page's tab, and bringToFront makes the page current in its tab widget or,
 * failing that, in its parent stack.
 */
#include "manager/main/core/widgetops.h"

#include <QStackedWidget>
#include <QTabWidget>

namespace widgetops {

void setEnabled(Widgets widgets, bool on) {
    for (QWidget* w : widgets)
        w->setEnabled(on);
}

void setVisible(Widgets widgets, bool on) {
    for (QWidget* w : widgets)
        w->setVisible(on);
}

void setPageVisible(Widgets pages, bool on) {
    for (QWidget* page : pages) {
        // A page that no tab widget holds is skipped.
        if (QTabWidget* tabs = tabWidgetOf(page))
            tabs->setTabVisible(tabs->indexOf(page), on);
    }
}

void bringToFront(QWidget* page) {
    if (QTabWidget* tabs = tabWidgetOf(page)) {
        tabs->setCurrentWidget(page);
        return;
    }
    // Used only when no tab widget holds the page; a page whose direct parent is no stacked widget
    // stays as it is.
    if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget()))
        stack->setCurrentWidget(page);
}

QTabWidget* tabWidgetOf(const QWidget* page) {
    // A page sits in the tab widget's internal stack, so the tab widget is a few levels up.
    for (QWidget* up = page ? page->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(up))
            return tabs->indexOf(const_cast<QWidget*>(page)) >= 0 ? tabs : nullptr;
    }
    return nullptr;
}

} // namespace widgetops
