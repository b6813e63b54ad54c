/*
 * Holds what is known of the unit being worked on, resets it when a new unit is selected, and
 * derives its firmware and context values.
 */
#include "manager/main/core/currentunit.h"

void CurrentUnit::beginSelection(const QString& address, const QString& community,
                                 mib::UnitKind kind) {
    *this = CurrentUnit();
    m_address = address;
    m_community = community;
    m_kind = kind;
}

void CurrentUnit::clear() {
    // Only the community survives a clear; the address becomes the literal text "None".
    const QString community = m_community;
    *this = CurrentUnit();
    m_community = community;
    m_address = QStringLiteral("None");
}

bool CurrentUnit::firmware5() const {
    // True only when the firmware text's major digit is '5'.
    return mib::firmwareMajorDigit(m_firmwareText) == QLatin1Char('5');
}

mib::UnitContext CurrentUnit::context() const {
    return mib::UnitContext(m_kind, m_firmwareText, int(m_accessLevel));
}

int CurrentUnit::ignoredReplies() const {
    int count = 0;
    for (const PendingRequests& p : m_pending)
        count += p.ignored();
    return count;
}
