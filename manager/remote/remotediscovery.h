#pragma once

#include "manager/remote/keepalive.h"
#include "manager/remote/remotescanner.h"
#include "manager/remote/seedbar.h"
#include "manager/remote/seedgroups.h"
#include "manager/remote/seedstatistics.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <functional>

class LedLamp;
class LocalSegmentList;
class QLabel;
class QToolButton;
class QWidget;
class Tf_NAD;
class UnitGridFilter;
class UnitListModel;

// Units behind routers, as the main window runs it: remote scanning of the seeds, keep-alive
// monitoring of the listed units on its worker thread, and the seed view (the group buttons
// that narrow the unit grid, their indicators, "Device Status"), all on the unit list model.
// The counts follow every change of the model as it happens.
class RemoteDiscovery : public QObject {
    Q_OBJECT

public:
    struct Controls {
        LedLamp& NADLed;
        std::array<QToolButton*, SeedBar::kGroups> seedButtons;
        std::array<QLabel*, SeedBar::kGroups> indicators;
        QToolButton& sb_seedstatistic;
        // The parent of "Device Status".
        QWidget& window;
    };

    // Every reference must outlive this object. `community` gives the community box's text.
    RemoteDiscovery(UnitListModel& units, UnitGridFilter& grid, const LocalSegmentList& localSegment,
                    Tf_NAD& settingsWindow, std::function<QString()> community, Controls controls,
                    QObject* parent = nullptr);
    ~RemoteDiscovery() override;

    // Start scanning: the settings read again from RNAD.CFG and shown in their window, the
    // groups and counts made again; with Enable on the lamp lights and NadTimer runs (the seed
    // address set made again when `rebuild`). With Enable off it stops.
    void startScanning(bool rebuild);
    // The lamp goes out with its resting hint, NadTimer stops; the walk keeps its place.
    void stopScanning();
    // The worker starts with the settings as they are; it runs until stop().
    void startKeepAlive();
    // Closing: the worker ends (within one of its 100 ms steps) and scanning stops.
    void stop();
    // Every unit shown in the grid again, no group button pressed.
    void showAllUnits();
    // Local discovery has made a new local segment: the local column is counted again.
    void localSegmentChanged();

    RemoteScanner& scanner() { return m_scanner; }
    KeepAlive& keepAlive() { return m_keepAlive; }
    const SeedStatistics& statistics() const { return m_statistics; }
    SeedBar& seedBar() { return m_seedBar; }
    // The seed address set local discovery keeps units of.
    bool inSeedAddressSet(const QString& address) const;

signals:
    // A pass of the scan is complete and the settings ask for the local broadcast.
    void broadcastDue();

private:
    void regroup();
    void followModel();
    void countRows(int first, int last);
    void showSelection();
    void showDeviceStatus();

    UnitListModel& m_units;
    UnitGridFilter& m_grid;
    const LocalSegmentList& m_localSegment;
    Tf_NAD& m_settingsWindow;
    Controls m_controls;
    QTimer NadTimer;
    RemoteScanner m_scanner;
    KeepAlive m_keepAlive;
    SeedBar m_seedBar;
    SeedGroups m_groups;
    SeedStatistics m_statistics;
};
