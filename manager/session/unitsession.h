#pragma once

#include "manager/mib/mib.h"
#include "manager/snmp/pendingrequests.h"

#include <QString>

#include <array>
#include <optional>

// The unit the main window works on: what the last selection learnt of it and the state of
// its requests. Every selection starts a fresh session; the reader writes it, everything
// else (apply, commands, access rights, counters, link quality, report) reads it.
class UnitSession {
public:
    enum class Batch { First, Second, Third, TrapCommunities };
    static constexpr int kBatches = 4;

    // A new selection of the unit at `address`, read with `community`, listed as `kind`.
    // Forgets everything the previous one knew, its pending requests included, so that a
    // late reply of the previous unit finds nothing to answer.
    void beginSelection(const QString& address, const QString& community, mib::UnitKind kind);
    // No unit (discovery, multiple configuration).
    void clear();
    // Changes with every selection and clear(): what was shown for an earlier one is not this
    // one's.
    quint64 selectionNumber() const { return m_selectionNumber; }

    const QString& address() const { return m_address; }
    void setAddress(const QString& address) { m_address = address; }
    // The community every request to the unit carries (the community in use).
    const QString& community() const { return m_community; }
    void setCommunity(const QString& community) { m_community = community; }

    mib::UnitKind kind() const { return m_kind; }
    void setKind(mib::UnitKind kind) { m_kind = kind; }
    bool isAccessPoint() const { return mib::isAccessPoint(m_kind); }

    const QString& firmwareText() const { return m_firmwareText; }
    void setFirmwareText(const QString& text) { m_firmwareText = text; }
    bool firmware5() const;

    mib::AccessLevel accessLevel() const { return m_accessLevel; }
    void setAccessLevel(mib::AccessLevel level) { m_accessLevel = level; }

    // The location the unit reported in this selection; nullopt until its reply is in.
    const std::optional<QString>& location() const { return m_location; }
    void setLocation(const QString& location) { m_location = location; }

    mib::UnitContext context() const;

    // Which batches have been answered (or given up) in this selection.
    bool received(Batch batch) const { return m_received[index(batch)]; }
    void setReceived(Batch batch) { m_received[index(batch)] = true; }

    // The requests of a batch that wait for their reply.
    PendingRequests& pending(Batch batch) { return m_pending[index(batch)]; }
    // Every reply ignored in this selection (wrong sender, identifier or a duplicate).
    int ignoredReplies() const;

private:
    static std::size_t index(Batch batch) { return std::size_t(batch); }

    QString m_address;
    QString m_community;
    mib::UnitKind m_kind = mib::UnitKind::AccessPoint;
    QString m_firmwareText;
    mib::AccessLevel m_accessLevel = mib::AccessLevel::User;
    std::optional<QString> m_location;
    std::array<bool, kBatches> m_received{};
    std::array<PendingRequests, kBatches> m_pending;
    quint64 m_selectionNumber = 0;
};
