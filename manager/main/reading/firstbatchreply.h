#pragma once

class ReadSession;
class ReplyCursor;
struct ReadReply;

// Takes the reply to batch #1 apart: identity, addresses, firmware and trap destinations of
// the unit, the old-firmware notice and the grid columns of the firmware.
class FirstBatchReply {
public:
    explicit FirstBatchReply(ReadSession& session) : m_session(session) {}

    // False when the reply was invalid (the invalid path has run).
    bool takeApart(const ReadReply& reply);
    // After the reply, valid or not (the performance panel of firmware 5).
    void finish();

private:
    void takeValues(ReplyCursor& cursor);
    void showActiveVersion();
    void setGridColumns();

    ReadSession& m_session;
};
