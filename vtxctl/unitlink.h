#pragma once

#include "manager/session/snmpreply.h"
#include "manager/session/unitsnapshot.h"
#include "manager/snmp/setbindings.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class ComponentChannel;
class RequestBindings;
class TSnmpPlus;
class UnitChannel;

namespace vtx {
class SequenceWaits;
}

// One unit's conversation, over SNMP components of its own (so that replies are known by
// the component they arrive on, as the window knows them): the window's read of the unit, and
// Apply's write followed by the reset. Every request goes to port 161 of the unit.
namespace unitlink {

// SNMP components of one conversation, each with its channel, open on any local port.
class Link {
public:
    Link(RequestBindings& bindings, int count);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Opens every component and waits until each is connected (the library connects in the
    // background; a request before that is not accepted). False when one could not be opened.
    [[nodiscard]] QCoro::Task<bool> open(vtx::SequenceWaits& waits);
    UnitChannel& channel(int i);
    TSnmpPlus& component(int i) { return *m_snmp[std::size_t(i)]; }

private:
    std::vector<std::unique_ptr<TSnmpPlus>> m_snmp;
    std::vector<std::unique_ptr<ComponentChannel>> m_channels;
};

struct ReadOutcome {
    UnitSnapshot snapshot;
    QString error; // empty when the read brought the unit's parameters
};
// Reads the unit as the window does when it is selected (batches #1 to #3 and the trap
// communities, each asked as the earlier replies showed the unit). `bindings` is the request
// arrays all units share; each request fills and frees them before it returns.
[[nodiscard]] QCoro::Task<ReadOutcome> read(RequestBindings& bindings, QString address,
                                            QString community);

struct WriteOutcome {
    bool answered = false;
    int snmpError = 0;
    bool reset = false; // the reset went out
    QString error;      // the write could not be made at all
};
// Apply's write: `variables` in one SetRequest, the wait for the unit's answer, then (unless
// `reset` is false, or the unit did not answer or refused) the reset that makes them take
// effect.
[[nodiscard]] QCoro::Task<WriteOutcome> write(RequestBindings& bindings, QString address,
                                              QString community, QList<SetBinding> variables,
                                              bool reset);

// The answer to one GetRequest of `oids`, asked up to `tries` times `waitMs` apart, from the
// unit itself; nullopt when none came or it did not hold what was asked.
[[nodiscard]] QCoro::Task<std::optional<SnmpReply>> get(RequestBindings& bindings, QString address,
                                                        QString community,
                                                        QList<mib::BatchItem> items, int tries,
                                                        int waitMs);

// The words of an SNMP error status (RFC 1157).
QString snmpErrorName(int status);

} // namespace unitlink
