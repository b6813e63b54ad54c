// Codec speed against net-snmp's libsnmp on the manager's busiest message pair: the 19-object
// batch #1 GetRequest of a unit read (encoded from dotted OID texts) and a unit's GetResponse
// to it (decoded to dotted OID texts and values). See README.md for the commands.
#include "codec.h"
#include "netsnmp_paths.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace codec = snmplink::codec;

// ---- Allocation count ----------------------------------------------------------------------
// malloc, calloc and realloc of the whole process (operator new and libsnmp included) are
// counted by forwarding to glibc's own entry points. Not under AddressSanitizer, which owns
// malloc itself.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_NO_MALLOC_COUNT 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// With BENCH_NO_MALLOC_COUNT defined, the overrides below are left out and g_allocations never
// moves, so every allocationsPerMessage figure comes out as 0 and the table header says n/a.
#define BENCH_NO_MALLOC_COUNT 1
#endif

// Running total of malloc, calloc and realloc calls since the process started; measure only uses
// the difference across one run, so the starting value does not matter.
static unsigned long g_allocations = 0;

#ifndef BENCH_NO_MALLOC_COUNT
extern "C" {
// The overrides call these glibc entry points rather than malloc itself, which would recurse into
// the override.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
// Each override counts one call and forwards it. free is not overridden, so only acquisitions are
// counted, and a realloc counts once whether it grows, shrinks or starts from null.
void* malloc(size_t n)
{
    ++g_allocations;
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t m)
{
    ++g_allocations;
    return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n)
{
    ++g_allocations;
    return __libc_realloc(p, n);
}
}
// Only chooses the header of the allocation column in main.
constexpr bool kCounting = true;
#else
constexpr bool kCounting = false;
#endif

namespace {

// Batch #1 of a unit read, in request order.
const char* const kBatch1[] = {
    "1.3.6.1.4.1.4242.3.2.1.2.1.0",     // vtxMacAddress
    "1.3.6.1.4.1.4242.3.2.3.3.1.0",     // vtxBssAddress
    "1.3.6.1.2.1.1.6.0",                // MIB_sysLocation
    "1.3.6.1.4.1.4242.3.2.6.4.3.2.0",   // dot11CurrentTxAntenna
    "1.3.6.1.4.1.4242.3.2.3.1.1.0",     // vtxMaxRate
    "1.3.6.1.4.1.4242.3.2.6.2.1.3.0",   // dot11RTSThreshold
    "1.3.6.1.4.1.4242.3.2.6.2.1.4.0",   // dot11ShortRetryLimit
    "1.3.6.1.4.1.4242.3.2.1.1.4.0",     // sysTrapEnable
    "1.3.6.1.4.1.4242.3.2.6.2.1.6.0",   // (unnamed)
    "1.3.6.1.4.1.4242.3.2.2.2.0",       // ipAddr
    "1.3.6.1.4.1.4242.3.2.2.3.0",       // maskIP
    "1.3.6.1.4.1.4242.3.2.2.6.0",       // gatewayIPaddr
    "1.3.6.1.4.1.4242.3.2.1.2.6.0",     // vtxWIXSupport
    "1.3.6.1.4.1.4242.3.2.3.1.6.0",     // link quality
    "1.3.6.1.4.1.4242.3.2.6.3.8.2.5.0", // vtxFirmwareVersion
    "1.3.6.1.4.1.4242.3.2.1.2.8.0",     // vtxAuthenticationType
    "1.3.6.1.4.1.4242.3.2.2.1.1.2.1",   // trapIPaddress rows 1..3
    "1.3.6.1.4.1.4242.3.2.2.1.1.2.2",
    "1.3.6.1.4.1.4242.3.2.2.1.1.2.3",
};
// 19, taken from the array itself; makeResponse fills its values by fixed index 0 to 18, so it
// matches this count.
constexpr int kCount = int(sizeof kBatch1 / sizeof kBatch1[0]);
constexpr size_t kBufferSize = 65507; // a connection's packet buffer and binding area

// Bindings takes char pointers, so main copies kBatch1 in here with const_cast; it must be filled
// before makeResponse, crossCheck or any measured loop reads it.
std::vector<char*> g_ids;
// buildMessage writes into this one buffer, and Built.start points inside it, so every build
// overwrites the previous message; makeResponse copies its result out for that reason.
std::vector<uint8_t> g_packet(kBufferSize);
// Eight spare bytes let alignedArea round the start up to an 8-byte boundary and still leave
// kBufferSize usable bytes.
std::vector<uint8_t> g_area(kBufferSize + 8);
std::vector<uint8_t> g_response;
// Each loop stores its result here; a volatile store cannot be dropped, so the calls feeding it
// cannot be skipped.
volatile size_t g_sink;

// (p + 7) & ~7 rounds up to the next multiple of 8, e.g. 0x1001 becomes 0x1008, while 0x1008 stays
// 0x1008.
uint8_t* alignedArea()
{
    auto p = reinterpret_cast<uintptr_t>(g_area.data());
    return reinterpret_cast<uint8_t*>((p + 7) & ~uintptr_t(7));
}

// A counted value record (16-bit little-endian length, then the octets).
std::string counted(const std::string& octets)
{
    std::string r;
    r += char(octets.size() & 0xFF);
    r += char(octets.size() >> 8);
    return r + octets;
}

// The GetResponse of an access point to batch #1: two 6-byte MACs, a location, integers,
// IpAddresses and the firmware text.
std::vector<uint8_t> makeResponse()
{
    // values hold pointers into these strings. A counted record of a few bytes lives inside the
    // string object, so a reallocation of the vector would move it; reserve(kCount) covers all 13
    // pushes and keeps the pointers valid.
    std::vector<std::string> records;
    // A slot holds either the integer itself or a counted record's address cast to the value type;
    // types starts as INTEGER everywhere, so only slots passed to text change type.
    std::vector<SnmpObjectValue> values(kCount);
    std::vector<SnmpObjectType> types(kCount, SNMP_TYPE_INTEGER);
    records.reserve(kCount);
    const auto text = [&](int i, SnmpObjectType type, const std::string& octets) {
        records.push_back(counted(octets));
        types[size_t(i)] = type;
        values[size_t(i)] = reinterpret_cast<SnmpObjectValue>(records.back().data());
    };
    text(0, SNMP_TYPE_OCTETS, std::string("\x00\x20\xA6\x4F\x12\x9C", 6));
    text(1, SNMP_TYPE_OCTETS, std::string("\x00\x20\xA6\x4F\x0B\x01", 6));
    text(2, SNMP_TYPE_OCTETS, "Building 2, roof mast");
    // Fills slots 3 to 8 in order: slot 3 gets 0 and slot 8 gets 20.
    const long numbers[] = {0, 3, 1600, 7, 1, 20};
    for (int i = 3; i <= 8; ++i)
        values[size_t(i)] = numbers[i - 3];
    text(9, SNMP_TYPE_IPADDRESS, "192.0.2.21");
    text(10, SNMP_TYPE_IPADDRESS, "255.255.255.0");
    text(11, SNMP_TYPE_IPADDRESS, "192.0.2.1");
    values[12] = 1;
    values[13] = 43;
    text(14, SNMP_TYPE_OCTETS, "Version: 5.1.3");
    values[15] = 1;
    text(16, SNMP_TYPE_IPADDRESS, "192.0.2.5");
    text(17, SNMP_TYPE_IPADDRESS, "0.0.0.0");
    text(18, SNMP_TYPE_IPADDRESS, "0.0.0.0");

    codec::Bindings b;
    b.count = kCount;
    b.ids = g_ids.data();
    b.values = values.data();
    b.types = types.data();
    codec::Built out;
    // Any status but Ok, or a nextIndex other than -1, ends the program before the benchmark
    // starts.
    if (codec::buildMessage(g_packet.data(), kBufferSize, "public", SNMP_MSG_RESPONSE, 4711, 0, 0,
                            b, kCount - 1, out)
            != codec::BuildStatus::Ok
        || out.nextIndex != -1) {
        std::fprintf(stderr, "could not build the response\n");
        std::exit(1);
    }
    // Copied out because later builds reuse g_packet.
    return std::vector<uint8_t>(out.start, out.start + out.length);
}

} // namespace

// The four measured loops, with plain names for valgrind's --toggle-collect.
extern "C" __attribute__((noinline)) void bench_ours_encode(long n)
{
    // A GetRequest carries no values, so only count and ids are set; the request id follows the
    // loop counter, so consecutive messages differ in that field.
    codec::Bindings b;
    b.count = kCount;
    b.ids = g_ids.data();
    for (long i = 0; i < n; ++i) {
        codec::Built out;
        codec::buildMessage(g_packet.data(), kBufferSize, "public", SNMP_MSG_GET, int32_t(i), 0, 0,
                            b, kCount - 1, out);
        g_sink = out.length;
    }
}

extern "C" __attribute__((noinline)) void bench_ours_decode(long n)
{
    // Every iteration decodes into the same area; d.ids points into it, and reading the first
    // character of the last OID uses the decoded output.
    uint8_t* area = alignedArea();
    for (long i = 0; i < n; ++i) {
        codec::Decoded d;
        codec::decode(g_response.data(), g_response.size(), area, kBufferSize, d);
        g_sink = size_t(d.count) + size_t(d.ids[kCount - 1][0]);
    }
}

extern "C" __attribute__((noinline)) void bench_netsnmp_encode(long n)
{
    for (long i = 0; i < n; ++i) {
        const uint8_t* message = nullptr;
        g_sink = netsnmp_paths::encodeGet(kBatch1, kCount, "public", i, &message);
    }
}

extern "C" __attribute__((noinline)) void bench_netsnmp_decode(long n)
{
    // The count is the number of bindings, or -1 if libsnmp refused the datagram.
    for (long i = 0; i < n; ++i)
        g_sink = size_t(netsnmp_paths::decodeAndPrintNames(g_response.data(), g_response.size()));
}

namespace {

// Pairs an --only name with its loop. main uses kPaths by position: the ratio line divides entry 2
// by entry 0 and entry 3 by entry 1.
struct Path
{
    const char* name;
    void (*run)(long);
};

const Path kPaths[] = {
    {"ours-encode", bench_ours_encode},
    {"ours-decode", bench_ours_decode},
    {"netsnmp-encode", bench_netsnmp_encode},
    {"netsnmp-decode", bench_netsnmp_decode},
};

struct Result
{
    double nsPerMessage;
    double allocationsPerMessage;
};

// The best of five runs: the machine is shared, and other load only ever adds time.
Result measure(const Path& p, long iterations)
{
    // With the default 20000 iterations this runs 2001 messages; the + 1 keeps one run even when
    // iterations is below 10.
    p.run(iterations / 10 + 1); // warm caches and libsnmp's lazily built tables
    // 1e300 ensures the first repetition always replaces it.
    Result best{1e300, 0};
    for (int repetition = 0; repetition < 5; ++repetition) {
        const unsigned long before = g_allocations;
        const auto t0 = std::chrono::steady_clock::now();
        p.run(iterations);
        const auto t1 = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
        // The allocation figure is the one from the fastest repetition, not an average over all
        // five.
        if (ns / double(iterations) < best.nsPerMessage)
            best = {ns / double(iterations),
                    double(g_allocations - before) / double(iterations)};
    }
    return best;
}

// Both libraries must agree on what the messages hold before their speed means anything.
void crossCheck()
{
    const uint8_t* message = nullptr;
    // Both sides use request id 1, so equal encoders give identical bytes for memcmp; a length of
    // 0 means libsnmp failed to build.
    const size_t length = netsnmp_paths::encodeGet(kBatch1, kCount, "public", 1, &message);
    codec::Bindings b;
    b.count = kCount;
    b.ids = g_ids.data();
    codec::Built ours;
    codec::buildMessage(g_packet.data(), kBufferSize, "public", SNMP_MSG_GET, 1, 0, 0, b,
                        kCount - 1, ours);
    if (length == 0 || length != ours.length || std::memcmp(message, ours.start, length) != 0) {
        std::fprintf(stderr, "the two GetRequests differ\n");
        std::exit(1);
    }
    codec::Decoded d;
    // Requires our decoder to return a Message of 19 bindings and libsnmp to count 19; libsnmp's
    // -1 on refusal fails this check as well.
    if (codec::decode(g_response.data(), g_response.size(), alignedArea(), kBufferSize, d)
            != codec::DecodeStatus::Message
        || d.count != kCount
        || netsnmp_paths::decodeAndPrintNames(g_response.data(), g_response.size()) != kCount) {
        std::fprintf(stderr, "the response does not decode to %d bindings\n", kCount);
        std::exit(1);
    }
    // Only the names are compared, in request order; the decoded values are not checked.
    for (int i = 0; i < kCount; ++i) {
        if (std::strcmp(d.ids[i], kBatch1[i]) != 0) {
            std::fprintf(stderr, "binding %d decodes as %s\n", i, d.ids[i]);
            std::exit(1);
        }
    }
}

// Returns 2, main's exit code for bad arguments and for an --only name that matches no path.
int usage()
{
    std::fprintf(stderr,
                 "usage: bench_codec [--iterations N] [--only ours-encode|ours-decode|"
                 "netsnmp-encode|netsnmp-decode]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    long iterations = 20000;
    const char* only = nullptr;
    for (int i = 1; i < argc; ++i) {
        // An option with no following argument, or any unknown word, goes to usage; atol turns
        // non-numeric text into 0, which the check below rejects.
        if (!std::strcmp(argv[i], "--iterations") && i + 1 < argc)
            iterations = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else
            return usage();
    }
    if (iterations <= 0)
        return usage();

    // Must come before makeResponse and crossCheck, which both read g_ids.
    for (const char* oid : kBatch1)
        g_ids.push_back(const_cast<char*>(oid));
    if (!netsnmp_paths::init()) {
        std::fprintf(stderr, "libsnmp did not initialise\n");
        return 1;
    }
    g_response = makeResponse();
    crossCheck();

    // --only runs the named loop once with no warm-up or timing, for a profiler attached to its
    // function; the cross-check above has still run.
    if (only) {
        for (const Path& p : kPaths) {
            if (!std::strcmp(p.name, only)) {
                p.run(iterations);
                return 0;
            }
        }
        return usage();
    }

    std::printf("batch #1: GetRequest of %d OIDs, GetResponse of %zu octets; best of 5 runs of "
                "%ld messages\n",
                kCount, g_response.size(), iterations);
    std::printf("%-16s %12s %16s\n", "path", "ns/message",
                kCounting ? "mallocs/message" : "mallocs (n/a)");
    Result r[4];
    for (int i = 0; i < 4; ++i) {
        r[i] = measure(kPaths[i], iterations);
        std::printf("%-16s %12.1f %16.2f\n", kPaths[i].name, r[i].nsPerMessage,
                    r[i].allocationsPerMessage);
    }
    // A ratio above 1 means libsnmp took longer per message than our codec.
    std::printf("libsnmp / ours: encode %.1fx, decode %.1fx\n",
                r[2].nsPerMessage / r[0].nsPerMessage, r[3].nsPerMessage / r[1].nsPerMessage);
    return 0;
}
