#pragma once

#include "manager/main/core/windowservices.h"

class ParameterView;
class TMainSnmpManagerForm;
class ViewLayouts;

// The window's services as far as the window has the parts behind them: the parameter pages,
// the layouts, the change marks, the unit list and local discovery, the modes and the counters
// timer. Steps of parts the window does not have yet (counter graphs, trap counter,
// keep-alive, remote discovery, seed view) do nothing.
class MainWindowServices final : public WindowServices {
public:
    // All three must outlive this object; the window's parts are reached when a step runs.
    MainWindowServices(TMainSnmpManagerForm& window, const ParameterView& parameters,
                       const ViewLayouts& layouts)
        : m_window(window), m_parameters(parameters), m_layouts(layouts) {}

    void clearView() override;
    void setEditable(bool on) override;
    void applyUnitKindLayout(bool accessPoint) override;
    void applyLevelLayout(mib::AccessLevel level) override;
    void applyInstallerLayout() override;
    void applyContentionGroup(bool on) override;
    void applyActiveIpGroup(bool on, bool accessPoint) override;
    void clearChangeMarks() override;
    void setUnitGridSortColumn(std::optional<int> column) override;
    void runLocalDiscovery() override;
    void enterMultipleConfiguration() override;
    void rebuildMultipleList() override;
    void stopCountersTimer() override;

    void closeCounterGraphs() override {}
    void clearTrapCounter() override {}
    void startKeepAlive() override {}
    void startRemoteDiscovery() override {}
    void setSeedFilterToAll() override {}
    void zeroSeedStatistics() override {}
    void rebuildSeedView() override {}
    void recountSeedStatistics() override {}
    void tellSeedView(const QString&) override {}

private:
    TMainSnmpManagerForm& m_window;
    const ParameterView& m_parameters;
    const ViewLayouts& m_layouts;
};
