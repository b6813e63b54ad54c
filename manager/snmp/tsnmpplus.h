// TSnmpPlus: one snmplink connection as a component its owner drives. The owner opens it,
// sends Get/GetNext/Set requests and receives everything as events, synchronously, on the
// thread that owns the component (the library's callbacks run there).
//
// The component keeps no request state: owners match replies by the component they arrive on
// or by request ID, and time out with their own waits. Binding arrays handed to OnRecv and
// OnRecvTrap live only while the handler runs.
#pragma once

#include "snmplink.h"

#include <QObject>
#include <QString>

#include <functional>

class TSnmpPlus;

using TNotifyConnectEvent = std::function<void(TSnmpPlus* Sender, const QString& LocalDotAddr,
                                               quint16 LocalPort, quint16 MaxByteCnt)>;
using TNotifyExceptionEvent =
    std::function<void(TSnmpPlus* Sender, int ErrorCode, const QString& ErrorDesc)>;
using TNotifyRecvEvent = std::function<void(
    TSnmpPlus* Sender, const QString& Community, int RequestID, int SnmpError, int ErrorIndex,
    int MessageType, int nObjects, SnmpObjectId* ObjectID, SnmpObjectValue* ObjectValue,
    SnmpObjectType* ObjectType, const QString& RemoteDotAddr, quint16 RemotePort)>;
using TNotifyRecvTrapEvent = std::function<void(
    TSnmpPlus* Sender, const QString& Community, const QString& Enterprise,
    const QString& NodeDotAddr, int SnmpTrap, int SpecialTrap, quint32 TimeStamp, int nObjects,
    SnmpObjectId* ObjectID, SnmpObjectValue* ObjectValue, SnmpObjectType* ObjectType,
    const QString& RemoteDotAddr, quint16 RemotePort)>;
using TNotifySendEvent = std::function<void(TSnmpPlus* Sender, int RequestID)>;

class TSnmpPlus : public QObject {
public:
    explicit TSnmpPlus(QObject* owner = nullptr);
    // Closes an open connection immediately; no event fires from here on, also not for a
    // connection still closing gracefully after Disconnect(0).
    ~TSnmpPlus() override;

    // flags: 0 in the application; localAddress empty = any; localPort 0 = any.
    bool Connect(int flags, const QString& localAddress, quint16 localPort);
    // immediate: 0 graceful, -1 immediate. Returns the library's result; the handle is 0 after.
    int Disconnect(int immediate);
    int GetRequest(const QString& host, quint16 port, const QString& community, int requestId,
                   int nObjects, SnmpObjectId* objectId);
    int GetNextRequest(const QString& host, quint16 port, const QString& community,
                       int requestId, int nObjects, SnmpObjectId* objectId);
    int SetRequest(const QString& host, quint16 port, const QString& community, int requestId,
                   int nObjects, SnmpObjectId* objectId, SnmpObjectValue* objectValue,
                   SnmpObjectType* objectType);

    // For the components that take bursts (discovery answers, keep-alive, the trap listener):
    // asks for a receive buffer of `bytes` (the default holds 10,000 answers at once, see
    // snmplink.h). Returns the size the kernel granted, 0 when not connected.
    int SetReceiveBuffer(int bytes = SNMP_BURST_RECEIVE_BUFFER);
    // Datagrams the kernel dropped on this connection's full receive buffer so far.
    quint32 droppedDatagrams() const;

    SnmpHandle handle() const { return handle_; }
    static int liveInstances();

    TNotifyConnectEvent OnConnect;
    TNotifyExceptionEvent OnException;
    TNotifyRecvEvent OnRecv;
    TNotifyRecvTrapEvent OnRecvTrap;
    TNotifySendEvent OnSend;

private:
    friend struct TSnmpPlusCallbacks;
    SnmpHandle handle_ = 0;
    intptr_t id_ = 0; // the user value the library passes back: see tsnmpplus.cpp
};
