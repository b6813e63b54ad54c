#include "manager/session/readsequence.h"

#include "manager/platform/timesource.h"
#include "manager/session/unitchannel.h"
#include "manager/snmp/requestbindings.h"

#include <QElapsedTimer>

namespace {

using mib::ReadBatch;

constexpr ReadBatch kBatches[] = {ReadBatch::First, ReadBatch::Second, ReadBatch::Third,
                                  ReadBatch::TrapCommunity};

} // namespace

QString ReadSequence::invalidText() {
    return QStringLiteral("Invalid response from host.");
}

QString ReadSequence::noResponseText() {
    return QStringLiteral("Could not get responce from device.");
}

QString ReadSequence::notLocatedText() {
    return QStringLiteral("Could not locate device.");
}

ReadSequence::ReadSequence(UnitSession& unit, ReadChannels channels, ReadObserver& observer,
                           quint32& requestCounter, QObject* parent)
    : QObject(parent), m_unit(unit), m_channels(channels), m_observer(observer),
      m_requestCounter(requestCounter) {
    for (ReadBatch batch : kBatches) {
        connect(&channel(batch), &UnitChannel::replied, this,
                [this, batch](const SnmpReply& reply) { record(batch, reply); });
    }
    // The request counter follows what batches #2 and #3 report as sent.
    const auto follow = [this](int requestId) { m_requestCounter = quint32(requestId); };
    connect(&m_channels.second, &UnitChannel::sent, this, follow);
    connect(&m_channels.third, &UnitChannel::sent, this, follow);
}

std::size_t ReadSequence::slot(ReadBatch batch) {
    for (std::size_t i = 0; i < std::size(kBatches); ++i) {
        if (kBatches[i] == batch)
            return i;
    }
    qFatal("not a read batch");
}

UnitSession::Batch ReadSequence::sessionBatch(ReadBatch batch) {
    constexpr Batch batches[] = {Batch::First, Batch::Second, Batch::Third,
                                 Batch::TrapCommunities};
    return batches[slot(batch)];
}

UnitChannel& ReadSequence::channel(ReadBatch batch) const {
    UnitChannel* const channels[] = {&m_channels.first, &m_channels.second, &m_channels.third,
                                     &m_channels.trapCommunities};
    return *channels[slot(batch)];
}

void ReadSequence::record(ReadBatch batch, const SnmpReply& reply) {
    // Only the answer to a request of the running read counts, and only once.
    if (!m_unit.pending(sessionBatch(batch)).accept(reply.requestId, reply.from, reply.fromPort))
        return;
    m_inbox[slot(batch)] = reply;
    m_replyArrived.wake();
}

void ReadSequence::send(ReadBatch batch) {
    const mib::UnitContext unit = m_unit.context();
    QList<mib::BatchItem> items = mib::batch(batch, unit);
    const qsizetype count = qMin(items.size(), qsizetype(RequestBindings::kEntries));
    // A batch without objects (the trap communities of a unit without rights) is not sent.
    if (count == 0)
        return;
    items.resize(count);
    QStringList oids;
    for (const mib::BatchItem& item : std::as_const(items))
        oids << item.oid();
    m_asked[slot(batch)] = Asked{std::move(items), unit};
    const int requestId = int(++m_requestCounter);
    // Recorded first: the answer may be handled before the send returns.
    m_unit.pending(sessionBatch(batch)).sent(requestId, m_unit.address());
    channel(batch).get(m_unit.address(), m_unit.community(), requestId, oids);
}

QCoro::Task<ReadSequence::Result> ReadSequence::read(vtx::SequenceWaits& waits, QString address,
                                                     QString community, mib::UnitKind kind) {
    m_snapshot = UnitSnapshot();
    m_snapshot.address = address;
    m_snapshot.community = community;
    m_snapshot.kind = kind;
    m_inbox = {};
    m_asked = {};
    m_invalidShown = false;
    // A fresh session: requests of the previous read are answered by nothing from now on.
    m_unit.beginSelection(address, community, kind);
    m_observer.readStarts(m_unit);

    Result result;
    const std::optional<int> firstCycles = co_await firstBatch(waits);
    bool going = firstCycles.has_value();
    const bool firstQuick = going && *firstCycles <= kQuickCycles;
    if (going && answered(ReadBatch::First)) {
        const std::optional<bool> restQuick = co_await theRest(waits, !firstQuick);
        going = restQuick.has_value();
        result.quick = firstQuick && restQuick.value_or(false);
    }
    forgetRequests();
    result.ended = !going;
    result.failed = m_snapshot.failed;
    co_return result;
}

QCoro::Task<std::optional<int>> ReadSequence::firstBatch(vtx::SequenceWaits& waits) {
    int cycles = 0;
    // Batch #1 goes out again every cycle until its answer is in.
    while (!answered(ReadBatch::First)) {
        send(ReadBatch::First);
        for (int half = 0; half < 2 && !answered(ReadBatch::First); ++half) {
            const bool going = co_await waits.sleep(kCycleHalfMs, m_replyArrived);
            if (!going)
                co_return std::nullopt;
        }
        ++cycles;
        if (!answered(ReadBatch::First) && cycles >= kFirstBatchCycles) {
            m_unit.pending(Batch::First).clear();
            const bool going = co_await giveUp(waits, noResponseText());
            if (!going)
                co_return std::nullopt;
            break;
        }
    }
    co_return cycles;
}

QCoro::Task<std::optional<bool>> ReadSequence::theRest(vtx::SequenceWaits& waits, bool slow) {
    m_restWaitedMs = 0;
    const bool firstTaken = co_await takeReply(waits, ReadBatch::First);
    if (!firstTaken)
        co_return std::nullopt;
    const bool firstValid = m_snapshot.read(ReadBatch::First);
    // After a failure every further batch goes out once: what it brings stays read-only.
    const auto sends = [&] { return m_snapshot.failed ? 1 : kBatchSends; };
    // Only a read that keeps waiting (not slow, nothing failed) gives a late batch up.
    const auto mayWaitLate = [&] { return !slow && !m_snapshot.failed; };

    Wait second = co_await exchange(waits, ReadBatch::Second, sends());
    if (second == Wait::Unanswered && mayWaitLate())
        second = co_await lateAnswer(waits, ReadBatch::Second);
    if (second == Wait::Ended)
        co_return std::nullopt;
    bool complete = second == Wait::Answered;
    if (complete) {
        const bool taken = co_await takeReply(waits, ReadBatch::Second);
        if (!taken)
            co_return std::nullopt;
        // A reply of one value ends the read here.
        complete = reply(ReadBatch::Second).bindings.size() != 1;
    }

    if (complete) {
        Wait third = co_await exchange(waits, ReadBatch::Third, sends());
        if (third == Wait::Unanswered && mayWaitLate())
            third = co_await lateAnswer(waits, ReadBatch::Third);
        if (third == Wait::Ended)
            co_return std::nullopt;
        if (third == Wait::Answered) {
            const bool taken = co_await takeReply(waits, ReadBatch::Third);
            if (!taken)
                co_return std::nullopt;
        }
        complete = third == Wait::Answered;
    }

    if (complete && m_unit.firmware5() && m_unit.accessLevel() != mib::AccessLevel::User &&
        !m_snapshot.failed) {
        // Asked like the batches, so that a lost datagram does not leave the column empty.
        const Wait communities = co_await exchange(waits, ReadBatch::TrapCommunity, kBatchSends);
        if (communities == Wait::Ended)
            co_return std::nullopt;
        if (communities == Wait::Answered) {
            // A broken answer here fails the read as any batch's does.
            const bool taken = co_await takeReply(waits, ReadBatch::TrapCommunity);
            if (!taken)
                co_return std::nullopt;
        }
    }

    if (!complete && !slow && firstValid && !m_snapshot.failed) {
        const bool going = co_await giveUp(waits, notLocatedText());
        if (!going)
            co_return std::nullopt;
    }
    co_return m_restWaitedMs <= kQuickCycles * kCycleMs;
}

QCoro::Task<bool> ReadSequence::takeReply(vtx::SequenceWaits& waits, ReadBatch batch) {
    const Asked& asked = m_asked[slot(batch)];
    if (m_snapshot.take(batch, asked.items, asked.unit, reply(batch))) {
        m_unit.setFirmwareText(m_snapshot.firmware);
        m_unit.setKind(m_snapshot.kind);
        if (batch == ReadBatch::Second)
            m_unit.setAccessLevel(m_snapshot.level);
        co_await m_observer.batchRead(batch, m_snapshot, waits);
    } else {
        m_snapshot.failed = true;
        // One message per read: a broken unit answers every batch wrongly.
        const QString message = m_invalidShown ? QString() : invalidText();
        m_invalidShown = true;
        co_await m_observer.batchInvalid(batch, m_snapshot, message, waits);
    }
    co_return !waits.ended();
}

QCoro::Task<bool> ReadSequence::giveUp(vtx::SequenceWaits& waits, QString message) {
    m_snapshot.failed = true;
    co_await m_observer.gaveUp(message, waits);
    co_return !waits.ended();
}

QCoro::Task<ReadSequence::Wait> ReadSequence::exchange(vtx::SequenceWaits& waits,
                                                       ReadBatch batch, int sends) {
    // Every batch gets the same time to answer; `sends` says how often it is asked meanwhile.
    for (int turn = 0; turn < kBatchSends && !answered(batch); ++turn) {
        if (turn < sends)
            send(batch);
        // Only this batch's requests are pending, so a wake-up is its answer.
        const bool going = co_await restWait(waits, kBatchWaitMs);
        if (!going)
            co_return Wait::Ended;
    }
    co_return answered(batch) ? Wait::Answered : Wait::Unanswered;
}

QCoro::Task<ReadSequence::Wait> ReadSequence::lateAnswer(vtx::SequenceWaits& waits,
                                                         ReadBatch batch) {
    while (!answered(batch)) {
        const qint64 left = kRestCycles * kCycleMs - m_restWaitedMs;
        if (left <= 0)
            co_return Wait::Unanswered;
        const bool going = co_await restWait(waits, int(qMin<qint64>(kCycleMs, left)));
        if (!going)
            co_return Wait::Ended;
    }
    co_return Wait::Answered;
}

QCoro::Task<bool> ReadSequence::restWait(vtx::SequenceWaits& waits, int ms) {
    QElapsedTimer clock;
    clock.start();
    const bool going = co_await waits.sleep(ms, m_replyArrived);
    // Counted in the time source's milliseconds, up to the wait's length: a wait that a reply
    // ended early counts what it lasted, a late timer on a busy machine no more than asked.
    m_restWaitedMs += qMin<qint64>(ms, qint64(double(clock.elapsed()) / vtx::timeScale()));
    co_return going;
}

void ReadSequence::forgetRequests() {
    for (Batch batch : {Batch::First, Batch::Second, Batch::Third, Batch::TrapCommunities})
        m_unit.pending(batch).clear();
}
