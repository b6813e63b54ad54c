#pragma once

#include "manager/mib/mib.h"
#include "manager/session/monitorreply.h"
#include "manager/snmp/pendingrequests.h"

#include <QChar>
#include <QList>
#include <QObject>

#include <array>
#include <optional>

class PollChannel;
class UnitSession;

// The traffic counters of the current unit: one GetRequest per call of ask(), with the
// variables for the unit's firmware and kind, and the values of its reply once the reply
// checks have let it through. What the values mean and how they are shown is the caller's.
class CountersWatch : public QObject {
    Q_OBJECT

public:
    // Positions of the counter request; a reply with fewer values is not taken.
    static constexpr int kPositions = 20;
    static constexpr int kMinimumValues = 15;
    // Each counter as an unsigned 32-bit number; positions the reply did not carry are empty.
    using Values = std::array<std::optional<quint32>, kPositions>;

    // Takes over the channel's replies. Both must outlive this.
    CountersWatch(const UnitSession& unit, PollChannel& channel, QObject* parent = nullptr);
    ~CountersWatch() override;

    // Sends the counter request to the current unit. Request identifiers advance by two per
    // request, as the window's request counter does.
    void ask();
    // A reply that arrived on the channel (SnmpPlusCountersRecv).
    void receive(const MonitorReply& reply);
    // Whether the current selection's counters have been received: before that, the displays
    // hold nothing of this unit.
    bool answeredThisSelection() const;

signals:
    // The answer to the request in flight; `firmwareDigit` is the major digit of the firmware
    // the request was made for.
    void countersReceived(const CountersWatch::Values& values, QChar firmwareDigit);

private:
    const UnitSession& m_unit;
    PollChannel& m_channel;
    PendingRequests m_pending;
    // What the request in flight asked for, and for which firmware.
    QList<mib::BatchItem> m_asked;
    QChar m_askedDigit;
    int m_nextId = 0;
    std::optional<quint64> m_answeredSelection;
};
