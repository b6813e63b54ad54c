#pragma once

#include "manager/session/unitsession.h"
#include "manager/mib/mib.h"

#include <QList>

#include <array>

struct MainComponents;
struct MainState;
class RequestBindings;
class TSnmpPlus;

// Sends the read requests: each batch through its own component, to the current unit's port
// 161 with the community in use, with the next identifier of the request counter, which the
// unit's session records as waiting for its reply. Remembers what each batch asked for last, so that
// its reply is taken apart against it.
class ReadRequests {
public:
    static constexpr quint16 kAgentPort = 161;

    // Takes over the send events of SnmpPlus2 and SnmpPlus3. Every reference must outlive this.
    ReadRequests(MainState& state, MainComponents& components, RequestBindings& bindings);

    // Builds the batch for `unit` in the shared request arrays, sends it and frees the arrays.
    // A batch without objects (the trap communities of a unit without rights) is not sent.
    void send(mib::ReadBatch batch, const mib::UnitContext& unit);

    // The last request of a batch: its objects in order and the unit as it was built for.
    struct Asked {
        QList<mib::BatchItem> items;
        mib::UnitContext unit;
    };
    const Asked& lastAsked(mib::ReadBatch batch) const;

    TSnmpPlus& component(mib::ReadBatch batch) const;
    // The batch of the current unit's session that `batch` is.
    static UnitSession::Batch sessionBatch(mib::ReadBatch batch);

private:
    static int slot(mib::ReadBatch batch);

    MainState& m_state;
    MainComponents& m_components;
    RequestBindings& m_bindings;
    std::array<Asked, 4> m_asked;
};
