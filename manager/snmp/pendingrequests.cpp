/*
 * Tracks request identifiers with their destination and filters replies against them. answered()
 * does the shared check and counts every rejection. accept() then drops all pending entries and
 * acceptOne() only the matched one, while broadcast entries stay until clear().
 */
#include "manager/snmp/pendingrequests.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcReplies, "vtx.replies")
}

void PendingRequests::sent(int requestId, const QString& address, quint16 port) {
    // insert replaces an earlier entry with the same identifier, so only the latest destination
    // counts.
    m_pending.insert(requestId, Destination{address, port});
}

QHash<int, PendingRequests::Destination>::const_iterator
PendingRequests::answered(int requestId, const QString& fromAddress, quint16 fromPort) {
    const auto it = m_pending.constFind(requestId);
    // A broadcast request accepts any sender address, but the port must still match.
    const bool toAll = it != m_pending.cend() && it->address == QLatin1String(kBroadcast);
    if (it == m_pending.cend() || it->port != fromPort || (!toAll && it->address != fromAddress)) {
        ++m_ignored;
        qCDebug(lcReplies) << "ignored reply" << requestId << "from" << fromAddress << fromPort;
        return m_pending.cend();
    }
    return it;
}

bool PendingRequests::accept(int requestId, const QString& fromAddress, quint16 fromPort) {
    const auto it = answered(requestId, fromAddress, fromPort);
    if (it == m_pending.cend())
        return false;
    if (it->address != QLatin1String(kBroadcast))
        m_pending.clear();
    return true;
}

bool PendingRequests::acceptOne(int requestId, const QString& fromAddress, quint16 fromPort) {
    const auto it = answered(requestId, fromAddress, fromPort);
    if (it == m_pending.cend())
        return false;
    if (it->address != QLatin1String(kBroadcast))
        m_pending.erase(it);
    return true;
}
