#pragma once

#include "manager/main/reading/firstbatchreply.h"
#include "manager/main/reading/readsession.h"
#include "manager/main/reading/secondbatchreply.h"
#include "manager/main/reading/thirdbatchreply.h"

#include <QObject>
#include <QString>

class QTimer;

// Reads a unit's whole configuration and status into the main window: the selection procedure
// with its waits, and the handlers of the replies to batches #1, #2, #3 and the trap
// communities. The handlers stay connected between selections, so a reply that comes late
// still fills the view. Runs on the user-interface thread; replies are handled inside its
// pumped waits.
class UnitReader : public QObject {
    Q_OBJECT

public:
    // Takes over the receive events of SnmpPlusGetreadParams, SnmpPlus2, SnmpPlus3 and
    // SnmpPlusTrapCommunity and the send events of SnmpPlus2 and SnmpPlus3. `window` is the main
    // window whose controls are filled. Every reference must outlive the reader.
    UnitReader(MainState& state, QWidget& window, vtx::Dialogs& dialogs, MainComponents& components,
               RequestBindings& bindings, QTimer& TimerForCounters, QObject* parent = nullptr);

    ReadHooks& hooks() { return m_session.hooks; }
    // The window's controls as the read fills them.
    const ReadView& view() const { return m_session.view; }

    // Selects the unit at `address` with the type label `typeText` and reads it. Nothing in
    // multiple configuration mode, nor while a selection is already running (a selection
    // started from inside the waits of another one).
    void selectUnit(const QString& address, const QString& typeText);
    bool isSelecting() const { return m_selecting; }

private:
    void connectComponents(MainComponents& components);
    void begin(const QString& address, const QString& typeText);
    // The cycles the waits took; nullopt when the window started to close meanwhile.
    std::optional<int> waitForFirstBatch();
    std::optional<int> waitForTheRest();
    // No (complete) answer in time: tells the user, leaves the view empty and read-only and
    // ends the waits.
    void giveUp(const QString& message);
    void markListedUnit();
    void decideEditability();
    void finish();

    ReadSession m_session;
    QTimer& m_timerForCounters;
    FirstBatchReply m_first;
    SecondBatchReply m_second;
    ThirdBatchReply m_third;
    TrapCommunityReply m_trapCommunities;
    bool m_selecting = false;
};
