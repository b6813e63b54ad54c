#pragma once

#include "manager/main/viewlogic/namedcontrols.h"

#include <QObject>

#include <functional>

class ChangeTracker;
class QMutex;
class ViewLayouts;

// The two modes of the main window: unit configuration (mode 0, one unit at a time, the unit
// grid in front) and multiple configuration (mode 1, one set of parameters for the units
// selected in lbHosts). The mode items "Normal" and "Cell" of the "Mode" menu run NormalClick
// and CellClick; the constructor connects them.
class WindowModes : public QObject {
    Q_OBJECT

public:
    // The window's state and the steps that other parts of the window own. The state accessors
    // are required; an empty step is skipped.
    struct Context {
        std::function<int()> windowMode;
        std::function<void(int)> setWindowMode;
        std::function<bool()> technicianSwitch;
        std::function<bool()> unitGridInFront;
        std::function<void(bool)> setUnitGridInFront;
        // Multiple configuration with the technician switch takes the unit for a station.
        std::function<void(bool)> setAccessPoint;

        // Remote network auto-discovery: restart from its settings / stop (lamp off, NadTimer
        // stopped).
        std::function<void()> restartRemoteDiscovery;
        std::function<void()> stopRemoteDiscovery;
        std::function<void()> runLocalDiscovery;
        std::function<void()> stopCountersTimer;
        std::function<void()> closeCounterGraphs;
        // The unit grid's sort column with its header colours; -1: none.
        std::function<void(int)> setUnitGridSortColumn;
        // The reader's clear view and set editable.
        std::function<void()> clearView;
        std::function<void(bool)> setEditable;

        // Held while the unit list is sorted and read for lbHosts; the caller must not hold it.
        QMutex* unitListLock = nullptr;
    };

    WindowModes(QWidget& root, const ViewLayouts& layouts, ChangeTracker& tracker, Context context,
                QObject* parent = nullptr);

    // Enter unit configuration.
    void NormalClick();
    // Enter multiple configuration.
    void CellClick();

    // Brings the other unit view (grid or list) to front and flips the unit-grid-in-front flag.
    void swapUnitViews();
    // Rebuilds lbHosts from the unit list in the multiple-configuration order.
    void fillMultipleConfigurationList();
    // Puts the keyboard focus on the unit view in front.
    void focusUnitViewInFront();

    // Whether entering multiple configuration brought lbHosts to front, to be undone when
    // unit configuration is entered again.
    bool unitViewsSwapped() const { return m_swappedForMultiple; }

private:
    void setModeChecks(bool normal);
    void setSiteAndSeedButtonsEnabled(bool on);

    NamedControls m_controls;
    const ViewLayouts& m_layouts;
    ChangeTracker& m_tracker;
    Context m_context;
    bool m_swappedForMultiple = false;
};
