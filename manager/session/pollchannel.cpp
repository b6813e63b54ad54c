/*
 * Sends a poll's requests through one client component and the shared request bindings, and turns
 * the component's receive events into calls of a reply handler.
 */
#include "manager/session/pollchannel.h"

#include "manager/snmp/tsnmpplus.h"

ComponentPollChannel::ComponentPollChannel(TSnmpPlus& component, RequestBindings& bindings)
    : m_component(component), m_bindings(bindings) {}

ComponentPollChannel::~ComponentPollChannel() {
    // Clearing the event means the component calls no handler installed through this channel after
    // the channel is gone.
    m_component.OnRecv = nullptr;
}

void ComponentPollChannel::send(RequestKind kind, const QString& address,
                                const QString& community, int requestId, const QStringList& oids) {
    sendRequest(m_component, m_bindings, kind, address, community, requestId, oids);
}

void ComponentPollChannel::setReplyHandler(ReplyHandler handler) {
    // An empty handler installs an empty event, so replies are dropped instead of being wrapped.
    m_component.OnRecv = handler ? receiveReplies(std::move(handler)) : TNotifyRecvEvent();
}
