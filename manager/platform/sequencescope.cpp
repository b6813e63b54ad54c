#include "manager/platform/sequencescope.h"

#include <QPointer>

namespace vtx {

SequenceScope::SequenceScope(QObject* parent)
    : QObject(parent), m_waits(std::make_unique<SequenceWaits>()) {}

SequenceScope::~SequenceScope() {
    end();
}

void SequenceScope::start(QCoro::Task<> sequence) {
    // The keeping task is dropped here on purpose: its frame frees itself when it returns.
    [[maybe_unused]] QCoro::Task<> kept = keep(std::move(sequence));
}

QCoro::Task<> SequenceScope::keep(QCoro::Task<> sequence) {
    const QPointer<SequenceScope> scope = this;
    ++m_running;
    co_await sequence;
    if (scope)
        --scope->m_running;
}

void SequenceScope::end() {
    if (m_ended)
        return;
    m_ended = true;
    m_waits->end();
    emit ending();
    if (m_running != 0)
        qCritical("vtx: %d sequence(s) still running after their owner ended them", m_running);
}

} // namespace vtx
