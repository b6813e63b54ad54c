#pragma once

#include "manager/platform/sequencewaits.h"
#include "manager/snmp/pendingrequests.h"
#include "manager/snmp/setbindings.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

class UnitChannel;
struct SnmpReply;

// Multiple configuration's serving of one unit: the variables in one SetRequest, then up to
// ten seconds for the unit's own answer (its address and the request's identifier; a late
// answer of a unit served before does not decide), and the result line the log shows. The
// reset that follows is sent without waiting for its answer.
class MultipleServing : public QObject {
    Q_OBJECT

public:
    static constexpr int kWriteRequestId = 6;
    static constexpr int kResetRequestId = 5;
    static constexpr int kAnswerWaitMs = 10000;

    enum class Outcome { Success, SnmpError, NoAnswer };

    // Takes over the replies of `channel`, which must outlive this object.
    explicit MultipleServing(UnitChannel& channel, QObject* parent = nullptr);

    // Writes `variables` to the unit at `address`; nullopt when the waits ended meanwhile.
    [[nodiscard]] QCoro::Task<std::optional<Outcome>> serve(vtx::SequenceWaits& waits,
                                                            QString address, QString community,
                                                            QList<SetBinding> variables);
    void sendReset(const QString& address, const QString& community);
    // The error status and index of the last unit's answer (0 and 0 without an error).
    int lastError() const { return m_snmpError.value_or(0); }
    int lastErrorIndex() const { return m_errorIndex; }

    // The line of the result log. `runFromShadow`: the command makes the unit restart from
    // its other image, so it cannot answer.
    static QString resultLine(const QString& address, Outcome outcome, bool runFromShadow);
    static QString invalidAddressLine();
    static QString resettingLine(const QString& address);
    // The unit address of a device line: the text before its first blank or tab; empty when
    // the line has neither.
    static QString unitAddress(const QString& line);

private:
    void replied(const SnmpReply& reply);

    UnitChannel& m_channel;
    // The unit being served: its reply is accepted from its address only.
    PendingRequests m_pending;
    std::optional<int> m_snmpError;
    int m_errorIndex = 0;
    vtx::Wakeup m_replyArrived;
};
