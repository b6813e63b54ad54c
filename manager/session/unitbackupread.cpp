/*
 * Turns a finished unit read into a backup or an error, and sends a restore plan back to a unit
 * one SetRequest at a time. fromSnapshot requires the three whole-read batches. It then uses
 * collect, which walks the readable parameters, takes each one's value from the latest batch that
 * brought it, and lists as unreachable those an installer-level read would have asked for but got
 * no answer. UnitReader drives a ReadSequence as its observer, keeps the first failure message it
 * is told, and builds the outcome from the sequence's snapshot. sendPlan sends the plan in
 * requests of at most RequestBindings::kEntries bindings and drops each value the unit refuses
 * before sending again.
 */
#include "manager/session/unitbackupread.h"

#include "manager/snmp/dottedaddress.h"
#include "manager/snmp/requestbindings.h"

#include <utility>

namespace backup {

namespace {

using mib::ReadBatch;

// The batches a backup needs answered; the trap community batch is searched by latest, but its
// absence does not fail a read.
constexpr ReadBatch kWholeRead[] = {ReadBatch::First, ReadBatch::Second, ReadBatch::Third};
constexpr ReadBatch kConfigurationBatches[] = {ReadBatch::First, ReadBatch::Second,
                                               ReadBatch::Third, ReadBatch::TrapCommunity};

// The value the latest batch brought (batch #3 takes what #1 and #2 also carry, as the
// controls do); null when no batch brought it.
const UnitSnapshot::Value* latest(const UnitSnapshot& snapshot, const Parameter& p) {
    // Later batches overwrite earlier finds, so a value present in batch #1 and #3 is taken from
    // #3.
    const UnitSnapshot::Value* found = nullptr;
    for (ReadBatch batch : kConfigurationBatches) {
        if (const UnitSnapshot::Value* v = snapshot.find(batch, p.object->name, p.index))
            found = v;
    }
    return found;
}

// Whether a read with rights would have asked the unit for `p`.
bool askedWithRights(const UnitSnapshot& snapshot, const Parameter& p) {
    // Installer level stands for a read with rights, whatever level the snapshot was read at; a
    // parameter absent from every such batch was never asked for and is skipped without being
    // listed as unreachable.
    const mib::UnitContext unit(snapshot.kind, snapshot.firmware, mib::AccessLevel::Installer);
    for (ReadBatch batch : kConfigurationBatches) {
        for (const mib::BatchItem& item : mib::batch(batch, unit)) {
            if (item.object == p.object && item.index == p.index)
                return true;
        }
    }
    return false;
}

struct Collected {
    QList<Value> values;
    QStringList unreachable;
    QString badValue; // a value that cannot be stored as read
};

// Only the first IP address that fails isDottedAddress is named in badValue, and the value is
// still added, so liveValues keeps it while fromSnapshot rejects the read.
Collected collect(const UnitSnapshot& snapshot) {
    Collected c;
    for (const Parameter& p : readableParameters()) {
        const UnitSnapshot::Value* read = latest(snapshot, p);
        if (!read) {
            if (askedWithRights(snapshot, p))
                c.unreachable << p.name();
            continue;
        }
        // Integer parameters carry only number; every other type carries only the raw octets.
        Value v{p.name(), p.object->type, 0, {}};
        if (v.type == mib::SnmpType::Integer) {
            v.number = read->number();
        } else {
            v.octets = read->octets();
            if (v.type == mib::SnmpType::IpAddress &&
                !isDottedAddress(QString::fromLatin1(v.octets)) && c.badValue.isEmpty())
                c.badValue = p.name();
        }
        c.values << v;
    }
    return c;
}

// Why a unit refused one value of a set (SNMPv1 error status); empty for failures that are
// not about one value.
QString refusalText(int status) {
    // The cases are the SNMPv1 statuses noSuchName, badValue and readOnly; any other status gives
    // an empty text, which sendPlan treats as a failure of the whole request.
    switch (status) {
    case 2:
        return QStringLiteral("the unit has no such parameter");
    case 3:
        return QStringLiteral("the unit does not take the value");
    case 4:
        return QStringLiteral("the unit keeps it read-only at the access level in use");
    default:
        return {};
    }
}

// An OID that matches no known object is shown as the OID itself.
QString nameOf(const QString& oid) {
    const mib::OidMatch match = mib::byOid(oid);
    if (!match)
        return oid;
    return Parameter{match.object, match.index}.name();
}

} // namespace

UnitBackup liveValues(const UnitSnapshot& snapshot) {
    UnitBackup b;
    b.address = snapshot.address;
    b.kind = snapshot.kind;
    b.firmware = snapshot.firmware;
    if (const UnitSnapshot::Value* mac = snapshot.find(ReadBatch::First, "vtxMacAddress"))
        b.mac = mib::macText(mac->octets());
    // The unreachable list and badValue are dropped here: a live comparison shows what came back,
    // even a malformed address.
    b.values = collect(snapshot).values;
    return b;
}

ReadOutcome fromSnapshot(const UnitSnapshot& snapshot, const QDateTime& time) {
    ReadOutcome outcome;
    for (ReadBatch batch : kWholeRead) {
        // snapshot.failed fails the read even when all three batches were answered.
        if (snapshot.failed || !snapshot.read(batch)) {
            outcome.error = QStringLiteral("%1: the configuration could not be read completely")
                                .arg(snapshot.address);
            return outcome;
        }
    }
    const Collected c = collect(snapshot);
    if (!c.badValue.isEmpty()) {
        outcome.error = QStringLiteral("%1: the unit's %2 is not an IP address")
                            .arg(snapshot.address, c.badValue);
        return outcome;
    }
    UnitBackup b = liveValues(snapshot);
    // Whole seconds: what the file keeps.
    b.time = QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch(), Qt::UTC);
    // notReadable lists the write-only parameters first, then those the unit was asked for but did
    // not answer.
    for (const Parameter& p : writeOnlyParameters())
        b.notReadable << p.name();
    b.notReadable += c.unreachable;
    outcome.backup = std::move(b);
    return outcome;
}

// m_unit is declared before m_sequence, so it is built before the sequence takes it; the reader
// passes itself as the sequence's observer.
UnitReader::UnitReader(ReadChannels channels, quint32& requestCounter)
    : m_sequence(m_unit, channels, *this, requestCounter) {}

QCoro::Task<ReadOutcome> UnitReader::read(vtx::SequenceWaits& waits, QString address,
                                          QString community, mib::UnitKind listedAs) {
    // Cleared so that a message from an earlier read cannot become this read's error; batchInvalid
    // and gaveUp fill it during the await below.
    m_message.clear();
    const ReadSequence::Result result =
        co_await m_sequence.read(waits, address, community, listedAs);
    // An ended read gives neither a backup nor an error, only ended set.
    if (result.ended || waits.ended())
        co_return ReadOutcome{std::nullopt, {}, true};
    ReadOutcome outcome = fromSnapshot(m_sequence.snapshot(), QDateTime::currentDateTimeUtc());
    // The observer's message replaces fromSnapshot's generic error, since it says why the read
    // stopped.
    if (!outcome.backup && !m_message.isEmpty())
        outcome.error = QStringLiteral("%1: %2").arg(address, m_message);
    co_return outcome;
}

RestoreTarget UnitReader::target(const QString& community) const {
    // Uses the snapshot of the most recent read, so it belongs after read().
    return restoreTarget(snapshot(), community);
}

RestoreTarget restoreTarget(const UnitSnapshot& s, const QString& community) {
    RestoreTarget t;
    t.kind = s.kind;
    t.firmware = s.firmware;
    if (const UnitSnapshot::Value* mac = s.find(ReadBatch::First, "vtxMacAddress"))
        t.mac = mib::macText(mac->octets());
    t.community = community;
    t.level = s.level;
    return t;
}

QCoro::Task<> UnitReader::batchRead(ReadBatch, const UnitSnapshot&, vtx::SequenceWaits&) {
    co_return;
}

QCoro::Task<> UnitReader::batchInvalid(ReadBatch, const UnitSnapshot&, const QString& message,
                                       vtx::SequenceWaits&) {
    // Only the first message of a read is kept, here and in gaveUp.
    if (m_message.isEmpty())
        m_message = message;
    co_return;
}

QCoro::Task<> UnitReader::gaveUp(const QString& message, vtx::SequenceWaits&) {
    if (m_message.isEmpty())
        m_message = message;
    co_return;
}

QCoro::Task<SendOutcome> sendPlan(MultipleServing& serving, vtx::SequenceWaits& waits,
                                  QString address, QString community, RestorePlan plan,
                                  bool reset) {
    // Starts as SnmpError, so a plan whose every value was refused ends with SnmpError and the
    // list of refusals.
    SendOutcome result{false, MultipleServing::Outcome::SnmpError, {}};
    QList<SetBinding> rest = plan.bindings;
    bool taken = false;
    qsizetype next = 0;
    // Every round sends a request or leaves one value out: it ends.
    while (next < rest.size()) {
        // Example: with three bindings left from next = 0, if the unit names error index 2,
        // element 1 is removed from rest and the next round sends the remaining two from the same
        // next.
        const QList<SetBinding> request = rest.mid(next, RequestBindings::kEntries);
        const std::optional<MultipleServing::Outcome> outcome =
            co_await serving.serve(waits, address, community, request);
        if (!outcome) {
            result.ended = true;
            co_return result;
        }
        if (*outcome == MultipleServing::Outcome::Success) {
            taken = true;
            next += request.size();
            continue;
        }
        const int index = serving.lastErrorIndex();
        const QString why = refusalText(serving.lastError());
        // The error index counts from 1. An index outside the request, or a status with no refusal
        // text, means the unit named no single value, so the whole send stops with that outcome.
        if (*outcome != MultipleServing::Outcome::SnmpError || why.isEmpty() || index < 1 ||
            index > request.size()) {
            result.outcome = *outcome;
            co_return result;
        }
        result.refused
            << QStringLiteral("%1 not restored: %2").arg(nameOf(request[index - 1].oid), why);
        rest.removeAt(next + index - 1);
    }
    // When nothing was taken (an empty plan, or every value refused), no reset is sent.
    if (!taken)
        co_return result;
    // sendReset is not awaited; success is reported once it has been called.
    if (reset)
        serving.sendReset(address, community);
    result.outcome = MultipleServing::Outcome::Success;
    co_return result;
}

} // namespace backup
