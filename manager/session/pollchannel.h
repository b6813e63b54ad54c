#pragma once

#include "manager/session/monitorreply.h"

#include <QString>
#include <QStringList>

#include <functional>

class RequestBindings;
class TSnmpPlus;

// Where the requests of a poll go and where its replies come from: one component in the
// program (a reply is known by the component it arrives on); in a test, a recorder of the
// requests that hands replies in.
class PollChannel {
public:
    using ReplyHandler = std::function<void(const MonitorReply&)>;

    virtual ~PollChannel() = default;

    // One request for `oids`, in order, to port 161 of `address`.
    virtual void send(RequestKind kind, const QString& address, const QString& community,
                      int requestId, const QStringList& oids) = 0;
    // Every reply goes to `handler` from now on; an empty handler drops them.
    virtual void setReplyHandler(ReplyHandler handler) = 0;
};

// A poll's channel through one of the window's components and the shared request arrays.
class ComponentPollChannel final : public PollChannel {
public:
    // Takes over the component's receive events. Both must outlive this.
    ComponentPollChannel(TSnmpPlus& component, RequestBindings& bindings);
    // The component's receive events end with it.
    ~ComponentPollChannel() override;
    ComponentPollChannel(const ComponentPollChannel&) = delete;
    ComponentPollChannel& operator=(const ComponentPollChannel&) = delete;

    void send(RequestKind kind, const QString& address, const QString& community, int requestId,
              const QStringList& oids) override;
    void setReplyHandler(ReplyHandler handler) override;

private:
    TSnmpPlus& m_component;
    RequestBindings& m_bindings;
};
