#pragma once

#include "manager/session/localsegmentlist.h"
#include "manager/session/operationgate.h"
#include "manager/snmp/pendingrequests.h"
#include "manager/snmp/tsnmpplus.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class RequestBindings;
class UnitListModel;
class UnitSession;
class WindowServices;
class WindowState;

namespace vtx {
class SequenceWaits;
}

// Local network discovery: the identification query broadcast on the workstation's segment
// through SnmpPlus1; the answers that pass the reply checks fill the unit list. Also the
// single-address identification queries that Locate unit and remote scanning send.
//
// The window shows what happens through the signals, each emitted at its step of the
// sequence and handled at once; it keeps the button and the message boxes. The lost answers
// are counted here and told there. Runs on the
// user-interface thread; the answers arrive as SnmpPlus1 events while the sequence waits.
class LocalDiscovery : public QObject {
    Q_OBJECT

public:
    static constexpr char kBroadcastAddress[] = "255.255.255.255";
    static constexpr quint16 kAgentPort = 161;

    // The kernel's count of datagrams SnmpPlus1's socket dropped because its receive buffer
    // was full (it wraps around); SnmpPlus1's own count unless set; empty: not known (no
    // answer is then reported lost).
    using DropCounter = std::function<quint32()>;
    // The community the queries carry (the window's community box).
    using CommunitySource = std::function<QString()>;

    // Takes over SnmpPlus1's OnRecv and OnSend events. Every reference must outlive this
    // object.
    LocalDiscovery(UnitListModel& units, WindowState& window, UnitSession& unit,
                   OperationGate& gate, WindowServices& services, TSnmpPlus& SnmpPlus1,
                   RequestBindings& bindings, QObject* parent = nullptr);
    // A discovery still waiting returns first, while everything it uses is still there.
    ~LocalDiscovery() override;
    LocalDiscovery(const LocalDiscovery&) = delete;
    LocalDiscovery& operator=(const LocalDiscovery&) = delete;

    void setDropCounter(DropCounter counter) { m_dropped = std::move(counter); }
    void setCommunitySource(CommunitySource source) { m_community = std::move(source); }

    // Drops the current unit (the window resets its view, see unitReset) and sends the
    // identification query to `address`; the query's community becomes the one in use.
    void IdentifyAndReset(const QString& address);
    // The identification query alone.
    void IdentifyQuiet(const QString& address);

    // The discovery: prune the list, broadcast the query twice, wait for the answers, then
    // bring the views up to date. False when its waits were ended (the window is closing):
    // nothing is touched after that.
    [[nodiscard]] QCoro::Task<bool> run(vtx::SequenceWaits& waits);

    void SnmpPlus1Recv(TSnmpPlus* Sender, const QString& Community, int RequestID, int SnmpError,
                       int ErrorIndex, int MessageType, int nObjects, SnmpObjectId* ObjectID,
                       SnmpObjectValue* ObjectValue, SnmpObjectType* ObjectType,
                       const QString& RemoteDotAddr, quint16 RemotePort);
    void SnmpPlus1Send(TSnmpPlus* Sender, int RequestID);

    const LocalSegmentList& localSegmentList() const { return m_localSegment; }
    // The request identifiers the next queries will carry.
    int identifyAndResetRequestId() const { return m_identifyAndResetId; }
    int identifyQuietRequestId() const { return m_identifyQuietId; }
    // The identifier SnmpPlus1 sent last.
    int runningRequestId() const { return m_runningRequestId; }
    bool isRunning() const { return m_running; }
    // Answers the last discovery lost to a full receive buffer (0 when none or not known).
    quint32 lostAnswers() const { return m_lostAnswers; }

signals:
    // The list is pruned and the discovery begins: the window shows no access level and keeps
    // b_GetIPs and Apply off.
    void started();
    // IdentifyAndReset is about to query: the window shows no unit (the graphs closed, the
    // counters stopped, the pages cleared and read-only, the unit's buttons off).
    void unitReset();
    // The answer window is over: the window may take clicks in the unit grid again.
    void answersCollected();

private:
    void sendIdentification(const QString& address, int requestId);
    quint32 dropped() const { return m_dropped ? m_dropped() : 0; }
    QString community() const;

    UnitListModel& m_units;
    WindowState& m_window;
    UnitSession& m_unit;
    OperationGate& m_gate;
    WindowServices& m_services;
    TSnmpPlus& m_snmp;
    RequestBindings& m_bindings;
    DropCounter m_dropped;
    CommunitySource m_community;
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
