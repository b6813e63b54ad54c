#include "manager/main/core/operationgate.h"

namespace {

using Operation = OperationGate::Operation;
using Meanwhile = OperationGate::Meanwhile;

// The operations that may take the window from a running one. Everything not listed here is
// ignored while another operation runs: a click in the unit grid during an Apply reads
// nothing, a second discovery does not start inside the first.
struct TakeOver {
    Operation requested;
    Operation running;
};
constexpr TakeOver kTakeOvers[] = {
    // A new discovery rebuilds the unit list the read was started from.
    {Operation::Discovery, Operation::Read},
    // Locate reads the unit it finds: the read of another unit gives way.
    {Operation::Locate, Operation::Read},
};

} // namespace

Meanwhile OperationGate::meanwhile(Operation requested, Operation running) {
    if (running == Operation::None || requested == Operation::Closing)
        return Meanwhile::EndsRunning;
    for (const TakeOver& t : kTakeOvers) {
        if (t.requested == requested && t.running == running)
            return Meanwhile::EndsRunning;
    }
    return Meanwhile::Ignored;
}

const char* OperationGate::name(Operation operation) {
    switch (operation) {
    case Operation::None: return "none";
    case Operation::FirstShow: return "first show";
    case Operation::Discovery: return "discovery";
    case Operation::Read: return "read";
    case Operation::Apply: return "apply";
    case Operation::Command: return "command";
    case Operation::AccessRights: return "access rights";
    case Operation::MultipleConfiguration: return "multiple configuration";
    case Operation::Locate: return "locate";
    case Operation::SetIp: return "set IP";
    case Operation::Closing: return "closing";
    }
    return "?";
}

OperationGate::Run::Run(OperationGate& gate, Operation operation)
    : m_gate(&gate), m_operation(operation), m_waits(std::make_shared<vtx::SequenceWaits>()) {}

OperationGate::Run::Run(Run&& other) noexcept
    : m_gate(std::exchange(other.m_gate, nullptr)), m_operation(other.m_operation),
      m_waits(other.m_waits) {}

OperationGate::Run::~Run() {
    if (m_gate)
        m_gate->finished(*this);
}

OperationGate::OperationGate(QObject* parent) : QObject(parent) {
    connect(&m_sequences, &vtx::SequenceScope::ending, this, &OperationGate::endRunning);
}

OperationGate::~OperationGate() {
    // A sequence still waiting returns now, while everything it uses is still there.
    endAll();
}

std::optional<OperationGate::Run> OperationGate::begin(Operation operation) {
    // Nothing starts while closing, nor once the gate has ended everything for good.
    if (m_running == Operation::Closing || m_sequences.ended())
        return std::nullopt;
    if (meanwhile(operation, m_running) == Meanwhile::Ignored)
        return std::nullopt;
    endRunning();
    // An ended sequence normally returns at once; one that is still on its way (it ended
    // outside a wait) keeps the window.
    if (m_running != Operation::None && operation != Operation::Closing)
        return std::nullopt;
    Run run(*this, operation);
    m_current = run.m_waits;
    m_running = operation;
    emit runningChanged(operation);
    return run;
}

void OperationGate::endRunning() {
    if (const std::shared_ptr<vtx::SequenceWaits> current = m_current)
        current->end();
}

void OperationGate::finished(const Run& run) {
    if (run.m_waits != m_current)
        return;
    m_current.reset();
    m_running = Operation::None;
    emit runningChanged(Operation::None);
}
