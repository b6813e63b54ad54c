/*
 * Asks a unit for its counters through a PollChannel and passes back the values of a fitting
 * reply. The constructor takes over the channel's reply handler and the destructor clears it.
 * ask() records what it asked for and the unit's firmware digit at that moment. receive() drops
 * replies that m_pending rejects, replies from another address and replies that do not answer the
 * asked batch.
 */
#include "manager/session/counterswatch.h"

#include "manager/session/pollchannel.h"
#include "manager/session/unitsession.h"

CountersWatch::CountersWatch(const UnitSession& unit, PollChannel& channel, QObject* parent)
    : QObject(parent), m_unit(unit), m_channel(channel) {
    m_channel.setReplyHandler([this](const MonitorReply& reply) { receive(reply); });
}

CountersWatch::~CountersWatch() {
    // Cleared so the channel does not call back into a destroyed watch.
    m_channel.setReplyHandler({});
}

void CountersWatch::ask() {
    const mib::UnitContext unit = m_unit.context();
    m_asked = mib::batch(mib::ReadBatch::Counters, unit);
    // Kept with the request, so the counters are read by the firmware digit the unit had when
    // asked.
    m_askedDigit = mib::firmwareMajorDigit(unit.firmware);
    QStringList oids;
    for (const mib::BatchItem& item : m_asked)
        oids << item.oid();
    const int id = ++m_nextId;
    ++m_nextId;
    // Registers the id and address with m_pending, so receive can later match the reply to it.
    m_pending.sent(id, m_unit.address());
    m_channel.send(RequestKind::Get, m_unit.address(), m_unit.community(), id, oids);
}

void CountersWatch::receive(const MonitorReply& reply) {
    // A reply with an error status counts like any other, once it answers what was asked.
    if (!m_pending.accept(reply.requestId, reply.from, reply.fromPort))
        return;
    // A late answer of the unit selected before is not the current unit's.
    if (reply.from != m_unit.address())
        return;
    if (!replycheck::answersGet(reply, m_asked, kMinimumValues))
        return;
    Values values;
    // Positions the reply does not carry keep their default value in `values`.
    for (int p = 0; p < reply.nObjects && p < kPositions; ++p)
        values[std::size_t(p)] = reply.unsignedAt(p);
    // Records which selection this answer belongs to; answeredThisSelection compares it with the
    // current one.
    m_answeredSelection = m_unit.selectionNumber();
    emit countersReceived(values, m_askedDigit);
}

bool CountersWatch::answeredThisSelection() const {
    return m_answeredSelection == m_unit.selectionNumber();
}
