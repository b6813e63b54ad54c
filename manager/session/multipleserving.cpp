/*
 * Serves one unit of a multiple configuration. serve sends the variables in a SetRequest with a
 * fixed id and then sleeps on the waits. It stops when replied has stored the unit's error status
 * and woken it, or when the answer time runs out. m_pending lets through only the reply to the
 * recorded id and address. serve clears the error state first, so lastError describes the latest
 * unit. The static functions build the log lines and take a unit's address from its device line.
 */
#include "manager/session/multipleserving.h"

#include "manager/mib/mib.h"
#include "manager/platform/timesource.h"
#include "manager/session/unitchannel.h"

#include <QElapsedTimer>

MultipleServing::MultipleServing(UnitChannel& channel, QObject* parent)
    : QObject(parent), m_channel(channel) {
    // Without this connection no reply reaches replied, and every serve would end in NoAnswer.
    connect(&m_channel, &UnitChannel::replied, this, &MultipleServing::replied);
}

QCoro::Task<std::optional<MultipleServing::Outcome>>
MultipleServing::serve(vtx::SequenceWaits& waits, QString address, QString community,
                       QList<SetBinding> variables) {
    // Cleared first so that an answer of the unit served before cannot decide this one.
    m_snmpError.reset();
    m_errorIndex = 0;
    m_pending.clear();
    // Recorded first: the answer may be handled before the send returns.
    m_pending.sent(kWriteRequestId, address);
    m_channel.set(address, community, kWriteRequestId, variables);
    QElapsedTimer clock;
    clock.start();
    // A wake-up left over from the unit before ends a wait early without an answer: the wait
    // goes on for the rest of its time.
    while (!m_snmpError) {
        // Elapsed time is divided by the time scale: 4000 ms elapsed with a scale of 2 counts as
        // 2000 ms waited.
        const qint64 waited = qint64(double(clock.elapsed()) / vtx::timeScale());
        if (waited >= kAnswerWaitMs)
            break;
        // Sleeps only for the rest of the wait; replied wakes m_replyArrived.
        const bool going = co_await waits.sleep(int(kAnswerWaitMs - waited), m_replyArrived);
        // False means the waits ended. The pending request is dropped so that a late reply changes
        // nothing.
        if (!going) {
            m_pending.clear();
            co_return std::nullopt;
        }
    }
    // Dropped before reading the result, so an answer that arrives after the timeout is not
    // accepted.
    m_pending.clear();
    if (!m_snmpError)
        co_return Outcome::NoAnswer;
    // An error status of 0 from the unit means the write succeeded.
    co_return *m_snmpError != 0 ? Outcome::SnmpError : Outcome::Success;
}

void MultipleServing::sendReset(const QString& address, const QString& community) {
    // Nothing is recorded in m_pending for the reset, so its answer is not waited for.
    m_channel.set(address, community, kResetRequestId,
                  {SetBinding::integerValue(mib::oidOf("sysReset"), 1)});
}

void MultipleServing::replied(const SnmpReply& reply) {
    // A reply whose request id, address or port does not match the pending request is dropped.
    if (!m_pending.acceptOne(reply.requestId, reply.from, reply.fromPort))
        return;
    m_snmpError = reply.snmpError;
    m_errorIndex = reply.errorIndex;
    // The status is stored before the wake, so the woken loop sees m_snmpError set and stops.
    m_replyArrived.wake();
}

QString MultipleServing::resultLine(const QString& address, Outcome outcome, bool runFromShadow) {
    switch (outcome) {
    case Outcome::SnmpError:
        return address + QStringLiteral(" - SNMP Error, Check unit type and access rights");
    case Outcome::NoAnswer:
        // A unit that restarts from its other image cannot answer, so no answer is logged as the
        // instruction being sent.
        return address + (runFromShadow ? QStringLiteral(" - Instruction sent to device")
                                        : QStringLiteral(" - Device doesn't respond, Check "
                                                         "device status and community string"));
    case Outcome::Success:
        break;
    }
    return address + QStringLiteral(" - Success");
}

QString MultipleServing::invalidAddressLine() {
    return QStringLiteral("Internal error - Invalid IP address");
}

QString MultipleServing::resettingLine(const QString& address) {
    return QStringLiteral("Resetting: ") + address;
}

QString MultipleServing::unitAddress(const QString& line) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t'))
            return line.left(i);
    }
    return {};
}
