#pragma once

#include "manager/main/maincomponents.h"
#include "manager/main/mainstate.h"
#include "manager/main/startuphooks.h"
#include "manager/main/viewlogic/namedcontrols.h"
#include "manager/main/viewlogic/viewlayouts.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class Tf_NAD;

// Brings the main window up: its creation step, the set-up of its first show (which opens
// every SNMP connection and reads the command line) and the tasks just after it.
class StartupSequence : public QObject {
    Q_OBJECT

public:
    struct Timers {
        QTimer& TimerForCounters;
        QTimer& PostShowTimer;
    };

    StartupSequence(MainState& state, const NamedControls& controls, const ViewLayouts& layouts,
                    MainComponents& components, Timers timers, QStringList arguments,
                    QObject* parent = nullptr);

    // The discovery settings window is created after the main window but before its first show.
    void setDiscoveryWindow(Tf_NAD* window) { m_nad = window; }
    StartupHooks& hooks() { return m_hooks; }

    // Runs while the main window is created.
    void create();
    // Runs when the main window is shown: the full set-up the first time, only the per-show
    // part later.
    void show();

signals:
    // The post-show tasks have run; clicks in the unit grid select units from now on.
    void startupFinished();

private:
    void firstShow();
    void everyShow();
    void connectComponents();
    void PostShowTimerTimer();

    MainState& m_state;
    const NamedControls& m_controls;
    const ViewLayouts& m_layouts;
    MainComponents& m_components;
    Timers m_timers;
    QStringList m_arguments;
    Tf_NAD* m_nad = nullptr;
    StartupHooks m_hooks;
    bool m_firstShowRunning = false;
};
