/*
 * Sends each of the four read batches through its own SNMP component. send builds the batch's
 * object list for a unit and copies at most RequestBindings::kEntries OIDs into the shared binding
 * arrays. It records the request id in the current unit session, calls GetRequest and then frees
 * the arrays. The list and unit of each batch's last send stay in m_asked, so its reply can be
 * matched position by position. The constructor hooks the send events of SnmpPlus2 and SnmpPlus3
 * so that the shared request counter follows the ids they report.
 */
#include "manager/main/reading/readrequests.h"

#include "manager/session/maincomponents.h"
#include "manager/main/mainstate.h"
#include "manager/snmp/requestbindings.h"

namespace {

using mib::ReadBatch;

// The position of a batch here is its slot: sessionBatch, component and m_asked index their own
// arrays by it, so those arrays must list their entries in this same order.
constexpr ReadBatch kBatches[] = {ReadBatch::First, ReadBatch::Second, ReadBatch::Third,
                                  ReadBatch::TrapCommunity};

} // namespace

ReadRequests::ReadRequests(MainState& state, MainComponents& components, RequestBindings& bindings)
    : m_state(state), m_components(components), m_bindings(bindings) {
    // The request counter follows what batches #2 and #3 report as sent.
    const auto follow = [this](TSnmpPlus*, int requestId) {
        // The counter is overwritten, not incremented, so the next send() pre-increments from the
        // last id these components reported.
        m_state.requestCounter = quint32(requestId);
    };
    m_components.SnmpPlus2.OnSend = follow;
    m_components.SnmpPlus3.OnSend = follow;
}

UnitSession::Batch ReadRequests::sessionBatch(ReadBatch batch) {
    constexpr UnitSession::Batch batches[] = {UnitSession::Batch::First, UnitSession::Batch::Second,
                                              UnitSession::Batch::Third,
                                              UnitSession::Batch::TrapCommunities};
    // For example, ReadBatch::Third is at slot 2, so it gives UnitSession::Batch::Third.
    return batches[slot(batch)];
}

int ReadRequests::slot(ReadBatch batch) {
    for (int i = 0; i < int(std::size(kBatches)); ++i) {
        if (kBatches[i] == batch)
            return i;
    }
    // Any batch not in kBatches stops the program here, because qFatal does not return.
    qFatal("not a read batch");
}

TSnmpPlus& ReadRequests::component(ReadBatch batch) const {
    TSnmpPlus* const components[] = {&m_components.SnmpPlusGetreadParams, &m_components.SnmpPlus2,
                                     &m_components.SnmpPlus3, &m_components.SnmpPlusTrapCommunity};
    return *components[slot(batch)];
}

const ReadRequests::Asked& ReadRequests::lastAsked(ReadBatch batch) const {
    return m_asked[std::size_t(slot(batch))];
}

void ReadRequests::send(ReadBatch batch, const mib::UnitContext& unit) {
    QList<mib::BatchItem> items = mib::batch(batch, unit);
    // Objects beyond the binding arrays' capacity are dropped: if kEntries were 20 and the batch
    // had 25 items, only the first 20 are bound, sent and kept.
    const int count = int(qMin(items.size(), qsizetype(RequestBindings::kEntries)));
    if (count == 0)
        return;
    // The kept list then matches exactly what was asked, which the reply cursor relies on index by
    // index.
    items.resize(count);
    for (int i = 0; i < count; ++i)
        m_bindings.SetRequestOid(items[i].oid(), i);
    m_asked[std::size_t(slot(batch))] = Asked{std::move(items), unit};
    // Pre-increment: a counter at 0 gives this request id 1.
    const int requestId = int(++m_state.requestCounter);
    UnitSession& current = m_state.unit;
    // Recorded first: the answer may be handled before GetRequest returns.
    current.pending(sessionBatch(batch)).sent(requestId, current.address(), kAgentPort);
    component(batch).GetRequest(current.address(), kAgentPort, current.community(), requestId,
                                count, m_bindings.ObjectID());
    // The binding arrays are shared, so the next send binds again from index 0.
    m_bindings.FreeRequestOids(count);
}
