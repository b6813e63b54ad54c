#pragma once

#include "manager/platform/sequencewaits.h"
#include "manager/snmp/pendingrequests.h"
#include "manager/snmp/setbindings.h"

#include <QObject>

#include <bitset>
#include <variant>

class UnitSession;
class RequestBindings;
class TSnmpPlus;

// Every write of the main window to the current unit goes through SnmpPlusSet from here, with
// its bookkeeping: the request identifier of a set is its category, and a category counts as
// acknowledged once a reply with that identifier came from the unit. The category sets live
// until a successful Apply clears them, so a command whose reply never came is still missing
// at the next Apply.
class UnitSets : public QObject {
    Q_OBJECT

public:
    static constexpr int kCommandCategory = 5;       // unit commands, the reset after Apply
    static constexpr int kConfigurationCategory = 6; // Apply, access rights
    using Value = std::variant<qint64, QString>;

    // Takes over the receive event of `SnmpPlusSet`. Every reference must outlive this object.
    UnitSets(TSnmpPlus& SnmpPlusSet, RequestBindings& bindings, const UnitSession& unit,
             QObject* parent = nullptr);

    // One binding (INTEGER or OCTET STRING text) to the current unit, never waiting.
    void SendSingleSet(int category, const QString& oid, const Value& value);
    // All of `list` in one SetRequest to the current unit; false when it does not fit.
    bool sendBindings(int category, const QList<SetBinding>& list);

    bool unacknowledged() const { return (m_sent & ~m_acknowledged).any(); }
    // The SNMP error of the latest reply that carried one (0 when none), cleared by taking it.
    int takeLastError() { return std::exchange(m_lastError, 0); }
    void clearCounters() { m_setsSent = m_repliesReceived = 0; }
    void clearCategories();
    int setsSent() const { return m_setsSent; }
    int repliesReceived() const { return m_repliesReceived; }
    // Woken by every accepted reply.
    vtx::Wakeup& replyArrived() { return m_replyArrived; }

    // The reply event of SnmpPlusSet.
    void SnmpPlusSetRecv(int RequestID, int SnmpError, const QString& RemoteDotAddr,
                         quint16 RemotePort);

private:
    bool send(int category, const QList<SetBinding>& list);

    TSnmpPlus& m_component;
    RequestBindings& m_bindings;
    const UnitSession& m_unit;
    PendingRequests m_pending;
    std::bitset<8> m_sent;
    std::bitset<8> m_acknowledged;
    int m_lastError = 0;
    int m_setsSent = 0;
    int m_repliesReceived = 0;
    vtx::Wakeup m_replyArrived;
};
