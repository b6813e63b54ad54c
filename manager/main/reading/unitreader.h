#pragma once

#include "manager/main/reading/firstbatchreply.h"
#include "manager/main/reading/readsession.h"
#include "manager/main/reading/secondbatchreply.h"
#include "manager/main/reading/thirdbatchreply.h"
#include "manager/session/operationgate.h"
#include "manager/session/readsequence.h"
#include "manager/session/unitchannel.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

class QTimer;
class RequestBindings;
struct MainComponents;

// Reads a unit's whole configuration and status into the main window: the session's read
// sequence asks the unit through the four read components and takes its replies into a
// snapshot; this shows each batch of it in the pages as it comes, asks what the read asks
// (messages, the old-firmware notice) and ends the selection in the window.
class UnitReader : public QObject, private ReadObserver {
    Q_OBJECT

public:
    // Takes over the receive and send events of SnmpPlusGetreadParams, SnmpPlus2, SnmpPlus3
    // and SnmpPlusTrapCommunity. Every reference must outlive the reader.
    UnitReader(MainState& state, const MainView& view, const MibControls& controls,
               vtx::Dialogs& dialogs, WindowServices& services, OperationGate& gate,
               MainComponents& components, RequestBindings& bindings, QTimer& TimerForCounters,
               QObject* parent = nullptr);

    // Selects the unit at `address` with the type label `typeText` and reads it, as an
    // operation of its own (nothing when another operation keeps the window).
    void selectUnit(const QString& address, const QString& typeText);
    // The read as a step of a running operation (the selection, Apply's re-read ...). Nothing
    // in multiple configuration mode. False when the operation was ended meanwhile.
    [[nodiscard]] QCoro::Task<bool> read(OperationGate::Run& run, QString address,
                                         QString typeText);
    bool isReading() const { return m_reading; }
    // What the last read learnt of its unit.
    const UnitSnapshot& snapshot() const { return m_sequence.snapshot(); }

signals:
    // A read of a unit starts (what was shown of the unit before is no longer its).
    void readStarted();
    // A read ran to its end (also a failed one).
    void readFinished();
    // The unit answered every batch quickly: the unit list shows it as monitored.
    void unitAnswered(const QString& address);

private:
    [[nodiscard]] QCoro::Task<> selectTask(QString address, QString typeText);

    void readStarts(const UnitSession& unit) override;
    [[nodiscard]] QCoro::Task<> batchRead(mib::ReadBatch batch, const UnitSnapshot& snapshot,
                                          vtx::SequenceWaits& waits) override;
    [[nodiscard]] QCoro::Task<> batchInvalid(mib::ReadBatch batch, const UnitSnapshot& snapshot,
                                             const QString& message,
                                             vtx::SequenceWaits& waits) override;
    [[nodiscard]] QCoro::Task<> gaveUp(const QString& message,
                                       vtx::SequenceWaits& waits) override;

    void startCountersIfShowing();
    void decideEditability();
    void finish();

    ReadSession m_session;
    OperationGate& m_gate;
    QTimer& m_timerForCounters;
    ComponentChannel m_firstChannel;
    ComponentChannel m_secondChannel;
    ComponentChannel m_thirdChannel;
    ComponentChannel m_trapCommunityChannel;
    ReadSequence m_sequence;
    FirstBatchReply m_first;
    SecondBatchReply m_second;
    ThirdBatchReply m_third;
    TrapCommunityReply m_trapCommunities;
    bool m_reading = false;
};
