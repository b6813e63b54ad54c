#include "manager/session/unitsets.h"

#include "manager/mib/mib.h"
#include "manager/session/unitchannel.h"
#include "manager/session/unitsession.h"

#include <QHostAddress>

UnitSets::UnitSets(UnitChannel& channel, const UnitSession& unit, QObject* parent)
    : QObject(parent), m_channel(channel), m_unit(unit) {
    connect(&m_channel, &UnitChannel::replied, this, &UnitSets::replied);
}

void UnitSets::SendSingleSet(int category, const QString& oid, const Value& value) {
    const SetBinding binding =
        std::holds_alternative<qint64>(value)
            ? SetBinding::integerValue(oid, std::get<qint64>(value))
            : SetBinding::octetString(oid, std::get<QString>(value).toLatin1());
    sendBindings(category, {binding});
}

bool UnitSets::sendBindings(int category, const QList<SetBinding>& list) {
    // No unit ("None", or nothing read yet): nothing to send, and never a name to look up.
    QHostAddress address;
    if (!address.setAddress(m_unit.address()) ||
        address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    if (category < 0 || std::size_t(category) >= kCategories || list.isEmpty() ||
        list.size() > RequestBindings::kEntries)
        return false;
    m_sent.set(std::size_t(category));
    m_answers[std::size_t(category)] = Answer{};
    // Recorded first: the answer may be handled before the send returns.
    m_pending.sent(category, m_unit.address());
    m_channel.set(m_unit.address(), m_unit.community(), category, list);
    ++m_setsSent;
    return true;
}

QCoro::Task<std::optional<UnitSets::Answer>> UnitSets::configure(vtx::SequenceWaits& waits,
                                                                 QList<SetBinding> list) {
    sendBindings(kConfigurationCategory, list);
    // The whole wait, also when the answer comes early.
    const bool going =
        co_await waits.sleep(kWaitPerBindingMs * int(list.size()) + kWaitBaseMs);
    if (!going)
        co_return std::nullopt;
    co_return answerTo(kConfigurationCategory);
}

void UnitSets::resetUnit() {
    SendSingleSet(kCommandCategory, mib::oidOf("sysReset"), qint64(1));
}

UnitSets::Answer UnitSets::answerTo(int category) const {
    if (category < 0 || std::size_t(category) >= kCategories)
        return {};
    return m_answers[std::size_t(category)];
}

void UnitSets::clearCategories() {
    m_sent.reset();
    m_acknowledged.reset();
}

void UnitSets::replied(const SnmpReply& reply) {
    // Each reply ends only its own request: a late answer to a command does not take the
    // place of the answer to the configuration set sent after it.
    // Only categories are ever pending, so an accepted identifier is one.
    if (!m_pending.acceptOne(reply.requestId, reply.from, reply.fromPort))
        return;
    const auto category = std::size_t(reply.requestId);
    m_acknowledged.set(category);
    m_answers[category] = Answer{true, reply.snmpError};
    ++m_repliesReceived;
    m_replyArrived.wake();
}
