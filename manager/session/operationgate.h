#pragma once

#include "manager/platform/sequencescope.h"
#include "manager/platform/sequencewaits.h"

#include <QObject>

#include <memory>
#include <optional>

// Knows which long operation of the main window runs, and what asking for another one does
// meanwhile: it is ignored, or it ends the running one first. A sequence holds its Run for
// as long as it runs and waits through the Run's waits, so ending the operation (another one
// that takes over, or closing) ends its waits and the sequence returns.
//
// The gate is also the scope of the window's sequences that nobody awaits (see
// sequencescope.h): start() keeps them, and when the gate goes every run's waits end, so each
// of them returns while the window is whole.
class OperationGate : public QObject {
    Q_OBJECT

public:
    enum class Operation {
        None,
        FirstShow,
        Discovery,
        Read,
        Apply,
        Command,
        AccessRights,
        MultipleConfiguration,
        Locate,
        SetIp,
        Closing,
    };
    enum class Meanwhile { Ignored, EndsRunning };

    // What asking for `requested` does while `running` runs.
    static Meanwhile meanwhile(Operation requested, Operation running);
    static const char* name(Operation operation);

    class Run {
    public:
        Run(Run&& other) noexcept;
        Run& operator=(Run&&) = delete;
        ~Run();

        vtx::SequenceWaits& waits() const { return *m_waits; }
        bool ended() const { return m_waits->ended(); }
        Operation operation() const { return m_operation; }

    private:
        friend class OperationGate;
        Run(OperationGate& gate, Operation operation);

        OperationGate* m_gate;
        Operation m_operation;
        std::shared_ptr<vtx::SequenceWaits> m_waits;
    };

    explicit OperationGate(QObject* parent = nullptr);
    ~OperationGate() override;

    // Starts `operation`, or gives nothing when the running one keeps the window.
    [[nodiscard]] std::optional<Run> begin(Operation operation);
    Operation running() const { return m_running; }
    bool idle() const { return m_running == Operation::None; }
    // Ends the running operation's waits; its sequence returns before this does.
    void endRunning();
    // Starts a sequence nobody awaits (a click, a timer, closing); see sequencescope.h.
    void start(QCoro::Task<> sequence) { m_sequences.start(std::move(sequence)); }
    // Waits that end only with the gate (endAll()): for a step of such a sequence that must
    // not end the running operation, such as the question before closing.
    vtx::SequenceWaits& scopeWaits() { return m_sequences.waits(); }
    // Ends the running operation for good: every sequence started through start() has
    // returned when this returns.
    void endAll() { m_sequences.end(); }

signals:
    // The running operation changed (None when the window is free again).
    void runningChanged(OperationGate::Operation operation);

private:
    void finished(const Run& run);

    Operation m_running = Operation::None;
    // The running operation's waits; a run taken over was ended before it was replaced.
    std::shared_ptr<vtx::SequenceWaits> m_current;
    // Declared last: it goes first and ends every run while the gate is whole.
    vtx::SequenceScope m_sequences;
};
