/*
 * Keeps what the current selection knows of one unit, plus a request tracker per batch. Both
 * resets rebuild the whole object, so only the values carried over explicitly survive from the
 * previous unit.
 */
#include "manager/session/unitsession.h"

void UnitSession::beginSelection(const QString& address, const QString& community,
                                 mib::UnitKind kind) {
    // Taken before the reset, which zeroes the counter: a session at 7 becomes 8.
    const quint64 next = m_selectionNumber + 1;
    *this = UnitSession();
    m_selectionNumber = next;
    m_address = address;
    m_community = community;
    m_kind = kind;
}

void UnitSession::clear() {
    const QString community = m_community;
    const quint64 next = m_selectionNumber + 1;
    *this = UnitSession();
    m_selectionNumber = next;
    m_community = community;
    m_address = QStringLiteral("None");
}

bool UnitSession::firmware5() const {
    return mib::firmwareMajorDigit(m_firmwareText) == QLatin1Char('5');
}

mib::UnitContext UnitSession::context() const {
    return mib::UnitContext(m_kind, m_firmwareText, m_accessLevel);
}

int UnitSession::ignoredReplies() const {
    int count = 0;
    for (const PendingRequests& p : m_pending)
        count += p.ignored();
    return count;
}
