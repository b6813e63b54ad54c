#pragma once

// Who keeps a sequence that nobody awaits, and how it ends when its owner goes.
//
// A click, a timer or closing starts a sequence (a coroutine) and goes on; nothing awaits it.
// Every such sequence follows one rule:
//  1. It is started with SequenceScope::start() of the object that owns what it touches
//     (the window's sequences through OperationGate::start(), which has a scope).
//  2. Its frame lives until the sequence returns; the scope counts it meanwhile.
//  3. It waits only through waits that end with its scope: the scope's own waits(), or the
//     waits of a run of the OperationGate that holds the scope.
//  4. The scope is declared last in its owner, so it is destroyed first. Destroying it (or
//     end()) ends those waits: each sequence resumes at once, sees its wait ended and returns
//     while everything it uses is still there. No frame is resumed after its owner or its
//     awaiter has gone.
// A sequence still running after its scope ended waited on something the scope could not end;
// that is a fault, reported on the log.
//
// Coroutines are [[nodiscard]], so a task cannot be dropped without going through a scope.

#include "manager/platform/sequencewaits.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <memory>

namespace vtx {

class SequenceScope : public QObject {
    Q_OBJECT

public:
    explicit SequenceScope(QObject* parent = nullptr);
    ~SequenceScope() override;

    // Runs `sequence` until its first wait and keeps it until it returns.
    void start(QCoro::Task<> sequence);
    // Ends every wait of the running sequences; they have returned when this returns. Later
    // waits through waits() return at once.
    void end();
    // Waits that end with the scope.
    SequenceWaits& waits() { return *m_waits; }
    int running() const { return m_running; }
    bool ended() const { return m_ended; }

signals:
    // Emitted by end() before the check: whoever hands waits to the scope's sequences ends
    // them here.
    void ending();

private:
    [[nodiscard]] QCoro::Task<> keep(QCoro::Task<> sequence);

    std::unique_ptr<SequenceWaits> m_waits;
    int m_running = 0;
    bool m_ended = false;
};

} // namespace vtx
