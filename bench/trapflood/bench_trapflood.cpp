// bench_trapflood: a flood of SNMPv1 traps into the manager's trap monitor (the main window's
// view, the listener on port 162, the duplicate check, the daily trap file). A sender thread
// sends hand-encoded traps at a fixed rate from many agent addresses; the user-interface
// thread measures how long its event loop went without running a 10 ms timer, and the
// process's memory before and after. Run inside the private test network (port 162, root).
#include "manager/views/mainview.h"
#include "manager/monitor/trapmonitor.h"
#include "manager/snmp/tsnmpplus.h"
#include "manager/views/mainwindowview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Writes a BER tag, length and body: short form below 128, otherwise 0x82 followed by two length
// octets, e.g. 300 becomes 82 01 2C; bodies over 65535 octets do not fit this.
QByteArray tlv(quint8 tag, const QByteArray& body) {
    QByteArray out(1, char(tag));
    if (body.size() < 128) {
        out += char(body.size());
    } else {
        out += char(0x82);
        out += char((body.size() >> 8) & 0xFF);
        out += char(body.size() & 0xFF);
    }
    return out + body;
}

QByteArray integer(qint64 v) {
    QByteArray b;
    // Emits two's-complement octets from the low end, stopping once the rest is all sign: 200
    // gives C8 with v reaching 0, and -1 gives FF with v staying -1.
    do {
        b.prepend(char(v & 0xFF));
        v >>= 8;
    } while (v != 0 && v != -1);
    // A positive value whose top octet has its high bit set gets a leading zero so it is not read
    // as negative: 200 becomes 02 02 00 C8.
    if ((b[0] & 0x80) && v == 0)
        b.prepend('\0');
    return tlv(0x02, b);
}

// enterprise 1.3.6.1.4.1.4242.4.1 (4242 = 0xA1 0x12 in base 128)
QByteArray trap(quint32 agent, int generic, int specific, quint32 ticks) {
    const QByteArray enterprise = tlv(0x06, QByteArray("\x2b\x06\x01\x04\x01\xa1\x12\x04\x01", 9));
    // The agent address is four octets, most significant first.
    QByteArray address(4, '\0');
    for (int i = 0; i < 4; ++i)
        address[i] = char((agent >> (24 - 8 * i)) & 0xFF);
    QByteArray ticksBody;
    // Time ticks are always four octets, most significant first, and not shortened.
    for (int i = 3; i >= 0; --i)
        ticksBody += char((ticks >> (8 * i)) & 0xFF);
    // The v1 trap PDU's fields in order: enterprise, agent address, generic and specific trap,
    // time stamp, and an empty binding list.
    const QByteArray pdu = tlv(0xA4, enterprise + tlv(0x40, address) + integer(generic) +
                                         integer(specific) + tlv(0x43, ticksBody) + tlv(0x30, {}));
    // The message is version 0, the community, and the PDU.
    return tlv(0x30, integer(0) + tlv(0x04, "public") + pdu);
}

// Returns the number after the key in /proc/self/status, e.g. "VmRSS:   12345 kB" gives 12345, or
// -1 when the file cannot be opened or has no such line.
long statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int rate = 20000, seconds = 10, agents = 5000, bufferAsked = SNMP_BURST_RECEIVE_BUFFER;
    bool memoShown = true;
    // Options come as name and value pairs; a trailing name without a value is ignored, and
    // unknown names are skipped.
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray a = argv[i];
        if (a == "--rate")
            rate = atoi(argv[i + 1]);
        else if (a == "--seconds")
            seconds = atoi(argv[i + 1]);
        else if (a == "--agents")
            agents = atoi(argv[i + 1]);
        else if (a == "--buffer")
            bufferAsked = atoi(argv[i + 1]);
        else if (a == "--page")
            memoShown = QByteArray(argv[i + 1]) != "counters";
    }

    QMainWindow window;
    Ui::TMainSnmpManagerForm form;
    form.setupUi(&window);
    const MainView view(window, form);
    TSnmpPlus rx, other;
    QTemporaryDir history;
    TrapMonitor monitor(view, rx, other, history.path());
    // The listener must own UDP port 162; the monitor's listener message then explains why it does
    // not.
    if (!rx.Connect(0, QString(), 162)) {
        std::fprintf(stderr, "bench_trapflood: %s\n", qPrintable(monitor.listenerMessage()));
        return 1;
    }
    // As the window's start-up sizes the trap listener's socket, unless asked otherwise.
    const int bufferBytes = rx.SetReceiveBuffer(bufferAsked);
    form.PageControl1->setCurrentWidget(memoShown ? static_cast<QWidget*>(form.TabSheet7)
                                                  : static_cast<QWidget*>(form.TabSheet4));
    window.show();
    qint64 received = 0;
    const auto shown = rx.OnRecvTrap;
    // Wraps the monitor's trap handler so each received trap is counted before it goes on to the
    // view.
    rx.OnRecvTrap = [&](auto... args) {
        ++received;
        shown(args...);
    };
    // Lets the window appear and settle before the first memory reading.
    app.processEvents();
    const long rssBefore = statusKb("VmRSS:");

    // The user-interface thread's pulse: the longest gap between two 10 ms ticks.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longestGap = 0, overHundred = 0;
    QTimer pulse;
    pulse.setInterval(10);
    QObject::connect(&pulse, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const qint64 gap = now - last;
        longestGap = std::max(longestGap, gap);
        // Each gap over 100 ms adds one; a loop stalled for 350 ms shows as a single long gap, not
        // as several.
        overHundred += gap > 100;
        last = now;
    });
    pulse.start();
    // last is reset after the timer starts, so the first gap is measured from the start of the
    // pulse and not from the start of the clock.
    last = clock.elapsed();

    std::atomic<qint64> sent{0};
    std::thread sender([&] {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(162);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The same few datagrams over and over: agents x 4 trap kinds.
        QList<QByteArray> datagrams;
        // Every datagram is built before timing starts: agents times 4 kinds, 20000 with the
        // defaults, sent in turn through n % size.
        for (int a = 0; a < agents; ++a)
            for (int g = 0; g < 4; ++g)
                datagrams << trap(0x0A4D0000u + quint32(a + 1), g, 0, quint32(a));
        const auto start = std::chrono::steady_clock::now();
        // The defaults give 20000 times 10, so 200000 traps.
        const qint64 total = qint64(rate) * seconds;
        // Pacing is checked every rate/1000 traps: at 20000/s, every 20th send sleeps until n *
        // 1000000 / rate microseconds after the start, e.g. n = 20 waits until 1000 µs.
        for (qint64 n = 0; n < total; ++n) {
            const QByteArray& d = datagrams[n % datagrams.size()];
            ::sendto(fd, d.constData(), size_t(d.size()), 0, reinterpret_cast<sockaddr*>(&to),
                     sizeof to);
            ++sent;
            // Paced per millisecond.
            if (n % (rate / 1000) == 0)
                std::this_thread::sleep_until(start +
                                              std::chrono::microseconds(n * 1000000 / rate));
        }
        ::close(fd);
    });

    // Two seconds more than the sending time let the monitor take in what is still queued before
    // the loop ends; join then waits for a sender that has fallen behind.
    QTimer::singleShot((seconds + 2) * 1000, &app, &QCoreApplication::quit);
    app.exec();
    sender.join();
    pulse.stop();

    std::printf("sent %lld traps in %d s (%d/s, %d agents x 4 kinds)\n", qint64(sent.load()),
                seconds, rate, agents);
    // Received counts the listener's callbacks; the trap lines, the kept lines and the memo blocks
    // show how much of that reached the monitor and the view.
    std::printf("received %lld, trap lines %d, lines kept %lld, memo blocks %d\n", received,
                monitor.trapLineCount(), qint64(monitor.lines().size()),
                form.TabSheet7->ui().MemoTrapList->blockCount());
    std::printf("receive buffer %d bytes, datagrams the kernel dropped on it: %u\n", bufferBytes,
                unsigned(rx.droppedDatagrams()));
    std::printf("told in the trap list as lost: %llu\n",
                static_cast<unsigned long long>(monitor.lostTraps()));
    std::printf("longest event-loop gap %lld ms, gaps over 100 ms: %lld\n", longestGap,
                overHundred);
    // VmHWM is the peak resident size the kernel records for the process.
    std::printf("RSS before %ld kB, after %ld kB, peak %ld kB\n", rssBefore, statusKb("VmRSS:"),
                statusKb("VmHWM:"));
    return 0;
}
