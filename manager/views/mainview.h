#pragma once

#include "manager/views/mainwindowview.h"

// Typed access to every control of the main window: the window's own generated form and the
// forms of its pages, resolved once. Logic classes take the forms they drive from here
// (view.snmp.EditLocation, view.units.AliGrid); nothing looks a control up by name.
struct MainView {
    explicit MainView(QMainWindow& window, Ui::TMainSnmpManagerForm& form);

    QMainWindow& window;
    Ui::TMainSnmpManagerForm& main;
    const Ui::UnitsPanel& units;
    const Ui::StationStatusPage& stationStatus;   // TabSheet6
    const Ui::IpParametersPage& ip;               // TabSheet5
    const Ui::SnmpParametersPage& snmp;           // TabSheet9
    const Ui::WlanParametersPage& wlan;           // TabSheet1
    const Ui::StationControlPage& stationControl; // TabSheet8
    const Ui::BridgingPage& bridging;             // TabSheet11
    const Ui::SecurityPage& security;             // TabSheet3
    const Ui::CountersPage& counters;             // TabSheet4
    const Ui::AdvancedPage& advanced;             // p_Advanced
    const Ui::TrapMonitorPage& traps;             // TabSheet7
};
