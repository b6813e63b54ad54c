#pragma once

// The waits of the manager's sequences. A sequence with waits (reading a unit, applying,
// discovery, closing ...) is a C++20 coroutine that co_awaits these instead of nesting an
// event loop: the event loop keeps running, so replies, clicks and timers are handled
// meanwhile, and nothing ever waits inside a library callback.
//
//     if (!co_await waits.sleep(200))       // 200 ms on the one time source
//         co_return;                        // ended: the window closes or the run was ended
//     if (!co_await waits.sleep(500, reply)) // 500 ms, or earlier when `reply` is woken
//         co_return;
//
// Every wait returns false once its SequenceWaits has been ended (or the application is
// quitting); the sequence then returns at once without touching anything else.

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <coroutine>

namespace vtx {

// Lets a reply handler end the waiting sequence's current wait early. wake() only records
// and posts: the sequence resumes from the event loop, never inside the handler.
class Wakeup : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    void wake();

signals:
    void woken();

private:
    bool m_posted = false;
};

class SequenceWaits;

// The awaitable of one wait; co_await gives true when the time passed or the wake-up came,
// false when the waits were ended.
class WaitAwaitable {
public:
    WaitAwaitable(SequenceWaits& waits, int ms, Wakeup* wakeup)
        : m_waits(&waits), m_ms(ms), m_wakeup(wakeup) {}
    WaitAwaitable(const WaitAwaitable&) = delete;
    WaitAwaitable& operator=(const WaitAwaitable&) = delete;
    WaitAwaitable(WaitAwaitable&& other) noexcept
        : m_waits(other.m_waits), m_ms(other.m_ms), m_wakeup(other.m_wakeup) {}
    ~WaitAwaitable();

    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiting);
    bool await_resume() const { return m_result; }

private:
    void finish(bool result);

    QPointer<SequenceWaits> m_waits;
    int m_ms;
    QPointer<Wakeup> m_wakeup;
    // Made on suspension; deleted later, since the awaitable may go while its timer signals.
    QTimer* m_timer = nullptr;
    QMetaObject::Connection m_woken;
    QMetaObject::Connection m_ended;
    std::coroutine_handle<> m_waiting;
    bool m_result = false;
};

// The waits of one run of a sequence, ended together.
class SequenceWaits : public QObject {
    Q_OBJECT

public:
    explicit SequenceWaits(QObject* parent = nullptr);
    ~SequenceWaits() override;

    // `ms` milliseconds on the time source (scaled); see the file comment.
    [[nodiscard]] WaitAwaitable sleep(int ms) { return {*this, ms, nullptr}; }
    [[nodiscard]] WaitAwaitable sleep(int ms, Wakeup& wakeup) { return {*this, ms, &wakeup}; }
    // No time limit: until `wakeup` is woken (a window closed by the user) or the waits end.
    [[nodiscard]] WaitAwaitable until(Wakeup& wakeup) { return {*this, kNoTimeLimit, &wakeup}; }
    static constexpr int kNoTimeLimit = -1;

    // Ends the wait under way and makes every later one return false at once. The waiting
    // sequence resumes before end() returns.
    void end();
    bool ended() const { return m_ended; }

signals:
    void endedNow();

private:
    bool m_ended = false;
};

} // namespace vtx
