#pragma once

#include <QHash>
#include <QString>

// The requests of one kind that wait for their reply. A reply counts only when it comes from
// the address and port the request went to and carries the identifier of a request sent and
// not yet answered; everything else (another unit's answer, a forged or duplicated datagram,
// a late reply of an earlier round) is ignored and counted.
class PendingRequests {
public:
    static constexpr quint16 kAgentPort = 161;

    // A request with `requestId` went to `address`:`port`. A request to the broadcast address
    // is answered by many units: any sender counts, and it stays pending until clear().
    void sent(int requestId, const QString& address, quint16 port = kAgentPort);
    // Whether the reply is the answer to a pending request; answering one ends them all, so a
    // reply to a request sent again is ignored too.
    bool accept(int requestId, const QString& fromAddress, quint16 fromPort);
    // The same check, but the answer ends only its own request: every request sent waits for
    // an answer of its own.
    bool acceptOne(int requestId, const QString& fromAddress, quint16 fromPort);
    // Forgets every pending request (a new round starts).
    void clear() { m_pending.clear(); }
    bool waiting() const { return !m_pending.isEmpty(); }

    int ignored() const { return m_ignored; }

    static constexpr char kBroadcast[] = "255.255.255.255";

private:
    struct Destination {
        QString address;
        quint16 port = 0;
    };
    // The pending request that the reply answers; end() when there is none.
    QHash<int, Destination>::const_iterator answered(int requestId, const QString& fromAddress,
                                                     quint16 fromPort);

    QHash<int, Destination> m_pending;
    int m_ignored = 0;
};
