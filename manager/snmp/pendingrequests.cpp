#include "manager/snmp/pendingrequests.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcReplies, "vtx.replies")
}

void PendingRequests::sent(int requestId, const QString& address, quint16 port) {
    m_pending.insert(requestId, Destination{address, port});
}

bool PendingRequests::accept(int requestId, const QString& fromAddress, quint16 fromPort) {
    const auto it = m_pending.constFind(requestId);
    const bool toAll = it != m_pending.cend() && it->address == QLatin1String(kBroadcast);
    if (it == m_pending.cend() || it->port != fromPort ||
        (!toAll && it->address != fromAddress)) {
        ++m_ignored;
        qCDebug(lcReplies) << "ignored reply" << requestId << "from" << fromAddress << fromPort;
        return false;
    }
    if (!toAll)
        m_pending.clear();
    return true;
}
