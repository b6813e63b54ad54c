#pragma once
// Reading a unit into a backup, and sending a restore plan, for the window and shell tools
// alike.

#include "manager/platform/sequencewaits.h"
#include "manager/session/multipleserving.h"
#include "manager/session/readsequence.h"
#include "manager/session/unitbackup.h"
#include "manager/session/unitbackupplan.h"
#include "manager/session/unitsession.h"
#include "manager/session/unitsnapshot.h"

#include <QDateTime>
#include <qcoro/qcorotask.h>

#include <optional>

namespace backup {

struct ReadOutcome {
    std::optional<UnitBackup> backup;
    QString error;      // one line when there is no backup
    bool ended = false; // the waits ended (closing, another operation)
};

// The backup a finished read gives, taken at `time`. A read that failed or left a batch
// unanswered gives none: a backup holds the whole configuration or nothing.
ReadOutcome fromSnapshot(const UnitSnapshot& snapshot, const QDateTime& time);

// The parameters of a live read as a backup, for comparing it with a file; what the read did
// not bring stays out.
UnitBackup liveValues(const UnitSnapshot& snapshot);

// The unit of a read as the target of a restore sent with `community`.
RestoreTarget restoreTarget(const UnitSnapshot& snapshot, const QString& community);

// Reads units for backups over the four read channels, showing nothing: what a read would
// show the user becomes the outcome's error.
class UnitReader : public ReadObserver {
public:
    // The channels and the counter must outlive the reader.
    UnitReader(ReadChannels channels, quint32& requestCounter);

    [[nodiscard]] QCoro::Task<ReadOutcome> read(vtx::SequenceWaits& waits, QString address,
                                                QString community, mib::UnitKind listedAs);
    const UnitSnapshot& snapshot() const { return m_sequence.snapshot(); }
    // The unit as read, for planning a restore to it.
    RestoreTarget target(const QString& community) const;

    void readStarts(const UnitSession&) override {}
    [[nodiscard]] QCoro::Task<> batchRead(mib::ReadBatch, const UnitSnapshot&,
                                          vtx::SequenceWaits&) override;
    [[nodiscard]] QCoro::Task<> batchInvalid(mib::ReadBatch, const UnitSnapshot&,
                                             const QString& message, vtx::SequenceWaits&) override;
    [[nodiscard]] QCoro::Task<> gaveUp(const QString& message, vtx::SequenceWaits&) override;

private:
    UnitSession m_unit;
    ReadSequence m_sequence;
    QString m_message;
};

struct SendOutcome {
    bool ended = false; // the waits ended meanwhile
    MultipleServing::Outcome outcome = MultipleServing::Outcome::NoAnswer;
    // "name not restored: why" for each value the unit refused.
    QStringList refused;
};

// Sends `plan` to the unit at `address` as Apply does: its SetRequests one after the other,
// each awaited, then, when the unit took them, the reset that makes the values take effect.
// A unit refuses a whole request for one value (SNMPv1 sets all or nothing) and names it: a
// value it has no such parameter for, does not take, or keeps read-only at the access level
// in use is left out and the request sent again without it, so that the rest still goes back.
// Any other failure ends it. A plan without bindings sends nothing. Without `reset` the values
// are written and the unit is left running (they take effect at its next restart).
[[nodiscard]] QCoro::Task<SendOutcome> sendPlan(MultipleServing& serving, vtx::SequenceWaits& waits,
                                                QString address, QString community,
                                                RestorePlan plan, bool reset = true);

} // namespace backup
