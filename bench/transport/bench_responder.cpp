// bench_responder: answers every GetRequest on 127.0.0.1 with a GetResponse carrying the same
// objects and values a radio unit would give (a name, a signal level, a packet counter).
//   bench_responder [--port N] [--seconds N]
// Port 0 (the default) lets the system choose; the bound port is printed as "port N".
#include "snmplink.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <vector>

namespace {

// Counted value: two length bytes (little-endian), the octets, a NUL.
const char kUnitName[] = "\x13"
                         "\x00"
                         "Veyra AP roof-north";
static_assert(sizeof kUnitName - 3 == 0x13);

std::vector<SnmpObjectValue> g_values;
std::vector<SnmpObjectType> g_types;

void onConnect(SnmpHandle, intptr_t, const char*, uint32_t port, const char*, uint32_t) {
    std::printf("port %u\n", unsigned(port));
    std::fflush(stdout);
}

void onRequest(SnmpHandle handle, intptr_t, const char* community, int32_t requestId, int32_t,
               int32_t, int32_t messageType, int32_t n, SnmpObjectId* ids, SnmpObjectValue*,
               SnmpObjectType*, const char* sender, uint32_t senderPort) {
    if (messageType != SNMP_MSG_GET || n <= 0)
        return;
    if (g_values.size() < size_t(n)) {
        g_values.resize(size_t(n));
        g_types.resize(size_t(n));
    }
    for (int32_t i = 0; i < n; ++i) {
        switch (i % 3) {
        case 0:
            g_types[size_t(i)] = SNMP_TYPE_OCTETS;
            g_values[size_t(i)] = reinterpret_cast<SnmpObjectValue>(kUnitName);
            break;
        case 1:
            g_types[size_t(i)] = SNMP_TYPE_INTEGER;
            g_values[size_t(i)] = -67;
            break;
        default:
            g_types[size_t(i)] = SNMP_TYPE_COUNTER;
            g_values[size_t(i)] = 3000000000LL + requestId;
        }
    }
    // The request's own OID texts stay valid for the whole callback.
    SendGetResponseSnmp(handle, sender, senderPort, community, requestId, 0, 0, n, ids,
                        g_values.data(), g_types.data());
}

void onError(SnmpHandle, intptr_t, int32_t code, const char* text) {
    std::fprintf(stderr, "bench_responder: error %d: %s\n", int(code), text);
}

} // namespace

int main(int argc, char** argv) {
    // Never outlive the benchmark that started us.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    QCoreApplication app(argc, argv);
    unsigned port = 0;
    int seconds = 120;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--port") == 0)
            port = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atoi(argv[i + 1]);
    }
    if (port > 65535 || seconds <= 0) {
        std::fprintf(stderr, "usage: bench_responder [--port N] [--seconds N]\n");
        return 2;
    }
    const SnmpHandle handle =
        ConnectSnmp(0, 0, "127.0.0.1", port, onConnect, onRequest, nullptr, nullptr, onError);
    if (!handle)
        return 1;
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    CloseSnmp(handle, 1);
    return rc;
}
