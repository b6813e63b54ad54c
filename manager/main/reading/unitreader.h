#pragma once

#include "manager/session/unitsession.h"
#include "manager/session/operationgate.h"
#include "manager/main/reading/firstbatchreply.h"
#include "manager/main/reading/readreply.h"
#include "manager/main/reading/readsession.h"
#include "manager/main/reading/secondbatchreply.h"
#include "manager/main/reading/thirdbatchreply.h"
#include "manager/platform/sequencewaits.h"
#include "manager/snmp/tsnmpplus.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <array>
#include <optional>

class QTimer;

// Reads a unit's whole configuration and status into the main window: the selection
// procedure, a coroutine that sends batches #1, #2, #3 and the trap communities in turn and
// takes each reply apart when it is in. The components' reply events only record a reply that
// answers a request of the running selection and wake the sequence.
class UnitReader : public QObject {
    Q_OBJECT

public:
    // Takes over the receive events of SnmpPlusGetreadParams, SnmpPlus2, SnmpPlus3 and
    // SnmpPlusTrapCommunity and the send events of SnmpPlus2 and SnmpPlus3. Every reference
    // must outlive the reader.
    UnitReader(MainState& state, const MainView& view, vtx::Dialogs& dialogs,
               WindowServices& services, OperationGate& gate, MainComponents& components,
               RequestBindings& bindings, QTimer& TimerForCounters, QObject* parent = nullptr);

    // The MIB controls the read fills.
    const ReadView& view() const { return m_session.view; }

    // Selects the unit at `address` with the type label `typeText` and reads it, as an
    // operation of its own (nothing when another operation keeps the window).
    void selectUnit(const QString& address, const QString& typeText);
    // The read as a step of a running operation (the selection, Apply's re-read ...). Nothing
    // in multiple configuration mode. False when the operation was ended meanwhile.
    [[nodiscard]] QCoro::Task<bool> read(OperationGate::Run& run, QString address,
                                         QString typeText);
    bool isReading() const { return m_reading; }

signals:
    // A read ran to its end (also a failed one).
    void readFinished();
    // The unit answered every batch quickly: the unit list shows it as monitored.
    void unitAnswered(const QString& address);

private:
    using Batch = UnitSession::Batch;
    enum class Wait { Answered, Unanswered, Ended };

    [[nodiscard]] QCoro::Task<> selectTask(QString address, QString typeText);
    void connectComponents(MainComponents& components);
    void record(Batch batch, int requestId, int snmpError, int nObjects, SnmpObjectId* ids,
                SnmpObjectValue* values, SnmpObjectType* types, const QString& from,
                quint16 port);
    bool answered(Batch batch) const { return m_inbox[std::size_t(batch)].has_value(); }
    const ReadReply& reply(Batch batch) const { return *m_inbox[std::size_t(batch)]; }

    void begin(const QString& address, const QString& typeText);
    // Batch #1 in 400 ms cycles; the cycles it took, or nullopt when ended.
    [[nodiscard]] QCoro::Task<std::optional<int>> firstBatch(vtx::SequenceWaits& waits);
    // Batches #2, #3 and the trap communities; false when ended.
    [[nodiscard]] QCoro::Task<bool> theRest(vtx::SequenceWaits& waits, bool slow);
    // Waits up to four times 500 ms for the answer to `batch`, sending it again at the start
    // of each wait up to `sends` times in all.
    [[nodiscard]] QCoro::Task<Wait> exchange(vtx::SequenceWaits& waits, mib::ReadBatch batch,
                                             int sends);
    // Waits for a late answer to `batch` until the rest of the read runs out of time.
    [[nodiscard]] QCoro::Task<Wait> lateAnswer(vtx::SequenceWaits& waits, Batch batch);
    // A wait of the rest of the read, woken by an answer; adds what it lasted to the time the
    // rest has waited. False when ended.
    [[nodiscard]] QCoro::Task<bool> restWait(vtx::SequenceWaits& waits, int ms);
    void forgetRequests();
    void startCountersIfShowing();
    void decideEditability();
    void finish();

    ReadSession m_session;
    OperationGate& m_gate;
    QTimer& m_timerForCounters;
    FirstBatchReply m_first;
    SecondBatchReply m_second;
    ThirdBatchReply m_third;
    TrapCommunityReply m_trapCommunities;
    std::array<std::optional<ReadReply>, UnitSession::kBatches> m_inbox;
    vtx::Wakeup m_replyArrived;
    // What the rest of the read (batches #2, #3, trap communities) has waited, in ms.
    qint64 m_restWaitedMs = 0;
    bool m_restQuick = false;
    bool m_reading = false;
};
