#pragma once

#include "manager/main/closingsequence.h"
#include "manager/views/mainview.h"
#include "manager/session/operationgate.h"
#include "manager/main/hidetotray.h"
#include "manager/session/maincomponents.h"
#include "manager/main/mainstate.h"
#include "manager/main/startupsequence.h"
#include "manager/views/clicksuppression.h"
#include "manager/main/viewlogic/viewlayouts.h"
#include "manager/platform/dialogs.h"
#include "manager/platform/trayicon.h"
#include "manager/snmp/requestbindings.h"

#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <memory>

class BusyControls;
class FileActions;
class UnitBackups;
class AddressTools;
class InstallerTools;
class RemoteDiscovery;
class MainWindowServices;
class MibControls;
class Monitoring;
class ParameterView;
class Tf_NAD;
class UnitListAndDiscovery;
class ChangeTracker;
class CommunityControls;
class UnitGridSelection;
class UnitReader;
class WindowModes;
class UnitWrites;

namespace Ui {
class TMainSnmpManagerForm;
}

// The main window: owns the view, the SNMP components, the shared request arrays, the window's
// state and timers, and wires the controls to the classes that hold the logic.
class TMainSnmpManagerForm : public QMainWindow {
    Q_OBJECT

public:
    // `arguments`: the program's arguments without its name. `dialogs` must outlive the window.
    TMainSnmpManagerForm(vtx::Dialogs& dialogs, Terminator terminate, QStringList arguments,
                         vtx::TrayIcon::Availability tray = vtx::TrayIcon::Availability::Detect,
                         QWidget* parent = nullptr);
    ~TMainSnmpManagerForm() override;

    // Created after the main window; the first show opens its connections too.
    void setDiscoveryWindow(Tf_NAD* window);

    MainState& state() { return m_state; }
    MainComponents& components() { return m_components; }
    RequestBindings& requestBindings() { return m_requestBindings; }
    const MainView& view() const { return *m_view; }
    OperationGate& gate() { return m_gate; }
    MainWindowServices& services() { return *m_services; }
    const MibControls& mibControls() const { return *m_mibControls; }
    StartupSequence& startup() { return *m_startup; }
    ClosingSequence& closing() { return *m_closing; }
    UnitListAndDiscovery& units() { return *m_units; }
    // Remote scanning, keep-alive and the seed view; none without the settings window.
    RemoteDiscovery* remoteDiscovery() { return m_remote.get(); }
    UnitReader& reader() { return *m_reader; }
    UnitBackups& backups() { return *m_backups; }
    UnitGridSelection& unitGridSelection() { return *m_gridSelection; }
    ChangeTracker& changeTracker() { return *m_changeTracker; }
    Monitoring& monitoring() { return *m_monitoring; }
    InstallerTools& tools() { return *m_tools; }
    AddressTools& addressTools() { return *m_addressTools; }
    ClickSuppression& colClick() { return m_colClick; }

    QTimer& TimerForCounters() { return m_timerForCounters; }
    QTimer& PostShowTimer() { return m_postShowTimer; }
    QTimer& ColClickTimer() { return m_colClickTimer; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void b_closeClick();
    void About1Click();
    void wireControls();
    void selectListedUnit(const QString& address);
    void wireUnitList();
    void wireReading();
    void wireModes();
    void wireBackups();

    std::unique_ptr<Ui::TMainSnmpManagerForm> ui;
    vtx::Dialogs& m_dialogs;
    MainState m_state;
    MainComponents m_components;
    RequestBindings m_requestBindings;
    QTimer m_timerForCounters;
    QTimer m_postShowTimer;
    QTimer m_colClickTimer;
    // Row clicks in the unit grid select nothing until ColClickTimer fires.
    ClickSuppression m_colClick;
    vtx::TrayIcon m_tray;
    ClosingSequence::Source m_closeSource = ClosingSequence::Source::CloseCommand;
    // Declared after the state and components they use, so they go first; the gate goes
    // first of all, ending a sequence that still waits while everything it uses is there.
    std::unique_ptr<MainView> m_view;
    // The controls the MIB tables name, resolved once.
    std::unique_ptr<MibControls> m_mibControls;
    std::unique_ptr<ViewLayouts> m_layouts;
    std::unique_ptr<ParameterView> m_parameterView;
    std::unique_ptr<HideToTray> m_hideToTray;
    std::unique_ptr<ChangeTracker> m_changeTracker;
    // Counters, link quality, traps, the event log and the counter graphs.
    std::unique_ptr<Monitoring> m_monitoring;
    std::unique_ptr<MainWindowServices> m_services;
    std::unique_ptr<UnitListAndDiscovery> m_units;
    std::unique_ptr<StartupSequence> m_startup;
    std::unique_ptr<ClosingSequence> m_closing;
    std::unique_ptr<UnitReader> m_reader;
    std::unique_ptr<UnitGridSelection> m_gridSelection;
    std::unique_ptr<CommunityControls> m_community;
    std::unique_ptr<WindowModes> m_modes;
    // Sites, the unit grid's header and the unit report.
    std::unique_ptr<FileActions> m_files;
    // Apply, the unit commands, the access rights and multiple configuration.
    std::unique_ptr<UnitWrites> m_writes;
    // Backing up and restoring unit configuration.
    std::unique_ptr<UnitBackups> m_backups;
    // The firmware hand-off, the Send Message window and Create File List.
    std::unique_ptr<InstallerTools> m_tools;
    std::unique_ptr<AddressTools> m_addressTools;
    std::unique_ptr<RemoteDiscovery> m_remote;
    // The busy cursor on the controls a running operation would not let act.
    std::unique_ptr<BusyControls> m_busy;
    OperationGate m_gate;
};
