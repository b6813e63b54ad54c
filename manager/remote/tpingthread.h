#pragma once

#include "manager/remote/keepalivelink.h"

#include <QObject>

#include <functional>

class ListedUnits;

// The keep-alive worker. It lives on a thread of its own (KeepAlive makes and owns it) and runs
// Execute() there until the program closes: it checks the listed units one at a time, walking
// the list row by row, and pauses for the keep interval between two checks.
//
// Threading contract:
//  - The worker reads the unit list only through `units`, with its UnitListLock() held, and
//    copies the address it checks; it never changes the list.
//  - It touches no SNMP component, no model and no view: sending a probe, marking a unit that
//    failed and showing the lamp's hint are requests put into `link` for the user-interface
//    thread, which carries them out.
//  - Settings and the flags of the check under way are atomics of `link`; every wait is a
//    wait on `link`, which ends early when a flag it waits for changes and at once when the
//    program closes (KeepAliveLink::close()).
//  - Shutdown: close the link; Execute() returns within one step and says so through the link
//    (the ordering ThreadSanitizer sees); then the thread is joined (KeepAlive::stop()), before
//    the component and the unit list go.
class TpingThread : public QObject {
    Q_OBJECT

public:
    static constexpr int kStepMs = 100;
    static constexpr int kIdlePauseMs = 500;
    static constexpr int kSendStepMs = 10;

    // `wakeOwner` is called from the worker's thread after a request was queued: it must only
    // post a wake-up to the user-interface thread.
    TpingThread(KeepAliveLink& link, ListedUnits& units, std::function<void()> wakeOwner);

    // The thread body: until closing, check the next unit when keep-alive is on, then pause.
    void Execute();

    // The row checked next (1-based), for tests.
    int cursor() const { return m_cursor; }

private:
    void checkNextUnit();
    // True when the unit answered and identified itself.
    bool CheckDeviceLive(const QString& address, int timeoutMs);
    void pause();
    void request(KeepAliveLink::Request::Kind kind, const QString& address, int requestId = 0);

    KeepAliveLink& m_link;
    ListedUnits& m_units;
    std::function<void()> m_wakeOwner;
    // The worker's own: read and written on its thread only.
    int m_cursor = 1;
    int m_requestId = 0;
};
