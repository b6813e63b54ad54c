#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class ReadSession;
struct UnitSnapshot;

namespace vtx {
class SequenceWaits;
}

// Shows what batch #3 brought: the radio, performance, roaming and access point parameters,
// each in the control its batch names, then the privacy setting and the security controls it
// unlocks.
class ThirdBatchReply {
public:
    explicit ThirdBatchReply(ReadSession& session) : m_session(session) {}

    void show(const UnitSnapshot& snapshot);
    // An invalid reply ("Invalid response from host." was shown when `message` is set).
    [[nodiscard]] QCoro::Task<> showInvalid(QString message, vtx::SequenceWaits& waits);

private:
    void setSecurityControls(bool readFailed);

    ReadSession& m_session;
};

// Shows the trap communities: rows 1 to 3 of the trap table's community column.
class TrapCommunityReply {
public:
    explicit TrapCommunityReply(ReadSession& session) : m_session(session) {}

    void show(const UnitSnapshot& snapshot);

private:
    ReadSession& m_session;
};
