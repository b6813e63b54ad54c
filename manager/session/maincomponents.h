#pragma once

#include "manager/snmp/tsnmpplus.h"

// The main window's SNMP components, one per kind of request, so that a reply is known by the
// component it arrives on. Each carries its name as object name.
struct MainComponents {
    MainComponents();
    MainComponents(const MainComponents&) = delete;
    MainComponents& operator=(const MainComponents&) = delete;

    TSnmpPlus SnmpPlus1;             // identification and local discovery
    TSnmpPlus SnmpPlusGetreadParams; // reading a unit: batch #1
    TSnmpPlus SnmpPlus2;             // batch #2
    TSnmpPlus SnmpPlus3;             // batch #3
    TSnmpPlus SnmpPlusTrapCommunity; // the trap communities
    TSnmpPlus SnmpPlusSet;           // every write
    TSnmpPlus SnmpPlusCounters;
    TSnmpPlus SnmpPlusQuality;
    TSnmpPlus SnmpEventLog;
    TSnmpPlus SnmpPlusTrap;
    TSnmpPlus SnmpPlusRxTrap; // the trap listener on local port 162
};
