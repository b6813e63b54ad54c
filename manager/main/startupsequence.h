#pragma once

#include "manager/views/mainview.h"
#include "manager/session/operationgate.h"
#include "manager/session/maincomponents.h"
#include "manager/main/mainstate.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <qcoro/qcorotask.h>

class Tf_NAD;
class TrapMonitor;
class UnitListAndDiscovery;
class WindowServices;

// Brings the main window up: its creation step, the set-up of its first show (which opens
// every SNMP connection and reads the command line) and the tasks just after it.
class StartupSequence : public QObject {
    Q_OBJECT

public:
    struct Timers {
        QTimer& TimerForCounters;
        QTimer& PostShowTimer;
    };

    // Every reference must outlive this object. `traps`: its trap counter is cleared on every
    // show; `units`: runs the local discovery just after the first show.
    StartupSequence(MainState& state, const MainView& view, WindowServices& services,
                    OperationGate& gate, MainComponents& components, Timers timers,
                    TrapMonitor& traps, UnitListAndDiscovery& units, QStringList arguments,
                    QObject* parent = nullptr);

    // The discovery settings window is created after the main window but before its first show.
    void setDiscoveryWindow(Tf_NAD* window) { m_nad = window; }

    // Runs while the main window is created.
    void create();
    // Runs when the main window is shown: the full set-up the first time, only the per-show
    // part later.
    void show();

signals:
    // Just after the first show: keep-alive and remote scanning start (before the local
    // discovery of the start).
    void remoteDiscoveryDue();
    // The post-show tasks have run; clicks in the unit grid select units from now on.
    void startupFinished();

private:
    [[nodiscard]] QCoro::Task<> firstShow();
    void setUp();
    void everyShow();
    void connectComponents();
    [[nodiscard]] QCoro::Task<> PostShowTimerTimer();

    MainState& m_state;
    const MainView& m_view;
    WindowServices& m_services;
    OperationGate& m_gate;
    MainComponents& m_components;
    Timers m_timers;
    TrapMonitor& m_traps;
    UnitListAndDiscovery& m_units;
    QStringList m_arguments;
    Tf_NAD* m_nad = nullptr;
};
