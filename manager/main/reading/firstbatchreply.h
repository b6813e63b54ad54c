#pragma once

class ReadSession;
class ReplyCursor;
struct ReadReply;

// The reply to batch #1 (SnmpPlusGetreadParams): identity, addresses, firmware and trap
// destinations of the unit; then the old-firmware notice, the grid columns of the firmware and
// batch #2, whose whole read runs inside this handler's waits.
class FirstBatchReply {
public:
    explicit FirstBatchReply(ReadSession& session) : m_session(session) {}

    void SnmpPlusGetreadParamsRecv(const ReadReply& reply);

private:
    // False when a value was missing part-way.
    bool takeApart(ReplyCursor& cursor);
    void showActiveVersion();
    void setGridColumns();
    void readSecondBatch();

    ReadSession& m_session;
};
