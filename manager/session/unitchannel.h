#pragma once

#include "manager/session/snmpreply.h"
#include "manager/snmp/setbindings.h"

#include <QObject>
#include <QStringList>

class RequestBindings;
class TSnmpPlus;

// One kind of request to the units and the replies that come back for it: the reads of a
// batch, the writes. Whoever uses a channel tells its replies apart by the channel they arrive
// on and by their request identifier and sender. In the program a channel is one of the
// window's SNMP components (ComponentChannel); tests use a RecordingChannel.
class UnitChannel : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 kAgentPort = 161;

    using QObject::QObject;

    // A GetRequest for `oids` to port 161 of `host`; false when nothing went out.
    virtual bool get(const QString& host, const QString& community, int requestId,
                     const QStringList& oids) = 0;
    // A SetRequest with `bindings` to port 161 of `host`; false when nothing went out (no
    // binding, or more than one request holds).
    virtual bool set(const QString& host, const QString& community, int requestId,
                     const QList<SetBinding>& bindings) = 0;

signals:
    // Every reply, as it arrives; a receiver matches it to its own request.
    void replied(const SnmpReply& reply);
    // The request with this identifier has left.
    void sent(int requestId);
};

// A channel over one of the window's SNMP components. The requests are built in the shared
// request arrays right before each send and freed right after.
class ComponentChannel : public UnitChannel {
    Q_OBJECT

public:
    // Takes over the receive and send events of `component`. Both must outlive the channel.
    ComponentChannel(TSnmpPlus& component, RequestBindings& bindings, QObject* parent = nullptr);

    bool get(const QString& host, const QString& community, int requestId,
             const QStringList& oids) override;
    bool set(const QString& host, const QString& community, int requestId,
             const QList<SetBinding>& bindings) override;

private:
    TSnmpPlus& m_component;
    RequestBindings& m_bindings;
};
