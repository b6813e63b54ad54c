// The floor under both clients: a plain non-blocking UDP socket, poll, every waiting reply
// read before sleeping again, a minimal hand-made GetRequest per send and no decoding of the
// reply beyond its first octet. What remains is mostly the kernel's cost of a datagram each way.
#include "clients.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace bench {

namespace {

// Short-form TLV; every part of this request is under 128 octets.
std::string tlv(uint8_t tag, const std::string& content) {
    // The length is a single octet, so content must stay below 128 octets. "public" gives 04 06
    // followed by its six octets.
    return std::string(1, char(tag)) + char(content.size()) + content;
}

// Drops leading octets while the top nine bits of the remaining width all equal the sign bit,
// leaving the shortest two's-complement form. 200 needs two octets, 00 C8, and -1 needs one, FF.
std::string integer(int32_t v) {
    std::string out;
    uint32_t u = uint32_t(v);
    int octets = 4;
    while (octets > 1 && ((u >> (8 * octets - 9)) & 0x1FF) == ((u >> 31) ? 0x1FF : 0))
        --octets;
    for (int i = octets - 1; i >= 0; --i)
        out += char(u >> (8 * i));
    return tlv(0x02, out);
}

// Reads each decimal arc, holds the first and folds it into the second as first*40+second. Each
// arc is written in base 128, least significant group first, into tmp and then copied out
// reversed; five groups cover 32 bits.
std::string oidBer(const char* dotted) {
    std::string out;
    uint32_t first = 0;
    int index = 0;
    for (const char* p = dotted; *p;) {
        uint32_t v = 0;
        while (*p >= '0' && *p <= '9')
            v = v * 10 + uint32_t(*p++ - '0');
        if (*p == '.')
            ++p;
        if (index == 0) {
            first = v;
        } else {
            if (index == 1)
                v += first * 40;
            char tmp[5];
            int n = 0;
            do {
                const uint8_t more = n ? 0x80 : 0; // all but the last octet carry the flag
                tmp[n++] = char((v & 0x7F) | more);
                v >>= 7;
            } while (v);
            while (n)
                out += tmp[--n];
        }
        ++index;
    }
    return tlv(0x06, out);
}

} // namespace

// Everything except the request ID is built once before timing, so each send only encodes the ID
// and two wrappers.
RunResult runRaw(const RunSpec& spec) {
    RunResult r;
    std::string bindings;
    for (const char* oid : kRequestOids)
        bindings += tlv(0x30, oidBer(oid) + std::string("\x05\x00", 2));
    const std::string varbindList = tlv(0x30, bindings);
    const std::string head = integer(0) + tlv(0x04, "public");

    // Connecting the socket lets send and recv omit the address, and limits received datagrams to
    // that peer.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(spec.port);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        r.failure = "raw socket failed";
        if (fd >= 0)
            ::close(fd);
        return r;
    }
    auto sendNext = [&] {
        ++r.sent;
        // The request ID is the running send count, starting at 1.
        const std::string pdu =
            tlv(0xA0, integer(int32_t(r.sent)) + integer(0) + integer(0) + varbindList);
        const std::string message = tlv(0x30, head + pdu);
        if (::send(fd, message.data(), message.size(), 0) != ssize_t(message.size()))
            r.failure = "send failed";
    };

    const double wall0 = wallClockSeconds();
    const CpuTime cpu0 = processCpu();
    for (int i = 0; i < spec.window && r.sent < spec.requests; ++i)
        sendNext();
    uint8_t buffer[1500];
    while (r.replies < spec.requests && r.failure.empty()) {
        if (wallClockSeconds() - wall0 >= spec.timeLimitSeconds) {
            r.failure = "time limit reached";
            break;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        // Drains every waiting datagram until recv fails, which on this non-blocking socket
        // includes having nothing left to read. Each datagram counts as a reply without its ID
        // being checked, and triggers the next send.
        for (;;) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got < 0)
                break;
            ++r.replies;
            if (got < 2 || buffer[0] != 0x30)
                ++r.badReplies;
            if (r.sent < spec.requests)
                sendNext();
        }
    }
    const CpuTime cpu1 = processCpu();
    r.userSeconds = cpu1.user - cpu0.user;
    r.cpuSeconds = r.userSeconds + (cpu1.system - cpu0.system);
    r.wallSeconds = wallClockSeconds() - wall0;
    ::close(fd);
    return r;
}

} // namespace bench
