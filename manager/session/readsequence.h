#pragma once

#include "manager/platform/sequencewaits.h"
#include "manager/session/unitsession.h"
#include "manager/session/unitsnapshot.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <array>
#include <optional>

class UnitChannel;

// Whoever shows a read: the window copies each batch into its pages, a shell tool prints it.
// The awaited steps may ask the user (the old-firmware notice, a message); the read goes on
// when they return, and returns at once when its waits ended meanwhile.
class ReadObserver {
public:
    virtual ~ReadObserver() = default;

    // A selection of `unit` starts (nothing of it is known yet but its address and listing).
    virtual void readStarts(const UnitSession& unit) = 0;
    // A valid reply of `batch` is in the snapshot.
    [[nodiscard]] virtual QCoro::Task<> batchRead(mib::ReadBatch batch,
                                                  const UnitSnapshot& snapshot,
                                                  vtx::SequenceWaits& waits) = 0;
    // The reply of `batch` was no answer. `message` is the text to show, once per read (empty
    // for the later ones).
    [[nodiscard]] virtual QCoro::Task<> batchInvalid(mib::ReadBatch batch,
                                                     const UnitSnapshot& snapshot,
                                                     const QString& message,
                                                     vtx::SequenceWaits& waits) = 0;
    // The read gives up: `message` is shown and nothing of the unit stays.
    [[nodiscard]] virtual QCoro::Task<> gaveUp(const QString& message,
                                               vtx::SequenceWaits& waits) = 0;
};

// The four channels a read uses: one per batch, so that a reply is known by its channel.
struct ReadChannels {
    UnitChannel& first;
    UnitChannel& second;
    UnitChannel& third;
    UnitChannel& trapCommunities;
};

// Reads a unit's whole configuration and status: batch #1 in cycles of 400 ms until the unit
// answers (16 at most), then batches #2 and #3, each asked up to four times 500 ms, and the
// trap communities, each request built for the unit as the replies before it showed it. Only
// a reply from the unit to a request of the running read counts, once; it is taken into the
// snapshot when it holds what was asked.
class ReadSequence : public QObject {
    Q_OBJECT

public:
    static constexpr int kCycleHalfMs = 200;
    static constexpr int kCycleMs = 2 * kCycleHalfMs;
    static constexpr int kFirstBatchCycles = 16;
    static constexpr int kRestCycles = 11;
    // A wait that ran past this many cycles counts as slow: no beep, no counters.
    static constexpr int kQuickCycles = 10;
    static constexpr int kBatchWaitMs = 500;
    static constexpr int kBatchSends = 4;

    static QString invalidText();
    static QString noResponseText();
    static QString notLocatedText();

    struct Result {
        bool ended = false; // ended from outside (closing, another operation)
        bool quick = false; // both waits ended within 10 cycles
        bool failed = false;
    };

    // Every reference must outlive the sequence. Takes over the replies of the channels.
    // `requestCounter` supplies the request identifiers (the window's other requests advance
    // it too); it follows the identifiers that batches #2 and #3 report as sent.
    ReadSequence(UnitSession& unit, ReadChannels channels, ReadObserver& observer,
                 quint32& requestCounter, QObject* parent = nullptr);

    // Reads the unit at `address`, listed as `kind`, with `community`.
    [[nodiscard]] QCoro::Task<Result> read(vtx::SequenceWaits& waits, QString address,
                                           QString community, mib::UnitKind kind);

    const UnitSnapshot& snapshot() const { return m_snapshot; }

private:
    using Batch = UnitSession::Batch;
    enum class Wait { Answered, Unanswered, Ended };

    static Batch sessionBatch(mib::ReadBatch batch);
    UnitChannel& channel(mib::ReadBatch batch) const;
    void record(mib::ReadBatch batch, const SnmpReply& reply);
    bool answered(mib::ReadBatch batch) const { return m_inbox[slot(batch)].has_value(); }
    const SnmpReply& reply(mib::ReadBatch batch) const { return *m_inbox[slot(batch)]; }
    static std::size_t slot(mib::ReadBatch batch);
    void send(mib::ReadBatch batch);

    [[nodiscard]] QCoro::Task<std::optional<int>> firstBatch(vtx::SequenceWaits& waits);
    // Batches #2, #3 and the trap communities: whether they came quickly; nullopt when ended.
    [[nodiscard]] QCoro::Task<std::optional<bool>> theRest(vtx::SequenceWaits& waits, bool slow);
    // Takes the reply of `batch` and tells the observer; false when ended meanwhile.
    [[nodiscard]] QCoro::Task<bool> takeReply(vtx::SequenceWaits& waits, mib::ReadBatch batch);
    [[nodiscard]] QCoro::Task<bool> giveUp(vtx::SequenceWaits& waits, QString message);
    [[nodiscard]] QCoro::Task<Wait> exchange(vtx::SequenceWaits& waits, mib::ReadBatch batch,
                                             int sends);
    [[nodiscard]] QCoro::Task<Wait> lateAnswer(vtx::SequenceWaits& waits, mib::ReadBatch batch);
    [[nodiscard]] QCoro::Task<bool> restWait(vtx::SequenceWaits& waits, int ms);
    void forgetRequests();

    UnitSession& m_unit;
    ReadChannels m_channels;
    ReadObserver& m_observer;
    quint32& m_requestCounter;
    UnitSnapshot m_snapshot;
    struct Asked {
        QList<mib::BatchItem> items;
        mib::UnitContext unit;
    };
    std::array<Asked, 4> m_asked;
    std::array<std::optional<SnmpReply>, 4> m_inbox;
    vtx::Wakeup m_replyArrived;
    bool m_invalidShown = false;
    // What the rest of the read (batches #2, #3, trap communities) has waited, in ms.
    qint64 m_restWaitedMs = 0;
};
