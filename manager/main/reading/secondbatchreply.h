#pragma once

#include <QString>

class ReadSession;
class ReplyCursor;
struct ReadReply;

namespace mib {
struct UnitContext;
}

// Takes the reply to batch #2 apart: WLAN identity, communities, firmware 5 status and access
// level, the station's or access point's own objects, and the layouts they decide. The values
// are taken in the order the request asked for them, with the unit as it was when it was sent.
class SecondBatchReply {
public:
    explicit SecondBatchReply(ReadSession& session) : m_session(session) {}

    // False when the reply was invalid (the invalid path has run).
    bool takeApart(const ReadReply& reply);

private:
    void reportInvalid();
    void takeIdentity(ReplyCursor& cursor);
    // False when the unit reports an access level outside the known ones.
    bool takeFirmware5(ReplyCursor& cursor);
    void showWithoutFirmware5();
    void takeStation(ReplyCursor& cursor, const mib::UnitContext& asked);
    void takeAccessPoint(ReplyCursor& cursor, const mib::UnitContext& asked);
    void takeVersionGroups(ReplyCursor& cursor, const mib::UnitContext& asked);
    void showRatePage();

    ReadSession& m_session;
};
