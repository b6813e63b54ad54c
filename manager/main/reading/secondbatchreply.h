#pragma once

#include <QString>

class ReadSession;
class ReplyCursor;
struct ReadReply;

namespace mib {
struct UnitContext;
}

// The reply to batch #2 (SnmpPlus2): WLAN identity, communities, firmware 5 status and access
// level, the station's or access point's own objects, and the layouts they decide; then batch
// #3 and the trap communities, whose reads run inside this handler's waits. The values are
// taken in the order the request asked for them, with the unit as it was when it was sent.
class SecondBatchReply {
public:
    explicit SecondBatchReply(ReadSession& session) : m_session(session) {}

    void SnmpPlus2Recv(const ReadReply& reply);

private:
    void reportInvalid();
    // Each returns false when a value was missing part-way.
    bool takeApart(ReplyCursor& cursor, const mib::UnitContext& asked, const QString& from);
    bool takeIdentity(ReplyCursor& cursor);
    bool takeFirmware5(ReplyCursor& cursor);
    void showWithoutFirmware5();
    bool takeStation(ReplyCursor& cursor, const mib::UnitContext& asked);
    bool takeAccessPoint(ReplyCursor& cursor, const mib::UnitContext& asked);
    bool takeVersionGroups(ReplyCursor& cursor, const mib::UnitContext& asked);
    void showRatePage();
    void readThirdBatch();

    ReadSession& m_session;
};
