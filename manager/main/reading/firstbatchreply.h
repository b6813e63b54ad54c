#pragma once

#include <qcoro/qcorotask.h>

class ReadSession;
struct UnitSnapshot;

namespace vtx {
class SequenceWaits;
}

// Shows what batch #1 brought: identity, addresses, firmware and trap destinations of the
// unit, the old-firmware notice and the grid columns of the firmware.
class FirstBatchReply {
public:
    explicit FirstBatchReply(ReadSession& session) : m_session(session) {}

    // A valid reply; returns when the old-firmware notice, if one was due, was closed.
    [[nodiscard]] QCoro::Task<> show(const UnitSnapshot& snapshot, vtx::SequenceWaits& waits);
    // An invalid reply ("Invalid response from host." was shown when `message` is set).
    [[nodiscard]] QCoro::Task<> showInvalid(QString message, vtx::SequenceWaits& waits);

private:
    void setGridColumns();
    // After the reply, valid or not (the performance panel of firmware 5).
    void finish();

    ReadSession& m_session;
};
