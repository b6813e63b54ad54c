#pragma once

#include <initializer_list>

class QTabWidget;
class QWidget;

// Small operations on typed controls that the logic classes repeat.
namespace widgetops {

using Widgets = std::initializer_list<QWidget*>;

void setEnabled(Widgets widgets, bool on);
void setVisible(Widgets widgets, bool on);
// Shows or hides the tab of each page in the tab widget that holds it.
void setPageVisible(Widgets pages, bool on);
// Makes `page` the current page of the tab widget or stacked widget that holds it.
void bringToFront(QWidget* page);
// The tab widget whose page `page` is, or null.
QTabWidget* tabWidgetOf(const QWidget* page);

} // namespace widgetops
