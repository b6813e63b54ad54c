#pragma once

#include "manager/files/sites.h"
#include "manager/files/unitgridsort.h"
#include "manager/files/unitreport.h"

class ClickSuppression;
class UnitListModel;
class UnitSession;
class WindowServices;
struct MainView;

namespace vtx {
class Dialogs;
}

// The window's file concern in one piece: sites with the unit grid's header, and the unit
// report. Every reference must outlive this object.
class FileActions {
public:
    FileActions(const MainView& view, vtx::Dialogs& dialogs, UnitListModel& units,
                ClickSuppression& colClick, WindowServices& services, const UnitSession& unit,
                std::function<UnitReport::Filled()> reportFilled)
        : m_sites(view, dialogs, units, services), m_gridSort(view, units, colClick, services, unit),
          m_report(view, dialogs, unit, std::move(reportFilled)) {}

    Sites& sites() { return m_sites; }
    UnitGridSort& gridSort() { return m_gridSort; }
    UnitReport& report() { return m_report; }

private:
    Sites m_sites;
    UnitGridSort m_gridSort;
    UnitReport m_report;
};
