#pragma once

#include "manager/main/unitlist/localsegmentlist.h"
#include "manager/main/viewlogic/namedcontrols.h"
#include "manager/snmp/tsnmpplus.h"

#include <QString>

#include <functional>

class QTimer;
class RequestBindings;
class UnitList;
struct MainState;

// Local network discovery: the identification query broadcast on the workstation's segment
// through SnmpPlus1, whose answers fill the unit list. Also the single-address identification
// queries that Locate unit and remote scanning send. Runs on the user-interface thread; the
// replies arrive as SnmpPlus1 events during the pumped waits.
class LocalDiscovery {
public:
    static constexpr char kBroadcastAddress[] = "255.255.255.255";
    static constexpr quint16 kAgentPort = 161;

    // Steps that belong to other concerns of the window; an empty hook is skipped.
    struct Hooks {
        std::function<void()> closeCounterGraphs;
        std::function<void()> applyInstallerLayout;
        // The parameter pages: clear view, set editable.
        std::function<void()> clearView;
        std::function<void(bool)> setEditable;
        // Multiple configuration: enter it again / rebuild lbHosts in its order.
        std::function<void()> enterMultipleConfiguration;
        std::function<void()> rebuildMultipleList;
        // The displayed unit grid: refill it for the current seed selection, recount and
        // recolour the seed indicators, and take in one address (live update).
        std::function<void()> rebuildSeedView;
        std::function<void()> recountSeedStatistics;
        std::function<void(const QString& address)> tellSeedView;
    };

    // Takes over SnmpPlus1's OnRecv and OnSend events. Controls are found by name under
    // `window`. Every reference must outlive this object.
    LocalDiscovery(QWidget& window, MainState& state, UnitList& units, TSnmpPlus& SnmpPlus1,
                   RequestBindings& bindings, QTimer& TimerForCounters);

    Hooks& hooks() { return m_hooks; }

    // Resets the window to the state without a current unit and sends the identification
    // query to `address` with the community typed in EditCommunity.
    void IdentifyAndReset(const QString& address);
    // The identification query alone.
    void IdentifyQuiet(const QString& address);
    // The action of b_GetIPs: prune the list, broadcast the query twice and wait for answers.
    // A call while a discovery is running (from an event handled during its waits) does
    // nothing.
    void RunLocalDiscovery();

    void SnmpPlus1Recv(TSnmpPlus* Sender, const QString& Community, int RequestID, int SnmpError,
                       int ErrorIndex, int MessageType, int nObjects, SnmpObjectId* ObjectID,
                       SnmpObjectValue* ObjectValue, SnmpObjectType* ObjectType,
                       const QString& RemoteDotAddr, quint16 RemotePort);
    void SnmpPlus1Send(TSnmpPlus* Sender, int RequestID);

    const LocalSegmentList& localSegmentList() const { return m_localSegment; }
    // The request identifiers the next queries will carry.
    int identifyAndResetRequestId() const { return m_identifyAndResetId; }
    int identifyQuietRequestId() const { return m_identifyQuietId; }
    bool isRunning() const { return m_running; }

private:
    void sendIdentification(const QString& address, int requestId);
    void resetToNoUnit();

    NamedControls m_controls;
    MainState& m_state;
    UnitList& m_units;
    TSnmpPlus& m_snmp;
    RequestBindings& m_bindings;
    QTimer& m_timerForCounters;
    Hooks m_hooks;
    LocalSegmentList m_localSegment;
    int m_identifyAndResetId = 0;
    int m_identifyQuietId = 0;
    bool m_running = false;
};
