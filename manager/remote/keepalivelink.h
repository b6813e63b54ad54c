#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

// What the keep-alive worker and the user-interface thread share, and nothing else:
//  - the settings the worker reads afresh on every pass (atomics, written by the user-interface
//    thread when the discovery settings change);
//  - the flags of the check under way (atomics): sent, replied, known unit;
//  - the closing flag (atomic), set once when the program closes;
//  - the worker's requests to the user-interface thread (send a probe, mark a unit, show a
//    hint), in a queue guarded by its own std::mutex;
//  - a condition variable that ends the worker's waits early: a reply, a send notice, closing.
// A queued invocation tells the user-interface thread that the queue has something; it carries
// no data (ThreadSanitizer cannot see the locking inside Qt's event queue).
class KeepAliveLink {
public:
    struct Request {
        enum class Kind { Send, MarkNotResponding, ShowHint };
        Kind kind = Kind::Send;
        QString address;
        int requestId = 0;
    };

    // Settings, read by the worker on every pass.
    std::atomic<bool> keepEnable{false};
    std::atomic<int> keepTimeoutMs{1500};
    std::atomic<qint64> keepIntervalMs{0};

    // The check under way; the worker clears them before each request.
    std::atomic<bool> sent{false};
    std::atomic<bool> replied{false};
    std::atomic<bool> knownUnit{false};

    bool closing() const { return m_closing.load(); }
    // Ends every wait of the worker at once, for good.
    void close();

    // Worker side: puts a request in the queue; true when the queue was empty before (the
    // user-interface thread has to be woken).
    bool post(Request request);
    // User-interface side: everything queued so far, oldest first.
    std::deque<Request> takeAll();

    // Worker side: waits up to `timeout`, or until `done` is true, or until closing. Returns
    // done() (false when it timed out or the link closed).
    template <class Done> bool waitFor(std::chrono::milliseconds timeout, Done done) {
        std::unique_lock<std::mutex> lock(m_waitLock);
        m_wake.wait_for(lock, timeout, [&] { return closing() || done(); });
        return !closing() && done();
    }
    // User-interface side: a flag changed; the worker looks again.
    void wake();

    // The worker's last word: Execute() has returned and touches nothing of ours any more.
    // QThread::wait() gives no ordering that ThreadSanitizer can see; this one it can.
    void workerDone();
    // Waits for workerDone() (after close()).
    void waitForWorker();

private:
    std::atomic<bool> m_closing{false};
    std::mutex m_queueLock;
    std::deque<Request> m_queue;
    std::mutex m_waitLock;
    std::condition_variable m_wake;
    bool m_workerDone = false; // under m_waitLock
};
