/*
 * Tests the three conditions under which counter polling may run, each read directly from the main
 * view's widgets.
 */
#include "manager/monitor/countersarming.h"

#include "manager/views/mainview.h"

#include <QAction>
#include <QTabWidget>

namespace {
constexpr char kIdleCaption[] = "TamlinCONFIG Veyra ";
}

namespace countersarming {

bool unitConfigurationMode(const MainView& view) {
    // The mode menu's "Unit configuration" item is checked exactly in mode 0.
    return view.main.Normal && view.main.Normal->isChecked();
}

bool unitRead(const MainView& view) {
    // Compared exactly, trailing space included, so any other caption counts as a unit read.
    return view.window.windowTitle() != QLatin1String(kIdleCaption);
}

bool pollingPageInFront(const MainView& view) {
    const QWidget* page = view.main.PageControl1->currentWidget();
    // When no page is current, this counts as no polling page in front.
    return page && (page == view.main.TabSheet4 || page == view.main.TabSheet6);
}

bool holds(const MainView& view) {
    return unitConfigurationMode(view) && unitRead(view) && pollingPageInFront(view);
}

} // namespace countersarming
