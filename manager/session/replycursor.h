#pragma once

#include "manager/session/snmpreply.h"
#include "manager/mib/mib.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

// Takes a reply's values strictly in the order they were asked for, position by position. Each
// take names the object its position was asked for. A position that holds no value, a value
// of another kind than its object (a number where octets are due, a null), or a take of
// another object than the one asked for there ends the reply: that take and every later one
// give nothing, so the caller keeps what it filled before.
class ReplyCursor {
public:
    ReplyCursor(const QList<mib::BatchItem>& asked, const SnmpReply& reply);

    // Whether position 0 holds a value of the kind its object has (the reply's validity test).
    bool firstPresent() const;
    bool atEnd() const { return m_broken || m_next >= m_asked.size(); }
    bool broken() const { return m_broken; }
    // The item at the next position (null at the end).
    const mib::BatchItem* peek() const;

    std::optional<qint64> number(std::string_view object);
    std::optional<QByteArray> octets(std::string_view object);
    // Octets as the manager shows text: up to a NUL, Latin-1.
    std::optional<QString> text(std::string_view object);
    // Takes a value whatever its kind (values asked for but not shown).
    bool skip(std::string_view object);

    // The item of the value taken last.
    const mib::BatchItem& taken() const { return m_asked.at(m_next - 1); }

private:
    enum class Kind { None, Number, Octets };
    Kind kindAt(qsizetype position) const;
    static Kind kindOf(const mib::MibObject& object);
    // Advances past `object` when the next position was asked for it and holds a value of
    // `wanted` kind (None: any); false, and broken from then on, otherwise.
    bool take(std::string_view object, Kind wanted);

    QList<mib::BatchItem> m_asked;
    SnmpReply m_reply;
    qsizetype m_next = 0;
    bool m_broken = false;
};
