#pragma once

#include "manager/session/operationgate.h"
#include "manager/main/unitlist/localsegmentlist.h"
#include "manager/snmp/pendingrequests.h"
#include "manager/snmp/tsnmpplus.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <functional>

class RequestBindings;
class UnitList;
class WindowServices;
struct MainState;
struct MainView;

namespace vtx {
class Dialogs;
class SequenceWaits;
} // namespace vtx

// Local network discovery: the identification query broadcast on the workstation's segment
// through SnmpPlus1, whose answers fill the unit list. Also the single-address identification
// queries that Locate unit and remote scanning send. Runs on the user-interface thread; the
// answers arrive as SnmpPlus1 events while the sequence waits.
class LocalDiscovery {
public:
    static constexpr char kBroadcastAddress[] = "255.255.255.255";
    static constexpr quint16 kAgentPort = 161;

    // The kernel's count of datagrams SnmpPlus1's socket dropped because its receive buffer
    // was full (it wraps around); SnmpPlus1's own count unless set; empty: not known (no
    // answer is then reported lost).
    using DropCounter = std::function<quint32()>;

    // Takes over SnmpPlus1's OnRecv and OnSend events. Every reference must outlive this
    // object.
    LocalDiscovery(const MainView& view, MainState& state, OperationGate& gate,
                   WindowServices& services, vtx::Dialogs& dialogs, UnitList& units,
                   TSnmpPlus& SnmpPlus1, RequestBindings& bindings);
    // A discovery still waiting returns first, while everything it uses is still there.
    ~LocalDiscovery();
    LocalDiscovery(const LocalDiscovery&) = delete;
    LocalDiscovery& operator=(const LocalDiscovery&) = delete;

    void setDropCounter(DropCounter counter) { m_dropped = std::move(counter); }

    // Resets the window to the state without a current unit and sends the identification
    // query to `address` with the community typed in EditCommunity.
    void IdentifyAndReset(const QString& address);
    // The identification query alone.
    void IdentifyQuiet(const QString& address);

    // The discovery: prune the list, broadcast the query twice, wait for the answers, then
    // bring the views up to date. False when its waits were ended (the window is closing):
    // nothing is touched after that.
    [[nodiscard]] QCoro::Task<bool> run(vtx::SequenceWaits& waits);
    // The action of b_GetIPs: runs the discovery unless another operation keeps the window.
    void b_GetIPsClick();
    [[nodiscard]] QCoro::Task<> b_GetIPsClickTask();

    void SnmpPlus1Recv(TSnmpPlus* Sender, const QString& Community, int RequestID, int SnmpError,
                       int ErrorIndex, int MessageType, int nObjects, SnmpObjectId* ObjectID,
                       SnmpObjectValue* ObjectValue, SnmpObjectType* ObjectType,
                       const QString& RemoteDotAddr, quint16 RemotePort);
    void SnmpPlus1Send(TSnmpPlus* Sender, int RequestID);

    const LocalSegmentList& localSegmentList() const { return m_localSegment; }
    // The request identifiers the next queries will carry.
    int identifyAndResetRequestId() const { return m_identifyAndResetId; }
    int identifyQuietRequestId() const { return m_identifyQuietId; }
    // The identifier SnmpPlus1 sent last (the running request identifier).
    int runningRequestId() const { return m_runningRequestId; }
    bool isRunning() const { return m_running; }
    // Answers the last discovery lost to a full receive buffer (0 when none or not known).
    quint32 lostAnswers() const { return m_lostAnswers; }

    // Shown when answers were lost; %1 is their number.
    static constexpr char kLostAnswersText[] =
        "%1 answers to the local discovery were lost: the unit list may be incomplete. "
        "Run the discovery again to list the remaining units.";

private:
    void sendIdentification(const QString& address, int requestId);
    void resetToNoUnit();
    quint32 dropped() const { return m_dropped ? m_dropped() : 0; }

    const MainView& m_view;
    MainState& m_state;
    OperationGate& m_gate;
    WindowServices& m_services;
    vtx::Dialogs& m_dialogs;
    UnitList& m_units;
    TSnmpPlus& m_snmp;
    RequestBindings& m_bindings;
    DropCounter m_dropped;
    LocalSegmentList m_localSegment;
    // The broadcasts of the running discovery, answered by every unit; and per address the last
    // query sent to that unit alone (a newer one replaces it), answered once.
    PendingRequests m_broadcastPending;
    QHash<QString, PendingRequests> m_unitPending;
    int m_identifyAndResetId = 0;
    int m_identifyQuietId = 0;
    int m_runningRequestId = 0;
    bool m_running = false;
    quint32 m_lostAnswers = 0;
};
