// bench_transport: CPU per GetRequest of our client (snmplink) against net-snmp's client, both
// talking to the same bench_responder child on 127.0.0.1. See README.md.
#include "clients.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// A run meets the target when snmplink uses at most half of net-snmp's CPU per reply.
constexpr double kTargetRatio = 0.5;

// The responder's CPU time (user + system) from /proc, in seconds; -1 when unreadable.
double childCpuSeconds(qint64 pid) {
    // Splits after the last ')' because the command name may contain spaces or parentheses. The
    // first field after it is field 3, so utime and stime sit at indices 11 and 12. Ticks are
    // converted with the system clock rate, so 300 ticks at 100 Hz is 3.0 s.
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // Fields after the parenthesised command name; utime and stime are fields 14 and 15.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// One printed result line. responderCpu stays -1 when /proc could not be read before or after the
// run.
struct Row {
    const char* name;
    bench::RunResult result;
    double responderCpu = -1;
};

// Per-request figures divide by the reply count, taken as 1 when there were none so the line still
// prints. An unknown responder CPU prints as -1.
void printRow(const Row& r) {
    const bench::RunResult& x = r.result;
    const double n = double(x.replies > 0 ? x.replies : 1);
    std::printf("%-9s %8ld %7.3f %8.0f %11.2f %9.2f %12.2f", r.name, x.replies, x.wallSeconds,
                double(x.replies) / x.wallSeconds, x.cpuSeconds * 1e6 / n, x.userSeconds * 1e6 / n,
                r.responderCpu >= 0 ? r.responderCpu * 1e6 / n : -1.0);
    if (x.badReplies)
        std::printf("  (%ld bad replies)", x.badReplies);
    std::printf("\n");
}

// Kills the responder however the benchmark ends.
struct ChildGuard {
    QProcess& p;
    // Runs on every return from main after the guard is built, including the early error returns,
    // so the child is killed after a failed start too.
    ~ChildGuard() {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(3000);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription("CPU per GetRequest: snmplink against net-snmp's client");
    cli.addHelpOption();
    const QCommandLineOption requestsOpt({"n", "requests"}, "Requests per client.", "N", "20000");
    const QCommandLineOption windowOpt({"w", "window"}, "Outstanding requests.", "W", "32");
    const QCommandLineOption warmupOpt("warmup", "Unmeasured requests first.", "N", "1000");
    const QCommandLineOption limitOpt("time-limit", "Seconds per client run.", "S", "60");
    const QCommandLineOption onlyOpt("only", "snmplink, netsnmp or both.", "WHICH", "both");
    const QCommandLineOption rawOpt("raw", "Also measure the plain-socket floor.");
    const QCommandLineOption responderOpt("responder", "Path of bench_responder.", "PATH",
                                          app.applicationDirPath() + "/bench_responder");
    cli.addOptions({requestsOpt, windowOpt, warmupOpt, limitOpt, onlyOpt, rawOpt, responderOpt});
    cli.process(app);

    bench::RunSpec spec;
    spec.requests = cli.value(requestsOpt).toLong();
    spec.window = cli.value(windowOpt).toInt();
    spec.timeLimitSeconds = cli.value(limitOpt).toDouble();
    const long warmup = cli.value(warmupOpt).toLong();
    const QString only = cli.value(onlyOpt);
    if (spec.requests <= 0 || spec.window <= 0 || spec.timeLimitSeconds <= 0 || warmup < 0 ||
        (only != "both" && only != "snmplink" && only != "netsnmp")) {
        std::fprintf(stderr, "bench_transport: bad arguments\n");
        return 2;
    }

    QProcess responder;
    ChildGuard guard{responder};
    responder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Sets the responder's own lifetime: two runs, each allowed its time limit plus 10 s, plus
    // another 30 s. With the default 60 s limit it lives 170 s.
    const int childSeconds = int(2 * (spec.timeLimitSeconds + 10)) + 30;
    responder.start(cli.value(responderOpt),
                    {"--port", "0", "--seconds", QString::number(childSeconds)});
    if (!responder.waitForStarted(5000)) {
        std::fprintf(stderr, "bench_transport: cannot start %s\n",
                     qPrintable(cli.value(responderOpt)));
        return 1;
    }
    QByteArray line;
    // Reads until a whole line arrives, giving up when 5 s pass without output.
    while (!line.endsWith('\n') && responder.waitForReadyRead(5000))
        line += responder.readLine();
    // The line must look like "port 40123". A port that parses as 0 is rejected, because the
    // clients need the actual bound port.
    if (!line.startsWith("port ") || (spec.port = uint16_t(line.mid(5).trimmed().toUInt())) == 0) {
        std::fprintf(stderr, "bench_transport: the responder did not report its port\n");
        return 1;
    }

    std::printf("transport benchmark: %ld GetRequests of 3 bindings per client, window %d, "
                "responder pid %lld on 127.0.0.1:%u\n",
                spec.requests, spec.window, responder.processId(), unsigned(spec.port));
    std::printf("%-9s %8s %7s %8s %11s %9s %12s\n", "client", "replies", "wall s", "req/s",
                "CPU us/req", "user part", "resp us/req");

    // The warm-up run uses the same spec with fewer requests and is not reported. Responder CPU is
    // sampled only around the measured run, so the difference belongs to that run alone.
    auto measure = [&](const char* name, bench::RunResult (*run)(const bench::RunSpec&)) {
        if (warmup > 0) {
            bench::RunSpec w = spec;
            w.requests = warmup;
            run(w);
        }
        Row row{name, {}, -1};
        const double child0 = childCpuSeconds(responder.processId());
        row.result = run(spec);
        const double child1 = childCpuSeconds(responder.processId());
        if (child0 >= 0 && child1 >= 0)
            row.responderCpu = child1 - child0;
        printRow(row);
        if (!row.result.complete(spec))
            std::printf("  INCOMPLETE: %ld of %ld replies (%s)\n", row.result.replies,
                        spec.requests, row.result.failure.c_str());
        return row;
    };

    bool ok = true;
    Row ours{"snmplink", {}, -1}, theirs{"net-snmp", {}, -1};
    if (only != "netsnmp") {
        ours = measure("snmplink", bench::runSnmplink);
        // ok becomes false when any client run ends without all its replies.
        ok = ok && ours.result.complete(spec);
    }
    if (only != "snmplink") {
        theirs = measure("net-snmp", bench::runNetSnmp);
        ok = ok && theirs.result.complete(spec);
    }
    if (cli.isSet(rawOpt))
        ok = measure("raw UDP", bench::runRaw).result.complete(spec) && ok;
    // The ratio is printed only when both clients ran and completed, which guarantees nonzero
    // reply counts on both sides.
    if (only == "both" && ok) {
        const double ratio = (ours.result.cpuSeconds / double(ours.result.replies)) /
                             (theirs.result.cpuSeconds / double(theirs.result.replies));
        std::printf("CPU per request, snmplink / net-snmp: %.2f (target <= %.2f: %s)\n", ratio,
                    kTargetRatio, ratio <= kTargetRatio ? "met" : "MISSED");
    }
    std::fflush(stdout);
    // Exit status 1 means at least one run was incomplete.
    return ok ? 0 : 1;
}
