// Our client: one snmplink connection driven by this thread's Qt event loop. Each reply sends
// the next request from inside the response callback, as an application would.
#include "clients.h"
#include "snmplink.h"

#include <QEventLoop>
#include <QTimer>

#include <cstring>
#include <string>
#include <vector>

namespace bench {

namespace {

// Run state shared between runRunSnmplink and the snmplink callbacks, which find it again through
// the user value given to ConnectSnmp.
struct Client {
    RunSpec spec;
    SnmpHandle handle = 0;
    bool connected = false;
    std::string error;
    QEventLoop* loop = nullptr;
    // The ids point into these buffers, so oidTexts must not grow or change once ids is filled.
    std::vector<std::vector<char>> oidTexts;
    std::vector<SnmpObjectId> ids;
    RunResult result;

    void sendNext() {
        // sent is raised before the send, so request ids run 1, 2, 3 and so on, and onResponse
        // accepts exactly the ids from 1 to sent.
        ++result.sent;
        if (!SendGetRequestSnmp(handle, "127.0.0.1", spec.port, "public", int32_t(result.sent),
                                int32_t(ids.size()), ids.data()))
            fail("SendGetRequestSnmp refused the request");
    }
    void fail(const std::string& why) {
        // Only the first reason is kept; later failures just end the loop again.
        if (result.failure.empty())
            result.failure = why;
        if (loop)
            loop->quit();
    }
};

Client* clientOf(intptr_t user) {
    return reinterpret_cast<Client*>(user);
}

// Ends the wait for the connection once the loop is running; if this fires inside ConnectSnmp,
// connected is already true and no wait happens.
void onConnect(SnmpHandle, intptr_t user, const char*, uint32_t, const char*, uint32_t) {
    Client* c = clientOf(user);
    c->connected = true;
    if (c->loop)
        c->loop->quit();
}

void onResponse(SnmpHandle, intptr_t user, const char*, int32_t requestId, int32_t errorStatus,
                int32_t, int32_t messageType, int32_t n, SnmpObjectId*, SnmpObjectValue*,
                SnmpObjectType* types, const char*, uint32_t) {
    Client* c = clientOf(user);
    if (messageType != SNMP_MSG_RESPONSE || requestId <= 0 || requestId > c->result.sent)
        return; // not one of ours
    ++c->result.replies;
    // A bad reply still counts in replies; only the first two binding types are checked, and the
    // binding count must be 3.
    if (errorStatus != 0 || n != 3 || types[0] != SNMP_TYPE_OCTETS || types[1] != SNMP_TYPE_INTEGER)
        ++c->result.badReplies;
    // Each reply sends one new request, so the window stays full until spec.requests have been
    // sent; after that, the loop ends once every reply has come.
    if (c->result.sent < c->spec.requests)
        c->sendNext();
    else if (c->result.replies >= c->spec.requests && c->loop)
        c->loop->quit();
}

void onError(SnmpHandle, intptr_t user, int32_t code, const char* text) {
    clientOf(user)->fail("snmplink error " + std::to_string(code) + ": " + text);
}

} // namespace

RunResult runSnmplink(const RunSpec& spec) {
    Client c;
    c.spec = spec;
    for (const char* oid : kRequestOids)
        c.oidTexts.emplace_back(oid, oid + std::strlen(oid) + 1);
    for (std::vector<char>& t : c.oidTexts)
        c.ids.push_back(t.data());

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);

    // The client outlives the handle: each return after a successful connect calls CloseSnmp
    // first.
    c.handle = ConnectSnmp(reinterpret_cast<intptr_t>(&c), 0, "127.0.0.1", 0, onConnect, onResponse,
                           nullptr, nullptr, onError);
    if (!c.handle) {
        c.result.failure = "ConnectSnmp failed";
        return c.result;
    }
    if (!c.connected) {
        c.loop = &loop;
        limit.start(5000);
        loop.exec();
        limit.stop();
    }
    if (!c.connected) {
        CloseSnmp(c.handle, 1);
        c.result.failure = "the connection did not become connected";
        return c.result;
    }

    // The loop is set before the first sends, so a send refused there quits the loop; that quit
    // comes before exec(), and QEventLoop::exec() does not keep a quit made before it starts.
    c.loop = &loop;
    limit.start(int(spec.timeLimitSeconds * 1000));
    const double wall0 = wallClockSeconds();
    const CpuTime cpu0 = processCpu();
    for (int i = 0; i < spec.window && c.result.sent < spec.requests && c.result.failure.empty();
         ++i)
        c.sendNext();
    // This is why exec() is skipped after an early failure; otherwise the run would wait for the
    // whole time limit.
    if (c.result.failure.empty())
        loop.exec();
    // processCpu counts every thread of the process, so the library's own threads count too.
    const CpuTime cpu1 = processCpu();
    c.result.userSeconds = cpu1.user - cpu0.user;
    c.result.cpuSeconds = c.result.userSeconds + (cpu1.system - cpu0.system);
    c.result.wallSeconds = wallClockSeconds() - wall0;
    c.loop = nullptr;
    // The loop ended without a failure but with replies short, so the single-shot limit timer
    // ended it.
    if (c.result.failure.empty() && c.result.replies < spec.requests)
        c.result.failure = "time limit reached";
    CloseSnmp(c.handle, 1);
    return c.result;
}

} // namespace bench
