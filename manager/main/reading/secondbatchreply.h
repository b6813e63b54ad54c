#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class ReadSession;
struct UnitSnapshot;

namespace mib {
struct UnitContext;
}
namespace vtx {
class SequenceWaits;
}

// Shows what batch #2 brought: WLAN identity, communities, firmware 5 status and access level,
// the station's or access point's own objects, and the layouts they decide. What the request
// asked for follows the unit as it was when it was sent.
class SecondBatchReply {
public:
    explicit SecondBatchReply(ReadSession& session) : m_session(session) {}

    void show(const UnitSnapshot& snapshot);
    // An invalid reply ("Invalid response from host." was shown when `message` is set).
    [[nodiscard]] QCoro::Task<> showInvalid(QString message, vtx::SequenceWaits& waits);

private:
    void showIdentity(const UnitSnapshot& snapshot);
    void showFirmware5(const UnitSnapshot& snapshot);
    void showWithoutFirmware5();
    void showStation(const UnitSnapshot& snapshot, const mib::UnitContext& asked);
    void showAccessPoint(const UnitSnapshot& snapshot, const mib::UnitContext& asked);
    void showVersionGroups(const UnitSnapshot& snapshot, const mib::UnitContext& asked);
    void showRatePage();
    // The value of `object` in the control its batch names, when the reply brought it.
    void showValue(const UnitSnapshot& snapshot, std::string_view object, int itemCount = -1);

    ReadSession& m_session;
};
