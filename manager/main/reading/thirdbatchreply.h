#pragma once

class ReadSession;
struct ReadReply;

// The reply to batch #3 (SnmpPlus3): the radio, performance, roaming and access point
// parameters, each shown in the control its batch names, then the privacy setting and the
// security controls it unlocks.
class ThirdBatchReply {
public:
    explicit ThirdBatchReply(ReadSession& session) : m_session(session) {}

    void SnmpPlus3Recv(const ReadReply& reply);

private:
    void reportInvalid();
    void setSecurityControls();

    ReadSession& m_session;
};

// The reply to the trap-community request (SnmpPlusTrapCommunity): rows 1 to 3 of the trap
// table's community column, up to the first missing value.
class TrapCommunityReply {
public:
    explicit TrapCommunityReply(ReadSession& session) : m_session(session) {}

    void SnmpPlusTrapCommunityRecv(const ReadReply& reply);

private:
    ReadSession& m_session;
};
