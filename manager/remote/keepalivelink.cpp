/*
 * Keeps the request queue under m_queueLock and the waits under m_waitLock. One condition variable
 * serves wake-ups, closing and the worker's end.
 */
#include "manager/remote/keepalivelink.h"

void KeepAliveLink::close() {
    m_closing.store(true);
    wake();
}

bool KeepAliveLink::post(Request request) {
    const std::lock_guard<std::mutex> lock(m_queueLock);
    // True only for the first request into an empty queue, so a burst needs one wake-up.
    const bool wasEmpty = m_queue.empty();
    m_queue.push_back(std::move(request));
    return wasEmpty;
}

std::deque<KeepAliveLink::Request> KeepAliveLink::takeAll() {
    const std::lock_guard<std::mutex> lock(m_queueLock);
    // Leaves an empty queue behind, so the next post reports the queue as empty.
    return std::exchange(m_queue, {});
}

void KeepAliveLink::workerDone() {
    {
        const std::lock_guard<std::mutex> lock(m_waitLock);
        m_workerDone = true;
    }
    m_wake.notify_all();
}

void KeepAliveLink::waitForWorker() {
    std::unique_lock<std::mutex> lock(m_waitLock);
    m_wake.wait(lock, [this] { return m_workerDone; });
}

void KeepAliveLink::wake() {
    // Taken so that a worker between its check of the flags and its wait cannot miss it.
    { const std::lock_guard<std::mutex> lock(m_waitLock); }
    m_wake.notify_all();
}
