#pragma once

#include "manager/session/windowservices.h"

#include <QObject>

class TMainSnmpManagerForm;

// The main window's services: each one runs the step of the concern that owns it. Every call
// is also announced through called(), so that a test can follow the order of the steps.
class MainWindowServices final : public QObject, public WindowServices {
    Q_OBJECT

public:
    explicit MainWindowServices(TMainSnmpManagerForm& window) : m_window(window) {}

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
    bool inUnitConfigurationMode() const override;
    [[nodiscard]] QCoro::Task<> localDiscoveryAtStart() override;
    void enterMultipleConfiguration() override;
    void rebuildMultipleList() override;
    void stopCountersTimer() override;
    void reevaluateCountersTimer() override;
    void closeCounterGraphs() override;
    void clearTrapCounter() override;
    void startKeepAlive() override;
    void startRemoteDiscovery() override;
    void restartRemoteDiscovery() override;
    void stopRemoteDiscovery() override;
    void setSeedFilterToAll() override;
    void zeroSeedStatistics() override;
    void rebuildSeedView() override;
    void recountSeedStatistics() override;
    void tellSeedView(const QString& address) override;

signals:
    void called(const QString& service);

private:
    TMainSnmpManagerForm& m_window;
};
