// UdpEndpoint: one non-blocking UDP socket with its event sink, the two outgoing queues
// (datagrams awaiting a destination address, datagrams ready to send) and the receive path.
//
// Threading: an endpoint lives on the thread that opened it and is driven by that thread's Qt
// event loop. Socket readiness arrives through QSocketNotifier; the library's own events
// (writable, readable again, name resolved, local host resolved) go through the endpoint's own
// FIFO, drained by one posted event, so that the yield of the receive path can hold them back
// while it lets the rest of the application run. Held back are only the events the yield
// itself would dispatch: an event loop nested inside something the yield dispatched (a modal
// dialog, a sequence waiting for a reply) is a loop level deeper and handles them as usual.
#pragma once

#include "diagnostics.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
struct msghdr;

namespace snmplink {

class EndpointListener {
public:
    virtual void endpointConnected(const char* localAddress, uint16_t localPort,
                                   const char* localHostName, uint32_t maxDatagram) = 0;
    virtual void datagramReceived(const uint8_t* data, size_t length, const char* senderAddress,
                                  uint16_t senderPort) = 0;
    virtual void datagramSent(int32_t dataTag) = 0;
    virtual void endpointError(int32_t code, const char* text) = 0;
    // Bracket every platform event, so the owner can release itself once it is closed.
    virtual void enterEvent() = 0;
    virtual void leaveEvent() = 0;

protected:
    ~EndpointListener() = default;
};

class UdpEndpoint : public QObject {
public:
    enum State : int32_t { Closed = 1, Connecting = 2, Connected = 4, Closing = 16 };

    explicit UdpEndpoint(EndpointListener* listener);
    ~UdpEndpoint() override;

    // Opens the socket; false when the open failed (the error has been reported).
    bool open(int32_t flags, const char* localAddress, uint16_t localPort);
    // Queues one datagram; false when refused (the error has been reported).
    bool queueDatagram(const char* host, uint16_t port, const uint8_t* data, size_t length,
                       int32_t dataTag);
    // Returns whether the endpoint was open.
    bool close(bool immediate);
    State state() const { return state_; }
    // Asks the kernel for a receive buffer of `bytes` (SO_RCVBUFFORCE, else SO_RCVBUF; nothing
    // changes for bytes <= 0). Returns the size granted as read back, 0 without a socket.
    int32_t setReceiveBuffer(int32_t bytes);
    // Datagrams the kernel dropped on a full receive buffer, as the datagrams read since say.
    uint32_t droppedDatagrams() const { return dropped_; }
    // The owner goes away: no more calls to the listener.
    void detach() { listener_ = nullptr; }

    const TraceLog& trace() const { return trace_; }
    const std::string& capturePath() const { return capturePath_; }

protected:
    bool event(QEvent* e) override;

private:
    // A datagram waiting to leave: up to 516 octets held inline, longer ones on the heap.
    struct QueuedDatagram {
        static constexpr size_t kInline = 516;
        uint8_t inlineBytes[kInline];
        std::unique_ptr<uint8_t[]> heapBytes;
        size_t length = 0;
        std::string host;
        uint16_t port = 0;
        uint32_t address = 0; // network order; 0 stands for the last destination
        int32_t dataTag = 0;

        const uint8_t* data() const { return heapBytes ? heapBytes.get() : inlineBytes; }
        void assign(const uint8_t* bytes, size_t n);
    };
    enum class LibraryEvent { Writable, Readable, NameResolved, LocalHostResolved };
    struct PendingEvent {
        LibraryEvent kind;
        int error = 0;
        uint32_t address = 0;
    };

    void raise(PendingEvent e);
    void drain();
    void handle(const PendingEvent& e);
    void resolveNext();
    void deferSend();
    void holdBack();
    static void installBlockHook();
    static void beforeThreadBlocks();
    static void releaseDeferredSends();
    static void releaseHeldBack();
    void addressKnown(uint32_t address);
    void makeReady(QueuedDatagram& d, uint32_t address);
    void lookupFailed(int errorNumber);
    bool immediateAddress(const char* host, uint32_t& address);
    void sendReady();
    void receive();
    int readBatch(uint8_t* storage, size_t slotSize);
    void noteDrops(msghdr& header);
    void resumeReading();
    void deliver(const uint8_t* data, size_t length, uint32_t senderAddress, uint16_t senderPort);
    bool yieldToApplication(bool& destroyed);
    void awaitLocalHostAddress(const std::string& hostName);
    void becomeConnected();
    void finishClose();
    void report(int32_t code, const char* text);
    void reportWithTag(int32_t code, const char* text, int32_t dataTag);
    void reportSocketError(int number);
    void readNotifierFired();
    void writeNotifierFired();
    void setState(State s);

    EndpointListener* listener_;
    State state_ = Closed;
    int32_t flags_ = 0;
    int socket_ = -1;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    TraceLog trace_;
    CaptureFile capture_;
    std::string capturePath_;
    uint32_t dropped_ = 0; // the kernel's running count (SO_RXQ_OVFL)
    std::deque<QueuedDatagram> awaiting_;
    std::deque<QueuedDatagram> ready_;
    uint32_t lastDestination_ = 0;
    int destinationLookup_ = -1; // QHostInfo id of the look-up under way
    bool reading_ = false;
    bool readAgain_ = false;
    std::deque<PendingEvent> pending_;
    bool drainPosted_ = false;
    bool sendDeferred_ = false; // queued by a handler of our receive path
};

} // namespace snmplink
