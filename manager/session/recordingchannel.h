#pragma once

#include "manager/session/unitchannel.h"

#include <QList>

#include <functional>

// A channel for tests: records every request and delivers the replies a test makes, at once,
// as a component delivers them (inside its send when the test answers from `onRequest`).
class RecordingChannel : public UnitChannel {
    Q_OBJECT

public:
    struct Request {
        enum Kind { Get, Set };
        Kind kind = Get;
        QString host;
        QString community;
        int requestId = 0;
        QStringList oids;          // Get
        QList<SetBinding> set;     // Set
    };

    using UnitChannel::UnitChannel;

    bool get(const QString& host, const QString& community, int requestId,
             const QStringList& oids) override {
        if (oids.isEmpty())
            return false;
        record(Request{Request::Get, host, community, requestId, oids, {}});
        return true;
    }
    bool set(const QString& host, const QString& community, int requestId,
             const QList<SetBinding>& bindings) override {
        if (bindings.isEmpty())
            return false;
        record(Request{Request::Set, host, community, requestId, {}, bindings});
        return true;
    }

    // A reply as the unit sends it.
    void reply(const SnmpReply& reply) { emit replied(reply); }

    const QList<Request>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }
    // Called with every request after it was recorded (a test may answer at once).
    std::function<void(const Request&)> onRequest;

private:
    void record(const Request& request) {
        m_requests << request;
        emit sent(request.requestId);
        if (onRequest)
            onRequest(request);
    }

    QList<Request> m_requests;
};
