/*
 * Links the abstract UnitChannel to a TSnmpPlus component. Replies and send notices from the
 * component's callbacks come out as the channel's Qt signals. get and set each fill the shared
 * RequestBindings arrays, send, then free the entries they used.
 */
#include "manager/session/unitchannel.h"

#include "manager/snmp/requestbindings.h"
#include "manager/snmp/tsnmpplus.h"

ComponentChannel::ComponentChannel(TSnmpPlus& component, RequestBindings& bindings,
                                   QObject* parent)
    : UnitChannel(parent), m_component(component), m_bindings(bindings) {
    m_component.OnRecv = [this](TSnmpPlus*, const QString&, int RequestID, int SnmpError,
                                int ErrorIndex, int, int nObjects, SnmpObjectId* ObjectID,
                                SnmpObjectValue* ObjectValue, SnmpObjectType* ObjectType,
                                const QString& RemoteDotAddr, quint16 RemotePort) {
        // The reply is built inside the callback from the component's arrays; errorIndex is set
        // separately because copy does not take it.
        SnmpReply reply = SnmpReply::copy(RequestID, SnmpError, nObjects, ObjectID, ObjectValue,
                                          ObjectType, RemoteDotAddr, RemotePort);
        reply.errorIndex = ErrorIndex;
        emit replied(reply);
    };
    m_component.OnSend = [this](TSnmpPlus*, int RequestID) { emit sent(RequestID); };
}

bool ComponentChannel::get(const QString& host, const QString& community, int requestId,
                           const QStringList& oids) {
    // A list longer than kEntries is cut to its first kEntries OIDs without an error; an empty
    // list sends nothing and returns false.
    const int count = int(qMin(oids.size(), qsizetype(RequestBindings::kEntries)));
    if (count == 0)
        return false;
    for (int i = 0; i < count; ++i)
        m_bindings.SetRequestOid(oids[i], i);
    const int result = m_component.GetRequest(host, kAgentPort, community, requestId, count,
                                              m_bindings.ObjectID());
    // The entries are freed whether or not the send succeeded.
    m_bindings.FreeRequestOids(count);
    return result != 0;
}

bool ComponentChannel::set(const QString& host, const QString& community, int requestId,
                           const QList<SetBinding>& bindings) {
    // An empty list, or bindings that fillBindings rejects, return false before anything is sent.
    if (bindings.isEmpty() || !fillBindings(m_bindings, bindings))
        return false;
    const int count = int(bindings.size());
    const int result =
        m_component.SetRequest(host, kAgentPort, community, requestId, count,
                               m_bindings.ObjectID(), m_bindings.ObjectValue(),
                               m_bindings.ObjectType());
    m_bindings.FreeRequestOids(count);
    // A nonzero result from the component means the request went out.
    return result != 0;
}
