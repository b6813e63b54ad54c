#pragma once

#include "manager/mib/mib.h"
#include "manager/session/snmpreply.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <variant>

// What one read learnt of a unit, as values: every parameter a valid reply brought (in request
// order, with the control its batch shows it in), the unit's kind, firmware and access level,
// and which batches were answered. The window copies it into its pages; a shell tool prints it.
struct UnitSnapshot {
    struct Value {
        mib::ReadBatch batch = mib::ReadBatch::First;
        mib::BatchItem item;
        // A number (INTEGER and the other number types) or the octets of a counted value.
        std::variant<qint64, QByteArray> value;

        bool isNumber() const { return std::holds_alternative<qint64>(value); }
        qint64 number() const { return isNumber() ? std::get<qint64>(value) : 0; }
        QByteArray octets() const { return isNumber() ? QByteArray() : std::get<QByteArray>(value); }
        // Octets as the manager shows text: up to a NUL, Latin-1.
        QString text() const;
    };

    QString address;
    QString community; // the community the unit was read with
    QString from;      // the address batch #2 was answered from
    mib::UnitKind kind = mib::UnitKind::AccessPoint;
    QString firmware; // vtxFirmwareVersion as read
    mib::AccessLevel level = mib::AccessLevel::User;
    // An invalid reply or a give-up: the read ends read-only.
    bool failed = false;
    QList<Value> values;

    // Whether a valid reply of `batch` is in.
    bool read(mib::ReadBatch batch) const { return (m_read & mib::readBit(batch)) != 0; }
    // The unit as the request of `batch` was built for (kind, firmware, level at that time).
    const mib::UnitContext& askedFor(mib::ReadBatch batch) const;

    // The values of one batch, in request order.
    QList<Value> batchValues(mib::ReadBatch batch) const;
    // The value of `object` (row or key `index`) that `batch` brought; null when none.
    const Value* find(mib::ReadBatch batch, std::string_view object, int index = 0) const;
    std::optional<qint64> number(mib::ReadBatch batch, std::string_view object) const;
    std::optional<QString> text(mib::ReadBatch batch, std::string_view object) const;

    bool firmware5() const;
    mib::UnitContext context() const { return mib::UnitContext(kind, firmware, level); }

    // Takes the reply to `batch`, asked as `asked` for `unit`, when it is an answer: the checks
    // that keep broken and hostile units out (the objects asked, in order, each of its type, no
    // error; batch #1's MAC address of 6 bytes; batch #2's access level one of the known) and
    // what the values decide (firmware, kind, level). False, and nothing taken, otherwise.
    bool take(mib::ReadBatch batch, const QList<mib::BatchItem>& asked,
              const mib::UnitContext& unit, const SnmpReply& reply);

private:
    static std::size_t slot(mib::ReadBatch batch);

    mib::ReadSet m_read = 0;
    std::array<mib::UnitContext, 4> m_askedFor{};
};
