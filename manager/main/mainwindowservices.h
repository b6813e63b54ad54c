#pragma once

#include "manager/session/windowservices.h"

#include <QObject>

class ChangeTracker;
class FileActions;
class Monitoring;
class ParameterView;
class RemoteDiscovery;
class UnitListAndDiscovery;
class ViewLayouts;
class WindowModes;
class WindowState;

// The main window's services: each one runs the step of the concern that owns it. Every call
// is also announced through called(), so that a test can follow the order of the steps.
class MainWindowServices final : public QObject, public WindowServices {
    Q_OBJECT

public:
    // The concerns that need no services themselves. Every reference must outlive this.
    MainWindowServices(const WindowState& window, const ParameterView& parameterView,
                       const ViewLayouts& layouts, ChangeTracker& changeTracker,
                       Monitoring& monitoring);
    // The concerns that call the services themselves come once they are made, before the
    // first call.
    void attach(UnitListAndDiscovery& units, FileActions& files, WindowModes& modes);
    // Remote discovery comes with the settings window, later; null again when that goes.
    void attachRemoteDiscovery(RemoteDiscovery* remote);

    void clearView() override;
    void setEditable(bool on) override;
    void applyUnitKindLayout(bool accessPoint) override;
    void applyLevelLayout(mib::AccessLevel level) override;
    void applyInstallerLayout() override;
    void applyContentionGroup(bool on) override;
    void applyActiveIpGroup(bool on, bool accessPoint) override;
    void clearChangeMarks() override;
    void setUnitGridSortColumn(std::optional<int> column) override;
    bool inUnitConfigurationMode() const override;
    void enterMultipleConfiguration() override;
    void rebuildMultipleList() override;
    void stopCountersTimer() override;
    void closeCounterGraphs() override;
    void rebuildSeedView() override;
    void tellSeedView(const QString& address) override;
    void restartRemoteDiscovery() override;

signals:
    void called(const QString& service);

private:
    const WindowState& m_window;
    const ParameterView& m_parameterView;
    const ViewLayouts& m_layouts;
    ChangeTracker& m_changeTracker;
    Monitoring& m_monitoring;
    UnitListAndDiscovery* m_units = nullptr;
    FileActions* m_files = nullptr;
    WindowModes* m_modes = nullptr;
    RemoteDiscovery* m_remote = nullptr;
};
