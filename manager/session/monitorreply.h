#pragma once

#include "manager/mib/mib.h"
#include "manager/snmp/tsnmpplus.h"
#include "snmplink.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One OnRecv event of a monitoring component. The arrays belong to the library and live only
// while the event runs: whatever is kept is copied out before the handler returns.
struct MonitorReply {
    int requestId = 0;
    int snmpError = 0;
    int nObjects = 0;
    SnmpObjectId* ids = nullptr;
    SnmpObjectValue* values = nullptr;
    SnmpObjectType* types = nullptr;
    QString from;
    quint16 fromPort = 0;

    QString oid(int i) const;
    bool isNumber(int i) const;
    bool isOctets(int i) const;
    // Counters are unsigned 32-bit; INTEGER objects read as signed.
    quint32 unsignedAt(int i) const { return quint32(values[i]); }
    qint32 signedAt(int i) const { return qint32(values[i]); }
    QByteArray octetsAt(int i) const;
};

// A component's OnRecv event that hands each reply to `handler` as a MonitorReply.
TNotifyRecvEvent receiveReplies(std::function<void(const MonitorReply&)> handler);

namespace replycheck {

// Whether a value of `type` may stand for `object` (INTEGER objects take every number type).
bool typeFits(const mib::MibObject& object, SnmpObjectType type);

// A GetResponse to a GetRequest: the OIDs are the ones asked, in order, and every value has
// its object's type. At least `minCount` and at most all of the asked values.
bool answersGet(const MonitorReply& reply, const QList<mib::BatchItem>& asked, int minCount);

// Whether the OID of value i of a GetNext reply names a cell of the column of `object`.
bool oidInColumn(const MonitorReply& reply, int i, const mib::MibObject& object);
// The same, and the value has the column's type.
bool inColumn(const MonitorReply& reply, int i, const mib::MibObject& object);

} // namespace replycheck

// Sends one request through `send` (Get or GetNext) with the OIDs staged in the shared request
// arrays, freeing them right after.
class RequestBindings;
enum class RequestKind { Get, GetNext };
int sendRequest(TSnmpPlus& component, RequestBindings& bindings, RequestKind kind,
                const QString& address, const QString& community, int requestId,
                const QStringList& oids);
