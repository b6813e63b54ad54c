#include "udpendpoint.h"

#include "localhost.h"
#include "snmplink.h"
#include "socketerrors.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <chrono>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace snmplink {

namespace {

// Posted to an endpoint to drain its own event queue.
const QEvent::Type kDrainEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

constexpr size_t kMaxHostText = 64;

// The endpoint yielding on this thread, the event loop level its yield dispatches at, and the
// endpoints whose events waited meanwhile.
thread_local UdpEndpoint* t_yielding = nullptr;
thread_local int t_yieldLevel = 0;
thread_local bool t_yieldingDestroyed = false;
thread_local std::vector<QPointer<UdpEndpoint>> t_heldBack;
thread_local std::vector<QPointer<UdpEndpoint>> t_deferredSends;
thread_local bool t_blockHookInstalled = false;
thread_local bool t_localHostLookupRunning = false;
thread_local std::vector<QPointer<UdpEndpoint>> t_localHostWaiters;

constexpr unsigned kReceiveBatch = 8;
constexpr unsigned kSendBatch = 32;
constexpr auto kYieldSpacing = std::chrono::milliseconds(10);
thread_local std::chrono::steady_clock::time_point t_lastYield{};

// A wake-up reads on while datagrams wait, up to a slice, then gives the loop back (the
// notifier fires again while the socket holds more): a burst leaves the socket buffer before it
// overflows, and timers and input still get their turn in between.
constexpr unsigned kReadSliceDatagrams = 256;
constexpr auto kReadSliceTime = std::chrono::milliseconds(5);

// Receive slots, shared by the endpoints of a thread: a batch of slots of the largest datagram
// per depth of nested reads (a handler that pumps events can start another endpoint's read
// while the outer batch still holds datagrams not yet handed up). Made by the first read at
// that depth and kept for the thread's life, so an idle connection holds none.
thread_local std::vector<std::unique_ptr<uint8_t[]>> t_receiveSlots;
thread_local size_t t_readDepth = 0;

struct ReadDepth {
    const size_t level = t_readDepth++;
    ReadDepth() = default;
    ReadDepth(const ReadDepth&) = delete;
    ReadDepth& operator=(const ReadDepth&) = delete;
    ~ReadDepth() { --t_readDepth; }
};

uint8_t* receiveSlots(size_t depth, size_t slotSize) {
    try {
        if (t_receiveSlots.size() <= depth)
            t_receiveSlots.resize(depth + 1);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::unique_ptr<uint8_t[]>& storage = t_receiveSlots[depth];
    if (!storage)
        storage.reset(new (std::nothrow) uint8_t[slotSize * kReceiveBatch]);
    return storage.get();
}

int loopLevel() {
    return QThread::currentThread()->loopLevel();
}

// While an endpoint yields, the library's own events wait, but only those its own dispatching
// meets: a loop nested inside something it dispatched runs deeper and handles them as usual.
bool heldBack() {
    return t_yielding && loopLevel() <= t_yieldLevel;
}

bool parseDotted(const char* text, uint32_t& address) {
    in_addr a{};
    if (!text || inet_pton(AF_INET, text, &a) != 1)
        return false;
    address = a.s_addr;
    return true;
}

// Dotted quad of a network-order address into `text` (16 octets).
void dottedInto(uint32_t networkOrder, char* text) {
    const auto* b = reinterpret_cast<const uint8_t*>(&networkOrder);
    char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (i)
            *p++ = '.';
        unsigned v = b[i];
        if (v >= 100)
            *p++ = char('0' + v / 100);
        if (v >= 10)
            *p++ = char('0' + v / 10 % 10);
        *p++ = char('0' + v % 10);
    }
    *p = 0;
}

std::string dotted(uint32_t networkOrder) {
    char text[16];
    dottedInto(networkOrder, text);
    return text;
}

} // namespace

UdpEndpoint::UdpEndpoint(EndpointListener* listener) : listener_(listener) {
    std::lock_guard guard(process().lock);
    ++process().endpoints;
}

UdpEndpoint::~UdpEndpoint() {
    if (t_yielding == this)
        t_yieldingDestroyed = true;
    if (destinationLookup_ >= 0)
        QHostInfo::abortHostLookup(destinationLookup_);
    readNotifier_.reset();
    writeNotifier_.reset();
    if (socket_ >= 0)
        ::close(socket_);
    std::lock_guard guard(process().lock);
    --process().endpoints;
}

void UdpEndpoint::setState(State s) {
    state_ = s;
}

bool UdpEndpoint::open(int32_t flags, const char* localAddress, uint16_t localPort) {
    if (state_ != Closed)
        return false;
    reading_ = readAgain_ = false;
    flags_ = flags;
    trace_.setEnabled(flags & (SNMP_FLAG_CAPTURE_AND_TRACE | SNMP_FLAG_TRACE_ONLY));

    ProcessState& ps = process();
    {
        std::lock_guard guard(ps.lock);
        if (!ps.hostNameKnown) {
            ps.hostNameKnown = true;
            char name[64] = {};
            if (::gethostname(name, sizeof name - 1) == 0) {
                ps.hostName = name;
            } else {
                ps.hostName = "Unknown";
                ps.hostAddress = "127.1.1.1";
                ps.hostAddressKnown = true;
            }
            if (ps.hostName.empty())
                trace_.line("  Local Host Name Not Present");
            else
                trace_.line("  Local Host Name: %s", ps.hostName.c_str());
            trace_.line("  WINSOCK interface: %s", "Linux BSD sockets");
            trace_.line("  System Status: %s", "Running");
            trace_.line("  Windows Sockets Version: %d.%d", 1, 1);
            trace_.line("  Max bytes for a UDP datagram: %u", ps.maxDatagram);
            trace_.line("  Max number of open sockets: %u", ps.maxSockets);
        }
        if (!ps.hostAddressKnown)
            awaitLocalHostAddress(ps.hostName);
    }

    if (flags & SNMP_FLAG_CAPTURE_AND_TRACE) {
        bool ok = false;
        capturePath_ = capture_.open(ok);
        trace_.line("Debug flag SET!");
        if (ok)
            trace_.line("  %s will be filled with debug data", capturePath_.c_str());
        else
            trace_.line("  Failed to create debuf file %s", capturePath_.c_str());
    }

    setState(Connecting);
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(localPort);
    uint32_t bindAddress = INADDR_ANY;
    if (parseDotted(localAddress, bindAddress))
        local.sin_addr.s_addr = bindAddress;
    int failure = 0;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
        failure = errno;
    if (!failure) {
        // Datagrams read after a drop carry the kernel's count of drops so far.
        const int on = 1;
        ::setsockopt(socket_, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on);
    }
    if (failure) {
        const int number = socketErrorNumber(failure);
        finishClose();
        reportSocketError(number);
        return false;
    }
    readNotifier_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Read);
    connect(readNotifier_.get(), &QSocketNotifier::activated, this,
            &UdpEndpoint::readNotifierFired);
    writeNotifier_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Write);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_.get(), &QSocketNotifier::activated, this,
            &UdpEndpoint::writeNotifierFired);

    bool known;
    {
        std::lock_guard guard(ps.lock);
        known = ps.hostAddressKnown;
    }
    if (known)
        becomeConnected();
    return true;
}

// One look-up of the local host name per thread at a time: every endpoint opened meanwhile
// waits for the same answer.
void UdpEndpoint::awaitLocalHostAddress(const std::string& hostName) {
    t_localHostWaiters.emplace_back(this);
    if (t_localHostLookupRunning)
        return;
    t_localHostLookupRunning = true;
    // The answer outlives the endpoint that asked: the context is the thread's, not ours.
    static thread_local QObject* context = new QObject;
    QHostInfo::lookupHost(QString::fromStdString(hostName), context, [](const QHostInfo& info) {
        t_localHostLookupRunning = false;
        const uint32_t address = firstUsableAddress(info.addresses());
        const int error = address ? 0 : kHostNotFound;
        std::vector<QPointer<UdpEndpoint>> waiting;
        waiting.swap(t_localHostWaiters);
        for (const QPointer<UdpEndpoint>& ep : waiting)
            if (ep)
                ep->raise({LibraryEvent::LocalHostResolved, error, address});
    });
}

void UdpEndpoint::becomeConnected() {
    sockaddr_in bound{};
    socklen_t len = sizeof bound;
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &len) != 0) {
        const int number = socketErrorNumber(errno);
        finishClose();
        reportSocketError(number);
        return;
    }
    setState(Connected);
    std::string address, hostName;
    uint32_t maxDatagram;
    {
        std::lock_guard guard(process().lock);
        address = bound.sin_addr.s_addr != INADDR_ANY ? dotted(bound.sin_addr.s_addr)
                                                      : process().hostAddress;
        hostName = process().hostName;
        maxDatagram = process().maxDatagram;
    }
    if (listener_)
        listener_->endpointConnected(address.c_str(), ntohs(bound.sin_port), hostName.c_str(),
                                     maxDatagram);
}

void UdpEndpoint::QueuedDatagram::assign(const uint8_t* bytes, size_t n) {
    length = n;
    if (n > kInline) {
        heapBytes.reset(new uint8_t[n]);
        std::memcpy(heapBytes.get(), bytes, n);
    } else {
        heapBytes.reset();
        std::memcpy(inlineBytes, bytes, n);
    }
}

// The address of a host text that needs no look-up: empty (0, the last destination), the
// broadcast address (allowing broadcasts on the socket), or a dotted quad.
bool UdpEndpoint::immediateAddress(const char* host, uint32_t& address) {
    if (!host || !*host) {
        address = 0;
        return true;
    }
    if (std::strcmp(host, "255.255.255.255") == 0) {
        int on = 1;
        ::setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        address = INADDR_BROADCAST;
        return true;
    }
    return parseDotted(host, address);
}

bool UdpEndpoint::queueDatagram(const char* host, uint16_t port, const uint8_t* data, size_t length,
                                int32_t dataTag) {
    if (state_ != Connected) {
        report(errors::kNotConnected.code, errors::kNotConnected.text);
        return false;
    }
    // With nobody waiting for a look-up, a datagram whose address needs none is ready at once.
    uint32_t address = 0;
    const bool direct =
        awaiting_.empty() && destinationLookup_ < 0 && immediateAddress(host, address);
    std::deque<QueuedDatagram>& queue = direct ? ready_ : awaiting_;
    QueuedDatagram* d = nullptr;
    try {
        d = &queue.emplace_back();
        d->port = port;
        d->dataTag = dataTag;
        d->assign(data, length);
        if (!direct && host)
            d->host.assign(host, strnlen(host, kMaxHostText));
    } catch (const std::bad_alloc&) {
        if (d)
            queue.pop_back();
        trace_.line("  Insufficient memory to buffer packet (DataTag: %ul)", unsigned(dataTag));
        report(errors::kNoMemoryForPacket.code, errors::kNoMemoryForPacket.text);
        return false;
    }
    if (direct)
        makeReady(*d, address);
    else if (awaiting_.size() == 1)
        resolveNext();
    return true;
}

// Resolves the destination of the oldest datagram awaiting one; dotted addresses (and the
// empty host) at once, names through an asynchronous look-up.
void UdpEndpoint::resolveNext() {
    while (!awaiting_.empty() && destinationLookup_ < 0) {
        QueuedDatagram& d = awaiting_.front();
        uint32_t address = 0;
        if (immediateAddress(d.host.c_str(), address)) {
            addressKnown(address);
            continue;
        }
        QPointer<UdpEndpoint> self(this);
        destinationLookup_ = QHostInfo::lookupHost(
            QString::fromStdString(d.host), this, [self](const QHostInfo& info) {
                if (!self)
                    return;
                self->destinationLookup_ = -1;
                uint32_t found = 0;
                for (const QHostAddress& a : info.addresses()) {
                    if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                        found = htonl(a.toIPv4Address());
                        break;
                    }
                }
                int error = 0;
                // Qt folds "no server answered" and the like into UnknownError: a retry case.
                if (info.error() != QHostInfo::NoError)
                    error = info.error() == QHostInfo::HostNotFound ? kHostNotFound : kTryAgain;
                else if (!found)
                    error = kNoData;
                self->raise({LibraryEvent::NameResolved, error, found});
            });
        if (destinationLookup_ < 0) {
            // The look-up could not start: drop this datagram, keep the queue moving.
            const int32_t tag = d.dataTag;
            awaiting_.pop_front();
            reportWithTag(errors::kNoMemory.code, errors::kNoMemory.text, tag);
        }
    }
}

void UdpEndpoint::addressKnown(uint32_t address) {
    ready_.push_back(std::move(awaiting_.front()));
    awaiting_.pop_front();
    makeReady(ready_.back(), address);
}

// `d` is the newest of the ready queue; 0 stands for the last destination.
void UdpEndpoint::makeReady(QueuedDatagram& d, uint32_t address) {
    if (address != 0)
        lastDestination_ = address;
    d.address = address ? address : lastDestination_;
    if (reading_)
        deferSend();
    else
        raise({LibraryEvent::Writable});
}

// A datagram queued by a handler of our receive path leaves when the batch ends. Should the
// handler wait with events pumping instead, it leaves before the thread goes to sleep.
void UdpEndpoint::deferSend() {
    if (sendDeferred_)
        return;
    sendDeferred_ = true;
    installBlockHook();
    t_deferredSends.emplace_back(this);
}

void UdpEndpoint::installBlockHook() {
    if (t_blockHookInstalled)
        return;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        t_blockHookInstalled = true;
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                         &UdpEndpoint::beforeThreadBlocks);
    }
}

void UdpEndpoint::beforeThreadBlocks() {
    releaseDeferredSends();
    // A loop nested inside the yield is about to sleep: what the yield held back may be just
    // what it waits for.
    if (t_yielding && loopLevel() > t_yieldLevel)
        releaseHeldBack();
}

void UdpEndpoint::releaseDeferredSends() {
    if (t_deferredSends.empty())
        return;
    std::vector<QPointer<UdpEndpoint>> waiting;
    waiting.swap(t_deferredSends);
    for (const QPointer<UdpEndpoint>& ep : waiting) {
        if (ep && ep->sendDeferred_) {
            ep->sendDeferred_ = false;
            ep->raise({LibraryEvent::Writable});
        }
    }
}

void UdpEndpoint::lookupFailed(int errorNumber) {
    if (awaiting_.empty())
        return;
    const int32_t tag = awaiting_.front().dataTag;
    awaiting_.pop_front();
    const ErrorReport e = socketError(errorNumber);
    reportWithTag(e.code, e.text, tag);
}

bool UdpEndpoint::close(bool immediate) {
    if (state_ == Closed) {
        if (destinationLookup_ >= 0)
            QHostInfo::abortHostLookup(destinationLookup_);
        destinationLookup_ = -1;
        return false;
    }
    setState(Closing);
    if (!immediate) {
        raise({LibraryEvent::Writable});
        return true;
    }
    awaiting_.clear();
    ready_.clear();
    finishClose();
    return true;
}

void UdpEndpoint::finishClose() {
    readNotifier_.reset();
    writeNotifier_.reset();
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
        if (flags_ & SNMP_FLAG_CAPTURE_AND_TRACE)
            trace_.line("Primary Socket Closed");
    }
    awaiting_.clear();
    setState(Closed);
    if (!(flags_ & SNMP_FLAG_CAPTURE_AND_TRACE)) {
        if (destinationLookup_ >= 0)
            QHostInfo::abortHostLookup(destinationLookup_);
        destinationLookup_ = -1;
    }
}

// ---- Events ----------------------------------------------------------------------------------

void UdpEndpoint::raise(PendingEvent e) {
    pending_.push_back(e);
    if (!drainPosted_) {
        drainPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(kDrainEvent));
    }
}

bool UdpEndpoint::event(QEvent* e) {
    if (e->type() != kDrainEvent)
        return QObject::event(e);
    drainPosted_ = false;
    if (heldBack()) {
        holdBack();
        return true;
    }
    drain();
    return true;
}

// Our own events wait until the yielding endpoint has finished its yield, or until a loop
// nested inside it is about to sleep.
void UdpEndpoint::holdBack() {
    t_heldBack.emplace_back(this);
    installBlockHook();
}

// Gives back the events held during the yield, in the order they were held.
void UdpEndpoint::releaseHeldBack() {
    std::vector<QPointer<UdpEndpoint>> held;
    held.swap(t_heldBack);
    for (const QPointer<UdpEndpoint>& ep : held) {
        if (ep && !ep->drainPosted_ && !ep->pending_.empty()) {
            ep->drainPosted_ = true;
            QCoreApplication::postEvent(ep.data(), new QEvent(kDrainEvent));
        }
    }
}

void UdpEndpoint::drain() {
    if (listener_)
        listener_->enterEvent();
    while (!pending_.empty()) {
        PendingEvent e = pending_.front();
        pending_.pop_front();
        handle(e);
        if (heldBack())
            break; // resume once the yield is over
    }
    if (!pending_.empty() && !drainPosted_) {
        drainPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(kDrainEvent));
    }
    if (listener_)
        listener_->leaveEvent();
}

void UdpEndpoint::handle(const PendingEvent& e) {
    switch (e.kind) {
    case LibraryEvent::Writable:
        if (socket_ >= 0)
            sendReady();
        break;
    case LibraryEvent::Readable:
        if (socket_ >= 0)
            receive();
        break;
    case LibraryEvent::NameResolved:
        if (e.error)
            lookupFailed(e.error);
        else if (!awaiting_.empty())
            addressKnown(e.address);
        resolveNext();
        break;
    case LibraryEvent::LocalHostResolved: {
        std::string text = e.error ? std::string("0.0.0.0") : dotted(e.address);
        {
            std::lock_guard guard(process().lock);
            if (!process().hostAddressKnown) {
                process().hostAddress = text;
                process().hostAddressKnown = true;
            }
        }
        trace_.line("  Local Host Addr: %s (%ul)", text.c_str(), unsigned(ntohl(e.address)));
        if (state_ == Connecting)
            becomeConnected();
        break;
    }
    }
}

void UdpEndpoint::readNotifierFired() {
    if (heldBack()) {
        // Held back like every event of ours while another endpoint yields.
        readNotifier_->setEnabled(false);
        raise({LibraryEvent::Readable});
        return;
    }
    EndpointListener* listener = listener_;
    if (listener)
        listener->enterEvent();
    receive();
    if (listener)
        listener->leaveEvent();
}

void UdpEndpoint::writeNotifierFired() {
    writeNotifier_->setEnabled(false);
    raise({LibraryEvent::Writable});
}

// Sends the ready queue, oldest first, several datagrams per system call.
void UdpEndpoint::sendReady() {
    while (!ready_.empty() && socket_ >= 0) {
        const unsigned n = unsigned(std::min<size_t>(ready_.size(), kSendBatch));
        mmsghdr messages[kSendBatch];
        iovec parts[kSendBatch];
        sockaddr_in to[kSendBatch];
        for (unsigned i = 0; i < n; ++i) {
            const QueuedDatagram& d = ready_[i];
            to[i] = sockaddr_in{};
            to[i].sin_family = AF_INET;
            to[i].sin_port = htons(d.port);
            to[i].sin_addr.s_addr = d.address;
            parts[i].iov_base = const_cast<uint8_t*>(d.data());
            parts[i].iov_len = d.length;
            messages[i] = mmsghdr{};
            messages[i].msg_hdr.msg_name = &to[i];
            messages[i].msg_hdr.msg_namelen = sizeof to[i];
            messages[i].msg_hdr.msg_iov = &parts[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int sent = ::sendmmsg(socket_, messages, n, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EWOULDBLOCK || errno == EAGAIN) {
                if (writeNotifier_)
                    writeNotifier_->setEnabled(true);
                return;
            }
            const int number = socketErrorNumber(errno);
            const int32_t tag = ready_.front().dataTag;
            ready_.pop_front();
            raise({LibraryEvent::Writable});
            const ErrorReport r = socketError(number);
            reportWithTag(r.code, r.text, tag);
            return;
        }
        // Everything sent leaves the queue before the first notice: a notice handler that pumps
        // events may come back here, and must find only datagrams still to send.
        struct Outcome {
            int32_t dataTag;
            bool whole;
        };
        Outcome outcomes[kSendBatch];
        for (int i = 0; i < sent; ++i) {
            const QueuedDatagram& d = ready_.front();
            outcomes[i] = {d.dataTag, messages[i].msg_len == d.length};
            if (outcomes[i].whole && capture_.isOpen()) {
                const size_t saved = capture_.write(true, d.data(), d.length);
                trace_.line("  %d bytes sent, %d bytes saved in debug file", int(d.length),
                            int(saved));
            }
            ready_.pop_front();
        }
        for (int i = 0; i < sent; ++i) {
            if (!outcomes[i].whole) {
                reportWithTag(errors::kShortSend.code, errors::kShortSend.text,
                              outcomes[i].dataTag);
                raise({LibraryEvent::Writable});
            } else if (listener_) {
                listener_->datagramSent(outcomes[i].dataTag);
            }
            if (socket_ < 0)
                return; // a notice closed us
        }
    }
    if (state_ == Closing && ready_.empty())
        finishClose();
}

// Lets the application handle its pending events (never the library's own) before a read.
// Returns false when the read is to be abandoned; `destroyed` tells that this endpoint is gone.
bool UdpEndpoint::yieldToApplication(bool& destroyed) {
    destroyed = false;
    // At most one yield per 10 ms and thread: under a flood of datagrams the application still
    // gets its turn, without a full extra pass of the event loop for every datagram.
    const auto now = std::chrono::steady_clock::now();
    if (now - t_lastYield < kYieldSpacing)
        return true;
    t_lastYield = now;
    t_yielding = this;
    t_yieldLevel = loopLevel();
    t_yieldingDestroyed = false;
    QPointer<UdpEndpoint> self(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    destroyed = t_yieldingDestroyed || !self;
    t_yielding = nullptr;
    releaseHeldBack();
    return !destroyed && socket_ >= 0 && !QCoreApplication::closingDown();
}

void UdpEndpoint::resumeReading() {
    reading_ = false;
    readAgain_ = false;
    if (readNotifier_ && !readNotifier_->isEnabled())
        readNotifier_->setEnabled(true);
}

// The receive path: the waiting datagrams, a batch per system call, each handed up in turn,
// until the socket is empty or the slice is used up.
void UdpEndpoint::receive() {
    if (reading_) {
        // A handler is pumping events inside our receive path. The datagram waits until it
        // returns; the notifier stays off meanwhile so the wait cannot spin.
        readAgain_ = true;
        if (readNotifier_)
            readNotifier_->setEnabled(false);
        return;
    }
    reading_ = true;
    bool destroyed = false;
    if (!t_yielding && !yieldToApplication(destroyed)) {
        if (!destroyed)
            resumeReading();
        return;
    }

    const ReadDepth depth;
    const size_t slotSize = process().maxDatagram;
    uint8_t* storage = receiveSlots(depth.level, slotSize);
    if (!storage) {
        resumeReading();
        report(errors::kNoMemory.code, errors::kNoMemory.text);
        return;
    }
    const auto sliceEnd = std::chrono::steady_clock::now() + kReadSliceTime;
    unsigned taken = 0;
    while (socket_ >= 0) {
        const int got = readBatch(storage, slotSize);
        if (got < 0) {
            const int err = errno;
            if (err == EWOULDBLOCK || err == EAGAIN)
                break;
            resumeReading();
            reportSocketError(socketErrorNumber(err));
            return;
        }
        // Replies the handlers queued leave now, before the next batch is read.
        sendDeferred_ = false;
        if (socket_ >= 0 && !ready_.empty())
            sendReady();
        taken += unsigned(got);
        if (unsigned(got) < kReceiveBatch || taken >= kReadSliceDatagrams ||
            std::chrono::steady_clock::now() >= sliceEnd)
            break;
    }
    resumeReading();
}

// Reads up to a batch of waiting datagrams into `storage` and hands them up in turn. Returns
// how many were read, or -1 with errno set.
int UdpEndpoint::readBatch(uint8_t* storage, size_t slotSize) {
    mmsghdr messages[kReceiveBatch];
    iovec parts[kReceiveBatch];
    sockaddr_in from[kReceiveBatch];
    alignas(cmsghdr) char control[kReceiveBatch][CMSG_SPACE(sizeof(uint32_t))];
    for (unsigned i = 0; i < kReceiveBatch; ++i) {
        parts[i].iov_base = storage + i * slotSize;
        parts[i].iov_len = slotSize;
        messages[i] = mmsghdr{};
        messages[i].msg_hdr.msg_name = &from[i];
        messages[i].msg_hdr.msg_namelen = sizeof from[i];
        messages[i].msg_hdr.msg_iov = &parts[i];
        messages[i].msg_hdr.msg_iovlen = 1;
        messages[i].msg_hdr.msg_control = control[i];
        messages[i].msg_hdr.msg_controllen = sizeof control[i];
    }
    const int got = ::recvmmsg(socket_, messages, kReceiveBatch, MSG_DONTWAIT, nullptr);
    if (got <= 0)
        return got;
    for (int i = 0; i < got; ++i)
        noteDrops(messages[i].msg_hdr);
    for (int i = 0; i < got && socket_ >= 0; ++i)
        deliver(static_cast<const uint8_t*>(parts[i].iov_base), messages[i].msg_len,
                from[i].sin_addr.s_addr, ntohs(from[i].sin_port));
    return got;
}

void UdpEndpoint::noteDrops(msghdr& header) {
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL &&
            c->cmsg_len >= CMSG_LEN(sizeof(uint32_t)))
            std::memcpy(&dropped_, CMSG_DATA(c), sizeof dropped_);
    }
}

int32_t UdpEndpoint::setReceiveBuffer(int32_t bytes) {
    if (socket_ < 0)
        return 0;
    if (bytes > 0 && ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    int granted = 0;
    socklen_t length = sizeof granted;
    if (::getsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &granted, &length) != 0)
        return 0;
    return granted;
}

void UdpEndpoint::deliver(const uint8_t* data, size_t length, uint32_t senderAddress,
                          uint16_t senderPort) {
    if (capture_.isOpen()) {
        const size_t saved = capture_.write(false, data, length);
        trace_.line("  %d bytes received, %d bytes saved in debug file", int(length), int(saved));
    }
    char sender[16];
    dottedInto(senderAddress, sender);
    if (listener_)
        listener_->datagramReceived(data, length, sender, senderPort);
}

// ---- Errors ----------------------------------------------------------------------------------

void UdpEndpoint::report(int32_t code, const char* text) {
    trace_.line("+++ UDP Exception Event: %s", text);
    if (listener_)
        listener_->endpointError(code, text);
}

void UdpEndpoint::reportWithTag(int32_t code, const char* text, int32_t dataTag) {
    trace_.line("+++ UDP Exception Event: %s (DataTag: %ul)", text, unsigned(dataTag));
    if (listener_)
        listener_->endpointError(code, text);
}

void UdpEndpoint::reportSocketError(int number) {
    const ErrorReport e = socketError(number);
    report(e.code, e.text);
}

} // namespace snmplink
