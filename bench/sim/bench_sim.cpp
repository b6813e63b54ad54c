// bench_sim: answered requests per second and memory of one vtxsim process serving many units.
// Runs inside the private test network (scripts/netns-run.sh); see bench/sim/README.md.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Encodes a BER length: one octet below 128, otherwise 0x81 plus one octet or 0x82 plus two
// big-endian octets; 200 gives 81 C8 and 300 gives 82 01 2C.
QByteArray berLength(qsizetype n) {
    if (n < 128)
        return QByteArray(1, char(n));
    if (n < 256)
        return QByteArray::fromHex("81") + char(n);
    return QByteArray::fromHex("82") + char(n >> 8) + char(n & 255);
}

// Wraps content as tag, BER length and content. Every field of the request is built through this.
QByteArray tlv(char tag, const QByteArray& content) {
    return QByteArray(1, tag) + berLength(content.size()) + content;
}

// Encodes a dotted OID. The first two arcs share one octet as 40*a+b, so "1.3" gives 0x2B. Each
// later arc is split into 7-bit groups with the high bit set on all but the last, so 4242 gives A1
// 12.
QByteArray oid(const QByteArray& dotted) {
    const QList<QByteArray> parts = dotted.split('.');
    QByteArray out(1, char(parts[0].toUInt() * 40 + parts[1].toUInt()));
    for (qsizetype i = 2; i < parts.size(); ++i) {
        quint32 v = parts[i].toUInt();
        QByteArray groups(1, char(v & 0x7f));
        while (v >>= 7)
            groups.prepend(char(0x80 | (v & 0x7f)));
        out += groups;
    }
    return tlv(0x06, out);
}

// Writes the value as four big-endian octets, then drops leading 0x00 or 0xFF octets whose removal
// keeps the sign bit. This leaves the shortest two's-complement form: 0 gives 00, 128 gives 00 80,
// -1 gives FF.
QByteArray integer(qint32 v) {
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((v >> shift) & 255);
    while (out.size() > 1 &&
           ((out[0] == 0 && !(out[1] & 0x80)) || (out[0] == char(0xff) && (out[1] & 0x80))))
        out.remove(0, 1);
    return tlv(0x02, out);
}

// Builds an SNMPv1 GetRequest for community "viewer". It holds version 0, then a PDU tagged 0xA0
// with the request ID, zero error status and zero error index, and one binding per OID whose value
// is NULL.
QByteArray getRequest(qint32 id, const QList<QByteArray>& oids) {
    QByteArray list;
    for (const QByteArray& o : oids)
        list += tlv(0x30, oid(o) + QByteArray::fromHex("0500"));
    const QByteArray pdu = integer(id) + integer(0) + integer(0) + tlv(0x30, list);
    return tlv(0x30, integer(0) + tlv(0x04, "viewer") + tlv(char(0xa0), pdu));
}

// The request ID of a GetResponse, or nullopt when the datagram is not one.
bool responseId(const uchar* p, size_t n, qint32* id) {
    // Walks past the outer sequence, the version and community fields and the 0xA2 GetResponse
    // header. It then reads the request ID as a 1 to 4 octet signed big-endian integer: 02 02 01
    // 00 yields 256 and 02 01 FF yields -1.
    size_t i = 0;
    // Steps past a constructed tag and its length octets but not its content, so parsing continues
    // inside it. For a long-form length only the extra length octets are skipped.
    auto skipHeader = [&](uchar tag) {
        if (i + 2 > n || p[i] != tag)
            return false;
        ++i;
        size_t len = p[i++];
        if (len & 0x80) {
            const size_t k = len & 0x7f;
            i += k;
        }
        return i <= n;
    };
    // Steps over a whole primitive field. Only short-form lengths are accepted, so a version or
    // community of 128 octets or more rejects the datagram.
    auto skipTlv = [&](uchar tag) {
        if (i + 2 > n || p[i] != tag)
            return false;
        const size_t len = p[i + 1];
        i += 2 + len;
        return i <= n && len < 128;
    };
    if (!skipHeader(0x30) || !skipTlv(0x02) || !skipTlv(0x04) || !skipHeader(0xa2))
        return false;
    if (i + 2 > n || p[i] != 0x02 || p[i + 1] < 1 || p[i + 1] > 4 || i + 2 + p[i + 1] > n)
        return false;
    // The first octet is sign-extended and later octets are shifted in, which keeps negative IDs
    // negative.
    qint32 v = qint8(p[i + 2]);
    for (size_t k = 1; k < p[i + 1]; ++k)
        v = qint32(quint32(v) << 8 | p[i + 2 + k]);
    *id = v;
    return true;
}

// Returns the number after a /proc/<pid>/status field, so "VmRSS:   12345 kB" gives 12345. Returns
// -1 when the file cannot be opened or the field is absent.
long statusKb(qint64 pid, const char* field) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return -1;
}

QByteArray unitAddress(int i) {
    // The generator's order: 10.77.1.1 upwards, host parts .0 and .255 skipped.
    quint32 a = (10u << 24) | (77u << 16) | (1u << 8) | 1u;
    for (int n = 0;; ++a) {
        if ((a & 255) == 0 || (a & 255) == 255)
            continue;
        if (n++ == i)
            break;
    }
    return QByteArray::number(a >> 24) + '.' + QByteArray::number((a >> 16) & 255) + '.' +
           QByteArray::number((a >> 8) & 255) + '.' + QByteArray::number(a & 255);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int units = 2000, seconds = 10, window = 32;
    bool batch = false, log = false;
    QString sim = QStringLiteral(VTX_SIM_BINARY);
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        if (a == u"--units" && i + 1 < args.size())
            units = args[++i].toInt();
        else if (a == u"--seconds" && i + 1 < args.size())
            seconds = args[++i].toInt();
        else if (a == u"--window" && i + 1 < args.size())
            window = args[++i].toInt();
        else if (a == u"--batch")
            batch = true;
        else if (a == u"--log")
            log = true;
        else if (a == u"--sim" && i + 1 < args.size())
            sim = args[++i];
        else {
            std::fprintf(stderr, "usage: bench_sim [--units N] [--seconds S] [--window W] "
                                 "[--batch] [--log] [--sim PATH]\n");
            return 2;
        }
    }
    // Refuses to run unless VTX_NETNS is exactly "1", as the message below directs.
    if (qEnvironmentVariable("VTX_NETNS") != u"1") {
        std::fprintf(stderr, "bench_sim: run it through scripts/netns-run.sh\n");
        return 2;
    }

    QProcess process;
    QStringList simArgs{QStringLiteral("--generate"), QString::number(units)};
    // With --log the simulator writes its request log to /dev/null, so the cost of logging is
    // measured without keeping the output.
    if (log)
        simArgs << QStringLiteral("--log") << QStringLiteral("/dev/null");
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer startup;
    startup.start();
    process.start(sim, simArgs);
    // Startup counts as done only when the first line the simulator prints within 120 s begins
    // with "vtxsim: ready". readyMs therefore includes generating all units.
    if (!process.waitForReadyRead(120000) || !process.readLine().startsWith("vtxsim: ready")) {
        std::fprintf(stderr, "bench_sim: the simulator did not start\n");
        return 1;
    }
    const qint64 readyMs = startup.elapsed();
    const qint64 pid = process.processId();
    // Resident memory is sampled before any request, for comparison with the after-load and peak
    // values.
    const long idleKb = statusKb(pid, "VmRSS:");

    // The identification query, or the 19 objects of a full first read batch.
    const QByteArray P = "1.3.6.1.4.1.4242.3.2.";
    QList<QByteArray> oids{"1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.6.0"};
    if (batch)
        oids = {P + "1.2.1.0",   P + "3.3.1.0",   "1.3.6.1.2.1.1.6.0", P + "6.4.3.2.0",
                P + "3.1.1.0",   P + "6.2.1.3.0", P + "6.2.1.4.0",     P + "1.1.4.0",
                P + "6.2.1.6.0", P + "2.2.0",     P + "2.3.0",         P + "2.6.0",
                P + "1.2.6.0",   P + "3.1.6.0",   P + "6.3.8.2.5.0",   P + "1.2.8.0",
                P + "2.1.1.2.1", P + "2.1.1.2.2", P + "2.1.1.2.3"};
    // Each unit is addressed on SNMP port 161 at its generated address. The send lambda later
    // picks target k mod units for the k-th request.
    std::vector<sockaddr_in> targets(static_cast<size_t>(units));
    for (int i = 0; i < units; ++i) {
        targets[size_t(i)].sin_family = AF_INET;
        targets[size_t(i)].sin_port = htons(161);
        inet_pton(AF_INET, unitAddress(i).constData(), &targets[size_t(i)].sin_addr);
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    // An 8 MiB receive buffer is requested so that bursts of replies are less likely to be dropped
    // before they are read. The largest burst is the one answer per unit to the broadcast.
    const int big = 8 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    // SO_BROADCAST must be set before sendto may target 255.255.255.255.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);

    // One identification broadcast, as local discovery sends it: how long until every unit
    // answered.
    qint64 broadcastMs = -1;
    int broadcastAnswers = 0;
    {
        // Uses a request ID far above the load phase's IDs, which start at 1, so late answers to
        // it will not match an outstanding request.
        const QByteArray datagram =
            getRequest(0x7fff0001, {"1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.6.0"});
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(161);
        to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        QElapsedTimer t;
        t.start();
        ::sendto(fd, datagram.constData(), size_t(datagram.size()), 0,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to);
        uchar buffer[2048];
        // Every datagram received counts as an answer without being decoded. The loop ends once
        // units answers arrived or after 30 s, and broadcastMs stays -1 unless all of them
        // arrived.
        while (broadcastAnswers < units && t.elapsed() < 30000) {
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, 100);
            while (::recv(fd, buffer, sizeof buffer, 0) > 0)
                if (++broadcastAnswers == units)
                    broadcastMs = t.elapsed();
        }
    }

    // Only IDs whose sendto succeeded are entered here, so the window counts requests actually
    // sent.
    std::map<qint32, qint64> outstanding; // request ID -> sent at (µs)
    std::vector<qint64> latencies;
    qint32 nextId = 1;
    int next = 0;
    quint64 answered = 0, lost = 0;
    QElapsedTimer clock;
    clock.start();
    const qint64 end = qint64(seconds) * 1000000;
    // Sends the next request to the next unit in turn. IDs increase by one per call even when the
    // send fails.
    auto send = [&] {
        const qint32 id = nextId++;
        const QByteArray datagram = getRequest(id, oids);
        const sockaddr_in& to = targets[size_t(next++ % units)];
        if (::sendto(fd, datagram.constData(), size_t(datagram.size()), 0,
                     reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0)
            outstanding[id] = clock.nsecsElapsed() / 1000;
    };
    while (clock.nsecsElapsed() / 1000 < end) {
        // Refills the window before each wait, keeping window requests in flight.
        while (int(outstanding.size()) < window)
            send();
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 50);
        uchar buffer[65536];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
            qint32 id = 0;
            // Ignores datagrams that are not GetResponses, and those whose ID is no longer
            // outstanding, such as a broadcast answer or a reply arriving after its request was
            // counted lost.
            if (!responseId(buffer, size_t(n), &id))
                continue;
            const auto it = outstanding.find(id);
            if (it == outstanding.end())
                continue;
            latencies.push_back(clock.nsecsElapsed() / 1000 - it->second);
            outstanding.erase(it);
            ++answered;
        }
        const qint64 now = clock.nsecsElapsed() / 1000;
        // Requests older than one second are dropped and counted as lost, which frees their window
        // slots.
        for (auto it = outstanding.begin(); it != outstanding.end();) {
            if (now - it->second > 1000000) { // lost after a second
                it = outstanding.erase(it);
                ++lost;
            } else {
                ++it;
            }
        }
    }
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    // VmHWM is the process's peak resident size. It is read before shutdown, while /proc still has
    // the entry.
    const long peakKb = statusKb(pid, "VmHWM:");
    const long endKb = statusKb(pid, "VmRSS:");
    // Asks the simulator to quit through its standard input, then sends it a terminate signal and
    // waits up to 5 s.
    process.write("quit\n");
    process.closeWriteChannel();
    process.terminate();
    process.waitForFinished(5000);
    ::close(fd);

    std::sort(latencies.begin(), latencies.end());
    // Picks the element at index floor(q*(n-1)) of the sorted list. With 1000 latencies p50 is
    // element 499 and p99 is element 989; with none it reports 0.
    auto pct = [&](double q) {
        return latencies.empty() ? 0 : latencies[size_t(q * double(latencies.size() - 1))];
    };
    std::printf("units %d, request of %lld bindings, window %d, %s\n", units,
                qlonglong(oids.size()), window, log ? "request log on" : "request log off");
    std::printf("ready after        %lld ms\n", qlonglong(readyMs));
    std::printf("broadcast          %d of %d answered, all after %lld ms\n", broadcastAnswers,
                units, qlonglong(broadcastMs));
    std::printf("answered           %.0f requests/s (%llu in %.1f s, %llu lost)\n",
                double(answered) / elapsed, qulonglong(answered), elapsed, qulonglong(lost));
    std::printf("latency            p50 %lld us, p99 %lld us\n", qlonglong(pct(0.5)),
                qlonglong(pct(0.99)));
    std::printf("memory (RSS)       %ld kB idle, %ld kB after load, %ld kB peak\n", idleKb, endKb,
                peakKb);
    return 0;
}
