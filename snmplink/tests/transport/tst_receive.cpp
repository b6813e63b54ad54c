// The receive path under load: what a connection holds once it has read, bursts that must
// arrive whole, and the drops the kernel reports when a buffer is too small.
#include "peer.h"

#include <QTest>

#include <memory>
#include <set>

#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VTX_HAVE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VTX_HAVE_ASAN 1
#endif

#ifdef VTX_HAVE_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace {

size_t heapInUse() {
#ifdef VTX_HAVE_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

// Each connection keeps a packet buffer and a binding area of the largest datagram.
constexpr size_t kLargestDatagram = 65507;

constexpr int kBurst = 3000;
// The kernel charges a datagram's whole buffer, up to this much, against the receive buffer.
constexpr int kChargedPerDatagram = 1280;

// GetResponses with request IDs from `firstId`, each carrying an identification-sized answer.
std::vector<QByteArray> answers(int count, int32_t firstId) {
    std::vector<QByteArray> out;
    for (int i = 0; i < count; ++i)
        out.push_back(rawMessage(0xA2, firstId + i, rawTextBinding(QByteArray(110, 'u'))));
    return out;
}

} // namespace

class TestReceive : public QObject {
    Q_OBJECT

private slots:
    void connectionsThatHaveReadHoldNoReceiveSlots();
    void burstArrivesWholeWithTheBurstBuffer();
    void tinyBufferCountsTheDrops();
    void receiveBufferOfAnUnknownHandle();
};

void TestReceive::connectionsThatHaveReadHoldNoReceiveSlots() {
    RawSocket raw;
    const QByteArray request = rawMessage(0xA0, 1, rawTextBinding("x"));
    {
        // What the thread keeps for reading is made by the first read, not counted below.
        Peer first;
        QVERIFY(first.waitConnected());
        raw.sendTo(first.localPort, request);
        QVERIFY(first.waitResponses(1));
    }
    const size_t before = heapInUse();
    constexpr int kConnections = 13;
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < kConnections; ++i) {
        peers.push_back(std::make_unique<Peer>());
        QVERIFY(peers.back()->waitConnected());
        raw.sendTo(peers.back()->localPort, request);
    }
    for (auto& p : peers)
        QVERIFY(p->waitResponses(1));
    const size_t perConnection = (heapInUse() - before) / kConnections;
    // Its two buffers and a little bookkeeping; a receive slot of the largest datagram kept by
    // every connection would add at least another 64 KiB.
    QVERIFY2(perConnection < 3 * kLargestDatagram,
             qPrintable(QStringLiteral("%1 octets per connection").arg(perConnection)));
}

void TestReceive::burstArrivesWholeWithTheBurstBuffer() {
    Peer receiver;
    QVERIFY(receiver.waitConnected());
    const int32_t granted = SetReceiveBufferSnmp(receiver.handle, SNMP_BURST_RECEIVE_BUFFER);
    if (::geteuid() == 0) // SO_RCVBUFFORCE: the size asked for, doubled by the kernel
        QCOMPARE(granted, 2 * SNMP_BURST_RECEIVE_BUFFER);
    else if (granted < kBurst * kChargedPerDatagram)
        QSKIP("the kernel granted too small a buffer: needs CAP_NET_ADMIN or net.core.rmem_max");
    RawSocket raw;
    // All sent before the receiver's thread gets a single turn.
    QCOMPARE(raw.sendBurst(receiver.localPort, answers(kBurst, 1)), kBurst);
    QVERIFY(receiver.waitResponses(kBurst, 20000));
    QTest::qWait(50);
    QCOMPARE(receiver.responses.size(), size_t(kBurst));
    std::set<int32_t> ids;
    for (const Received& r : receiver.responses)
        ids.insert(r.requestId);
    QCOMPARE(ids.size(), size_t(kBurst));
    QCOMPARE(*ids.begin(), 1);
    QCOMPARE(*ids.rbegin(), kBurst);
    QCOMPARE(receiver.responses[0].bindings[0].octets, QByteArray(110, 'u'));
    QCOMPARE(DroppedDatagramsSnmp(receiver.handle), 0u);
}

void TestReceive::tinyBufferCountsTheDrops() {
    Peer receiver;
    QVERIFY(receiver.waitConnected());
    const int32_t granted = SetReceiveBufferSnmp(receiver.handle, 1); // the kernel's minimum
    QVERIFY(granted > 0);
    QVERIFY(granted < kBurst * 100);
    QCOMPARE(SetReceiveBufferSnmp(receiver.handle, 0), granted); // reads back, changes nothing
    RawSocket raw;
    QCOMPARE(raw.sendBurst(receiver.localPort, answers(kBurst, 1)), kBurst);
    QVERIFY(receiver.waitResponses(1));
    QTest::qWait(50);
    const size_t beforeLast = receiver.responses.size();
    QVERIFY(beforeLast < size_t(kBurst));
    // The kernel tells of the drops with the next datagram that gets in.
    raw.sendTo(receiver.localPort, answers(1, 100000).front());
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !receiver.responses.empty() && receiver.responses.back().requestId == 100000;
        },
        3000));
    QCOMPARE(size_t(DroppedDatagramsSnmp(receiver.handle)), size_t(kBurst) - beforeLast);
}

void TestReceive::receiveBufferOfAnUnknownHandle() {
    QCOMPARE(SetReceiveBufferSnmp(0, 4096), 0);
    QCOMPARE(DroppedDatagramsSnmp(0), 0u);
    Peer closed;
    QVERIFY(closed.waitConnected());
    CloseSnmp(closed.handle, 1);
    QCOMPARE(SetReceiveBufferSnmp(closed.handle, 4096), 0);
}

QTEST_GUILESS_MAIN(TestReceive)
#include "tst_receive.moc"
