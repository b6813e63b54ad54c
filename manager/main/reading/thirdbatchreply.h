#pragma once

class ReadSession;
struct ReadReply;

// Takes the reply to batch #3 apart: the radio, performance, roaming and access point
// parameters, each shown in the control its batch names, then the privacy setting and the
// security controls it unlocks.
class ThirdBatchReply {
public:
    explicit ThirdBatchReply(ReadSession& session) : m_session(session) {}

    // False when the reply was invalid (the invalid path has run).
    bool takeApart(const ReadReply& reply);

private:
    void reportInvalid();
    void setSecurityControls();

    ReadSession& m_session;
};

// Takes the reply to the trap-community request apart: rows 1 to 3 of the trap table's
// community column.
class TrapCommunityReply {
public:
    explicit TrapCommunityReply(ReadSession& session) : m_session(session) {}

    // False when the reply does not hold what was asked (nothing is shown then).
    bool takeApart(const ReadReply& reply);

private:
    ReadSession& m_session;
};
