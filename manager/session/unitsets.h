#pragma once

#include "manager/platform/sequencewaits.h"
#include "manager/snmp/pendingrequests.h"
#include "manager/snmp/setbindings.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <array>
#include <bitset>
#include <optional>
#include <variant>

class UnitChannel;
class UnitSession;
struct SnmpReply;

// Every write of the window to the current unit goes through one channel from here, with its
// bookkeeping. The request identifier of a set is its category; each reply is matched to its
// own request (identifier and sender), so a late answer to one set never stands for another.
// A category counts as acknowledged once its set's reply came; the category sets live until a
// successful Apply clears them, so a command whose reply never came is still missing at the
// next Apply.
class UnitSets : public QObject {
    Q_OBJECT

public:
    static constexpr int kCommandCategory = 5;       // unit commands, the reset after Apply
    static constexpr int kConfigurationCategory = 6; // Apply, access rights
    // Apply waits this long for its acknowledgment: a base and a share per binding.
    static constexpr int kWaitPerBindingMs = 100;
    static constexpr int kWaitBaseMs = 3000;
    using Value = std::variant<qint64, QString>;

    // What the unit answered to one set.
    struct Answer {
        bool answered = false;
        int snmpError = 0;
    };

    // Takes over the replies of `channel`. Every reference must outlive this object.
    UnitSets(UnitChannel& channel, const UnitSession& unit, QObject* parent = nullptr);

    // One binding (INTEGER or OCTET STRING text) to the current unit, never waiting.
    void SendSingleSet(int category, const QString& oid, const Value& value);
    // All of `list` in one SetRequest to the current unit; false when nothing was sent (no
    // unit, nothing to send, or more than one request holds).
    bool sendBindings(int category, const QList<SetBinding>& list);

    // Apply's write: `list` in one SetRequest of the configuration category, then the wait for
    // the unit. Its own reply's outcome; nullopt when the waits ended meanwhile.
    [[nodiscard]] QCoro::Task<std::optional<Answer>> configure(vtx::SequenceWaits& waits,
                                                               QList<SetBinding> list);
    // The unit's reset that makes Apply's values take effect.
    void resetUnit();

    // The answer so far to the latest set of `category`.
    Answer answerTo(int category) const;
    bool unacknowledged() const { return (m_sent & ~m_acknowledged).any(); }
    void clearCounters() { m_setsSent = m_repliesReceived = 0; }
    void clearCategories();
    int setsSent() const { return m_setsSent; }
    int repliesReceived() const { return m_repliesReceived; }
    // Replies that answered no set of ours (another sender, a duplicate, an unknown identifier).
    int ignoredReplies() const { return m_pending.ignored(); }
    // Woken by every accepted reply.
    vtx::Wakeup& replyArrived() { return m_replyArrived; }

private:
    static constexpr std::size_t kCategories = 8;

    void replied(const SnmpReply& reply);

    UnitChannel& m_channel;
    const UnitSession& m_unit;
    PendingRequests m_pending;
    std::bitset<kCategories> m_sent;
    std::bitset<kCategories> m_acknowledged;
    std::array<Answer, kCategories> m_answers{};
    int m_setsSent = 0;
    int m_repliesReceived = 0;
    vtx::Wakeup m_replyArrived;
};
